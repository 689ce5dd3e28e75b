#include "menu/MenuComponents.h"

#include "menu/music/Music.h"
#include "menu/music/MusicController.h"

#include "engine/ComponentRegistry.h"

namespace menu {

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<MusicController>("MusicController");
    registry.add<Music>("Music");
}

}  // namespace menu
