#include "menu/gui/GuiInput.h"

namespace gui {

namespace {
GuiInput* current = nullptr;
}

void GuiInput::install(GuiInput* input) { current = input; }

GuiInput* GuiInput::installed() { return current; }

}  // namespace gui
