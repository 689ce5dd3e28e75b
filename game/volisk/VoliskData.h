#pragma once

#include "game/volisk/VoliskDataEntry.h"
#include "game/volisk/VoliskReferenceId.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/TemplateRef.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture;
}

namespace game {

// The disc catalogue (the menu scene's "VoliskData" object; each level makes one from a
// template). Code addresses discs by index; what is saved is the name of their reference id.
// Indexes outside the catalogue read as empty texts and a price that cannot be paid.
//
// When created it takes its content from the data file named by `catalogue`, if any, and
// refuses a catalogue that breaks a rule the game relies on.
class VoliskData : public engine::Component {
public:
    engine::TemplateRef ingameVoliskTemplate;
    std::vector<int> voliskPrices;          // per price category; 0 free, negative only to be won
    std::vector<int> voliskRequiredLevels;  // per price category; only the shop enforces it
    std::vector<VoliskDataEntry> volisks;
    std::string catalogue;  // data file with the fields above; empty when the scene sets them

    static void registerFields(engine::FieldList<VoliskData>& f);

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
    std::shared_ptr<engine::Texture> getVoliskMenuTexture(int idx);

    static constexpr const char* DEFAULT_DUMMY_MESH = "Meshes/volisk";

    // Scene objects showing a disc, named after it, on the disc layer.
    engine::SceneObject* instantiateDummyVolisk(int idx);
    engine::SceneObject* instantiateDummyVolisk(int idx, std::shared_ptr<engine::Material> material,
                                                std::shared_ptr<engine::Texture> overrideTexture,
                                                bool useShadowMesh);
    void updateDummyVolisk(engine::SceneObject& gameObj, int idx);
    void updateDummyVolisk(engine::SceneObject& gameObj, int idx, std::shared_ptr<engine::Material> material,
                           std::shared_ptr<engine::Texture> overrideTexture, bool useShadowMesh);
    // The flying disc of a level, from ingameVoliskTemplate; null without a template.
    engine::SceneObject* instantiateIngameVolisk(int idx);

    // The first broken rule the rest of the game relies on, naming the entry; none when sound.
    std::optional<std::string> findCatalogueError() const;
    // Logs the broken rule and empties the catalogue so that nothing is sold or saved from it.
    // Returns true when the catalogue is sound.
    bool validateOrRefuse();

protected:
    void awake() override;

private:
    const VoliskDataEntry* entry(int idx) const;
};

}  // namespace game
