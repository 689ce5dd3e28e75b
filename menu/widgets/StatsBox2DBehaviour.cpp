/*
 * Slides a box with two alternative views in and out and fills in its numbers and level bar.
 * Callers set only wishes, a target view and a hidden flag; update() moves shownFactor towards
 * them, and place() turns that factor into a height above the resting position stored in awake().
 * A change of view waits until the box is fully out of sight.
 */
#include "menu/widgets/StatsBox2DBehaviour.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace menu {

void StatsBox2DBehaviour::registerFields(engine::FieldList<StatsBox2DBehaviour>& f) {
    f.field("starsView", &StatsBox2DBehaviour::starsView)
        .field("starCount", &StatsBox2DBehaviour::starCount)
        .field("coinsAndLevelbarView", &StatsBox2DBehaviour::coinsAndLevelbarView)
        .field("coinCount", &StatsBox2DBehaviour::coinCount)
        .field("levelBarFill", &StatsBox2DBehaviour::levelBarFill)
        .field("levelBarText", &StatsBox2DBehaviour::levelBarText);
}

void StatsBox2DBehaviour::awake() {
    baseY = transform().localPosition().y;
}

void StatsBox2DBehaviour::showView(StatsBox2DView view) {
    currentView = targetView = view;
    if (starsView) starsView->setActive(view == StatsBox2DView::Stars);
    if (coinsAndLevelbarView) coinsAndLevelbarView->setActive(view == StatsBox2DView::CoinsAndLevelbar);
}

// Jumps straight to the given state without a slide. It has to run before setLevelbarSize(), which
// needs the full width measured here; later calls keep that first width, since the fill may have
// been shortened by then.
void StatsBox2DBehaviour::init(StatsBox2DView view, bool initiallyHidden) {
    // Taken on the first call, when the fill has been laid out for the screen.
    if (!hasSetInitialWidth && levelBarFill) {
        fullBarWidth = levelBarFill->pixelInset().z;
        hasSetInitialWidth = true;
    }
    showView(view);
    targetHidden = initiallyHidden;
    shownFactor = initiallyHidden ? 0.0f : 1.0f;
    place();
}

void StatsBox2DBehaviour::setCoinCount(int coins) {
    if (coinCount) coinCount->setText(std::to_string(coins));
}

void StatsBox2DBehaviour::setStarCount(int stars) {
    if (starCount) starCount->setText(std::to_string(stars));
}

const std::string& StatsBox2DBehaviour::coinText() const {
    static const std::string none;
    return coinCount ? coinCount->text() : none;
}

void StatsBox2DBehaviour::setLevelbarSize(float fraction) {
    if (!levelBarFill) return;
    glm::vec4 inset = levelBarFill->pixelInset();
    inset.z = fullBarWidth * std::clamp(fraction, 0.0f, 1.0f);
    levelBarFill->setPixelInset(inset);
    // A fill of half a pixel or less is switched off.
    levelBarFill->sceneObject().setActive(inset.z > 0.5f);
}

void StatsBox2DBehaviour::setLevelbarText(const std::string& text) {
    if (levelBarText) levelBarText->setText(text);
}

void StatsBox2DBehaviour::show() { targetHidden = false; }
void StatsBox2DBehaviour::hide() { targetHidden = true; }

void StatsBox2DBehaviour::update() {
    const bool swapping = !targetHidden && currentView != targetView;
    // The exact comparison works because std::max below stops the factor at exactly 0. A view
    // changed while hidden is swapped in on the first update after show().
    if (swapping && shownFactor == 0.0f) showView(targetView);
    const float target = targetHidden || currentView != targetView ? 0.0f : 1.0f;
    if (shownFactor == target) return;
    // Unscaled time keeps the slide running when game time is slowed or stopped. At 4 per second a
    // full slide takes a quarter of a second.
    const float step = ANI_SPEED * engine().time().unscaledDeltaTime();
    shownFactor = shownFactor < target ? std::min(target, shownFactor + step) : std::max(target, shownFactor - step);
    place();
}

void StatsBox2DBehaviour::place() {
    glm::vec3 p = transform().localPosition();
    // Factor 1 gives the resting height and 0 lies 0.2 above it; at 0.5 the sine is about 0.71, so
    // the box is about 0.06 up.
    const float eased = std::sin(shownFactor * std::numbers::pi_v<float> / 2.0f);
    p.y = baseY + (1.0f - eased) * ANI_OFFSET_Y;
    transform().setLocalPosition(p);
}

}  // namespace menu
