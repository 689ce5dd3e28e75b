/*
 * Moves the level camera in a way chosen by the state of the disc: crashed, flying, past the goal
 * or in a tunnel. GameSceneController calls init for each attempt once the new disc exists,
 * because init takes its reference to the disc from the controller. The states share one velocity,
 * so a change of state carries the camera's momentum over. In any other state, such as before the
 * throw, the camera rests where it is.
 */
#include "level/camera/CameraScript.h"

#include "level/FlightMath.h"
#include "level/camera/OcclusionFader.h"
#include "level/controller/GameSceneController.h"
#include "level/objects/GoalReachedTargets.h"
#include "level/volisk/VoliskBehaviour.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

namespace level {

void CameraScript::registerFields(engine::FieldList<CameraScript>& f) {
    f.field("slowDeviceFarClip", &CameraScript::slowDeviceFarClip)
        .field("snowParticles", &CameraScript::snowParticles)
        .field("keepDiscInSight", &CameraScript::keepDiscInSight);
}

void CameraScript::awake() {
    if (game::GameController::getInstance().isSlowDevice()) {
        // Zero means the scene sets no distance of its own, and the camera keeps its far plane.
        if (slowDeviceFarClip != 0.0f) {
            if (auto* camera = getComponent<engine::Camera>()) camera->setFarClipPlane(slowDeviceFarClip);
        }
        if (snowParticles) snowParticles->sceneObject().setActive(false);
    }
    if (keepDiscInSight && !getComponent<OcclusionFader>()) sceneObject().addComponent<OcclusionFader>();
}

void CameraScript::start() {
    // A camera no level controller has set up says why it will not move.
    if (!voliskScript) GameSceneController::findController();
}

void CameraScript::init() {
    voliskScript = nullptr;
    if (GameSceneController* controller = GameSceneController::findController()) voliskScript = controller->getVolisk();
    velocity = glm::vec3(0.0f);
    voliskOffset = glm::vec3(0.0f);
    crashTargetPosIsSet = false;
    goalReachedFlyToTarget = nullptr;
    goalReachedSpeedFactor = 0.0f;
    // Set before the search, so a scene without the object logs the error once and not on every
    // attempt.
    if (!goalReachedTargetsSearched) {
        goalReachedTargetsSearched = true;
        engine::SceneObject* found = engine().find("GoalReachedTargets");
        if (found) goalReachedTargets = found->getComponent<GoalReachedTargets>();
        if (!goalReachedTargets) engine::Log::error("No 'GoalReachedTargets' object found in scene");
    }
    moveToSpawnpoint();
    // The camera jumped back to the start: snow left from where it was would hang in the air.
    if (snowParticles && snowParticles->sceneObject().activeInHierarchy()) snowParticles->clear();
}

void CameraScript::moveToSpawnpoint() {
    if (engine::SceneObject* spawnpoint = engine().find("Spawnpoint")) placeCameraAtSpawnpoint(sceneObject(), *spawnpoint);
    voliskOffset = STARTING_OFFSET;
}

void CameraScript::placeCameraAtSpawnpoint(engine::SceneObject& camera, const engine::SceneObject& spawnpoint) {
    glm::vec3 spawn = spawnpoint.transform().position();
    // Only the heading of the spawn point counts: a tilted one would otherwise swing the offset up
    // or down. At heading 0 and position (0, 10, 0) the camera stands at (0, 11.5, -5).
    glm::quat r = flight::yaw(flight::yawOf(spawnpoint.transform().rotation()));
    camera.transform().setPosition(spawn + r * STARTING_OFFSET);
    camera.transform().lookAt(spawn);
}

void CameraScript::fixedUpdate() {
    VoliskBehaviour* disc = voliskScript.get();
    if (!disc) return;
    const float dt = engine().time().deltaTime();
    engine::Transform& self = transform();
    const glm::vec3 discPosition = disc->transform().position();
    if (disc->isCrashed()) {
        if (!crashTargetPosIsSet) {
            glm::vec3 forward = disc->transform().forward();
            // Flattened so that the offset rises straight up. The target is fixed once, relative
            // to where the camera is at the crash: for a disc heading along +z, 20 up and 20 back
            // from there.
            forward.y = 0.0f;
            crashTargetPos = self.position() + flight::lookRotation(forward) * CRASHED_OFFSET;
            crashTargetPosIsSet = true;
        }
        self.setPosition(flight::smoothDamp(self.position(), crashTargetPos, velocity, 0.7f, dt));
        self.setRotation(flight::lerp(self.rotation(), flight::lookRotation(discPosition - self.position()), dt * 2.0f));
    } else if (disc->isFlying()) {
        glm::vec3 target = discPosition + disc->transform().rotation() * voliskOffset;
        // Eased after the target is taken, so the change shows one step later. With dt 0.02 each
        // step covers 4 % of the rest: z goes from -5 to -4.92.
        voliskOffset = flight::lerp(voliskOffset, FLYING_OFFSET, 2.0f * dt);
        self.setPosition(flight::smoothDamp(self.position(), target, velocity, POS_TO_TARGET_SMOOTH_TIME, dt));
        self.setRotation(flight::lerp(self.rotation(), flight::lookRotation(discPosition - self.position()), dt * 10.0f));
    } else if (disc->isGoalReached()) {
        // Without a goal target there is nothing to fly to: the camera stays where it is.
        if (!goalReachedTargets) return;
        if (!goalReachedFlyToTarget) goalReachedFlyToTarget = goalReachedTargets->getNearestTarget(self.position());
        if (!goalReachedFlyToTarget) return;
        glm::vec3 d = goalReachedFlyToTarget->position() - self.position();
        if (glm::dot(d, d) <= GoalReachedTargets::TARGET_GO_TO_NEXT_RADIUS_SQUARED) {
            if (engine::Transform* next = goalReachedTargets->getNextTarget(goalReachedFlyToTarget)) {
                goalReachedFlyToTarget = next;
                d = next->position() - self.position();
            }
        }
        // Thrust and turning grow from nothing to full over one second, so the flight away from
        // the chase begins gently.
        if (goalReachedSpeedFactor < 1.0f) goalReachedSpeedFactor = flight::clamp01(goalReachedSpeedFactor + dt);
        if (glm::length(d) > 0.0f) velocity += glm::normalize(d) * GOAL_REACHED_SPEED * goalReachedSpeedFactor;
        self.setPosition(self.position() + velocity * dt);
        // Drag caps the speed: at full thrust in one direction, 50 loses 2 % to 49 and gains 1
        // again.
        velocity *= GOAL_REACHED_DRAG;
        self.setRotation(flight::lerp(self.rotation(),
                                      flight::lookRotation(goalReachedTargets->lookAtPoint - self.position()),
                                      goalReachedSpeedFactor * dt));
    } else if (disc->isFlyingInTunnel()) {
        // Starting from zero, the offset grows back to FLYING_OFFSET once the disc flies free
        // again.
        voliskOffset = glm::vec3(0.0f);
        self.setPosition(flight::smoothDamp(self.position(), discPosition, velocity, 5.0f * dt, dt));
        // Takes the disc's up direction without easing, so the camera rolls with the disc.
        self.setRotation(flight::lookRotation(discPosition - self.position(), disc->transform().up()));
    }
}

}  // namespace level
