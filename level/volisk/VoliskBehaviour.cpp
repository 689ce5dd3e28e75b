/*
 * Carries the disc from the finger to the end of its flight. Each frame the held disc follows the
 * touch, and a fast enough release starts the throw; from then on the physics steps work on the
 * body's velocity, first by the rules of the current state, then by steering, bank, sound and
 * trails. State changes pass through enterState(), which applies their side effects and informs
 * the level controller, while the guards on who may change what sit in its callers. Pushes wait in
 * a shared list that the flying step consumes and that crashes, tunnels and the goal empty.
 */
#include "level/volisk/VoliskBehaviour.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/objects/GoalBehaviour.h"
#include "level/objects/GoalReachedTargets.h"
#include "level/objects/TrophyTrigger.h"
#include "level/objects/TunnelEntry.h"
#include "level/objects/TunnelTargetPath.h"
#include "level/objects/WaterRingsBehaviour.h"
#include "level/input/PlayerInput.h"

#include "game/GameController.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/input/Touch.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <boost/describe/enum_to_string.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace level {

using gui::Globals;

// Values outside the described enumerators give "Unknown".
std::string voliskStateName(VoliskBehaviour::State state) {
    return boost::describe::enum_to_string(state, "Unknown");
}

void VoliskBehaviour::registerFields(engine::FieldList<VoliskBehaviour>& f) {
    f.field("particle", &VoliskBehaviour::particle)
        .field("stripesLeft", &VoliskBehaviour::stripesLeft)
        .field("stripesRight", &VoliskBehaviour::stripesRight)
        .field("flightSoundObject", &VoliskBehaviour::flightSoundObject)
        .field("insideTunnelLoopSound", &VoliskBehaviour::insideTunnelLoopSound)
        .field("insideSpeedzoneLoopSound", &VoliskBehaviour::insideSpeedzoneLoopSound)
        .field("shootSound", &VoliskBehaviour::shootSound)
        .field("enterTunnelSound", &VoliskBehaviour::enterTunnelSound)
        .field("exitTunnelSound", &VoliskBehaviour::exitTunnelSound)
        .field("crashSound", &VoliskBehaviour::crashSound)
        .field("crashGroundSound", &VoliskBehaviour::crashGroundSound)
        .field("crashWaterSound", &VoliskBehaviour::crashWaterSound)
        .field("enterSpeedzoneSound", &VoliskBehaviour::enterSpeedzoneSound)
        .field("waterSplashTemplate", &VoliskBehaviour::waterSplashTemplate);
}

// An empty clip or a disc without its own AudioSource stays silent. The loops do not come through
// here: they have sources of their own that can be stopped and faded.
void VoliskBehaviour::playOnce(const engine::SoundClipAsset& clip) {
    if (!clip) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(clip.shared());
}

void VoliskBehaviour::awake() {
    // Cached at once: the level controller makes the disc ready before its first frame.
    body = getComponent<engine::PhysicsBody>();
}

void VoliskBehaviour::start() {
    if (!body) body = getComponent<engine::PhysicsBody>();
    engine::SceneObject* targets = engine().find("GoalReachedTargets");
    if (targets) goalReachedTargets = targets->getComponent<GoalReachedTargets>();
    if (!goalReachedTargets) engine::Log::error("No 'GoalReachedTargets' object found in scene");
    gameCont = &game::GameController::getInstance();
    gameSceneCont = GameSceneController::findController();
    if (engine::SceneObject* spawnpoint = engine().find("Spawnpoint")) {
        initialPosition = spawnpoint->transform().position();
        transform().setPosition(initialPosition);
        glm::vec3 angles = transform().eulerAngles();
        // Only the yaw is taken from the spawnpoint; the disc keeps its own pitch and roll.
        angles.y = flight::yawOf(spawnpoint->transform().rotation());
        transform().setEulerAngles(angles);
    } else {
        engine::Log::error("No 'Spawnpoint' object found in scene");
    }
    // Has to follow the move to the spawnpoint: otherwise the first physics step would measure the
    // jump there as speed of the held disc and feed it into the follow smoothing.
    heldStepPosition = transform().position();
    dropShadow = engine().find("dropShadow");
}

