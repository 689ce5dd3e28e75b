#pragma once

#include "level/controller/LevelScreens.h"

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TemplateRef.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {
class PopupBehaviour;
class StatsBox2DBehaviour;
class TopBannerBehaviour;
}  // namespace menu

namespace level {

class GameSceneController;
class LevelBar;

// The screen at the end of an attempt: the header, the medal, each new trophy and disc, the
// count-up of stars and Star Coins with the XP bar, the offers (a bonus level opened, a visit to
// the shop), the review request and the row of buttons. Nearly every wait ends early on a tap.
// It shows what the level controller already stored; it awards nothing itself.
class LevelCompleteBehaviour : public engine::Component {
public:
    static constexpr int FIRST_PRICE_TIER_FOR_SHOP_POPUP = 0;
    static constexpr int MIN_WORLD_FOR_REVIEW_REQUEST = 1;
    static constexpr int STARS_COUNTUP_PER_SECOND = 10;
    static constexpr float STARS_MIN_COUNTUP_TIME = 0.5f;
    static constexpr float STARS_MAX_COUNTUP_TIME = 3.0f;
    static constexpr float HEADER_SCALE_SPEED = 3.0f;
    static constexpr float ITEMS_ANI_SPEED = 5.0f;
    // Flat screen: a group slides in from one screen width to the right and out to the left.
    static constexpr float ITEMS_ANI_DIST_X = 1.0f;
    static constexpr float MEDAL_ANI_TIME = 4.0f;
    static constexpr float MEDAL_NAME_SHOW_DELAY = 1.0f;
    static constexpr float LEVEL_BAR_COUNT_SPEED = 1.0f;
    static constexpr float FADER_SPEED = 1.0f;
    // The maker's page that forwards to the store's rating page.
    static constexpr const char* REVIEW_REQUEST_URL = "https://www.tarnwick.net/appstoreratingredirect.php";
    static constexpr const char* REVIEW_POPUP_TITLE = "Do you like Tarnwick?";
    static constexpr const char* REVIEW_POPUP_MESSAGE = "";
    static constexpr const char* REVIEW_POPUP_REVIEW_LATER_BUTTON = "Ask later";
    static constexpr const char* REVIEW_POPUP_REVIEW_NOW_BUTTON = "Yeah, I want to rate it!";
    static constexpr const char* REVIEW_POPUP_REVIEW_NEVER_BUTTON = "Don't ask me again";
    static constexpr int REVIEW_POPUP_REVIEW_LATER_BUTTONINDEX = 0;
    static constexpr int REVIEW_POPUP_REVIEW_NOW_BUTTONINDEX = 1;
    static constexpr int REVIEW_POPUP_REVIEW_NEVER_BUTTONINDEX = 2;

    engine::TemplateRef popupTemplate;
    engine::TemplateRef topBannerTemplate;
    engine::GuiTexture* faderPlane = nullptr;
    engine::GuiText* levelCompleteHeader = nullptr;
    engine::SceneObject* medalItems = nullptr;
    engine::GuiText* medalName = nullptr;
    engine::GuiTexture* medalObject = nullptr;
    engine::GuiTexture* medalSunburstGlow = nullptr;
    engine::GuiTexture* medalOverlayGlow = nullptr;
    engine::SceneObject* trophyItems = nullptr;
    engine::GuiText* trophyHeader = nullptr;
    engine::GuiText* trophyName = nullptr;
    engine::GuiTexture* trophyPicture = nullptr;
    engine::SceneObject* starCoinLevelbarItems = nullptr;
    engine::GuiText* starCountText = nullptr;
    engine::GuiText* coinCountText = nullptr;
    LevelBar* levelBar = nullptr;
    engine::GuiText* levelBarText = nullptr;
    engine::GuiTexture* levelBarGlow = nullptr;
    engine::SceneObject* buttonItems = nullptr;
    engine::GuiTexture* mainMenuButton = nullptr;
    engine::GuiTexture* retryButton = nullptr;
    engine::GuiTexture* nextLevelButton = nullptr;
    engine::GuiTexture* shopButton = nullptr;
    engine::SoundClipAsset buttonSound;
    engine::SoundClipAsset medalSound;
    engine::SoundClipAsset trophySound;
    engine::SoundClipAsset starCountSound;
    engine::SoundClipAsset coinCountSound;
    engine::SoundClipAsset skipSound;
    engine::SoundClipAsset levelUpSound;
    engine::SoundClipAsset levelBarSound;
    engine::SoundClipAsset topBannerSound;

    static void registerFields(engine::FieldList<LevelCompleteBehaviour>& f);

    // Every attempt start: everything hidden, nothing running.
    void init();
    // Runs on the level controller.
    engine::Routine showLevelComplete(LevelResult result, menu::StatsBox2DBehaviour* statsBox);

    static float bouncify(float f);
    bool areButtonsShown() const { return buttonsShown; }
    // The shared popup, once an offer made it.
    menu::PopupBehaviour* getPopup() const { return popup.get(); }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    struct SkipFlag {
        bool value = false;
    };
    bool tapped() const;
    void play(const engine::SoundClipAsset& clip);
    engine::Routine interruptableWait(float waitTime, std::shared_ptr<SkipFlag> didInterrupt);
    engine::Routine slide(engine::SceneObject* group, bool in);
    engine::Routine animateFaderPlane(float targetAlpha);
    engine::Routine playMedalSound();
    engine::Routine showPopup(std::string header, std::string text);
    engine::Routine fillLevelBar(float from, float to, int labelLevel, std::shared_ptr<SkipFlag> skip,
                                 menu::StatsBox2DBehaviour* statsBox);
    void showLevelBar(float fill, int labelLevel, menu::StatsBox2DBehaviour* statsBox);
    void updateNextLevelButton(bool forceHideNextButton);
    bool shopOfferDue(int oldBalance, int coinsEarned) const;
    void buttonTapped(engine::GuiTexture* button);
    void popupOkCallback() { popupClosedByOk = true; }
    void popupCancelCallback() { popupClosedByCancel = true; }
    void nativeReviewRequestPopupDidClose(const std::string& buttonIndexStr);

    engine::Ref<menu::TopBannerBehaviour> topBanner;
    engine::Ref<menu::PopupBehaviour> popup;
    engine::Ref<GameSceneController> gameSceneCont;
    int levelHeaderFontSize = 0;
    float leftButtonPosX = 0.0f;
    float centerButtonPosX = 0.0f;
    float rightButtonPosX = 0.0f;
    bool popupClosedByOk = false;
    bool popupClosedByCancel = false;
    bool buttonsShown = false;
    bool buttonPressed = false;
    // A tap counts only when its touch began while this screen was up, so a steering finger
    // lifted after a crash does not skip anything.
    bool touchBegan = false;
    glm::vec2 touchBeganAt{0.0f};
    std::uint64_t tapFrame = 0;
    glm::vec2 tapBeganAt{0.0f};
    glm::vec2 tapEndedAt{0.0f};
};

}  // namespace level
