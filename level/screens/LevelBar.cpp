/*
 * Sizes a capped GUI texture to a fill between 0 and 1. The full width and cap size are read once
 * in awake(), so setBarFillSize() must come after it; before that the width is 0 and the bar stays
 * hidden.
 */
#include "level/screens/LevelBar.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"

#include <algorithm>
#include <cmath>

namespace level {

void LevelBar::registerFields(engine::FieldList<LevelBar>& f) {
    f.field("fillFactorOffset", &LevelBar::fillFactorOffset);
}

void LevelBar::awake() {
    auto* bar = getComponent<engine::GuiTexture>();
    if (!bar) {
        engine::Log::error("LevelBar '" + sceneObject().name() + "' needs a GUI texture on its object");
        return;
    }
    width = bar->pixelInset().z;
    barEndWidth = bar->border().left;
    setBarFillSize(0.0f);
}

void LevelBar::setBarFillSize(float fillFactor) {
    auto* bar = getComponent<engine::GuiTexture>();
    if (!bar) return;
    fillFactor = std::clamp(fillFactor, 0.0f, 1.0f);
    // Squeezes the fill into the range above the offset: with 0.07, a fill of 0.5 becomes 0.535.
    // Zero is left alone, so an empty bar disappears.
    if (fillFactor > 0.0f) fillFactor = fillFactorOffset + (1.0f - fillFactorOffset) * fillFactor;
    const float w = fillFactor * width;
    glm::vec4 inset = bar->pixelInset();
    inset.z = w;
    bar->setPixelInset(inset);
    engine::GuiBorder border = bar->border();
    const float cap = static_cast<float>(barEndWidth);
    // With caps of 8, a width of 10 gives two caps of 5.
    const int squeezed = w >= 2.0f * cap ? barEndWidth : static_cast<int>(std::floor(w / 2.0f));
    border.left = border.right = squeezed;
    bar->setBorder(border);
    shownWidth = w;
    bar->setEnabled(w > 0.0f);
}

}  // namespace level
