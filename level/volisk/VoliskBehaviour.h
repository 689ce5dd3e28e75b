#pragma once

#include "level/objects/TunnelType.h"
#include "level/volisk/BoostOverTime.h"

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/TemplateRef.h"

#include <boost/describe/enum.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class ParticleEmitter;
class PhysicsBody;
class TrailRenderer;
}

namespace game {
class GameController;
}

namespace level {

class GameSceneController;
class GoalBehaviour;
class GoalReachedTargets;
class TunnelEntry;
class TunnelTargetPath;

// The disc the player flicks and steers. Owns the disc's states, turns a flick on the disc into
// a throw and runs the flight model on every physics step: pending pushes, drag, the lift rule
// that holds the height above ground while the disc is fast, yaw steering by screen zones or by
// tilting, speed loss in turns, heading and bank. It reports every event of the flight to the
// level controller, which decides what it means for the level.
class VoliskBehaviour : public engine::Component {
public:
    enum class State : std::int32_t {
        Idle = 0,
        Ready = 1,
        PickedUp = 2,
        Flying = 3,
        FlyingInTunnel = 4,
        Crashed = 5,
        CrashedIntoWater = 6,
        OutOfWorldBounds = 7,
        GoalReached = 8,
    };
    BOOST_DESCRIBE_NESTED_ENUM(State, Idle, Ready, PickedUp, Flying, FlyingInTunnel, Crashed, CrashedIntoWater,
                               OutOfWorldBounds, GoalReached)

    static constexpr float MIN_SPEED = 10.0f;
    static constexpr float MAX_SPEED = 10000.0f;
    static constexpr float SHOOT_BOOST_TIME = 0.6f;
    static constexpr float MAX_THROW_ANGLE = 2.0f;
    static constexpr float MAX_THROW_ANGLE_BEFORE_SHOT_IS_CANCELLED = 90.0f;
    static constexpr float MAX_ACCELEROMETER_INPUT = 0.4f;
    static constexpr float GRAVITY = -0.3f;
    static constexpr float GRAVITY_CRASHED_INTO_WATER = -1.0f;
    static constexpr float DESIRED_DISTANCE_TO_GROUND_MIN = 18.0f;
    static constexpr float DESIRED_DISTANCE_TO_GROUND_MAX = 26.0f;
    static constexpr float LIFT_MULTIPLIER = 0.006f;
    static constexpr float DRAG_NORMAL = 0.3f;
    static constexpr float DRAG_CRASHED = 1.0f;
    static constexpr float DRAG_CRASHED_INTO_WATER = 30.0f;
    static constexpr float TAP_STEERING_ZONE_SIZE = 0.4f;
    static constexpr float TAP_STEERING_LERP_TOUCHED = 0.1f;
    static constexpr float TAP_STEERING_LERP_UNTOUCHED = 0.5f;
    static constexpr float SPEEDZONE_LOOPSOUND_VOLUME_FADE_SPEED = 2.0f;
    static constexpr float GOAL_REACHED_TARGET_SPEED = 1000.0f;

