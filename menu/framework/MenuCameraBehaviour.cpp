/*
 * Drives the menu scene: it moves the camera between stations, passes player input to the current
 * station, and keeps the shared buttons, page dots and stats box in step with it. start() builds
 * the widgets and makes the first move; after that update() handles input, advances a travel and
 * fades the buttons, in that order. moveToMenu() switches currentMenu at once, so input reaches
 * the new station while the camera is still under way. The field state gates this: a travel
 * advances in Moving, and touches are ignored in Popup, which keeps the interrupted state in
 * oldState.
 */
#include "menu/framework/MenuCameraBehaviour.h"

#include "menu/framework/MenuBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/Globals.h"
#include "menu/paging/PageDots.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/widgets/ScreenFader.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "game/GameController.h"
#include "game/ads/AdColonyConnect.h"
#include "game/startup/HouseKeeperInit.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "services/advertising/AdColony.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace menu {

void MenuCameraBehaviour::registerFields(engine::FieldList<MenuCameraBehaviour>& f) {
    f.field("mainMenu", &MenuCameraBehaviour::mainMenu)
        .field("moveTimeForInitialMenu", &MenuCameraBehaviour::moveTimeForInitialMenu)
        .field("startPosition", &MenuCameraBehaviour::startPosition)
        .field("popupTemplate", &MenuCameraBehaviour::popupTemplate)
        .field("shopMenu", &MenuCameraBehaviour::shopMenu)
        .field("pageDots", &MenuCameraBehaviour::pageDots)
        .field("genericBackButton", &MenuCameraBehaviour::genericBackButton)
        .field("genericArrowLeftButton", &MenuCameraBehaviour::genericArrowLeftButton)
        .field("genericArrowRightButton", &MenuCameraBehaviour::genericArrowRightButton)
        .field("genericHomeButton", &MenuCameraBehaviour::genericHomeButton)
        .field("statsBoxTemplate", &MenuCameraBehaviour::statsBoxTemplate)
        .field("arrowLeftPosXIpad", &MenuCameraBehaviour::arrowLeftPosXIpad)
        .field("arrowRightPosXIpad", &MenuCameraBehaviour::arrowRightPosXIpad);
}

void MenuCameraBehaviour::awake() {
    // The popup answers by message name, so these strings must equal the ones handed to
    // popup->show() further down.
    onMessage("QuitPopupOkButtonClicked", &MenuCameraBehaviour::QuitPopupOkButtonClicked);
    onMessage("QuitPopupCancelButtonClicked", &MenuCameraBehaviour::QuitPopupCancelButtonClicked);
    onMessage("levelMissingPopupDidClose", &MenuCameraBehaviour::exitPopupState);
    // A rewarded video paid coins.
    onMessage(game::AdColonyConnect::UPDATE_STATS_BOX_MESSAGE, [this](const std::string&) { updateStatsBox(); });
}

