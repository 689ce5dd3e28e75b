/*
 * Makes the menu's component classes available to the engine by string name. One function fills
 * the registry it is handed, pairing each C++ type with a lookup name, and keeps no state of its
 * own. It has to run before anything asks the registry for one of these names.
 */
#include "menu/MenuComponents.h"

#include "menu/framework/MainMenuBehaviour.h"
#include "menu/framework/MenuBehaviour.h"
#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuLink.h"
#include "menu/music/Music.h"
#include "menu/music/MusicController.h"
#include "menu/options/OptionsMenuBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/widgets/ScreenFader.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "engine/ComponentRegistry.h"

namespace menu {

void registerMenuComponents(engine::ComponentRegistry& registry) {
    // The string is a lookup key separate from the C++ type: renaming a class leaves existing
    // scene data working, changing its string does not.
    registry.add<MusicController>("MusicController");
    registry.add<Music>("Music");
    registry.add<MenuLink>("MenuLink");
    registry.add<MenuBehaviour>("MenuBehaviour");
    registry.add<MainMenuBehaviour>("MainMenuBehaviour");
    registry.add<MenuCameraBehaviour>("MenuCameraBehaviour");
    registry.add<WorldMenuBehaviour>("WorldMenuBehaviour");
    registry.add<LevelSelectMenuBehaviour>("LevelSelectMenuBehaviour");
    registry.add<OptionsMenuBehaviour>("OptionsMenuBehaviour");
    registry.add<PopupBehaviour>("PopupBehaviour");
    registry.add<ScreenFader>("ScreenFader");
    registry.add<StatsBox2DBehaviour>("StatsBox2DBehaviour");
}

}  // namespace menu
