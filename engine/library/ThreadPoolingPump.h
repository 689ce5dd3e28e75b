#pragma once

#include "engine/Component.h"

namespace engine {

class Engine;

// Delivers the common library's worker results on the main thread: once a frame it runs the
// completion callbacks, progress actions and errors of ThreadPooling's work items. It sits on a
// persistent object "ThreadPooling", so it pumps through every scene. An error a work item
// raised is logged and the game goes on.
class ThreadPoolingPump : public Component {
public:
    static constexpr const char* OBJECT_NAME = "ThreadPooling";

    // The engine's pump, made on first call.
    static ThreadPoolingPump& attach(Engine& engine);

protected:
    void update() override;
};

}  // namespace engine
