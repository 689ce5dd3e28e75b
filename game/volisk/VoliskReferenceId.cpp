/*
 * Converts disc ids to names and back through the same engine enum helpers for both directions.
 */
#include "game/volisk/VoliskReferenceId.h"

namespace game {

std::string_view voliskReferenceIdName(VoliskReferenceId id) { return engine::enumNameOrEmpty(id); }

std::optional<VoliskReferenceId> voliskReferenceIdFromName(std::string_view name) {
    return engine::enumFromName<VoliskReferenceId>(name);
}

}  // namespace game