// Writes to the body only on a real change, so entering Ready from PickedUp leaves it untouched.
void VoliskBehaviour::setKinematic(bool kinematic) {
    if (body && body->isKinematic() != kinematic) body->setKinematic(kinematic);
}

// --- States ------------------------------------------------------------------------------------

void VoliskBehaviour::enterState(State newState) {
    // Set before the side effects, so a controller called back from below already reads the new
    // state. Nothing here checks whether the change is allowed, and entering the same state twice
    // repeats its effects.
    state = newState;
    switch (newState) {
        case State::Idle:
        case State::Ready: setKinematic(true); break;
        case State::PickedUp:
            setKinematic(true);
            if (gameSceneCont) gameSceneCont->voliskWasPickedUp();
            break;
        case State::Flying:
            // Also replaces the drag left by a tunnel ride, which may have climbed far above the
            // normal value.
            if (body) body->setDrag(DRAG_NORMAL);
            setKinematic(false);
            break;
        // Nothing to do on entry: enterTunnelState() has prepared the ride before it comes here.
        case State::FlyingInTunnel: break;
        case State::Crashed:
            speedzoneLoopSoundShouldPlay = false;
            // Pushes still pending would otherwise survive the crash and act again in a later
            // flight, since only the flying step uses them up.
            boosts.clear();
            if (body) {
                body->setDrag(DRAG_CRASHED);
                body->addTorque(CRASH_TORQUE);
            }
            {
                glm::vec3 angles = transform().localEulerAngles();
                angles.z += CRASH_ROLL;
                transform().setLocalEulerAngles(angles);
            }
            if (gameSceneCont) gameSceneCont->voliskCrashed();
            break;
        case State::CrashedIntoWater:
            speedzoneLoopSoundShouldPlay = false;
            playOnce(crashWaterSound);
            boosts.clear();
            if (body) body->setDrag(DRAG_CRASHED_INTO_WATER);
            if (waterSplashTemplate) {
                if (engine::SceneObject* splash = engine().instantiate(waterSplashTemplate)) {
                    if (auto* rings = splash->getComponent<WaterRingsBehaviour>()) rings->splash(transform().position());
                }
            }
            if (gameSceneCont) gameSceneCont->voliskCrashed();
            break;
        case State::OutOfWorldBounds:
            speedzoneLoopSoundShouldPlay = false;
            boosts.clear();
            if (gameSceneCont) gameSceneCont->voliskFlewOutOfWorldBounds();
            break;
        case State::GoalReached:
            // The disc circles the goal targets from here on and must not bump into anything on
            // its way.
            if (body) body->setDetectCollisions(false);
            boosts.clear();
            if (gameSceneCont) gameSceneCont->voliskReachedGoal();
            break;
    }
}

void VoliskBehaviour::enterTunnelState(TunnelEntry& tunnelEntry) {
    // Entry works from Flying alone, so a second tunnel trigger during a ride cannot restart the
    // clock or swap the target.
    if (state != State::Flying) return;
    // A tunnel without its animated target cannot carry the disc: it flies on as before.
    if (!tunnelEntry.canRide()) return;
    tunnelExitBoostMultiplier = tunnelEntry.exitBoostMultiplier;
    boosts.clear();
    tunnelStartTime = engine().time().time();
    tunnelTargetObject = tunnelEntry.targetObject;
    tunnelTargetAnimation = tunnelEntry.targetAnimation;
    tunnelTargetAnimation->play();
    tunnelColliderObject = tunnelEntry.tunnelColliderObject;
    // Switched off for the ride, because the pull may lead the disc through it; exitTunnelState()
    // switches it on again.
    if (tunnelColliderObject) tunnelColliderObject->setActive(false);
    tunnelType = tunnelEntry.type;
    enterState(State::FlyingInTunnel);
    playOnce(enterTunnelSound);
    if (insideTunnelLoopSound) insideTunnelLoopSound->play();
}

