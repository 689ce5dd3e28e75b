#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

namespace engine {
class GuiTexture;
}

namespace menu {

// A strip at the top edge with an offer area that can be tapped; it slides up out of sight to
// hide, as the stats box does, and starts hidden.
class TopBannerBehaviour : public engine::Component {
public:
    engine::GuiTexture* tapJoyBanner = nullptr;
    engine::GuiTexture* friendCodeBanner = nullptr;
    glm::vec2 tapJoyBannerSize{0.0f};
    glm::vec2 tapJoyBannerSizeIpad{0.0f};

    static void registerFields(engine::FieldList<TopBannerBehaviour>& f);

    void show();
    void hide();
    bool isHidden() const { return shouldBeHidden; }
    bool tapJoyHitTest(const glm::vec2& pos) const;

protected:
    void awake() override;
    void update() override;

private:
    void setBannersActive(bool active);
    void place();

    float aniFactor = 1.0f;
    bool shouldBeHidden = true;
};

}  // namespace menu
