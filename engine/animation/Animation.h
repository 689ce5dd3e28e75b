#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Plays keyframed clips on its object's local transform in game time (a paused game holds the
// pose). A Once clip leaves the object at its last key and stops; ClampForever holds the last
// key and keeps playing; Loop and PingPong run until stopped.
class Animation : public Component {
public:
    // The first clip is the default one.
    void addClip(std::shared_ptr<AnimationClip> clip);
    const AnimationClip* clip(const std::string& name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // Starts a clip from its beginning (false when there is no such clip).
    bool play();
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(const std::string& name) const;
    // Playing time of the current clip, before wrapping.
    float time() const { return time_; }
    void setTime(float seconds);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // Moves the clip on by seconds and poses the object (the frame hook does this each frame).
    void advance(float seconds);

    static void registerFields(FieldList<Animation>& fields);

protected:
    void start() override;
    void update() override;

private:
    void apply();

    std::vector<std::shared_ptr<AnimationClip>> clips_;
    const AnimationClip* playing_ = nullptr;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool playAutomatically_ = true;
};

// Reads clips from data files ("Animations/Spin" or "Animations/Spin.json"):
//   {"wrapMode": "Loop",
//    "position": [[time, x, y, z], ...],
//    "rotation": [[time, pitch, yaw, roll in degrees as x, y, z], ...],
//    "scale":    [[time, x, y, z], ...]}
// Null (with the reason logged) for a missing or bad file.
class DataFolder;
std::shared_ptr<AnimationClip> loadAnimationClip(const DataFolder& folder, const std::string& path);
std::shared_ptr<AnimationClip> parseAnimationClip(const std::string& text, const std::string& name,
                                                  std::string& error);

}  // namespace engine
