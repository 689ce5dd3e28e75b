#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the progression components (and the web-service connection they start) with their
// fields: VoliskData, TrophyData, UpgradeData, HouseKeeperInit, LoadScreenBehaviour,
// LevelRootObjects, StartupFlow, GameKit, VoliskConnect; then the start-up stand-ins for names
// no higher layer has registered yet, so register those layers first.
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
