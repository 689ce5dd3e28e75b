/*
 * Finds or creates the object that carries the pump, then runs the library's queued work from the
 * per-frame update and turns what it throws into log lines.
 */
#include "engine/library/ThreadPoolingPump.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include "common/scheduling/ThreadPooling.h"

#include <exception>

namespace engine {

ThreadPoolingPump& ThreadPoolingPump::attach(Engine& engine) {
    // Looking the object up by name first lets a later call return the existing pump.
    if (SceneObject* existing = engine.find(OBJECT_NAME)) {
        if (ThreadPoolingPump* pump = existing->getComponent<ThreadPoolingPump>()) return *pump;
    }
    SceneObject& object = engine.createObject(OBJECT_NAME);
    object.markPersistent();
    return *object.addComponent<ThreadPoolingPump>();
}

void ThreadPoolingPump::update() {
    try {
        Zanvo::Common::ThreadPooling::Pump();
    } catch (const std::exception& e) {
        Log::error(std::string("ThreadPooling: a work item failed: ") + e.what());
    } catch (...) {
        Log::error("ThreadPooling: a work item failed with an error that has no text");
    }
}

}  // namespace engine
