/*
 * Fits one GUI text or texture to the real screen in a single pass at creation. The pass first
 * writes the shared scale vectors, then picks a phone, tablet or reference layout by screen type,
 * and each layout reads those vectors. Layouts work on a Target, a bundle of pointers, so the same
 * code serves an element with a text, a texture or both. Results are multiplied into the current
 * values, so running a layout twice on one object would scale it twice.
 */
#include "menu/gui/DynamicGUIElement.h"

#include "menu/gui/Globals.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/Screen.h"

namespace gui {

namespace {

bool isTall(ScreenType type) { return type == ScreenType::IPhone640x1136 || type == ScreenType::SamsungGalaxyS9; }

bool nonZero(const glm::vec2& v) { return v.x != 0.0f || v.y != 0.0f; }

// Uses the loaded font if the asset has one, otherwise builds a font from the asset's path.
engine::Font fontOf(const engine::FontAsset& asset) { return asset ? *asset.get() : engine::Font(asset.path()); }

// The size a text is drawn at: its own, or its font's when it leaves it at 0.
int currentFontSize(const engine::GuiText& text) {
    return text.fontSize() > 0 ? text.fontSize() : text.font().size();
}

// x and width by sx, y and height by sy; a rectangle without area is left alone.
void scaleInset(engine::GuiTexture& texture, float sx, float sy) {
    glm::vec4 inset = texture.pixelInset();
    if (inset.z != 0.0f && inset.w != 0.0f) {
        inset.x *= sx;
        inset.z *= sx;
        inset.y *= sy;
        inset.w *= sy;
        texture.setPixelInset(inset);
    }
}

}  // namespace

void DynamicGUIElement::registerFields(engine::FieldList<DynamicGUIElement>& f) {
    f.field("iphone4Texture", &DynamicGUIElement::iphone4Texture)
        .field("iphone4Font", &DynamicGUIElement::iphone4Font)
        .field("iphone4FontMaterial", &DynamicGUIElement::iphone4FontMaterial)
        .field("iphone4TextureScale", &DynamicGUIElement::iphone4TextureScale)
        .field("useIphone4ForIpads", &DynamicGUIElement::useIphone4ForIpads)
        .field("ipadTexture", &DynamicGUIElement::ipadTexture)
        .field("ipadFont", &DynamicGUIElement::ipadFont)
        .field("ipadFontMaterial", &DynamicGUIElement::ipadFontMaterial)
        .field("ipadTextureScale", &DynamicGUIElement::ipadTextureScale)
        .field("scaleTextViaIphone4", &DynamicGUIElement::scaleTextViaIphone4)
        .field("isUsingIphone5AsOriginalResolution", &DynamicGUIElement::isUsingIphone5AsOriginalResolution)
        .field("useSamsungGalaxyAsOriginalResolution", &DynamicGUIElement::useSamsungGalaxyAsOriginalResolution)
        .field("iPhone5PositionOffset", &DynamicGUIElement::iPhone5PositionOffset)
        .field("iPadPosition", &DynamicGUIElement::iPadPosition)
        .field("iPadSize", &DynamicGUIElement::iPadSize)
        .field("samsungGalaxyPositionOffset", &DynamicGUIElement::samsungGalaxyPositionOffset);
}

// The layouts test both element pointers before use, so an object may lack either one. A null
// localScale leaves the object's scale out of the layout.
DynamicGUIElement::Target DynamicGUIElement::targetOnObject(glm::vec3* localScale) const {
    return {getComponent<engine::GuiText>(), getComponent<engine::GuiTexture>(), localScale, sceneObject().name()};
}

void DynamicGUIElement::awake() {
    const ScreenType type = Globals::getScreenType();
    // Must come before layout, which multiplies by these vectors.
    updateUpwardsScaling(engine::Screen::size());
    // The layout edits this copy, and the transform is written only if the copy changed.
    glm::vec3 scale = transform().localScale();
    layout(type, targetOnObject(&scale));
    if (scale != transform().localScale()) transform().setLocalScale(scale);
}

void DynamicGUIElement::setTexture(std::shared_ptr<engine::Texture> texture, float scale) {
    setTexture(targetOnObject(nullptr), std::move(texture), scale);
}

void DynamicGUIElement::updateUpwardsScaling(const glm::vec2& screenSize) {
    // A 960 by 640 screen gives 2 and 2 here; 1136 by 640 gives about 2.37 and 2 here, but 1 and 1
    // in the IPHONE5 vector.
    IPHONE4_UPWARDS_SCALING = {screenSize.x / ORIGINAL_WIDTH, screenSize.y / ORIGINAL_HEIGHT, 0.0f};
    IPHONE5_UPWARDS_SCALING = {screenSize.x / IPHONE5_WIDTH, screenSize.y / IPHONE5_HEIGHT, 0.0f};
    IPAD_UPWARDS_SCALING = {screenSize.x / IPAD_WIDTH, screenSize.y / IPAD_HEIGHT, 0.0f};
}

glm::vec3 DynamicGUIElement::GetUpwardsScaling(ScreenType screenType) const {
    // Needs both a tall screen and the element's flag; a tall screen without the flag is still
    // measured against 480 by 320.
    if (isTall(screenType) && isUsingIphone5AsOriginalResolution) return IPHONE5_UPWARDS_SCALING;
    return IPHONE4_UPWARDS_SCALING;
}

void DynamicGUIElement::layout(ScreenType screenType, const Target& target) const {
    switch (screenType) {
        case ScreenType::IPhone640x960:
        case ScreenType::IPhone640x1136:
        case ScreenType::SamsungGalaxyS9:
            layoutPhone(screenType, target);
            break;
        case ScreenType::IPad768x1024:
            // The phone path treats a tablet as not tall, so it uses the 480 by 320 ratios and
            // leaves the local scale alone.
            if (useIphone4ForIpads) {
                layoutPhone(screenType, target);
            } else {
                layoutTablet(target);
            }
            break;
        case ScreenType::IPhone320x480:
            layoutReference(target);
            break;
        case ScreenType::_Uninitialized:
            break;
    }
}

void DynamicGUIElement::layoutPhone(ScreenType screenType, const Target& target) const {
    const bool tall = isTall(screenType);
    const glm::vec3 s = GetUpwardsScaling(screenType);

    // A replacement texture gets its size from its own pixels times iphone4TextureScale, so the
    // screen ratios are not applied to it. Only a kept texture goes through scaleInset.
    if (iphone4Texture) {
        setTexture(target, iphone4Texture.shared(), iphone4TextureScale);
    } else if (target.texture) {
        if (tall && isUsingIphone5AsOriginalResolution) {
            glm::vec4 inset = target.texture->pixelInset();
            // Replaces the corner before scaling, so the offset is in 1136 by 640 units.
            inset.x = iPhone5PositionOffset.x;
            inset.y = iPhone5PositionOffset.y;
            target.texture->setPixelInset(inset);
        }
        scaleInset(*target.texture, s.x, s.y);
    }

    if (target.text) {
        engine::GuiText& text = *target.text;
        const bool hasPhoneFont = !iphone4Font.empty();
        const engine::Font phoneFont = fontOf(iphone4Font);
        if (hasPhoneFont) {
            text.setFont(phoneFont);
            // The 0.5 offsets the ratio of 2 on a 640 pixel high screen: a font of size 40 gives
            // 40 * (2 * 0.5) = 40. The cast drops any fraction.
            text.setFontSize(static_cast<int>(static_cast<float>(phoneFont.size()) * (s.y * 0.5f)));
        } else if (scaleTextViaIphone4) {
            text.setFontSize(static_cast<int>(static_cast<float>(currentFontSize(text)) * s.y));
        }
        glm::vec2 offset = text.pixelOffset();
        if (isUsingIphone5AsOriginalResolution && tall) {
            offset = iPhone5PositionOffset;
            // Here s.y is measured against 640, so it is already 1 on a 640 pixel high screen. The
            // halved size set above would turn 40 into 20, and this line puts it back to 40.
            if (hasPhoneFont) text.setFontSize(static_cast<int>(static_cast<float>(phoneFont.size()) * s.y));
        }
        if (screenType == ScreenType::SamsungGalaxyS9 && useSamsungGalaxyAsOriginalResolution) {
            // Added to whichever offset was chosen above, and before the multiplication by s.y, so
            // it is in unscaled layout units.
            offset += samsungGalaxyPositionOffset;
        }
        text.setPixelOffset(offset * s.y);
        if (iphone4FontMaterial) text.setMaterial(iphone4FontMaterial.shared());
    }

    // 16:9 art is drawn for 3:2; narrowing it keeps its proportions.
    if (tall && target.localScale && target.localScale->x != 0.0f && target.localScale->y != 0.0f) {
        // The factor is 3:2 over 16:9, or 1.5 / 1.7778 = 0.84375.
        target.localScale->x *= 0.84375f;
    }
}

void DynamicGUIElement::layoutTablet(const Target& target) const {
    const glm::vec3 S = IPAD_UPWARDS_SCALING;
    if (ipadTexture) setTexture(target, ipadTexture.shared(), ipadTextureScale);

    if (target.texture) {
        // Either value being set replaces the whole rectangle. With a position alone, width and
        // height become 0 and scaleInset then leaves the rectangle as it is.
        if (nonZero(iPadPosition) || nonZero(iPadSize)) {
            target.texture->setPixelInset({iPadPosition.x, iPadPosition.y, iPadSize.x, iPadSize.y});
        }
        // Unlike the phone path, this also scales a texture that was just swapped in; on a 1024 by
        // 768 screen both factors are 1.
        scaleInset(*target.texture, S.x, S.y);
    }

    if (target.text) {
        engine::GuiText& text = *target.text;
        glm::vec2 offset = text.pixelOffset();
        // A zero iPadPosition counts as not set and keeps the text's own offset.
        if (nonZero(iPadPosition)) offset = iPadPosition;
        if (!ipadFont.empty()) text.setFont(fontOf(ipadFont));
        if (!iphone4Font.empty()) {
            text.setFontSize(static_cast<int>(static_cast<float>(fontOf(iphone4Font).size()) * S.y));
        }
        text.setPixelOffset({offset.x * S.x, offset.y * S.y});
        if (ipadFontMaterial) text.setMaterial(ipadFontMaterial.shared());
    }

    // 4:3 art is drawn for 3:2; widening it keeps its proportions.
    if (target.localScale && target.localScale->x != 0.0f && target.localScale->y != 0.0f) {
        // The factor is 3:2 over 4:3, or 1.5 / 1.3333 = 1.125.
        target.localScale->x *= 1.125f;
    }
}

// Scales only the texture rectangle; text and local scale stay as they are. There is no check for
// an empty area, so the corner moves even when width and height are 0.
void DynamicGUIElement::layoutReference(const Target& target) {
    if (!target.texture) return;
    glm::vec4 inset = target.texture->pixelInset();
    inset.x *= IPHONE4_UPWARDS_SCALING.x;
    inset.z *= IPHONE4_UPWARDS_SCALING.x;
    inset.y *= IPHONE4_UPWARDS_SCALING.y;
    inset.w *= IPHONE4_UPWARDS_SCALING.y;
    target.texture->setPixelInset(inset);
}

void DynamicGUIElement::setTexture(const Target& target, std::shared_ptr<engine::Texture> texture, float scale) {
    if (!target.texture) {
        engine::Log::warning("DynamicGUIElement: \"" + target.objectName + "\" is not a GUI texture");
        return;
    }
    if (texture) {
        glm::vec4 inset = target.texture->pixelInset();
        // An empty rectangle keeps its values and only the image changes; the check also prevents
        // a division by zero below.
        if (inset.z != 0.0f && inset.w != 0.0f) {
            const float width = static_cast<float>(texture->width()) * scale;
            const float height = static_cast<float>(texture->height()) * scale;
            // The corner is computed while z and w still hold the old size. A rectangle of 10, 20,
            // 50, 50 given a 100 by 100 texture at scale 1 becomes 20, 40, 100, 100.
            inset.x = inset.x * width / inset.z;
            inset.y = inset.y * height / inset.w;
            inset.z = width;
            inset.w = height;
            target.texture->setPixelInset(inset);
        }
    }
    // A null texture also gets here and is passed on, with the rectangle unchanged.
    target.texture->setTexture(std::move(texture));
}

}  // namespace gui
