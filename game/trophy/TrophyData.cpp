/*
 * Serves trophy data by index from a table that is checked when the component awakes. awake may
 * first fill the registered fields from a catalogue file; a failed read or a broken rule empties
 * the table. The getters for a single trophy go through entry(), so after a refusal they return
 * empty values or 0 instead of failing. The play-time and speed lists are separate from the table
 * and a refusal does not clear them.
 */
#include "game/trophy/TrophyData.h"

#include "game/catalogue/CatalogueFieldCodecs.h"
#include "game/catalogue/CatalogueFile.h"

#include "engine/Log.h"

#include <limits>

namespace game {

void TrophyData::registerFields(engine::FieldList<TrophyData>& f) {
    f.field("trophyData", &TrophyData::trophyData)
        .field("playTimeTrophies", &TrophyData::playTimeTrophies)
        .field("playTimeTrophySeconds", &TrophyData::playTimeTrophySeconds)
        .field("voliskSpeedForTrophies", &TrophyData::voliskSpeedForTrophies)
        .field("catalogue", &TrophyData::catalogue);
}

void TrophyData::awake() {
    // With no catalogue name the field values already present are validated as they are. A failed
    // read returns early, since validating the emptied table would log a second, misleading error
    // about the number of entries.
    if (!catalogue.empty() && !bindCatalogueFile(*this, catalogue)) {
        engine::Log::error("TrophyData refused: " + catalogue + " could not be read");
        trophyData.clear();
        return;
    }
    validateOrRefuse();
}

// The pointer leads into the vector, so it must not be kept across a change to trophyData. Null
// means the index is out of range.
const TrophyStaticData* TrophyData::entry(int index) const {
    return isValidIndex(index) ? &trophyData[static_cast<std::size_t>(index)] : nullptr;
}

std::string TrophyData::getTrophyName(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? e->name : std::string();
}

std::string TrophyData::getTrophySpecialText(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? e->specialText : std::string();
}

std::string TrophyData::getTrophyDescription(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? e->description : std::string();
}

engine::TextureAsset TrophyData::getTrophyTexture(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? e->texture : engine::TextureAsset();
}

int TrophyData::getTrophyProgressToUnlockAt(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? e->progressToUnlockAt : 0;
}

// Built from the id and not from the display name, so a trophy can be renamed or translated
// without losing its saved progress.
std::string TrophyData::getTrophySaveKey(int index) const {
    const TrophyStaticData* e = entry(index);
    return e ? std::string(trophyReferenceIdName(e->id)) : std::string();
}

std::string TrophyData::getTrophyGameCenterIdentifier(int index) const { return getTrophySaveKey(index); }

int TrophyData::getPlayTimeInSecondsForTrophy(TrophyReferenceId refId) const {
    // The two lists are paired by position. Stopping at the shorter one means an id without a
    // matching time counts as not found.
    for (std::size_t i = 0; i < playTimeTrophies.size() && i < playTimeTrophySeconds.size(); ++i) {
        if (playTimeTrophies[i] == refId) return playTimeTrophySeconds[i];
    }
    engine::Log::error("Invalid playtime trophy ref: " + std::string(trophyReferenceIdName(refId)));
    return 0;
}

float TrophyData::getVoliskSpeedSquaredForTrophy(int index) const {
    if (index < 0 || index >= static_cast<int>(voliskSpeedForTrophies.size())) {
        // Unreachable speed rather than a trophy for standing still.
        return std::numeric_limits<float>::infinity();
    }
    const float speed = voliskSpeedForTrophies[static_cast<std::size_t>(index)];
    // Squared so that it can be compared with a squared speed without taking a root: a speed of 20
    // gives 400.
    return speed * speed;
}

std::optional<std::string> TrophyData::findCatalogueError() const {
    // Comes first because the loop below turns each index into an id, which stays inside the
    // enumeration only when the count matches.
    if (getTrophyCount() != TROPHY_REFERENCE_ID_COUNT) {
        return "Incorrect number of entries in trophydata array.";
    }
    for (int i = 0; i < getTrophyCount(); ++i) {
        const TrophyStaticData& e = trophyData[static_cast<std::size_t>(i)];
        // The rest of the class uses the index as the identity, so entry 3, for example, must be
        // Crashes. A swapped pair would otherwise show one trophy's text under another's number.
        if (static_cast<int>(e.id) != i) {
            return "Trophy data at index " + std::to_string(i) + " has trophyId " +
                   std::string(trophyReferenceIdName(e.id)) + " but should be " +
                   std::string(trophyReferenceIdName(static_cast<TrophyReferenceId>(i))) +
                   ". Please correct it and/or sort the trophydata";
        }
    }
    if (playTimeTrophies.size() != playTimeTrophySeconds.size()) {
        return "playTimeTrophies has " + std::to_string(playTimeTrophies.size()) +
               " entries but playTimeTrophySeconds has " + std::to_string(playTimeTrophySeconds.size());
    }
    // These three must be listed, in any order; the loop does not object to further ids in the
    // list.
    for (TrophyReferenceId id : {TrophyReferenceId::PlayTime1, TrophyReferenceId::PlayTime2,
                                 TrophyReferenceId::PlayTime3}) {
        bool found = false;
        for (TrophyReferenceId listed : playTimeTrophies) found = found || listed == id;
        if (!found) {
            return "The play-time trophy " + std::string(trophyReferenceIdName(id)) +
                   " is missing from playTimeTrophies";
        }
    }
    if (voliskSpeedForTrophies.size() != 3) {
        return "voliskSpeedForTrophies needs 3 speeds but has " +
               std::to_string(voliskSpeedForTrophies.size());
    }
    return std::nullopt;
}

bool TrophyData::validateOrRefuse() {
    const std::optional<std::string> problem = findCatalogueError();
    if (!problem) return true;
    engine::Log::error("TrophyData refused: " + *problem);
    // Emptying the table makes the count 0 and every index invalid, which is how the getters learn
    // of the refusal.
    trophyData.clear();
    return false;
}

}  // namespace game
