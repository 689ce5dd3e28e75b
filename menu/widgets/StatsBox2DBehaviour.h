#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <string>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {

enum class StatsBox2DView : std::int32_t { Stars = 0, CoinsAndLevelbar = 1 };
BOOST_DESCRIBE_ENUM(StatsBox2DView, Stars, CoinsAndLevelbar)

// The box at the top edge with the Star Coin balance and the player-level bar (or a level's
// star count). It slides up out of sight to hide.
class StatsBox2DBehaviour : public engine::Component {
public:
    static constexpr float ANI_SPEED = 4.0f;       // slide factor per second
    static constexpr float ANI_OFFSET_Y = 0.2f;    // viewport units risen when hidden

    engine::SceneObject* starsView = nullptr;
    engine::GuiText* starCount = nullptr;
    engine::SceneObject* coinsAndLevelbarView = nullptr;
    engine::GuiText* coinCount = nullptr;
    engine::GuiTexture* levelBarFill = nullptr;
    engine::GuiText* levelBarText = nullptr;

    static void registerFields(engine::FieldList<StatsBox2DBehaviour>& f);

    void init(StatsBox2DView view, bool initiallyHidden);
    // Slides out, swaps to the view and slides back.
    void changeToView(StatsBox2DView view) { targetView = view; }
    StatsBox2DView getCurrentView() const { return currentView; }
    void setCoinCount(int coins);
    void setStarCount(int stars);
    // 0..1 of the bar filled.
    void setLevelbarSize(float fraction);
    void setLevelbarText(const std::string& text);
    void show();
    void hide();
    bool isHidden() const { return targetHidden; }
    const std::string& coinText() const;

protected:
    void awake() override;
    void update() override;

private:
    void place();
    void showView(StatsBox2DView view);

    float shownFactor = 1.0f;
    bool targetHidden = false;
    float baseY = 0.0f;
    float fullBarWidth = 0.0f;
    bool hasSetInitialWidth = false;
    StatsBox2DView currentView = StatsBox2DView::Stars;
    StatsBox2DView targetView = StatsBox2DView::Stars;
};

}  // namespace menu