void VoliskBehaviour::exitTunnelState() {
    // Both rotations go back to straight: tunnelStep() does not steer, so they still hold the turn
    // from before the entry and would bend the path right after the exit.
    targetSteeringRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    steeringRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (tunnelExitBoostMultiplier > 0.0f && body) {
        // The push follows the exit velocity. At 60 units per second and a multiplier of 2 it is
        // 120 per second for 0.5 seconds, 60 in total. It waits in the list until the next flying
        // step.
        AddForceOverTime(TUNNEL_EXIT_BOOST_TIME, body->velocity() * tunnelExitBoostMultiplier);
    }
    playOnce(exitTunnelSound);
    if (insideTunnelLoopSound) insideTunnelLoopSound->stop();
    if (gameSceneCont) gameSceneCont->tunnelExited(tunnelType);
    if (tunnelColliderObject) tunnelColliderObject->setActive(true);
    enterState(State::Flying);
}

void VoliskBehaviour::enterGoalState(GoalBehaviour&) {
    if (state != State::Flying) return;
    // Chosen before the state changes, while the disc is where it met the goal. With no targets
    // object this is null, and goalReachedStep() then adds no pull.
    goalReachedFlyToTarget = goalReachedTargets ? goalReachedTargets->getNearestTarget(transform().position()) : nullptr;
    enterState(State::GoalReached);
}

void VoliskBehaviour::enterOutOfWorldBoundsState() {
    if (state != State::Flying) return;
    enterState(State::OutOfWorldBounds);
}

// --- Throw -------------------------------------------------------------------------------------

void VoliskBehaviour::Shoot(float speedValue) {
    // The push is stored, not applied: with MAX_SPEED it is 10000 per second along the disc's
    // heading for 0.6 seconds, 6000 in total. The heading must therefore be final before this
    // call, as handleThrowGesture() sees to.
    playOnce(shootSound);
    enterState(State::Flying);
    AddForceOverTime(SHOOT_BOOST_TIME, transform().forward() * speedValue);
    if (gameSceneCont) gameSceneCont->voliskWasThrown();
}

// Pushes add up: a new one does not replace or prolong those already running.
void VoliskBehaviour::AddForceOverTime(float time, float forcePerSecondX, float forcePerSecondY, float forcePerSecondZ) {
    boosts.push_back({time, forcePerSecondX, forcePerSecondY, forcePerSecondZ});
}

// True if the disc's layer lies under the screen point within the ray's reach. Without a main
// camera nothing can be picked.
bool VoliskBehaviour::pickTest(const glm::vec2& screenPosition) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::Ray ray = camera->screenPointToRay(screenPosition);
    return engine::Physics::raycast(ray.origin, ray.direction, PICK_RAY_LENGTH, Globals::VOLISK_LAYER_MASK);
}

void VoliskBehaviour::update() {
    // Later states ignore the touch here, so the disc is not dragged back to its start once
    // thrown. The loop fade below runs in all states, which lets the sound die away after a crash.
    if (state == State::Ready || state == State::PickedUp) handleThrowGesture();
    updateSpeedzoneLoopSound(engine().time().deltaTime());
}

