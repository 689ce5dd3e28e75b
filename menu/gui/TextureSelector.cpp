/*
 * Builds a texture path with at most one suffix, loads it through the engine's resources and, in
 * awake, hands the result to the GUI texture and the renderer on the same object. Slowness comes
 * from an installed callback, screen size from the type cached in Globals. A failed load returns
 * null, and awake then leaves the object's look unchanged.
 */
#include "menu/gui/TextureSelector.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace gui {

namespace {
// A function-local static is built on first use, so the query can be installed even while other
// statics are still being initialised.
std::function<bool()>& slowDeviceQuery() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

void TextureSelector::registerFields(engine::FieldList<TextureSelector>& f) {
    f.field("baseResourcePath", &TextureSelector::baseResourcePath)
        .field("considerPerformance", &TextureSelector::considerPerformance)
        .field("considerSize", &TextureSelector::considerSize);
}

void TextureSelector::setSlowDeviceQuery(std::function<bool()> query) { slowDeviceQuery() = std::move(query); }

bool TextureSelector::isSlowDevice() {
    const auto& query = slowDeviceQuery();
    // Calling an empty std::function throws, hence the check first. The answer is asked for anew
    // on each call and not cached.
    return query && query();
}

std::string TextureSelector::selectTexturePath(const std::string& baseResourcePath, bool considerPerformance,
                                               bool considerSize) {
    // Slowness is tested first and wins: with both flags set on a slow high-resolution device,
    // "star" becomes "star_slow", not "star_big".
    if (considerPerformance && isSlowDevice()) return baseResourcePath + SLOW_SUFFIX;
    if (considerSize && Globals::isHighResScreenType()) return baseResourcePath + BIG_SUFFIX;
    return baseResourcePath;
}

std::shared_ptr<engine::Texture> TextureSelector::SelectAndLoadTexture(const std::string& baseResourcePath,
                                                                      bool considerPerformance, bool considerSize) {
    const std::string path = selectTexturePath(baseResourcePath, considerPerformance, considerSize);
    std::shared_ptr<engine::Texture> texture;
    // Without an engine the texture stays null and takes the same failure path as a missing file.
    if (engine::Engine* engine = engine::Engine::currentOrNull()) {
        texture = engine->resources().load<engine::Texture>(path);
    }
    // The engine stands a placeholder in for a missing file; here that is a failure, so the
    // caller keeps what its element shows.
    if (!texture || texture->isPlaceholder()) {
        engine::Log::error("Failed to load texture: " + path);
        return nullptr;
    }
    return texture;
}

void TextureSelector::awake() {
    engine::GuiTexture* guiTexture = getComponent<engine::GuiTexture>();
    engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>();
    if (!guiTexture && !renderer) {
        engine::Log::error("TextureSelector on \"" + sceneObject().name() +
                           "\" needs a GUI texture or a renderer on its object");
        return;
    }
    std::shared_ptr<engine::Texture> texture = SelectAndLoadTexture(baseResourcePath, considerPerformance, considerSize);
    if (!texture) return;
    // The two targets do not exclude each other; an object with both gets the same texture on
    // each.
    if (guiTexture) {
        DynamicGUIElement::setTexture({nullptr, guiTexture, nullptr, sceneObject().name()}, texture, 1.0f);
    }
    if (renderer) {
        // A renderer may have no material, in which case there is nothing to put the texture on.
        if (engine::Material* material = renderer->material()) material->setMainTexture(texture);
    }
}

}  // namespace gui
