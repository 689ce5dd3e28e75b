/*
 * Runs the countdown box: play stores the handler and the end time, update redraws the text and
 * watches for the end or the button, and each way out goes through end, which calls the handler
 * once.
 */
#include "services/advertising/AdColonyReceiver.h"

#include "services/advertising/AdColonyDesktop.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"

#include <cmath>
#include <utility>

namespace Zanvo::Plugins::AdColony {

namespace {

std::string countdownText(double remaining) {
    // Rounds up, so 14.2 shows 15 and 0.3 still shows 1.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining, 0.0)));
    return "Your reward is ready in " + std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

AdColonyReceiver& AdColonyReceiver::findOrCreate(engine::Engine& engine) {
    if (engine::SceneObject* existing = engine.find(AdColonyDesktop::RECEIVER_NAME)) {
        if (AdColonyReceiver* receiver = existing->getComponent<AdColonyReceiver>()) return *receiver;
    }
    engine::SceneObject& object = engine.createObject(AdColonyDesktop::RECEIVER_NAME);
    // Persistent, so a scene change doesn't cut off a running video.
    object.markPersistent();
    return *object.addComponent<AdColonyReceiver>();
}

void AdColonyReceiver::play(float seconds, EndHandler onEnd) {
    onEnd_ = std::move(onEnd);
    endsAt_ = engine().time().realtimeSinceStartup() + seconds;
    overlay_.open(sceneObject(), "AdColony Video", {"A short video from our sponsor", countdownText(seconds)},
                  {"Close"});
}

void AdColonyReceiver::update() {
    if (!overlay_.isOpen()) return;
    const double remaining = endsAt_ - engine().time().realtimeSinceStartup();
    // Tested before the button, so a press in the very frame the time runs out still counts as
    // watched.
    if (remaining <= 0.0) {
        end(true);
        return;
    }
    overlay_.setLine(1, countdownText(remaining));
    if (overlay_.pollPressedButton() == 0) end(false);
}

void AdColonyReceiver::onDestroy() {
    // Gone with the video still running (the game is closing): it ends unwatched, so the sound
    // comes back and nothing is paid.
    if (overlay_.isOpen()) end(false);
}

void AdColonyReceiver::end(bool watched) {
    overlay_.close();
    // Moved out before the call, so a handler that starts another video doesn't have its new
    // handler wiped.
    EndHandler handler = std::move(onEnd_);
    onEnd_ = nullptr;
    if (handler) handler(watched);
}

}  // namespace Zanvo::Plugins::AdColony
