/*
 * Plays a level by sending the touches a player would make. The call operator runs once per frame
 * through a chain of phases: it waits for the start screen and taps through a tutorial, flicks the
 * disc upwards, steers it along a racing line and stops when the flight is over. Counters, the
 * held side and the progress along the line live on between calls, so one object belongs to one
 * run.
 */
#include "Autopilot.h"

#include "level/controller/GameSceneController.h"
#include "level/screens/TutorialBehaviour.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"
#include "engine/gui/GuiTexture.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace pilot {

namespace {
constexpr int LEFT_FINGER = 1;
constexpr int RIGHT_FINGER = 2;
constexpr double PI = 3.14159265358979323846;

glm::vec2 zone(int side) {
    return {side < 0 ? LevelRun::SCREEN_WIDTH * 0.1f : LevelRun::SCREEN_WIDTH * 0.9f, LevelRun::SCREEN_HEIGHT * 0.5f};
}
}  // namespace

Autopilot::Autopilot(std::vector<glm::vec3> racingLine, Settings settings)
    : line_(std::move(racingLine)), settings_(settings) {}

// Takes -1 for left, 0 for none and 1 for right. Events go out only on a change, and the old
// finger lifts before the new one lands, so the two sides are never held together.
void Autopilot::steer(LevelRun& run, int side) {
    if (side == held_) return;
    if (held_ < 0) run.touch(engine::InputChange::fingerUp(LEFT_FINGER, zone(-1)));
    if (held_ > 0) run.touch(engine::InputChange::fingerUp(RIGHT_FINGER, zone(1)));
    if (side < 0) run.touch(engine::InputChange::fingerDown(LEFT_FINGER, zone(-1)));
    if (side > 0) run.touch(engine::InputChange::fingerDown(RIGHT_FINGER, zone(1)));
    held_ = side;
}

void Autopilot::tutorialStep(LevelRun& run) {
    constexpr int TAP_EVERY = 20;
    constexpr int TUTORIAL_FINGER = 0;
    auto* tutorial = run.engine().findObjectOfType<level::TutorialBehaviour>();
    if (!tutorial) return;
    // A cycle of 20 calls: finger down on call 0, up on call 2, then a pause in which the tutorial
    // can react.
    const int step = tutorialFrames_++ % TAP_EVERY;
    // Cast before subtracting, so that an empty list gives -1 and not a huge unsigned number.
    const int last = static_cast<int>(tutorial->screens.size()) - 1;
    glm::vec2 at(LevelRun::SCREEN_WIDTH * 0.5f, LevelRun::SCREEN_HEIGHT * 0.5f);
    if (tutorial->getCurrentScreen() >= last && tutorial->getActiveControlButton()) {
        at = tutorial->getActiveControlButton()->screenRect().center();
    }
    if (step == 0) run.touch(engine::InputChange::fingerDown(TUTORIAL_FINGER, at));
    if (step == 2) run.touch(engine::InputChange::fingerUp(TUTORIAL_FINGER, at));
}