    // Pick-up and throw: how far the pick ray reaches, how many screen pixels move the held disc
    // one unit sideways and forwards, how fast it follows the finger, and the factor from the
    // follow speed to the release speed compared with MIN_SPEED.
    static constexpr float PICK_RAY_LENGTH = 100.0f;
    static constexpr float PICKUP_PIXELS_PER_UNIT_SIDEWAYS = 80.0f;
    static constexpr float PICKUP_PIXELS_PER_UNIT_FORWARD = 65.0f;
    static constexpr float PICKUP_SMOOTH_TIME = 0.03f;
    static constexpr float RELEASE_SPEED_MULTIPLIER = 8.0f;
    // Flight: below the drag switch speed (horizontal) the disc glides with the slow drag; when
    // it holds its height the vertical speed decays by up to this share per physics step.
    static constexpr float DRAG_SWITCH_SPEED = 40.0f;
    static constexpr float DRAG_SLOW = 0.1f;
    static constexpr float HOLD_HEIGHT_DAMPING = 0.02f;
    // Steering amplitude in degrees: the slow value up to the first speed, growing by the extra
    // until the second.
    static constexpr float STEERING_AMPLITUDE_SLOW = 2.5f;
    static constexpr float STEERING_AMPLITUDE_EXTRA = 0.5f;
    static constexpr float STEERING_AMPLITUDE_SPEED_MIN = 30.0f;
    static constexpr float STEERING_AMPLITUDE_SPEED_MAX = 100.0f;
    // Heading and bank: per-second rates of the steering slerp and the heading lerp; turns cost
    // speed from a steering yaw of TURN_LOSS_YAW_MIN degrees per step, up to keeping only
    // TURN_SPEED_KEPT of it per step from TURN_LOSS_YAW_MAX; the roll per degree of steering yaw
    // up to the largest roll.
    static constexpr float STEERING_SLERP_SPEED = 12.0f;
    static constexpr float HEADING_LERP_SPEED = 4.0f;
    static constexpr float TURN_SPEED_KEPT = 0.996f;
    static constexpr float TURN_LOSS_YAW_MIN = 0.4f;
    static constexpr float TURN_LOSS_YAW_MAX = 2.5f;
    static constexpr float ROLL_PER_STEERING_DEGREE = 30.0f;
    static constexpr float MAX_ROLL = 60.0f;
    // Tunnel ride: the pull towards the animated target ramps from 0 to its maximum, the drag
    // from start to end, both at their rates per second since the entry; the rotation follows
    // the target's by this factor per step; the exit push lasts this long.
    static constexpr float TUNNEL_PULL_MAX = 4.0f;
    static constexpr float TUNNEL_PULL_RAMP = 2.0f;
    static constexpr float TUNNEL_DRAG_START = 2.0f;
    static constexpr float TUNNEL_DRAG_END = 20.0f;
    static constexpr float TUNNEL_DRAG_RAMP = 4.0f;
    static constexpr float TUNNEL_TURN_LERP = 0.2f;
    static constexpr float TUNNEL_EXIT_BOOST_TIME = 0.5f;
    // Crash: the spin given once and the roll added at the moment of the crash.
    static constexpr glm::vec3 CRASH_TORQUE{270.0f, 310.0f, 370.0f};
    static constexpr float CRASH_ROLL = 75.0f;
    // Flight sound and trails: silent below the first speed, full from the second.
    static constexpr float FLIGHT_SOUND_MIN_SPEED = 50.0f;
    static constexpr float FLIGHT_SOUND_FULL_SPEED = 100.0f;
    static constexpr float TRAIL_LIFETIME = 0.1f;
    // Drop shadow: how far below the disc it is looked for and how high above the hit it lies.
    static constexpr float DROP_SHADOW_RAY_LENGTH = 20.0f;
    static constexpr float DROP_SHADOW_LIFT = 0.1f;

    // Template settings: effects, sounds and the splash made when the disc falls into water.
    engine::ParticleEmitter* particle = nullptr;
    engine::TrailRenderer* stripesLeft = nullptr;
    engine::TrailRenderer* stripesRight = nullptr;
    engine::AudioSource* flightSoundObject = nullptr;
    engine::AudioSource* insideTunnelLoopSound = nullptr;
    engine::AudioSource* insideSpeedzoneLoopSound = nullptr;
    engine::SoundClipAsset shootSound;
    engine::SoundClipAsset enterTunnelSound;
    engine::SoundClipAsset exitTunnelSound;
    engine::SoundClipAsset crashSound;
    engine::SoundClipAsset crashGroundSound;
    engine::SoundClipAsset crashWaterSound;
    engine::SoundClipAsset enterSpeedzoneSound;
    engine::TemplateRef waterSplashTemplate;

    static void registerFields(engine::FieldList<VoliskBehaviour>& f);

    State getState() const { return state; }
    void enterState(State newState);
    void enterReadyToThrowState() { enterState(State::Ready); }
    void enterIdleState() { enterState(State::Idle); }
    void enterTunnelState(TunnelEntry& tunnelEntry);
    void exitTunnelState();
    void enterGoalState(GoalBehaviour& goal);
    void enterOutOfWorldBoundsState();

    void Shoot(float speedValue);
    void AddForceOverTime(float time, float forcePerSecondX, float forcePerSecondY, float forcePerSecondZ);
    void AddForceOverTime(float time, const glm::vec3& forcePerSecond) {
        AddForceOverTime(time, forcePerSecond.x, forcePerSecond.y, forcePerSecond.z);
    }
    void castDistanceToGroundRay();

