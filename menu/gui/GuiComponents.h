#pragma once

namespace engine {
class ComponentRegistry;
}

namespace gui {

// Registers DynamicGUIElement, TextureSelector and OrientationWatcher with their fields, under
// their own names, so scenes and the start-up code can create them by type name.
void registerGuiComponents(engine::ComponentRegistry& registry);

}  // namespace gui
