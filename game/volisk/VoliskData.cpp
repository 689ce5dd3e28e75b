/*
 * Loads and checks the disc catalogue, then answers lookups by index and builds the scene objects
 * that show a disc. On creation the fields are filled from the data file, if one is named, and
 * then checked; a failure in either step empties the disc list, so later lookups take their
 * out-of-range path. A disc finds its price and required level through its priceCategory, which
 * indexes two tables of equal length. Textures come from the entries, which keep what they load,
 * so the functions that show a disc's own texture work on a non-const entry.
 */
#include "game/volisk/VoliskData.h"

#include "game/DevelopmentSwitches.h"
#include "game/catalogue/CatalogueFieldCodecs.h"
#include "game/catalogue/CatalogueFile.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "menu/gui/Globals.h"

namespace game {

namespace {

// What an index outside the catalogue costs: a negative price, so it is neither free nor for sale.
constexpr int UNKNOWN_DISC_PRICE = -1;

// Gives for example "Volisk at index 3(Name)"; the index finds the entry even when names are empty
// or repeated.
std::string describeEntry(int index, const VoliskDataEntry& e) {
    return "Volisk at index " + std::to_string(index) + "(" + e.name + ")";
}

}  // namespace

// The catalogue name is a field like the rest, so a scene can set it to choose the file that fills
// the others.
void VoliskData::registerFields(engine::FieldList<VoliskData>& f) {
    f.field("ingameVoliskTemplate", &VoliskData::ingameVoliskTemplate)
        .field("voliskPrices", &VoliskData::voliskPrices)
        .field("voliskRequiredLevels", &VoliskData::voliskRequiredLevels)
        .field("volisks", &VoliskData::volisks)
        .field("catalogue", &VoliskData::catalogue);
}

void VoliskData::awake() {
    // An empty name skips the file and keeps the values already set, which then go straight to the
    // check below.
    if (!catalogue.empty() && !bindCatalogueFile(*this, catalogue)) {
        engine::Log::error("VoliskData refused: " + catalogue + " could not be read");
        // Clearing the discs is enough to refuse the catalogue, as getCount() becomes 0 and no
        // index is valid. The early return avoids a second, misleading error: an empty list would
        // fail the check for the bonus discs.
        volisks.clear();
        return;
    }
    validateOrRefuse();
}

std::shared_ptr<engine::Texture> VoliskData::getVoliskMenuTexture(int idx) {
    if (!isValidIndex(idx)) return nullptr;
    return volisks[static_cast<std::size_t>(idx)].getMenuTexture();
}

engine::SceneObject* VoliskData::instantiateDummyVolisk(int idx) {
    if (!isValidIndex(idx)) return nullptr;
    VoliskDataEntry& e = volisks[static_cast<std::size_t>(idx)];
    return instantiateDummyVolisk(idx, e.material.shared(), e.getTexture(), false);
}

// Gives the new object both render components and leaves the rest to updateDummyVolisk, so a new
// object and a reused one get their look from the same code.
engine::SceneObject* VoliskData::instantiateDummyVolisk(int idx, std::shared_ptr<engine::Material> material,
                                                        std::shared_ptr<engine::Texture> overrideTexture,
                                                        bool useShadowMesh) {
    if (!isValidIndex(idx)) return nullptr;
    engine::SceneObject& object = engine().createObject(volisks[static_cast<std::size_t>(idx)].name);
    object.setLayer(gui::Globals::VOLISK_LAYER);
    object.addComponent<engine::MeshFilter>();
    object.addComponent<engine::MeshRenderer>();
    updateDummyVolisk(object, idx, std::move(material), std::move(overrideTexture), useShadowMesh);
    return &object;
}

void VoliskData::updateDummyVolisk(engine::SceneObject& gameObj, int idx) {
    if (!isValidIndex(idx)) return;
    VoliskDataEntry& e = volisks[static_cast<std::size_t>(idx)];
    updateDummyVolisk(gameObj, idx, e.material.shared(), e.getTexture(), false);
}

// Can be applied again and again to one object to make it show another disc: the filter and
// renderer are added only where they are missing, and the name, mesh and material are replaced.
void VoliskData::updateDummyVolisk(engine::SceneObject& gameObj, int idx, std::shared_ptr<engine::Material> material,
                                   std::shared_ptr<engine::Texture> overrideTexture, bool useShadowMesh) {
    if (!isValidIndex(idx)) return;
    const VoliskDataEntry& e = volisks[static_cast<std::size_t>(idx)];
    gameObj.setName(e.name);
    engine::MeshFilter* filter = gameObj.getComponent<engine::MeshFilter>();
    if (!filter) filter = gameObj.addComponent<engine::MeshFilter>();
    // The shadow mesh is optional, so a request for it falls back to the normal mesh when the
    // entry has none.
    std::shared_ptr<engine::Mesh> mesh = useShadowMesh && e.shadowMesh ? e.shadowMesh.shared() : e.mesh.shared();
    // A disc without a look of its own shows as the plain disc in a lit material, like the
    // flying disc does with its template's: otherwise the menus' discs would be invisible.
    if (!mesh) mesh = engine().resources().load<engine::Mesh>(DEFAULT_DUMMY_MESH);
    filter->setMesh(std::move(mesh));
    engine::MeshRenderer* renderer = gameObj.getComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObj.addComponent<engine::MeshRenderer>();
    if (!material) material = std::make_shared<engine::Material>("Diffuse");
    renderer->setSharedMaterial(std::move(material));
    // The texture has to follow setSharedMaterial, because it is set on the material the renderer
    // now holds. With no override the material keeps the texture it came with.
    if (overrideTexture) {
        if (engine::Material* own = renderer->material()) own->setMainTexture(std::move(overrideTexture));
    }
}

engine::SceneObject* VoliskData::instantiateIngameVolisk(int idx) {
    if (!isValidIndex(idx) || !ingameVoliskTemplate) return nullptr;
    engine::SceneObject* disc = engine().instantiate(ingameVoliskTemplate);
    if (!disc) return nullptr;
    VoliskDataEntry& e = volisks[static_cast<std::size_t>(idx)];
    // An entry without a mesh or material of its own flies in the template's.
    if (engine::MeshFilter* filter = disc->getComponentInChildren<engine::MeshFilter>(true)) {
        if (auto mesh = e.mesh.shared()) filter->setMesh(std::move(mesh));
    }
    if (engine::MeshRenderer* renderer = disc->getComponentInChildren<engine::MeshRenderer>(true)) {
        if (auto material = e.material.shared()) renderer->setSharedMaterial(std::move(material));
        // Runs even when the entry has no material, so a disc flying in the template's material
        // still gets its own texture.
        if (engine::Material* own = renderer->material()) own->setMainTexture(e.getTexture());
    }
    return disc;
}

// The pointer leads into the volisks vector, so it must not be kept across a change of the list,
// such as the clear in validateOrRefuse.
const VoliskDataEntry* VoliskData::entry(int idx) const {
    return isValidIndex(idx) ? &volisks[static_cast<std::size_t>(idx)] : nullptr;
}

std::string VoliskData::getVoliskName(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    return e ? e->name : std::string();
}

std::string VoliskData::getVoliskSpecialText(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    return e ? e->specialText : std::string();
}

std::string VoliskData::getVoliskDescription(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    return e ? e->description : std::string();
}

// A price category without a price is treated like an unknown disc: both give -1, which the shop
// rules read as not for sale.
int VoliskData::getVoliskUnlockCost(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    if (!e || e->priceCategory < 0 || e->priceCategory >= static_cast<int>(voliskPrices.size())) {
        return UNKNOWN_DISC_PRICE;
    }
    const int cost = voliskPrices[static_cast<std::size_t>(e->priceCategory)];
    // Only prices above 1 are lowered: 500 becomes 1, while 0 stays free and -1 stays unpayable.
    // The bonus disc check relies on the sign being kept.
    if (cheapItems() && cost > 1) return 1;
    return cost;
}

// The fallback here is 0, so the level alone does not bar an unknown disc; the negative price from
// getVoliskUnlockCost does.
int VoliskData::getVoliskRequiredLevel(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    if (!e || e->priceCategory < 0 ||
        e->priceCategory >= static_cast<int>(voliskRequiredLevels.size())) {
        return 0;
    }
    const int level = voliskRequiredLevels[static_cast<std::size_t>(e->priceCategory)];
    if (cheapItems() && level > 1) return 1;
    return level;
}

VoliskReferenceId VoliskData::getVoliskReferenceId(int index) const {
    const VoliskDataEntry* e = entry(index);
    return e ? e->id : VoliskReferenceId::None;
}

// An index outside the catalogue gives the text "None", the name of the None id, rather than an
// empty string.
std::string VoliskData::getVoliskSaveKey(int index) const {
    return std::string(voliskReferenceIdName(getVoliskReferenceId(index)));
}

bool VoliskData::isVoliskNew(int idx) const {
    const VoliskDataEntry* e = entry(idx);
    return e && e->isNew;
}

int VoliskData::getVoliskIndexForRefId(VoliskReferenceId refId) const {
    // None is also the default id of an entry, so without this test a search for it could find an
    // entry whose id was not set.
    if (refId == VoliskReferenceId::None) return -1;
    for (int i = 0; i < getCount(); ++i) {
        if (volisks[static_cast<std::size_t>(i)].id == refId) return i;
    }
    return -1;
}

std::optional<std::string> VoliskData::findCatalogueError() const {
    // This comes first because the loop below tests priceCategory against voliskPrices alone;
    // equal sizes make that test hold for the required levels too.
    if (voliskPrices.size() != voliskRequiredLevels.size()) {
        return "voliskPrices has " + std::to_string(voliskPrices.size()) +
               " price categories but voliskRequiredLevels has " +
               std::to_string(voliskRequiredLevels.size());
    }
    for (int j = 0; j < getCount(); ++j) {
        const VoliskDataEntry& e = volisks[static_cast<std::size_t>(j)];
        // Catches both an id left at its default and a number outside the enumeration, which has
        // no name and so could not form a save key.
        if (e.id == VoliskReferenceId::None || voliskReferenceIdName(e.id).empty()) {
            return describeEntry(j, e) + " has no reference ID set";
        }
        // Comparing with later entries only covers each pair once. If discs 2 and 5 share an id,
        // the error is reported for 2 and names 5.
        for (int i = j + 1; i < getCount(); ++i) {
            const VoliskDataEntry& other = volisks[static_cast<std::size_t>(i)];
            if (other.id == e.id) {
                return describeEntry(j, e) + " has the same reference ID as volisk at index " +
                       std::to_string(i) + "(" + other.name + ")";
            }
        }
        if (e.priceCategory < 0 || e.priceCategory >= static_cast<int>(voliskPrices.size())) {
            return describeEntry(j, e) + " has price category " + std::to_string(e.priceCategory) +
                   ", which has no price";
        }
    }
    // Counts through the bonus ids by number, so BonusLevel1 to BonusLevel10 must stay adjacent
    // and in order in the enumeration: n = 9 has to reach BonusLevel10.
    const int firstBonus = static_cast<int>(VoliskReferenceId::BonusLevel1);
    for (int n = 0; n < 10; ++n) {
        const auto id = static_cast<VoliskReferenceId>(firstBonus + n);
        const int index = getVoliskIndexForRefId(id);
        if (index < 0) {
            return "The bonus volisk " + std::string(voliskReferenceIdName(id)) + " is missing";
        }
        // A price of 0 is refused as well, since a free disc would not have to be won. The
        // categories were checked above, so a negative price here comes from the table and not
        // from the fallback.
        if (getVoliskUnlockCost(index) >= 0) {
            return describeEntry(index, volisks[static_cast<std::size_t>(index)]) +
                   " is a bonus volisk but has a price that can be paid";
        }
    }
    return std::nullopt;
}

bool VoliskData::validateOrRefuse() {
    const std::optional<std::string> problem = findCatalogueError();
    if (!problem) return true;
    engine::Log::error("VoliskData refused: " + *problem);
    volisks.clear();
    return false;
}

}  // namespace game