void VoliskBehaviour::handleThrowGesture() {
    const engine::Touch* touch = PlayerInput::firstTouch();
    if (touch) {
        const glm::vec2 position = touch->position;
        switch (touch->phase) {
            case engine::TouchPhase::Began:
                isTouched = true;
                touchHasEnded = false;
                touchCurrent = position;
                if (pickTest(position)) {
                    pickedUpPos = position;
                    enterState(State::PickedUp);
                }
                break;
            case engine::TouchPhase::Moved:
                touchCurrent = position;
                // A finger that went down beside the disc can still pick it up by sliding onto it.
                // Once held, the disc is not tested again, so the finger may run ahead of it.
                if (state == State::Ready && pickTest(position)) {
                    pickedUpPos = position;
                    enterState(State::PickedUp);
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                isTouched = false;
                touchHasEnded = true;
                touchCurrent = position;
                break;
            default: break;
        }
    } else if (isTouched) {
        // The end of the touch never arrived. It counts as a release at the last known position;
        // without this the disc would stay held with no finger on it.
        engine::Log::warning("Missed touch ended event");
        isTouched = false;
        touchHasEnded = true;
    }

    glm::vec3 offset(0.0f);
    if (state == State::PickedUp) {
        // The finger's way since the pick-up, turned into the disc's heading. A drag of 160 pixels
        // sideways and 130 forwards gives (2, 0, 2) before the turn. In Ready the offset stays
        // zero, so the disc slides back to its start.
        offset = flight::yaw(transform().eulerAngles().y) *
                 glm::vec3((touchCurrent.x - pickedUpPos.x) / PICKUP_PIXELS_PER_UNIT_SIDEWAYS, 0.0f,
                           (touchCurrent.y - pickedUpPos.y) / PICKUP_PIXELS_PER_UNIT_FORWARD);
    }
    const glm::vec3 target = initialPosition + offset;
    // A working copy: the smoothing changes it, but heldVelocity itself is only renewed in
    // fixedUpdate(). Frames between two physics steps thus start from the same measured speed.
    glm::vec3 v = heldVelocity;
    const float dt = engine().time().deltaTime();
    glm::vec3 position = transform().position();
    position.x = flight::smoothDamp(position.x, target.x, v.x, PICKUP_SMOOTH_TIME, dt);
    position.z = flight::smoothDamp(position.z, target.z, v.z, PICKUP_SMOOTH_TIME, dt);
    transform().setPosition(position);

    if (state == State::PickedUp && touchHasEnded) {
        // With the factor 8 and MIN_SPEED 10 the disc must follow the finger at 1.25 units per
        // second or more; slower releases just put it down.
        const float releaseSpeed = RELEASE_SPEED_MULTIPLIER * glm::length(v);
        if (releaseSpeed >= MIN_SPEED) {
            float theta = flight::angle(v, flight::FORWARD);
            // The angle to forward has no sign, so flicks towards negative x are mirrored to get a
            // heading.
            if (v.x < 0.0f) theta = -theta;
            glm::vec3 angles = transform().eulerAngles();
            const float delta = flight::deltaAngle(angles.y, theta);
            // The flick only nudges the heading. From heading 10, a flick towards 30 differs by 20
            // and turns the disc by the allowed 2, to 12. A difference beyond 90, such as a
            // backward flick, cancels the throw.
            if (std::abs(delta) <= MAX_THROW_ANGLE_BEFORE_SHOT_IS_CANCELLED) {
                angles.y += std::clamp(delta, -MAX_THROW_ANGLE, MAX_THROW_ANGLE);
                transform().setEulerAngles(angles);
                // The push is the same for every throw; the release speed merely decides whether
                // there is one.
                Shoot(MAX_SPEED);
            }
        }
        // A successful throw has already moved on to Flying, so this catches the slow and the
        // cancelled releases.
        if (state == State::PickedUp) enterState(State::Ready);
    }
}

// --- Speed zones -------------------------------------------------------------------------------

void VoliskBehaviour::didEnterSpeedZone() {
    engine::Log::info("didEnterSpeedZone() isInSpeedZoneCounter " + std::to_string(isInSpeedZoneCounter));
    // Zones may overlap, so they are counted. Entering A and B gives 1, then 2; leaving A gives 1
    // and the loop goes on; leaving B gives 0 and ends it. The entry sound belongs to the first
    // zone alone.
    if (isInSpeedZoneCounter++ == 0) {
        playOnce(enterSpeedzoneSound);
        speedzoneLoopSoundShouldPlay = true;
    }
}

void VoliskBehaviour::didExitSpeedZone() {
    engine::Log::info("didExitSpeedZone() isInSpeedZoneCounter " + std::to_string(isInSpeedZoneCounter));
    if (isInSpeedZoneCounter-- == 1) speedzoneLoopSoundShouldPlay = false;
}

// Fades at 2 per second, so half a second from silent to full. The source is stopped only when the
// volume reaches 0; a zone entered during the fade-out therefore picks the running loop up at its
// present volume instead of starting it afresh.
void VoliskBehaviour::updateSpeedzoneLoopSound(float frameTime) {
    const float change = SPEEDZONE_LOOPSOUND_VOLUME_FADE_SPEED * frameTime;
    if (speedzoneLoopSoundShouldPlay) {
        if (!speedzoneLoopPlaying && insideSpeedzoneLoopSound) insideSpeedzoneLoopSound->play();
        speedzoneLoopPlaying = true;
        if (speedzoneLoopVolume < 1.0f) speedzoneLoopVolume = flight::clamp01(speedzoneLoopVolume + change);
    } else if (speedzoneLoopVolume > 0.0f) {
        speedzoneLoopVolume = flight::clamp01(speedzoneLoopVolume - change);
        if (speedzoneLoopVolume <= 0.0f) {
            speedzoneLoopPlaying = false;
            if (insideSpeedzoneLoopSound) insideSpeedzoneLoopSound->stop();
        }
    }
    if (insideSpeedzoneLoopSound) insideSpeedzoneLoopSound->setVolume(speedzoneLoopVolume);
}

// --- Physics step ------------------------------------------------------------------------------

void VoliskBehaviour::castDistanceToGroundRay() {
    // A miss leaves the valid flag and the old distance alone, so the flag has to be cleared
    // beforehand, as fixedUpdate() does in each step.
    engine::RaycastHit hit;
    if (engine::Physics::raycast(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), hit,
                                 std::numeric_limits<float>::infinity(), Globals::GROUND_AND_WATER_LAYER_MASK)) {
        distanceToGround = hit.distance;
        distanceToGroundIsValid = true;
    }
}

