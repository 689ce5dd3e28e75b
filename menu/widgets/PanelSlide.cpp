/*
 * Moves a panel between its hidden and shown heights by a factor from 0 to 1, switching it on at
 * the start and off once fully hidden.
 */
#include "menu/widgets/PanelSlide.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace menu {

void PanelSlide::startShowing() {
    if (panel_) panel_->setActive(true);
    factor_ = 0.0f;
    placeAt(factor_);
}

bool PanelSlide::step(bool showing, float seconds) {
    if (!panel_ || panel_->activeSelf()) {
        factor_ = std::clamp(factor_ + (showing ? 1.0f : -1.0f) * SPEED * seconds, 0.0f, 1.0f);
        placeAt(factor_);
    }
    const bool arrived = showing ? factor_ >= 1.0f : factor_ <= 0.0f;
    if (arrived && !showing && panel_) panel_->setActive(false);
    return arrived;
}

void PanelSlide::placeAt(float factor) {
    if (!panel_) return;
    glm::vec3 position = panel_->transform().localPosition();
    // The sine eases the arrival: a factor of 0.5 is already about 0.71 of the way to the shown
    // height.
    position.y = HIDDEN_Y + (SHOWN_Y - HIDDEN_Y) * std::sin(factor * std::numbers::pi_v<float> / 2.0f);
    panel_->transform().setLocalPosition(position);
}

}  // namespace menu
