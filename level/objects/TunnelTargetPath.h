#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace level {

// The animated target a tunnel ride pulls the disc along: its object travels the points (in the
// parent's space) at an even pace over duration seconds of game time once played, turning with
// the path and rolling with it (so in a loop its up axis points into the loop). A paused game
// holds it.
class TunnelTargetPath : public engine::Component {
public:
    std::vector<glm::vec3> points;
    float duration = 1.0f;

    static void registerFields(engine::FieldList<TunnelTargetPath>& f);

    void play();
    void stop();
    bool isPlaying() const;
    // Poses the object for the current game time.
    void sample();

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;

private:
    void buildFrames();
    void poseAt(float fraction);

    std::vector<float> distances_;
    std::vector<glm::quat> frames_;
    bool playing_ = false;
    double startTime_ = 0.0;
};

}  // namespace level
