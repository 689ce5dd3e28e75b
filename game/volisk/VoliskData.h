#pragma once

#include "game/volisk/VoliskDataEntry.h"
#include "game/volisk/VoliskReferenceId.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// The disc catalogue. Code addresses discs by index; what is saved is the name of their
// reference id. Indexes outside the catalogue read as empty texts and a price that cannot be paid.
class VoliskData {
public:
    std::vector<int> voliskPrices;          // per price category; 0 free, negative only to be won
    std::vector<int> voliskRequiredLevels;  // per price category; only the shop enforces it
    std::vector<VoliskDataEntry> volisks;

    int getCount() const { return static_cast<int>(volisks.size()); }
    bool isValidIndex(int idx) const { return idx >= 0 && idx < getCount(); }

    std::string getVoliskName(int idx) const;
    std::string getVoliskSpecialText(int idx) const;
    std::string getVoliskDescription(int idx) const;
    int getVoliskUnlockCost(int idx) const;
    int getVoliskRequiredLevel(int idx) const;
    VoliskReferenceId getVoliskReferenceId(int index) const;
    std::string getVoliskSaveKey(int index) const;
    bool isVoliskNew(int idx) const;
    int getVoliskIndexForRefId(VoliskReferenceId refId) const;
    const std::vector<int>& getVoliskPriceTiers() const { return voliskPrices; }

    // The first broken rule the rest of the game relies on, naming the entry; none when sound.
    std::optional<std::string> findCatalogueError() const;
    // Logs the broken rule and empties the catalogue so that nothing is sold or saved from it.
    // Returns true when the catalogue is sound.
    bool validateOrRefuse();

private:
    const VoliskDataEntry* entry(int idx) const;
};

}  // namespace game
