#pragma once

namespace engine {
class ComponentRegistry;
}

namespace menu {

// Registers the menu layer's components under their own names, so scenes and the start-up
// code (which creates the house keeper's music controller by name) find them.
void registerMenuComponents(engine::ComponentRegistry& registry);

}  // namespace menu
