/*
 * Converts upgrade kinds to names and back by handing both directions to the engine's enum name
 * helpers.
 */
#include "game/upgrade/UpgradeReferenceId.h"

namespace game {

std::string_view upgradeReferenceIdName(UpgradeReferenceId id) { return engine::enumNameOrEmpty(id); }

std::optional<UpgradeReferenceId> upgradeReferenceIdFromName(std::string_view name) {
    return engine::enumFromName<UpgradeReferenceId>(name);
}

}  // namespace game
