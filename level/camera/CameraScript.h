#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class ParticleEmitter;
}

namespace level {

class GoalReachedTargets;
class VoliskBehaviour;

// The chase camera on the level's main camera: frames the disc at the spawn point, chases it
// from behind and above in flight, rides close behind it through tunnels, backs off and up
// after a crash and, after the goal, flies on its own through the goal targets while turning
// towards the goal's look-at point. It moves only on physics steps.
class CameraScript : public engine::Component {
public:
    static constexpr glm::vec3 STARTING_OFFSET{0.0f, 1.5f, -5.0f};
    static constexpr glm::vec3 FLYING_OFFSET{0.0f, 1.0f, -3.0f};
    static constexpr glm::vec3 CRASHED_OFFSET{0.0f, 20.0f, -20.0f};
    static constexpr float POS_TO_TARGET_SMOOTH_TIME = 0.05f;
    static constexpr float GOAL_REACHED_SPEED = 1.0f;
    static constexpr float GOAL_REACHED_DRAG = 0.98f;

    float slowDeviceFarClip = 0.0f;
    // Falling snow that goes with the camera, set in the snow levels' scenes.
    engine::ParticleEmitter* snowParticles = nullptr;
    // Geometry between the camera and the disc fades (an OcclusionFader with its defaults is
    // added when the camera has none of its own).
    bool keepDiscInSight = true;

    static void registerFields(engine::FieldList<CameraScript>& f);

    // Every attempt start, after the new disc exists.
    void init();
    void moveToSpawnpoint();
    static void placeCameraAtSpawnpoint(engine::SceneObject& camera, const engine::SceneObject& spawnpoint);

    const glm::vec3& getVoliskOffset() const { return voliskOffset; }
    const glm::vec3& getVelocity() const { return velocity; }
    bool isCrashTargetSet() const { return crashTargetPosIsSet; }
    const glm::vec3& getCrashTargetPos() const { return crashTargetPos; }
    engine::Transform* getGoalReachedFlyToTarget() const { return goalReachedFlyToTarget; }

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    engine::Ref<VoliskBehaviour> voliskScript;
    glm::vec3 velocity{0.0f};
    glm::vec3 voliskOffset{0.0f};
    glm::vec3 crashTargetPos{0.0f};
    bool crashTargetPosIsSet = false;
    engine::Ref<GoalReachedTargets> goalReachedTargets;
    bool goalReachedTargetsSearched = false;
    engine::Transform* goalReachedFlyToTarget = nullptr;
    float goalReachedSpeedFactor = 0.0f;
};

}  // namespace level