void VoliskBehaviour::fixedUpdate() {
    if (!body) return;
    const float dt = engine().time().deltaTime();
    if (state == State::Idle || state == State::Ready || state == State::PickedUp) {
        const glm::vec3 position = transform().position();
        // Measured from the real movement, so it also covers the way back to the start after a
        // failed throw.
        heldVelocity = (position - heldStepPosition) / dt;
        heldStepPosition = position;
    }
    boostParticleEmitting = false;
    if (particle) particle->setEmit(false);
    distanceToGroundIsValid = false;
    switch (state) {
        case State::Flying: flyingStep(dt); break;
        case State::FlyingInTunnel: tunnelStep(); break;
        case State::Crashed: {
            glm::vec3 v = body->velocity();
            // GRAVITY is a change of speed per physics step, not per second: ten steps take 3 off
            // the vertical speed, drag aside.
            body->setVelocity({v.x, v.y + GRAVITY, v.z});
            break;
        }
        case State::CrashedIntoWater: {
            glm::vec3 v = body->velocity();
            body->setVelocity({v.x, v.y + GRAVITY_CRASHED_INTO_WATER, v.z});
            break;
        }
        case State::GoalReached: goalReachedStep(dt); break;
        default: break;
    }
    // The state is read again because the step may have changed it: a ride that has just ended is
    // steered as a flight in this same step.
    if (state == State::Flying || state == State::GoalReached) steerHeadingAndBank(dt);
    updateFlightSoundAndTrails();
}