    bool isFlying() const { return state == State::Flying; }
    bool isCrashed() const { return state == State::Crashed || state == State::CrashedIntoWater; }
    bool isOutOfWorldBounds() const { return state == State::OutOfWorldBounds; }
    bool isFlyingInTunnel() const { return state == State::FlyingInTunnel; }
    bool isGoalReached() const { return state == State::GoalReached; }
    const glm::vec3& getMaxVelocity() const { return maxVelocity; }

    void didEnterSpeedZone();
    void didExitSpeedZone();

    // Flight figures, for the camera, the HUD and tests.
    float getDiscSpeed() const { return discSpeed; }
    float getLift() const { return lift; }
    float getDistanceToGround() const { return distanceToGround; }
    bool isDistanceToGroundValid() const { return distanceToGroundIsValid; }
    const glm::vec3& getInitialPosition() const { return initialPosition; }
    const glm::quat& getTargetSteeringRotation() const { return targetSteeringRotation; }
    const glm::quat& getSteeringRotation() const { return steeringRotation; }
    const std::vector<BoostOverTime>& getBoosts() const { return boosts; }
    engine::Transform* getGoalReachedFlyToTarget() const { return goalReachedFlyToTarget; }
    engine::PhysicsBody* getBody() const { return body.get(); }
    int getSpeedZoneCount() const { return isInSpeedZoneCounter; }
    // What the flight sound, the trails and the boost particles would show now.
    float getFlightSoundVolume() const { return flightSoundVolume; }
    bool isFlightSoundPlaying() const { return flightSoundPlaying; }
    float getTrailLifetime() const { return trailLifetime; }
    bool isBoostParticleEmitting() const { return boostParticleEmitting; }
    float getSpeedzoneLoopVolume() const { return speedzoneLoopVolume; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void handleThrowGesture();
    bool pickTest(const glm::vec2& screenPosition) const;
    void flyingStep(float dt);
    void tunnelStep();
    void goalReachedStep(float dt);
    void steerHeadingAndBank(float dt);
    void updateFlightSoundAndTrails();
    void updateSpeedzoneLoopSound(float frameTime);
    void placeDropShadow();
    void setKinematic(bool kinematic);
    void playOnce(const engine::SoundClipAsset& clip);

    State state = State::Idle;
    glm::vec3 initialPosition{0.0f};
    float discSpeed = 0.0f;
    float lift = 0.0f;
    float distanceToGround = 0.0f;
    bool distanceToGroundIsValid = false;
    glm::vec3 maxVelocity{0.0f};
    glm::quat steeringRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat targetSteeringRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<BoostOverTime> boosts;
    bool isTouched = false;
    bool touchHasEnded = false;
    glm::vec2 touchCurrent{0.0f};
    glm::vec2 pickedUpPos{0.0f};
    // The held disc's own speed, measured over the last physics step from where it stood at the
    // step before; it seeds the follow smoothing of each frame.
    glm::vec3 heldVelocity{0.0f};
    glm::vec3 heldStepPosition{0.0f};
    engine::Ref<GoalReachedTargets> goalReachedTargets;
    engine::Ref<engine::SceneObject> tunnelTargetObject;
    engine::Ref<engine::SceneObject> tunnelColliderObject;
    engine::Ref<TunnelTargetPath> tunnelTargetAnimation;
    TunnelType tunnelType = TunnelType::Loop;
    double tunnelStartTime = 0.0;
    float tunnelExitBoostMultiplier = 0.0f;
    int isInSpeedZoneCounter = 0;
    bool speedzoneLoopSoundShouldPlay = false;
    engine::Ref<engine::SceneObject> dropShadow;
    game::GameController* gameCont = nullptr;
    engine::Ref<GameSceneController> gameSceneCont;
    engine::Ref<engine::PhysicsBody> body;

    float flightSoundVolume = 0.0f;
    bool flightSoundPlaying = false;
    float trailLifetime = 0.0f;
    bool boostParticleEmitting = false;
    float speedzoneLoopVolume = 0.0f;
    bool speedzoneLoopPlaying = false;
    engine::Transform* goalReachedFlyToTarget = nullptr;
};

std::string voliskStateName(VoliskBehaviour::State state);

}  // namespace level
