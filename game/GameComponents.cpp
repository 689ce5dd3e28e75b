/*
 * Ties each progression and start-up component type to the name by which the engine's registry
 * finds it. The function only fills the registry it is given and keeps no state of its own.
 */
#include "game/GameComponents.h"

#include "game/ads/AdColonyConnect.h"
#include "game/gamecenter/GameKit.h"
#include "game/startup/HouseKeeperInit.h"
#include "game/startup/LevelRootObjects.h"
#include "game/startup/LoadScreenBehaviour.h"
#include "game/startup/StartupFlow.h"
#include "game/trophy/TrophyData.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/ComponentRegistry.h"
#include "services/webservice/VoliskConnect.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<VoliskData>("VoliskData");
    registry.add<TrophyData>("TrophyData");
    registry.add<UpgradeData>("UpgradeData");
    registry.add<HouseKeeperInit>("HouseKeeperInit");
    registry.add<LoadScreenBehaviour>("LoadScreenBehaviour");
    registry.add<LevelRootObjects>("LevelRootObjects");
    registry.add<StartupFlow>("StartupFlow");
    registry.add<GameKit>("GameKit");
    // A VoliskConnect registered earlier by another layer stays in place; this one is added only
    // when the name is still free.
    if (!registry.find("VoliskConnect")) registry.add<Zanvo::Plugins::VoliskConnect>("VoliskConnect");
    registry.add<AdColonyConnect>("AdColonyConnect");
}

}  // namespace game
