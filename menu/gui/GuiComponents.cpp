/*
 * Binds each GUI component class to the string that scenes look it up by, so changing a string
 * here breaks whatever still asks for the old one.
 */
#include "menu/gui/GuiComponents.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/OrientationWatcher.h"
#include "menu/gui/TextureSelector.h"

#include "engine/ComponentRegistry.h"

namespace gui {

void registerGuiComponents(engine::ComponentRegistry& registry) {
    registry.add<DynamicGUIElement>("DynamicGUIElement");
    registry.add<TextureSelector>("TextureSelector");
    registry.add<OrientationWatcher>("OrientationWatcher");
}

}  // namespace gui