void VoliskBehaviour::flyingStep(float dt) {
    if (!boosts.empty()) {
        glm::vec3 force(0.0f);
        for (auto it = boosts.begin(); it != boosts.end();) {
            const glm::vec3 perSecond(it->forceX, it->forceY, it->forceZ);
            // The last slice counts only the time that is left, so the total does not depend on
            // the step length. With 0.05 seconds left and steps of 0.02, the slices are 0.02, 0.02
            // and 0.01. Erasing returns the next element, hence the increment in the other branch
            // only.
            if (it->timeLeft > dt) {
                force += perSecond * dt;
                it->timeLeft -= dt;
                ++it;
            } else {
                force += perSecond * it->timeLeft;
                it = boosts.erase(it);
            }
        }
        body->addForce(force);
        boostParticleEmitting = true;
        if (particle) particle->setEmit(true);
    }

    glm::vec3 v = body->velocity();
    // Horizontal speed only: climbing or falling must not affect drag, lift or steering.
    discSpeed = std::sqrt(v.x * v.x + v.z * v.z);
    body->setDrag(discSpeed < DRAG_SWITCH_SPEED ? DRAG_SLOW : DRAG_NORMAL);

    castDistanceToGroundRay();
    if (!distanceToGroundIsValid) {
        engine::Log::warning("Volisk cannot see the ground....oh noes! (this may be intentional though)");
    }
    lift = discSpeed * LIFT_MULTIPLIER;
    // Lift outweighs gravity above a speed of about 50 (50 * 0.006 = 0.3). Such a disc at 18 or
    // higher holds its height: at 22 the share is 0.5 and the vertical speed shrinks by 1 percent
    // per step. Otherwise the difference is added: at speed 80 below 18 it climbs by 0.18 per
    // step, at speed 40 it sinks by 0.06.
    if (!distanceToGroundIsValid || (distanceToGround >= DESIRED_DISTANCE_TO_GROUND_MIN && lift > -GRAVITY)) {
        v.y *= 1.0f - HOLD_HEIGHT_DAMPING * flight::inverseLerp(DESIRED_DISTANCE_TO_GROUND_MIN,
                                                                DESIRED_DISTANCE_TO_GROUND_MAX, distanceToGround);
    } else {
        v.y += lift + GRAVITY;
    }
    body->setVelocity(v);

    const float speedShare = flight::inverseLerp(STEERING_AMPLITUDE_SPEED_MIN, STEERING_AMPLITUDE_SPEED_MAX, discSpeed);
    // The wider angle at speed grows evenly: at 65, halfway from 30 to 100, it is 2.75. Each
    // scheme below scales it by an input of at most 0.4, so a full turn there is 1.1 degrees per
    // step.
    const float amplitude = STEERING_AMPLITUDE_SLOW + STEERING_AMPLITUDE_EXTRA * speedShare;
    if (Globals::ENABLE_MOUSE_VOLISK_CONTROL) {
        const float mouseX = PlayerInput::leftMouseButton().position.x;
        const float m = flight::clamp01(mouseX / static_cast<float>(engine::Screen::width()));
        // The middle of the screen is straight ahead and the edges are full turns, the same range
        // as full tilt.
        targetSteeringRotation = flight::yaw(amplitude * (2.0f * m - 1.0f) * MAX_ACCELEROMETER_INPUT);
    } else if (gameCont && gameCont->getControlScheme() == game::ControlScheme::Tilt) {
        const float sideways = std::clamp(PlayerInput::acceleration().x, -MAX_ACCELEROMETER_INPUT, MAX_ACCELEROMETER_INPUT);
        targetSteeringRotation = flight::yaw(amplitude * sideways);
    } else {
        bool left = false, right = false;
        const float width = static_cast<float>(engine::Screen::width());
        for (const engine::Touch& touch : PlayerInput::touches()) {
            if (touch.phase != engine::TouchPhase::Began && touch.phase != engine::TouchPhase::Moved &&
                touch.phase != engine::TouchPhase::Stationary)
                continue;
            const float f = touch.position.x / width;
            // On a screen 1000 wide, x below 400 steers left and above 600 right; the strip
            // between does nothing. Fingers on both sides cancel out and count as untouched.
            if (f < TAP_STEERING_ZONE_SIZE) {
                left = true;
            } else if (f > 1.0f - TAP_STEERING_ZONE_SIZE) {
                right = true;
            }
        }
        glm::quat candidate(1.0f, 0.0f, 0.0f, 0.0f);
        float factor = TAP_STEERING_LERP_UNTOUCHED;
        if (left != right) {
            candidate = flight::yaw((left ? -amplitude : amplitude) * MAX_ACCELEROMETER_INPUT);
            factor = TAP_STEERING_LERP_TOUCHED;
        }
        // A turn builds up slowly and is let go quickly: each step covers a tenth of the way to
        // the full turn, but half of the way back to straight.
        targetSteeringRotation = flight::lerp(targetSteeringRotation, candidate, factor);
    }

    const glm::vec3 velocity = body->velocity();
    // Compares squared lengths, which order the same as speeds and need no root. The whole vector
    // is kept, vertical part included.
    if (glm::dot(velocity, velocity) > glm::dot(maxVelocity, maxVelocity)) {
        maxVelocity = velocity;
        if (gameSceneCont) gameSceneCont->voliskHasNewMaxSpeed(velocity);
    }
}

