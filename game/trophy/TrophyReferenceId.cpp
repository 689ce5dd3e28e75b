/*
 * Maps trophy ids to their names and back with the engine's enum helpers.
 */
#include "game/trophy/TrophyReferenceId.h"

namespace game {

std::string_view trophyReferenceIdName(TrophyReferenceId id) { return engine::enumNameOrEmpty(id); }

std::optional<TrophyReferenceId> trophyReferenceIdFromName(std::string_view name) {
    return engine::enumFromName<TrophyReferenceId>(name);
}

}  // namespace game
