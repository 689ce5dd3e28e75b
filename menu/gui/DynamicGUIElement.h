#pragma once

#include "menu/gui/ScreenType.h"

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>

namespace gui {

// Stretches one GUI text or GUI texture, laid out for the 480 by 320 reference screen, to the
// real screen when it is created, and swaps in the high-resolution or tablet art its scene gives.
// Every GUI scene holds at least one, because the menus read the shared scale vectors it writes.
class DynamicGUIElement : public engine::Component {
public:
    static constexpr int ORIGINAL_WIDTH = 480;
    static constexpr int ORIGINAL_HEIGHT = 320;
    static constexpr int IPHONE5_WIDTH = 1136;
    static constexpr int IPHONE5_HEIGHT = 640;
    static constexpr int IPAD_WIDTH = 1024;
    static constexpr int IPAD_HEIGHT = 768;

    // Screen size over the size each layout was made for (z stays 0). Every element writes them
    // when it is created; the menus read them later in the same scene.
    static inline glm::vec3 IPHONE4_UPWARDS_SCALING{1.0f, 1.0f, 0.0f};
    static inline glm::vec3 IPHONE5_UPWARDS_SCALING{1.0f, 1.0f, 0.0f};
    static inline glm::vec3 IPAD_UPWARDS_SCALING{1.0f, 1.0f, 0.0f};
    static void updateUpwardsScaling(const glm::vec2& screenSize);

    // Scene settings; an empty asset is "none".
    engine::TextureAsset iphone4Texture;
    engine::FontAsset iphone4Font;
    engine::MaterialAsset iphone4FontMaterial;
    float iphone4TextureScale = 1.0f;
    bool useIphone4ForIpads = false;
    engine::TextureAsset ipadTexture;
    engine::FontAsset ipadFont;
    engine::MaterialAsset ipadFontMaterial;
    float ipadTextureScale = 1.0f;
    bool scaleTextViaIphone4 = false;
    bool isUsingIphone5AsOriginalResolution = false;
    bool useSamsungGalaxyAsOriginalResolution = false;
    glm::vec2 iPhone5PositionOffset{0.0f};
    glm::vec2 iPadPosition{0.0f};
    glm::vec2 iPadSize{0.0f};
    glm::vec2 samsungGalaxyPositionOffset{0.0f};

    static void registerFields(engine::FieldList<DynamicGUIElement>& fields);

    // What the layout changes on the element's object. Either element may be missing.
    struct Target {
        engine::GuiText* text = nullptr;
        engine::GuiTexture* texture = nullptr;
        glm::vec3* localScale = nullptr;
        std::string objectName;  // for the log
    };

    glm::vec3 GetUpwardsScaling(ScreenType screenType) const;

    // Lays the element out for the screen type; the scale vectors must be current.
    void layout(ScreenType screenType, const Target& target) const;

    // Puts the texture on the element's GUI texture and resizes its pixel rectangle to texture
    // size × scale, moving its corner in proportion.
    void setTexture(std::shared_ptr<engine::Texture> texture, float scale);
    static void setTexture(const Target& target, std::shared_ptr<engine::Texture> texture, float scale);

protected:
    void awake() override;

private:
    Target targetOnObject(glm::vec3* localScale) const;
    void layoutPhone(ScreenType screenType, const Target& target) const;
    void layoutTablet(const Target& target) const;
    static void layoutReference(const Target& target);
};

}  // namespace gui
