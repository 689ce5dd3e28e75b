#pragma once

#include "engine/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The stable identity of a disc. Its name is the disc's save key and its number is stored as the
// last used disc, so names and order are part of the saved game: a new disc goes at the end.
ENGINE_ENUM(VoliskReferenceId, std::int32_t,
    (None)
    (Volisk001)(Volisk002)(Volisk003)(Volisk004)(Volisk005)(Volisk006)(Volisk007)(Volisk008)(Volisk009)(Volisk010)
    (Volisk011)(Volisk012)(Volisk013)(Volisk014)(Volisk015)(Volisk016)(Volisk017)(Volisk018)(Volisk019)(Volisk020)
    (Volisk021)(Volisk022)(Volisk023)(Volisk024)(Volisk025)(Volisk026)(Volisk027)(Volisk028)(Volisk029)(Volisk030)
    (Volisk031)(Volisk032)(Volisk033)(Volisk034)(Volisk035)(Volisk036)(Volisk037)(Volisk038)(Volisk039)(Volisk040)
    (Volisk041)(Volisk042)(Volisk043)(Volisk044)(Volisk045)(Volisk046)(Volisk047)(Volisk048)(Volisk049)(Volisk050)
    (Volisk051)(Volisk052)(Volisk053)(Volisk054)(Volisk055)(Volisk056)(Volisk057)(Volisk058)(Volisk059)(Volisk060)
    (Volisk061)(Volisk062)(Volisk063)(Volisk064)(Volisk065)(Volisk066)(Volisk067)(Volisk068)(Volisk069)(Volisk070)
    (Volisk071)(Volisk072)(Volisk073)(Volisk074)(Volisk075)(Volisk076)(Volisk077)(Volisk078)(Volisk079)(Volisk080)
    (Volisk081)(Volisk082)(Volisk083)(Volisk084)(Volisk085)(Volisk086)(Volisk087)(Volisk088)(Volisk089)(Volisk090)
    (Volisk091)(Volisk092)(Volisk093)(Volisk094)
    // The Bonus discs came before the last ten regular ones.
    (BonusLevel1)(BonusLevel2)(BonusLevel3)(BonusLevel4)(BonusLevel5)
    (BonusLevel6)(BonusLevel7)(BonusLevel8)(BonusLevel9)(BonusLevel10)
    (Volisk095)(Volisk096)(Volisk097)(Volisk098)(Volisk099)(Volisk100)(Volisk101)(Volisk102)(Volisk103)(Volisk104)
)

inline constexpr int VOLISK_REFERENCE_ID_COUNT = engine::enumCount<VoliskReferenceId>;

// "Volisk017", "BonusLevel3", "None"; empty for a value outside the enumeration.
std::string_view voliskReferenceIdName(VoliskReferenceId id);
std::optional<VoliskReferenceId> voliskReferenceIdFromName(std::string_view name);

}  // namespace game

namespace engine {
template <class V, class Enable> struct FieldCodec;
// Read by the codec in game/catalogue/CatalogueFieldCodecs.h, whose errors name the kind of id
// instead of listing every name; declared here so that a field of this type needs that header.
template <> struct FieldCodec<game::VoliskReferenceId, void>;
}  // namespace engine
