/*
 * Keeps one process-wide override pointer; installed() prefers it, then the engine adapter, and
 * returns null when neither is available, so callers must check.
 */
#include "menu/gui/GuiInput.h"

#include "engine/input/Input.h"
#include "menu/gui/EngineGuiInput.h"

namespace gui {

namespace {
GuiInput* current = nullptr;
}

void GuiInput::install(GuiInput* input) { current = input; }

GuiInput* GuiInput::installed() {
    if (current) return current;
    return engine::Input::current() ? &EngineGuiInput::shared() : nullptr;
}

}  // namespace gui
