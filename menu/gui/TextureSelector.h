#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace gui {

// Picks a texture variant by device speed and screen size, loads it and puts it on the GUI
// texture or the renderer of its object when created.
class TextureSelector : public engine::Component {
public:
    static constexpr const char* BIG_SUFFIX = "_big";
    static constexpr const char* SLOW_SUFFIX = "_slow";

    std::string baseResourcePath;
    bool considerPerformance = false;
    bool considerSize = false;

    static void registerFields(engine::FieldList<TextureSelector>& fields);

    // Whether the game runs on a slow device. The GUI knows no game class, so the game installs
    // the question at start-up; until then every device counts as fast.
    static void setSlowDeviceQuery(std::function<bool()> query);
    static bool isSlowDevice();

    // The path with "_slow" (slow device, when performance counts) or else "_big" (high-resolution
    // screen, when size counts) appended.
    static std::string selectTexturePath(const std::string& baseResourcePath, bool considerPerformance,
                                         bool considerSize);
    // Loads that variant from the resources; logs "Failed to load texture: " + path and gives
    // null when it is missing.
    static std::shared_ptr<engine::Texture> SelectAndLoadTexture(const std::string& baseResourcePath,
                                                                 bool considerPerformance, bool considerSize);

protected:
    void awake() override;
};

}  // namespace gui