void VoliskBehaviour::tunnelStep() {
    // The ride lasts as long as the target's animation plays; losing the target object ends it
    // too, so the disc cannot get stuck in the tunnel.
    if (!tunnelTargetAnimation || !tunnelTargetAnimation->isPlaying() || !tunnelTargetObject) {
        exitTunnelState();
        return;
    }
    const float e = static_cast<float>(engine().time().time() - tunnelStartTime);
    const engine::Transform& target = tunnelTargetObject->transform();
    // Pull and drag grow together, from a soft catch to a tight hold. After 0.125 seconds the pull
    // is a quarter of its maximum, 1, and the drag halfway, 11.
    const float pull = flight::lerp(0.0f, TUNNEL_PULL_MAX, TUNNEL_PULL_RAMP * e);
    body->addForce((target.position() - transform().position()) * pull, engine::ForceMode::Impulse);
    body->setDrag(flight::lerp(TUNNEL_DRAG_START, TUNNEL_DRAG_END, TUNNEL_DRAG_RAMP * e));
    transform().setRotation(flight::lerp(transform().rotation(), target.rotation(), TUNNEL_TURN_LERP));
}

void VoliskBehaviour::goalReachedStep(float dt) {
    targetSteeringRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Without a goal target there is nothing to circle: the disc just flies on.
    if (!goalReachedFlyToTarget || !goalReachedTargets) return;
    glm::vec3 d = goalReachedFlyToTarget->position() - transform().position();
    // Close enough counts as reached, so the disc need not hit the point itself. If there is no
    // next target, it keeps heading for the current one.
    if (glm::dot(d, d) <= GoalReachedTargets::TARGET_GO_TO_NEXT_RADIUS_SQUARED) {
        if (engine::Transform* next = goalReachedTargets->getNextTarget(goalReachedFlyToTarget)) {
            goalReachedFlyToTarget = next;
            d = next->position() - transform().position();
        }
    }
    // Normalizing a zero vector would give invalid numbers, so a disc exactly on its target gets
    // no pull in this step.
    if (glm::length(d) > 0.0f) body->addForce(glm::normalize(d) * dt * GOAL_REACHED_TARGET_SPEED);
}

void VoliskBehaviour::steerHeadingAndBank(float dt) {
    steeringRotation = flight::slerp(steeringRotation, targetSteeringRotation, dt * STEERING_SLERP_SPEED);
    // The steering rotation is applied to the velocity anew in each step, so a steady yaw of 1
    // degree bends the path by 1 degree per step.
    glm::vec3 velocity = steeringRotation * body->velocity();
    const float y = flight::wrap180(flight::yawOf(steeringRotation));
    // A yaw of 1.45 degrees lies midway between 0.4 and 2.5 and keeps 0.998 of the speed in this
    // step; gentle turns below 0.4 cost nothing.
    velocity *= flight::lerp(1.0f, TURN_SPEED_KEPT,
                             flight::inverseLerp(TURN_LOSS_YAW_MIN, TURN_LOSS_YAW_MAX, std::abs(y)));
    body->setVelocity(velocity);
    // A purely vertical or zero velocity has no heading to look along, so the disc keeps the one
    // it has.
    if (velocity.x != 0.0f || velocity.z != 0.0f) {
        transform().setRotation(flight::lerp(transform().rotation(),
                                             flight::lookRotation(glm::vec3(velocity.x, 0.0f, velocity.z)),
                                             dt * HEADING_LERP_SPEED));
    }
    const float wantedRoll = std::clamp(-ROLL_PER_STEERING_DEGREE * y, -MAX_ROLL, MAX_ROLL);
    // The heading lerp above also changes the roll, so the bank is set by the difference. A
    // reading of 350 wraps to -10; with a steering yaw of 1.2 the wanted roll is -36, and the disc
    // turns by -26.
    const float currentRoll = flight::wrap180(transform().localEulerAngles().z);
    transform().rotate(glm::vec3(0.0f, 0.0f, 1.0f), wantedRoll - currentRoll, engine::Space::Self);
}

