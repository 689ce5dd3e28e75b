/*
 * Links a component to the engine behind its scene object: enabling, destruction and routines are
 * passed on to the engine, while named messages are stored and answered here. A component gets its
 * object only after construction, so setEnabled(), destroy(), startRoutine() and stopAllRoutines()
 * check object_ first. transform() and engine() do not, and need it set.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With no object, an inactive one or a component being destroyed, only the flag changes and
    // the engine is not told.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        object_->engine().activate(*this);
    } else {
        object_->engine().deactivate(*this);
    }
}

bool Component::isActiveAndEnabled() const { return live_ && !destroyed_; }

void Component::destroy() {
    if (object_) object_->engine().destroy(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_ || destroyed_) {
        Log::warning("A routine was not started: its component is being destroyed");
        return {};
    }
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    // Passing this as the owner is what lets stopRoutine() and stopAllRoutines() recognise the
    // routine later.
    return RoutineHandle(object_->engine().routines().start(handle, this));
}

void Component::stopRoutine(const RoutineHandle& routine) {
    auto state = routine.state_.lock();
    // The owner check keeps a component from stopping another component's routine through a handle
    // it was given.
    if (state && state->owner == this) state->scheduler->stop(*state);
}

void Component::stopAllRoutines() {
    if (object_) object_->engine().routines().stopAll(this);
}

void Component::onMessage(std::string name, MessageHandler handler) {
    for (auto& [n, h] : messageHandlers_) {
        if (n == name) {
            // Replacing in place keeps one handler per name, so receiveMessage() can stop at the
            // first match.
            h = std::move(handler);
            return;
        }
    }
    messageHandlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::receiveMessage(std::string_view name, const std::string& argument) {
    for (auto& [n, h] : messageHandlers_) {
        if (n == name) {
            // The handler may register others; keep it alive while it runs.
            MessageHandler run = h;
            run(argument);
            // The loop must end here: a handler registered during the call may have reallocated
            // messageHandlers_ and left n and h dangling.
            return true;
        }
    }
    return false;
}

void Component::awake() {}
void Component::onEnable() {}
void Component::onDisable() {}
void Component::start() {}
void Component::update() {}
void Component::fixedUpdate() {}
void Component::lateUpdate() {}
void Component::onTriggerEnter(const TriggerEvent&) {}
void Component::onTriggerExit(const TriggerEvent&) {}
void Component::onCollisionEnter(const Collision&) {}
void Component::onSceneLoaded() {}
void Component::onApplicationPause(bool) {}
void Component::onApplicationFocus(bool) {}
void Component::onApplicationQuit() {}
void Component::onDestroy() {}

}  // namespace engine