// A camera on this object wins over the scene's main camera; callers test the result for null.
engine::Camera* MenuCameraBehaviour::camera() const {
    if (engine::Camera* own = getComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

void MenuCameraBehaviour::start() {
    // Taken before a station with hide3D pulls the far plane in, because this value is what later
    // restores the full view.
    if (engine::Camera* cam = camera()) initialFarClipPlace = cam->farClipPlane();
    if (gui::Globals::getScreenType() == gui::ScreenType::IPad768x1024) {
        // Just x is replaced; y and z stay as the scene placed them.
        for (auto [button, x] : {std::pair{genericArrowLeftButton, arrowLeftPosXIpad}, std::pair{genericArrowRightButton, arrowRightPosXIpad}}) {
            if (!button) continue;
            glm::vec3 p = button->transform().localPosition();
            p.x = x;
            button->transform().setLocalPosition(p);
        }
    }
    // These settings live in the engine, not in this scene, so they are set again rather than
    // relied upon.
    engine().time().setTimeScale(1.0f);
    engine().time().setFixedDeltaTime(gui::Globals::FIXED_DELTA_TIME);

    screenFader = getComponent<ScreenFader>();
    if (!screenFader) {
        engine::Log::error("No ScreenFader script found on menu camera. Please add one :)");
    } else {
        // The fade time of 0 covers the screen before the set-up below; fadeToClear() uncovers it
        // once the widgets exist.
        screenFader->fadeToColor(gui::Globals::SCREENFADER_LOADING_COLOR, 0.0f, false, 100);
    }
    if (startPosition) transform().setPositionAndRotation(startPosition->position(), startPosition->rotation());

    genericBackButtonState = GenericButtonState::init(genericBackButton);
    genericArrowLeftButtonState = GenericButtonState::init(genericArrowLeftButton);
    genericArrowRightButtonState = GenericButtonState::init(genericArrowRightButton);
    genericHomeButtonState = GenericButtonState::init(genericHomeButton);

    if (engine::SceneObject* made = popupTemplate ? engine().instantiate(popupTemplate) : nullptr) {
        popup = made->getComponentInChildren<PopupBehaviour>(true);
    }
    if (!popup) engine::Log::error("The menu camera has no popup: popupTemplate is missing or has no PopupBehaviour");

    // A missing template is accepted quietly, since the stats box methods treat null as having no
    // box; a template without the component is logged.
    if (engine::SceneObject* made = statsBoxTemplate ? engine().instantiate(statsBoxTemplate) : nullptr) {
        statsBox = made->getComponentInChildren<StatsBox2DBehaviour>(true);
        if (!statsBox) engine::Log::error("statsBoxTemplate of the menu camera has no StatsBox2DBehaviour");
    }
    if (statsBox) {
        statsBox->init(StatsBox2DView::CoinsAndLevelbar, mainMenu ? mainMenu->hideStatsBox : false);
        updateStatsBox();
    }

    if (screenFader) screenFader->fadeToClear(FADE_IN_OUT_TIME);
    // Set before the moves below, since a timed move turns it into Moving.
    state = MenuCamState::Idle;

    if (!mainMenu) engine::Log::error("The menu camera has no mainMenu station");
    game::GameController& gc = game::GameController::getInstance();
    // The first station is chosen in this order: a requested world, the shop, the main menu. World
    // and shop are entered with a move time of 0, while the main menu uses moveTimeForInitialMenu.
    // A world that has no station falls through to the other two.
    if (gc.shouldMainMenuGoToWorld() && gc.getMainMenuWorldMenu() >= 0) {
        for (WorldMenuBehaviour* world : engine().findObjectsOfType<WorldMenuBehaviour>()) {
            if (world->worldIndex == gc.getMainMenuWorldMenu()) {
                moveToMenu(world, 0.0f);
                // Called before this early return as well as at the end, each time after the
                // requests have been read.
                gc.didShowMainMenu();
                return;
            }
        }
        engine::Log::warning("The menu has no station for world " + std::to_string(gc.getMainMenuWorldMenu()) +
                             "; going to the main menu");
    }
    if (gc.shouldMainMenuGoToShop() && shopMenu) {
        moveToMenu(shopMenu, 0.0f);
    } else if (mainMenu) {
        moveToMenu(mainMenu, moveTimeForInitialMenu);
    }
    gc.didShowMainMenu();
}

void MenuCameraBehaviour::updateStatsBox() {
    if (!statsBox) return;
    const game::GameController& gc = game::GameController::getInstance();
    const int level = gc.getPlayerLevel();
    const float low = static_cast<float>(game::GameController::getXPNeededForPlayerLevel(level));
    const float high = static_cast<float>(game::GameController::getXPNeededForPlayerLevel(level + 1));
    // Progress inside the current level, from 0 to 1: with thresholds 100 and 300, 150 XP gives
    // (150 - 100) / (300 - 100) = 0.25. Equal thresholds give 0 instead of a division by zero.
    const float p = high > low ? std::clamp((static_cast<float>(gc.getPlayerXP()) - low) / (high - low), 0.0f, 1.0f) : 0.0f;
    statsBox->setCoinCount(gc.getPlayerAccountBalance());
    statsBox->setLevelbarSize(p);
    statsBox->setLevelbarText(gui::Globals::getLevelbarText(level, p));
}

void MenuCameraBehaviour::setStatsBoxHidden(bool hidden) {
    if (!statsBox) return;
    if (hidden) {
        statsBox->hide();
    } else {
        statsBox->show();
    }
}

engine::GuiTexture* MenuCameraBehaviour::getGenericButton(GenericMenuButton button) const {
    switch (button) {
        case GenericMenuButton::Back: return genericBackButton;
        case GenericMenuButton::ArrowLeft: return genericArrowLeftButton;
        case GenericMenuButton::ArrowRight: return genericArrowRightButton;
        case GenericMenuButton::Home: return genericHomeButton;
        case GenericMenuButton::None: break;
    }
    return nullptr;
}

bool MenuCameraBehaviour::isGenericButtonEnabled(GenericMenuButton button) const {
    switch (button) {
        case GenericMenuButton::Back: return genericBackButtonState.enabled;
        case GenericMenuButton::ArrowLeft: return genericArrowLeftButtonState.enabled;
        case GenericMenuButton::ArrowRight: return genericArrowRightButtonState.enabled;
        case GenericMenuButton::Home: return genericHomeButtonState.enabled;
        case GenericMenuButton::None: break;
    }
    return false;
}

// Changes just the flags; updateGenericButton() fades towards them over the next frames. Hit tests
// read the same flags, so a button can be tapped as soon as its fade-in begins and no longer once
// its fade-out begins.
void MenuCameraBehaviour::refreshGenericButtons() {
    MenuBehaviour* menu = currentMenu;
    genericBackButtonState.enabled = menu && menu->needsGenericButton(GenericMenuButton::Back);
    genericArrowLeftButtonState.enabled = menu && menu->needsGenericButton(GenericMenuButton::ArrowLeft);
    genericArrowRightButtonState.enabled = menu && menu->needsGenericButton(GenericMenuButton::ArrowRight);
    genericHomeButtonState.enabled = menu && menu->needsGenericButton(GenericMenuButton::Home);
    if (genericBackButtonState.enabled && genericHomeButtonState.enabled) {
        engine::Log::error("Both Back and Home buttons are active for the current menu. These buttons will overlap.");
    }
}

void MenuCameraBehaviour::moveToMenu(MenuBehaviour* menu) { moveToMenu(menu, MOVE_TIME_DEFAULT); }

// Switches stations first and travels afterwards. The old station's hook runs while currentMenu
// still names it, and the new station's pose is read before its cameraWillMoveToMenu() runs.
void MenuCameraBehaviour::moveToMenu(MenuBehaviour* menu, float moveTime) {
    if (!menu) {
        engine::Log::error("The menu camera was asked to travel to no station");
        return;
    }
    setStatsBoxHidden(menu->hideStatsBox);
    if (currentMenu) {
        // Undoes a hide3D of the station being left, or the scene would stay cut off during the
        // travel.
        if (engine::Camera* cam = camera()) cam->setFarClipPlane(initialFarClipPlace);
        currentMenu->cameraWillMoveFromMenu();
    }
    targetPos = menu->getCameraPosition();
    targetRot = menu->getCameraRotation();
    currentMenu = menu;
    refreshGenericButtons();
    // Dots already on screen change right away; hidden ones wait for the arrival, where
    // updatePageDots(false) may show them.
    updatePageDots(true);
    menu->cameraWillMoveToMenu();
    // Also keeps zero out of the division below. Both arrival hooks then run within this one call.
    if (moveTime <= 0.0f) {
        transform().setPositionAndRotation(targetPos, targetRot);
        updatePageDots(false);
        updateHide3DForCurrentMenu(true);
        menu->cameraDidMoveToMenu();
        return;
    }
    moveFactor = 0.0f;
    // With a moveTime of 0.5 this is 2, so moveFactor gains 2 * deltaTime per frame and reaches 1
    // after half a second.
    timeFactor = 1.0f / moveTime;
    // Starting from the present pose lets a new target be chosen in mid-travel without a jump.
    startPos = transform().position();
    startRot = transform().rotation();
    // An open popup stays in charge: the travel is parked in oldState and begins when
    // exitPopupState() restores it.
    if (state == MenuCamState::Popup) {
        oldState = MenuCamState::Moving;
    } else {
        state = MenuCamState::Moving;
    }
}

void MenuCameraBehaviour::arrive() {
    // Idle comes before the hook, because cameraDidMoveToMenu() may open a popup or start another
    // travel, and setting the state last would overwrite that.
    state = MenuCamState::Idle;
    updatePageDots(false);
    updateHide3DForCurrentMenu(true);
    if (currentMenu) currentMenu->cameraDidMoveToMenu();
}

void MenuCameraBehaviour::updatePageDots(bool onlyUpdateOrShowIfAlreadyVisible) {
    if (!pageDots || !currentMenu) return;
    const int n = currentMenu->getPageDotsCount();
    if (n <= 0) {
        pageDots->hide();
    } else if (onlyUpdateOrShowIfAlreadyVisible && !pageDots->isVisible()) {
        return;
    } else if (pageDots->isVisible() && pageDots->getPageCount() == n) {
        // With an unchanged page count the current page is updated; a different count, or hidden
        // dots, needs a new init().
        pageDots->setPage(currentMenu->getPageDotsCurrent());
    } else {
        pageDots->init(n, currentMenu->getPageDotsCurrent());
    }
}

void MenuCameraBehaviour::updateHide3DForCurrentMenu(bool allowHide) {
    engine::Camera* cam = camera();
    if (!cam) return;
    // A far plane of 1 cuts off what lies more than one unit ahead of the camera, which hides the
    // 3D scene without switching its objects off.
    cam->setFarClipPlane(allowHide && currentMenu && currentMenu->hide3D ? 1.0f : initialFarClipPlace);
}

void MenuCameraBehaviour::enterPopupState() {
    // There is room for one saved state, so calls must not nest: entering from Popup would save
    // Popup, and exitPopupState() could not leave it again.
    oldState = state;
    state = MenuCamState::Popup;
}

void MenuCameraBehaviour::exitPopupState() {
    if (state != MenuCamState::Popup) {
        engine::Log::error(std::string("Should be in popup state but is: ") + menuCamStateName(state));
        return;
    }
    state = oldState;
}

void MenuCameraBehaviour::QuitPopupOkButtonClicked() { engine().quit(); }

void MenuCameraBehaviour::QuitPopupCancelButtonClicked() { exitPopupState(); }

void MenuCameraBehaviour::startGame(int world, int level) {
    if (startingGame) return;
    game::GameController& gc = game::GameController::getInstance();
    // World and level count from 0: in a world of 10 levels, 0 to 9 pass.
    if (world < 0 || world >= gc.getWorldCount() || level < 0 || level >= gc.getLevelCount(world)) {
        engine::Log::error("There is no level " + std::to_string(level) + " in world " + std::to_string(world) + " to start");
        return;
    }
    // A level whose scene is not part of this build cannot be loaded: say so and stay here,
    // rather than leave the player on the load screen.
    const std::string scene = gc.getSceneNameForLevel(world, level);
    std::string reason;
    if (!engine().dataFolder().resolve("scenes/" + scene + ".json", reason)) {
        engine::Log::error("The scene '" + scene + "' of world " + std::to_string(world) + " level " +
                           std::to_string(level + 1) + " is not there: " + reason);
        // With a popup already open the log entry has to do, as entering the state twice would
        // lose oldState.
        if (popup && state != MenuCamState::Popup) {
            enterPopupState();
            popup->show("NOT READY YET", "This level is still being built. Try another one!", true, "", false,
                        &sceneObject(), "levelMissingPopupDidClose", "");
        }
        return;
    }
    // Set before the coroutine starts because the fade takes several frames; meanwhile further
    // calls return early and update() handles no keys or touches.
    startingGame = true;
    startRoutine(startGameRoutine(world, level));
}

engine::Routine MenuCameraBehaviour::startGameRoutine(int world, int level) {
    // The level is started after the fade has ended, behind a covered screen; without a fader it
    // starts straight away.
    if (screenFader) {
        screenFader->fadeToColor(gui::Globals::SCREENFADER_LOADING_COLOR, gui::Globals::SCREENFADER_LOADING_TIME, false,
                                 gui::Globals::SCREENFADER_GUIZ_ONTOP);
        while (screenFader->isFading()) co_await engine::nextFrame();
    }
    game::GameController& gc = game::GameController::getInstance();
    // The choice has to be stored before startGame(), which takes no arguments.
    gc.setCurrentWorldAndLevel(world, level);
    gc.startGame();
}

GenericMenuButton MenuCameraBehaviour::genericButtonHitTest(const glm::vec2& touchPos) const {
    auto hit = [&](engine::GuiTexture* button, const GenericButtonState& s, float sx, float sy) {
        // Disabled buttons do not count, even while still fading out. Where enlarged areas
        // overlap, the order of the tests below decides, Back first.
        return button && s.enabled && gui::Globals::EnlargedHitTest(*button, touchPos, sx, sy);
    };
    if (hit(genericBackButton, genericBackButtonState, 1.0f, 1.5f)) return GenericMenuButton::Back;
    if (hit(genericArrowLeftButton, genericArrowLeftButtonState, 1.5f, 4.0f)) return GenericMenuButton::ArrowLeft;
    if (hit(genericArrowRightButton, genericArrowRightButtonState, 1.5f, 4.0f)) return GenericMenuButton::ArrowRight;
    if (hit(genericHomeButton, genericHomeButtonState, 1.0f, 1.5f)) return GenericMenuButton::Home;
    return GenericMenuButton::None;
}

void MenuCameraBehaviour::requestAdvertisement() {
    Zanvo::Plugins::AdColony::AdColony::PlayVideoAdForZoneWithPopups(game::HouseKeeperInit::adColonyZoneId(), true, true);
}

void MenuCameraBehaviour::updateGenericButton(engine::GuiTexture* button, GenericButtonState& s) {
    if (!button) return;
    const float step = GENERIC_BUTTON_ANI_SPEED * engine().time().deltaTime();
    if (s.enabled && s.aniFactor < 1.0f) {
        if (!button->sceneObject().activeSelf()) button->sceneObject().setActive(true);
        s.aniFactor = std::min(1.0f, s.aniFactor + step);
        button->setAlpha(s.aniFactor * 0.5f);
    } else if (!s.enabled && s.aniFactor > 0.0f) {
        s.aniFactor = std::max(0.0f, s.aniFactor - step);
        // At 0 the object is switched off, and the next fade-in switches it on again.
        if (s.aniFactor <= 0.0f) {
            button->sceneObject().setActive(false);
        } else {
            button->setAlpha(s.aniFactor * 0.5f);
        }
    }
}

void MenuCameraBehaviour::handleBackKey() {
    if (!MenuInput::backKeyPressed()) return;
    // The popup has no back handling of its own: while it is open the key must not reach the
    // menus behind it, or a second popup would stack on the first and lock the camera.
    if (state == MenuCamState::Popup) return;
    if (currentMenu == mainMenu || !currentMenu) {
        // Without a popup there is no way to ask, so the key quits directly.
        if (!popup) {
            engine().quit();
            return;
        }
        enterPopupState();
        popup->show(QUIT_POPUP_HEADER, QUIT_POPUP_TEXT, true, "", true, &sceneObject(), "QuitPopupOkButtonClicked",
                    "QuitPopupCancelButtonClicked");
        return;
    }
    // Back is preferred; otherwise Home is tried even if it is not enabled, and the default
    // handler then finds no link and does nothing.
    if (genericBackButtonState.enabled) {
        currentMenu->onGenericButtonTapped(GenericMenuButton::Back);
    } else {
        currentMenu->onGenericButtonTapped(GenericMenuButton::Home);
    }
}

// Follows one finger from Began to Ended. Once a station has handled a swipe,
// currentTouchIsConsumed keeps the same finger from counting as a tap when it lifts.
void MenuCameraBehaviour::handleTouch() {
    if (state != MenuCamState::Idle && state != MenuCamState::Moving) return;
    const engine::Touch* touch = MenuInput::firstTouch();
    if (!touch || !currentMenu) return;
    const glm::vec2 screen = engine::Screen::size();
    if (touch->phase == engine::TouchPhase::Began) {
        currentTouchIsConsumed = false;
        touchStartPos = touch->position;
        // Remembered because a button press counts when the finger lifts over the same button it
        // went down on.
        touchBeginGenericButton = genericButtonHitTest(touch->position);
        return;
    }
    if (currentTouchIsConsumed) return;
    const glm::vec2 d = touch->position - touchStartPos;
    if (touch->phase == engine::TouchPhase::Moved) {
        Gesture gesture = Gesture::None;
        // Distances are fractions of the screen: 200 pixels on a width of 1000 is 0.2. Horizontal
        // movement is tested first, so a diagonal drag past both thresholds is a left or right
        // swipe.
        if (d.x > 0.0f && d.x / screen.x >= GESTURE_DELTA_XY_THRESHOLD) {
            gesture = Gesture::SwipeRight;
        } else if (d.x < 0.0f && d.x / screen.x <= -GESTURE_DELTA_XY_THRESHOLD) {
            gesture = Gesture::SwipeLeft;
        } else if (d.y < 0.0f && d.y / screen.y <= -GESTURE_DELTA_XY_THRESHOLD) {
            gesture = Gesture::SwipeDown;
        } else if (d.y > 0.0f && d.y / screen.y >= GESTURE_DELTA_XY_THRESHOLD) {
            gesture = Gesture::SwipeUp;
        }
        // An unhandled gesture leaves the touch open: it is offered again on the next movement,
        // and lifting the finger can still press a button.
        if (gesture != Gesture::None) currentTouchIsConsumed = currentMenu->onGesture(gesture);
        return;
    }
    if (touch->phase != engine::TouchPhase::Ended) {
        // A finger the system took away is no tap.
        if (touch->phase == engine::TouchPhase::Canceled) currentTouchIsConsumed = true;
        return;
    }
    currentTouchIsConsumed = true;
    if (touchBeginGenericButton != GenericMenuButton::None &&
        genericButtonHitTest(touch->position) == touchBeginGenericButton) {
        // A press the station does not handle goes on to the collider test.
        if (currentMenu->onGenericButtonTapped(touchBeginGenericButton)) return;
    }
    // Both axes must stay within the threshold, so the end of a longer drag does not tap what lies
    // under it.
    if (std::fabs(d.x) / screen.x <= TAP_DELTA_XY_THRESHOLD && std::fabs(d.y) / screen.y <= TAP_DELTA_XY_THRESHOLD) {
        engine::Camera* cam = camera();
        if (!cam) return;
        engine::RaycastHit hit;
        if (engine::Physics::raycast(cam->screenPointToRay(touch->position), hit) && hit.collider) {
            currentMenu->onColliderTapped(hit.collider);
        }
    }
}

void MenuCameraBehaviour::update() {
    // Read every frame, whatever the state, so that a finger that was down on an overlay is
    // still known as such when the overlay closes.
    MenuInput::firstTouch();
    // Input comes before the travel step, so a move started by a tap advances in this same frame.
    if (!startingGame) {
        handleBackKey();
        handleTouch();
    }
    if (state == MenuCamState::Moving) {
        moveFactor = std::clamp(moveFactor + engine().time().deltaTime() * timeFactor, 0.0f, 1.0f);
        // A quarter sine wave starts fast and slows down towards the target: at moveFactor 0.5, t
        // is already about 0.71, and at 1 it is 1.
        const float t = std::sin(moveFactor * std::numbers::pi_v<float> / 2.0f);
        // The shorter way round: a rotation and its negation are the same turn.
        const glm::quat to = glm::dot(startRot, targetRot) < 0.0f ? -targetRot : targetRot;
        // Blending two rotations by weighted sum generally gives a quaternion shorter than unit
        // length, so it is normalized before use.
        transform().setPositionAndRotation(glm::mix(startPos, targetPos, t), glm::normalize(startRot * (1.0f - t) + to * t));
        // The clamp lets moveFactor reach exactly 1, so the camera has taken the target pose
        // before arrive() ends the travel.
        if (moveFactor >= 1.0f) arrive();
    }
    // Outside the state test, so the buttons keep fading while a popup is open or a level is being
    // started.
    updateGenericButton(genericBackButton, genericBackButtonState);
    updateGenericButton(genericArrowLeftButton, genericArrowLeftButtonState);
    updateGenericButton(genericArrowRightButton, genericArrowRightButtonState);
    updateGenericButton(genericHomeButton, genericHomeButtonState);
}

}  // namespace menu
