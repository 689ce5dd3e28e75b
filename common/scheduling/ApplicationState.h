#pragma once

#include "common/scheduling/Action.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zanvo::Common {

// Turns the application's pause, focus and quit notifications into events and flags. The
// object behind it is created on first use (an event registration or a flag read) and not
// once quitting has begun. The owner forwards the notifications. Main thread only.
class ApplicationState {
public:
    using HandlerId = std::uint64_t;

    // A multicast action without arguments.
    class Event {
    public:
        HandlerId Add(Action handler);
        void Remove(HandlerId id);
        void Raise() const;

    private:
        std::vector<std::pair<HandlerId, Action>> handlers_;
        HandlerId nextId_ = 1;
    };

    // Add and remove handlers of one event; both go through the instance lookup. Add returns
    // 0 (and keeps nothing) when the lookup yields no instance.
    class EventRegistration {
    public:
        HandlerId Add(Action handler) const;
        void Remove(HandlerId id) const;

    private:
        friend class ApplicationState;
        explicit EventRegistration(Event ApplicationState::*event) : event_(event) {}
        Event ApplicationState::*event_;
    };

    static EventRegistration paused() { return EventRegistration(&ApplicationState::_paused); }
    static EventRegistration resumed() { return EventRegistration(&ApplicationState::_resumed); }
    static EventRegistration focused() { return EventRegistration(&ApplicationState::_focused); }
    static EventRegistration unfocused() { return EventRegistration(&ApplicationState::_unfocused); }
    static EventRegistration quit() { return EventRegistration(&ApplicationState::_quit); }

    // False when there is no instance.
    static bool isPaused();
    static bool hasFocus();
    // True when the lookup yields no instance.
    static bool isQuitting();

    // Notifications from the application; they reach only an instance that exists.
    static void OnApplicationPause(bool pause);
    static void OnApplicationFocus(bool focus);
    // Raises quit, then drops the instance, as the application's objects go away.
    static void OnApplicationQuit();

    // Forgets the instance and the quitting flag (a new session in the same process).
    static void Reset();

private:
    ApplicationState() = default;
    // Throws std::logic_error outside play mode; null after quitting began.
    static ApplicationState* Instance();

    Event _paused;
    Event _resumed;
    Event _focused;
    Event _unfocused;
    Event _quit;
    bool _isPaused = false;
    bool _hasFocus = true;
};

}  // namespace Zanvo::Common