void VoliskBehaviour::updateFlightSoundAndTrails() {
    const glm::vec3 v = body->velocity();
    // Squared speed settles the two outer cases; the root is needed only on the ramp, where a
    // speed of 75 gives half volume and half the trail lifetime.
    const float q = glm::dot(v, v);
    if (q < FLIGHT_SOUND_MIN_SPEED * FLIGHT_SOUND_MIN_SPEED) {
        flightSoundPlaying = false;
        trailLifetime = 0.0f;
    } else if (q > FLIGHT_SOUND_FULL_SPEED * FLIGHT_SOUND_FULL_SPEED) {
        flightSoundVolume = 1.0f;
        trailLifetime = TRAIL_LIFETIME;
        flightSoundPlaying = true;
    } else {
        const float t = flight::inverseLerp(FLIGHT_SOUND_MIN_SPEED, FLIGHT_SOUND_FULL_SPEED, std::sqrt(q));
        flightSoundVolume = t;
        trailLifetime = TRAIL_LIFETIME * t;
        flightSoundPlaying = true;
    }
    if (flightSoundObject) {
        if (!flightSoundPlaying) {
            // Paused rather than stopped, so it continues where it was when the disc is fast
            // again.
            if (flightSoundObject->isPlaying()) flightSoundObject->pause();
        } else {
            flightSoundObject->setVolume(flightSoundVolume);
            if (!flightSoundObject->isPlaying()) flightSoundObject->play();
        }
    }
    if (stripesLeft) stripesLeft->time = trailLifetime;
    if (stripesRight) stripesRight->time = trailLifetime;
}

// --- Contacts and shadow -----------------------------------------------------------------------

void VoliskBehaviour::onTriggerEnter(const engine::TriggerEvent& event) {
    // Triggers matter in flight alone: a disc that has crashed or reached the goal does not
    // splash, and one inside a tunnel passes water unharmed.
    if (state != State::Flying || !event.other) return;
    if (event.other->compareTag(TunnelEntry::TAG)) {
        if (auto* entry = event.other->getComponent<TunnelEntry>()) enterTunnelState(*entry);
    } else if (event.other->layer() == Globals::WATER_LAYER) {
        enterState(State::CrashedIntoWater);
    }
}

void VoliskBehaviour::onCollisionEnter(const engine::Collision& collision) {
    if (state != State::Flying || !collision.other) return;
    // Runs before the crash is entered, so the trophy is triggered before the controller hears of
    // the crash.
    if (auto* trophyTrigger = collision.other->getComponent<TrophyTrigger>()) trophyTrigger->trigger();
    playOnce(collision.other->layer() == Globals::GROUND_LAYER ? crashGroundSound : crashSound);
    enterState(State::Crashed);
}

// Placed after the frame's updates, so the shadow lies under the disc's latest position.
void VoliskBehaviour::lateUpdate() { placeDropShadow(); }

void VoliskBehaviour::placeDropShadow() {
    if (!dropShadow) return;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, DROP_SHADOW_RAY_LENGTH,
                                 Globals::GROUND_AND_WATER_AND_SHADOWGROUND_LAYER_MASK)) {
        dropShadow->setActive(true);
        dropShadow->transform().setPosition(hit.point + glm::vec3(0.0f, DROP_SHADOW_LIFT, 0.0f));
        dropShadow->transform().setForward(hit.normal);
    } else {
        // With no surface within 20 units below, the shadow is hidden rather than left at its last
        // place.
        dropShadow->setActive(false);
    }
}

}  // namespace level
