#pragma once

#include "menu/framework/GenericButtonState.h"
#include "menu/framework/GenericMenuButton.h"
#include "menu/framework/MenuCamState.h"

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/TemplateRef.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class GuiTexture;
class Transform;
}  // namespace engine

namespace menu {

class MenuBehaviour;
class PageDots;
class PopupBehaviour;
class ScreenFader;
class StatsBox2DBehaviour;

// The one camera of the menu scene. It travels between the stations, turns the first finger into
// gestures, taps on 3D objects and taps on the four shared buttons, and hands each to the
// station it shows. It owns the shared popup, the screen fader and the stats box.
class MenuCameraBehaviour : public engine::Component {
public:
    static constexpr float MOVE_TIME_DEFAULT = 0.3f;
    static constexpr float FADE_IN_OUT_TIME = 0.3f;
    static constexpr float GENERIC_BUTTON_ANI_SPEED = 20.0f;
    static constexpr float TAP_DELTA_XY_THRESHOLD = 0.059375f;
    static constexpr float GESTURE_DELTA_XY_THRESHOLD = 0.125f;
    static constexpr const char* QUIT_POPUP_HEADER = "Quit?";
    static constexpr const char* QUIT_POPUP_TEXT = "You are quitting the game \n Are you sure?";

    MenuBehaviour* mainMenu = nullptr;
    float moveTimeForInitialMenu = MOVE_TIME_DEFAULT;
    engine::Transform* startPosition = nullptr;
    engine::TemplateRef popupTemplate;
    MenuBehaviour* shopMenu = nullptr;
    PageDots* pageDots = nullptr;
    engine::GuiTexture* genericBackButton = nullptr;
    engine::GuiTexture* genericArrowLeftButton = nullptr;
    engine::GuiTexture* genericArrowRightButton = nullptr;
    engine::GuiTexture* genericHomeButton = nullptr;
    engine::TemplateRef statsBoxTemplate;
    float arrowLeftPosXIpad = 0.0f;
    float arrowRightPosXIpad = 1.0f;

    static void registerFields(engine::FieldList<MenuCameraBehaviour>& f);

    virtual void updateStatsBox();
    virtual void refreshGenericButtons();
    virtual void moveToMenu(MenuBehaviour* menu);
    virtual void setStatsBoxHidden(bool hidden);
    virtual void moveToMenu(MenuBehaviour* menu, float moveTime);
    virtual PopupBehaviour* getPopup() const { return popup; }
    virtual void enterPopupState();
    virtual void exitPopupState();
    // Fades to the loading colour, then asks GameController for the level. Everything the
    // player does meanwhile is ignored, so a level starts once.
    virtual void startGame(int world, int level);
    virtual MenuBehaviour* getCurrentMenu() const { return currentMenu; }
    virtual MenuBehaviour* getShopMenu() const { return shopMenu; }
    // A rewarded video of the configured zone; it answers through AdColonyConnect, which pays
    // the coins and sends "updateStatsBox", or says that there is none.
    void requestAdvertisement();

    GenericMenuButton genericButtonHitTest(const glm::vec2& touchPos) const;
    // A station whose pages changed shows it in the dots.
    void refreshPageDots() { updatePageDots(false); }
    void QuitPopupOkButtonClicked();
    void QuitPopupCancelButtonClicked();

    MenuCamState getState() const { return state; }
    bool isStartingGame() const { return startingGame; }
    bool isGenericButtonEnabled(GenericMenuButton button) const;
    ScreenFader* getScreenFader() const { return screenFader; }
    StatsBox2DBehaviour* getStatsBox() const { return statsBox; }
    engine::GuiTexture* getGenericButton(GenericMenuButton button) const;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine startGameRoutine(int world, int level);
    void updateGenericButton(engine::GuiTexture* button, GenericButtonState& buttonState);
    void updateHide3DForCurrentMenu(bool allowHide);
    void updatePageDots(bool onlyUpdateOrShowIfAlreadyVisible);
    void handleBackKey();
    void handleTouch();
    void arrive();
    engine::Camera* camera() const;

    GenericButtonState genericBackButtonState;
    GenericButtonState genericArrowLeftButtonState;
    GenericButtonState genericArrowRightButtonState;
    GenericButtonState genericHomeButtonState;
    float initialFarClipPlace = 1000.0f;
    MenuCamState state = MenuCamState::Idle;
    MenuCamState oldState = MenuCamState::Idle;
    MenuBehaviour* currentMenu = nullptr;
    float moveFactor = 0.0f;
    float timeFactor = 0.0f;
    glm::vec3 startPos{0.0f};
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 targetPos{0.0f};
    glm::quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 touchStartPos{0.0f};
    bool currentTouchIsConsumed = true;
    GenericMenuButton touchBeginGenericButton = GenericMenuButton::None;
    ScreenFader* screenFader = nullptr;
    PopupBehaviour* popup = nullptr;
    StatsBox2DBehaviour* statsBox = nullptr;
    bool startingGame = false;
};

}  // namespace menu
