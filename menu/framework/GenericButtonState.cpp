/*
 * Hides a shared button at start-up and returns the matching disabled, fully faded-out record,
 * even for a null button.
 */
#include "menu/framework/GenericButtonState.h"

#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"

namespace menu {

GenericButtonState GenericButtonState::init(engine::GuiTexture* button) {
    if (button) {
        button->setAlpha(0.0f);
        button->sceneObject().setActive(false);
    }
    return {};
}

}  // namespace menu
