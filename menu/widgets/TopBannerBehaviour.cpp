/*
 * Slides a strip with two banners in and out at the top edge and tests taps on one of them. show()
 * and hide() only set the wanted state; update() moves aniFactor, 0 for shown and 1 for hidden,
 * and place() turns it into a height. A reversed request continues from wherever the strip is.
 */
#include "menu/widgets/TopBannerBehaviour.h"

#include "menu/gui/Globals.h"
#include "menu/widgets/StatsBox2DBehaviour.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace menu {

void TopBannerBehaviour::registerFields(engine::FieldList<TopBannerBehaviour>& f) {
    f.field("tapJoyBanner", &TopBannerBehaviour::tapJoyBanner)
        .field("friendCodeBanner", &TopBannerBehaviour::friendCodeBanner)
        .field("tapJoyBannerSize", &TopBannerBehaviour::tapJoyBannerSize)
        .field("tapJoyBannerSizeIpad", &TopBannerBehaviour::tapJoyBannerSizeIpad);
}

void TopBannerBehaviour::awake() {
    // The tap area follows the screen type: doubled on the listed high-resolution screens,
    // replaced by its own size on the iPad.
    switch (gui::Globals::getScreenType()) {
        case gui::ScreenType::IPhone640x960:
        case gui::ScreenType::IPhone640x1136:
        case gui::ScreenType::SamsungGalaxyS9: tapJoyBannerSize *= 2.0f; break;
        case gui::ScreenType::IPad768x1024: tapJoyBannerSize = tapJoyBannerSizeIpad; break;
        default: break;
    }
    aniFactor = 1.0f;
    shouldBeHidden = true;
    setBannersActive(false);
    place();
}

void TopBannerBehaviour::setBannersActive(bool active) {
    for (engine::GuiTexture* banner : {tapJoyBanner, friendCodeBanner}) {
        if (banner) banner->sceneObject().setActive(active);
    }
}

void TopBannerBehaviour::show() {
    if (!shouldBeHidden) return;
    shouldBeHidden = false;
    // The banners must be on before the slide in begins, while hiding leaves them on until the
    // strip is fully out.
    setBannersActive(true);
}

void TopBannerBehaviour::hide() { shouldBeHidden = true; }

void TopBannerBehaviour::place() {
    glm::vec3 p = transform().localPosition();
    // Eases from 0 when shown to 0.2 when hidden; halfway, the cosine is about 0.71 and the height
    // about 0.06. The y is set outright, so a height given to the object elsewhere is lost.
    p.y = StatsBox2DBehaviour::ANI_OFFSET_Y * (1.0f - std::cos(aniFactor * std::numbers::pi_v<float> / 2.0f));
    transform().setLocalPosition(p);
}

void TopBannerBehaviour::update() {
    const float step = StatsBox2DBehaviour::ANI_SPEED * engine().time().unscaledDeltaTime();
    if (shouldBeHidden && aniFactor < 1.0f) {
        aniFactor = std::clamp(aniFactor + step, 0.0f, 1.0f);
        place();
        if (aniFactor >= 1.0f) setBannersActive(false);
    } else if (!shouldBeHidden && aniFactor > 0.0f) {
        aniFactor = std::clamp(aniFactor - step, 0.0f, 1.0f);
        place();
    }
}

bool TopBannerBehaviour::tapJoyHitTest(const glm::vec2& pos) const {
    if (!tapJoyBanner || !tapJoyBanner->sceneObject().activeInHierarchy()) return false;
    // The tap area hangs from the banner's top left corner, with y growing upwards, and uses the
    // configured size rather than the size of the drawn rectangle.
    const engine::ScreenRect rect = tapJoyBanner->screenRect();
    const float left = rect.x;
    const float top = rect.y + rect.height;
    return pos.x >= left && pos.x < left + tapJoyBannerSize.x && pos.y <= top && pos.y > top - tapJoyBannerSize.y;
}

}  // namespace menu