void Autopilot::operator()(LevelRun& run, std::uint64_t) {
    using State = level::VoliskBehaviour::State;
    level::VoliskBehaviour* disc = run.disc();
    level::GameSceneController* controller = run.controller();
    // Counts calls within the current phase; the waiting branch sets it back to zero whenever its
    // conditions fail, so only an unbroken wait leads to the flick.
    ++phaseFrames_;
    switch (phase_) {
        case Phase::WaitForReady:
            if (controller && controller->getLevelState() == level::LevelState::ShowingTutorial) {
                tutorialStep(run);
                phaseFrames_ = 0;
                break;
            }
            if (disc && controller && disc->getState() == State::Ready &&
                controller->getLevelState() == level::LevelState::ShowingLevelStartScreen) {
                if (phaseFrames_ > settings_.waitFrames) {
                    phase_ = Phase::Flick;
                    flickStep_ = 0;
                }
            } else {
                phaseFrames_ = 0;
            }
            break;
        case Phase::Flick: {
            engine::Camera* camera = engine::Camera::main();
            if (!disc || !camera) break;
            // One event per call: down on the disc, three moves to 40, 80 and 120 above it, then
            // up at 120. The start point is stored, so the stroke stays straight if the disc moves
            // meanwhile.
            if (flickStep_ == 0) {
                flickAt_ = camera->worldToScreenPoint(disc->transform().position());
                run.touch(engine::InputChange::fingerDown(0, {flickAt_.x, flickAt_.y}));
            } else if (flickStep_ <= 3) {
                run.touch(engine::InputChange::fingerMove(0, {flickAt_.x, flickAt_.y + 40.0f * flickStep_}));
            } else {
                run.touch(engine::InputChange::fingerUp(0, {flickAt_.x, flickAt_.y + 120.0f}));
                phase_ = Phase::Fly;
                phaseFrames_ = 0;
            }
            ++flickStep_;
            break;
        }
        case Phase::Fly:
            if (!disc) break;
            // The margin of 30 frames gives the game time to leave Ready after the finger lifts.
            if (disc->getState() == State::Ready && phaseFrames_ > 30) {
                // The flick did not take: try again.
                phase_ = Phase::WaitForReady;
                phaseFrames_ = 0;
            } else if (disc->getState() == State::Flying) {
                if (settings_.steer) flyStep(run);
            } else if (disc->getState() == State::FlyingInTunnel) {
                steer(run, 0);
            } else if (disc->getState() != State::Ready && disc->getState() != State::PickedUp) {
                steer(run, 0);
                phase_ = Phase::Done;
            }
            break;
        case Phase::Done: break;
    }
}

void Autopilot::flyStep(LevelRun& run) {
    level::VoliskBehaviour& disc = *run.disc();
    const glm::vec3 p = disc.transform().position();
    const glm::vec3 v = disc.getBody()->velocity();
    const double speed = std::hypot(v.x, v.z);
    // Progress along the line: the nearest point a little way ahead of the last one.
    std::size_t best = progress_;
    float bestD = 1e30f;
    // Searches only from the last point to 39 points ahead, so progress never runs backwards and
    // the disc cannot be matched to a distant stretch that passes close by.
    for (std::size_t i = progress_; i < line_.size() && i < progress_ + 40; ++i) {
        const float dx = line_[i].x - p.x, dz = line_[i].z - p.z;
        const float d = dx * dx + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    progress_ = best;
    // The faster the disc, the farther ahead it aims: at speed 20 with 0.5 s the target is 10
    // units on, but never nearer than the minimum.
    const double ahead = std::max(settings_.minLookAhead, speed * settings_.lookAheadSeconds);
    std::size_t t = progress_;
    double walked = 0.0;
    while (t + 1 < line_.size() && walked < ahead) {
        walked += std::hypot(line_[t + 1].x - line_[t].x, line_[t + 1].z - line_[t].z);
        ++t;
    }
    // Near the end the walk stops at the last point. The line needs at least one point, as this
    // read happens even when neither loop runs.
    const glm::vec3 target = line_[t];
    const double want = std::atan2(target.x - p.x, target.z - p.z);
    const double have = std::atan2(v.x, v.z);
    // Headings are measured from +z towards +x, so a positive error means side 1. The wrap picks
    // the shorter turn: 170 minus -170 is 340, which becomes -20.
    double error = (want - have) * 180.0 / PI;
    while (error > 180.0) error -= 360.0;
    while (error < -180.0) error += 360.0;
    // Inside the dead band the side stays 0, which lifts the finger and keeps small errors from
    // causing constant left and right taps.
    int side = 0;
    if (error > settings_.deadBandDegrees) side = 1;
    else if (error < -settings_.deadBandDegrees) side = -1;
    steer(run, side);
}

}  // namespace pilot
