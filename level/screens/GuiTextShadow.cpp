/*
 * Each frame, after looking up its parent's GUI text afresh, it pushes that text's content and
 * layout onto the GUI text of its own object. Nothing is done when either text is absent.
 */
#include "level/screens/GuiTextShadow.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gui/GuiText.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace level {

void GuiTextShadow::registerFields(engine::FieldList<GuiTextShadow>& f) {
    f.field("color", &GuiTextShadow::color).field("drop", &GuiTextShadow::drop);
}

void GuiTextShadow::lateUpdate() {
    engine::Transform* parent = transform().parent();
    const engine::GuiText* source = parent ? parent->sceneObject().getComponent<engine::GuiText>() : nullptr;
    auto* shadow = getComponent<engine::GuiText>();
    if (!source || !shadow) return;
    if (shadow->text() != source->text()) shadow->setText(source->text());
    if (shadow->fontSize() != source->fontSize()) shadow->setFontSize(source->fontSize());
    if (shadow->fontStyle() != source->fontStyle()) shadow->setFontStyle(source->fontStyle());
    shadow->setAnchor(source->anchor());
    shadow->setAlignment(source->alignment());
    // The drop grows with the screen but never shrinks: at a height of 640 a drop of 1.5 becomes 3
    // pixels, at 240 it stays 1.5. The y part is negated to match the drop's direction.
    const float d = drop * std::max(1.0f, static_cast<float>(engine::Screen::height()) / 320.0f);
    shadow->setPixelOffset(source->pixelOffset() + glm::vec2(d, -d));
    engine::Colour c = color;
    c.a = color.a * std::clamp(source->alpha(), 0.0f, 1.0f);
    shadow->setColor(c.toVec4());
    shadow->setEnabled(source->enabled());
}

}  // namespace level
