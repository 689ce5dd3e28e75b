/*
 * Tracks pause, focus and quit for the running application in a single object that Instance
 * creates on first use. Handlers are attached through EventRegistration, which looks up that
 * object and picks one of its events by member pointer. The OnApplication functions store the new
 * state and then raise the matching event. Quitting gives up the object for good, until Reset
 * allows a new one.
 */
#include "common/scheduling/ApplicationState.h"

#include "common/scheduling/PlayMode.h"
#include "common/scheduling/SchedulingLog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Zanvo::Common {

namespace {
std::unique_ptr<ApplicationState> s_instance;
// Outlives the instance, so that a late caller cannot bring it back after quitting.
bool s_isQuitting = false;
}  // namespace

// An empty handler is not stored and gets 0, since calling it in Raise would throw.
ApplicationState::HandlerId ApplicationState::Event::Add(Action handler) {
    if (!handler) {
        return 0;
    }
    const HandlerId id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void ApplicationState::Event::Remove(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void ApplicationState::Event::Raise() const {
    // A copy: handlers may add or remove handlers while they run.
    const auto handlers = handlers_;
    // A handler added during this pass first runs at the next Raise; one removed during it is
    // still called if its turn has not come.
    for (const auto& entry : handlers) {
        entry.second();
    }
}

ApplicationState::HandlerId ApplicationState::EventRegistration::Add(Action handler) const {
    ApplicationState* state = Instance();
    // While quitting there is no object to attach to, so the handler is dropped and the result is
    // 0.
    return state != nullptr ? (state->*event_).Add(std::move(handler)) : 0;
}

void ApplicationState::EventRegistration::Remove(HandlerId id) const {
    if (ApplicationState* state = Instance()) {
        (state->*event_).Remove(id);
    }
}

ApplicationState* ApplicationState::Instance() {
    if (!PlayMode::IsPlaying()) {
        throw std::logic_error("Can only be used in play mode");
    }
    if (!s_instance) {
        if (s_isQuitting) {
            SchedulingLog::Warning("[ApplicationState] Cannot create instance while quitting");
            return nullptr;
        }
        s_instance.reset(new ApplicationState());
    }
    return s_instance.get();
}

bool ApplicationState::isPaused() {
    const ApplicationState* state = Instance();
    return state != nullptr && state->_isPaused;
}

bool ApplicationState::hasFocus() {
    const ApplicationState* state = Instance();
    return state != nullptr && state->_hasFocus;
}

bool ApplicationState::isQuitting() {
    // Instance returns null only while quitting. Asking may therefore create the object, and it
    // throws outside play mode.
    return Instance() == nullptr;
}

void ApplicationState::OnApplicationPause(bool pause) {
    if (!s_instance) {
        return;
    }
    // Set before the event is raised, so a handler that calls isPaused already sees the new value.
    s_instance->_isPaused = pause;
    (pause ? s_instance->_paused : s_instance->_resumed).Raise();
}

void ApplicationState::OnApplicationFocus(bool focus) {
    if (!s_instance) {
        return;
    }
    s_instance->_hasFocus = focus;
    (focus ? s_instance->_focused : s_instance->_unfocused).Raise();
}

void ApplicationState::OnApplicationQuit() {
    // Set even when there is no instance, so that none is created later. Quit handlers run with
    // s_instance already empty: for them isQuitting is true, while isPaused and hasFocus are
    // false.
    s_isQuitting = true;
    if (!s_instance) {
        return;
    }
    // Keep the object alive while its handlers run, then let it go.
    std::unique_ptr<ApplicationState> instance = std::move(s_instance);
    instance->_quit.Raise();
}

// Drops the attached handlers along with the object.
void ApplicationState::Reset() {
    s_instance.reset();
    s_isQuitting = false;
}

}  // namespace Zanvo::Common
