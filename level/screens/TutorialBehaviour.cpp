/*
 * Leads the player through the tutorial pages and, on the last one, through the choice between tap
 * and tilt steering. show() stores a listener and opens page 0; update() then reads touches to
 * page back and forth. On the last page a tap on the other steering button selects it, and a tap
 * on the one already selected confirms it and closes the tutorial. exit() hides everything and
 * sends tutorialDidHide to the listener.
 */
#include "level/screens/TutorialBehaviour.h"

#include "level/input/PlayerInput.h"

#include "game/GameController.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiTexture.h"

#include <cmath>

namespace level {

namespace {

// Changes the height alone and keeps x and z; a null element is ignored.
void setY(engine::GuiTexture* element, float y) {
    if (!element) return;
    glm::vec3 p = element->transform().localPosition();
    p.y = y;
    element->transform().setLocalPosition(p);
}

bool shown(const engine::GuiTexture* element) { return element && element->sceneObject().activeInHierarchy(); }

}  // namespace

void TutorialBehaviour::registerFields(engine::FieldList<TutorialBehaviour>& f) {
    f.field("screens", &TutorialBehaviour::screens)
        .field("backButton", &TutorialBehaviour::backButton)
        .field("nextButton", &TutorialBehaviour::nextButton)
        .field("background", &TutorialBehaviour::background)
        .field("controlsButtonTap", &TutorialBehaviour::controlsButtonTap)
        .field("controlsButtonTilt", &TutorialBehaviour::controlsButtonTilt)
        .field("controlsBackground", &TutorialBehaviour::controlsBackground)
        .field("clickSound", &TutorialBehaviour::clickSound);
}

// An index of -1 means that no page is open, and update() does nothing until show() sets one.
void TutorialBehaviour::init() {
    gui::Globals::setChildrenActive(transform(), false);
    listener = nullptr;
    currentScreen = -1;
    controlAni = 0.0f;
}

void TutorialBehaviour::show(engine::SceneObject* newListener) {
    listener = newListener;
    // exit() disables the component, so it has to be enabled again for update() to run on a later
    // showing.
    setEnabled(true);
    if (background) background->setActive(true);
    // A point far outside every button, meaning that no touch has begun. A release without a
    // recorded start then fails the tests of the start position.
    touchStartPos = glm::vec2(-1.0e9f);
    // Without pages there is nothing to read or choose: the level goes on at once.
    if (screens.empty()) {
        engine::Log::error("Tutorial '" + sceneObject().name() + "' has no pages; it closes at once");
        exit();
        return;
    }
    setScreen(0);
}

// Swaps the open page and sets the buttons to match. With three pages, index 0 has no back button,
// index 1 has back and next, and index 2 has back and the steering choice. A single page is first
// and last at once, so it shows the choice with neither back nor next. An index out of range is
// logged and the open page stays.
void TutorialBehaviour::setScreen(int index) {
    const int count = static_cast<int>(screens.size());
    if (index < 0 || index >= count) {
        engine::Log::error("index out of bounds: " + std::to_string(index));
        return;
    }
    if (currentScreen >= 0 && currentScreen < count && screens[static_cast<std::size_t>(currentScreen)]) {
        screens[static_cast<std::size_t>(currentScreen)]->setActive(false);
    }
    currentScreen = index;
    if (engine::SceneObject* page = screens[static_cast<std::size_t>(index)]) page->setActive(true);
    const bool last = index == count - 1;
    if (backButton) backButton->sceneObject().setActive(index > 0);
    if (nextButton) nextButton->sceneObject().setActive(!last);
    for (engine::GuiTexture* e : {controlsButtonTap, controlsButtonTilt, controlsBackground}) {
        if (e) e->sceneObject().setActive(last);
    }
    if (last) updateControlButtons();
}

void TutorialBehaviour::updateControlButtons() {
    const bool tilt = game::GameController::getInstance().getControlScheme() == game::ControlScheme::Tilt;
    activeControlButton = tilt ? controlsButtonTilt : controlsButtonTap;
    // The button not chosen may have been stopped in mid-bob by update(), so it is put back at its
    // resting height.
    setY(tilt ? controlsButtonTap : controlsButtonTilt, 0.5f);
    if (controlsBackground && activeControlButton) {
        // The highlight sits behind the chosen button: both hang from the same screen point.
        const glm::vec4 button = activeControlButton->pixelInset();
        glm::vec4 inset = controlsBackground->pixelInset();
        // Centres the highlight on the button whatever their widths: for a button at x 10 with
        // width 100 and a highlight 140 wide, x becomes 10 + 50 - 70 = -10.
        inset.x = button.x + button.z / 2.0f - inset.z / 2.0f;
        controlsBackground->setPixelInset(inset);
    }
}

void TutorialBehaviour::click() {
    if (!clickSound) return;
    auto* source = getComponent<engine::AudioSource>();
    if (!source) source = sceneObject().addComponent<engine::AudioSource>();
    source->playOneShot(clickSound.shared());
}

// The listener is copied and cleared before the message goes out, and the message comes last, so a
// handler that shows the tutorial again does not have its new state wiped here.
void TutorialBehaviour::exit() {
    engine::SceneObject* target = listener;
    listener = nullptr;
    gui::Globals::setChildrenActive(transform(), false);
    setEnabled(false);
    if (target && !target->isDestroyed()) target->sendMessage("tutorialDidHide");
}

void TutorialBehaviour::update() {
    if (currentScreen < 0) return;
    const engine::Touch* touch = PlayerInput::firstTouch();
    if (touch && touch->phase == engine::TouchPhase::Began) touchStartPos = touch->position;
    if (touch && touch->phase == engine::TouchPhase::Ended) {
        const glm::vec2 end = touch->position;
        const int last = static_cast<int>(screens.size()) - 1;
        // Back is tested first, with both the start and the end of the touch in its enlarged area,
        // because on a page before the last any other release turns to the next page. The next
        // button itself is not hit-tested.
        if (currentScreen > 0 && shown(backButton) &&
            gui::Globals::EnlargedHitTest(*backButton, touchStartPos, SMALL_BUTTON_HITBOX_SCALE_X, SMALL_BUTTON_HITBOX_SCALE_Y) &&
            gui::Globals::EnlargedHitTest(*backButton, end, SMALL_BUTTON_HITBOX_SCALE_X, SMALL_BUTTON_HITBOX_SCALE_Y)) {
            click();
            setScreen(currentScreen - 1);
        } else if (currentScreen < last) {
            click();
            setScreen(currentScreen + 1);
        } else {
            engine::GuiTexture* chosen = nullptr;
            if (shown(controlsButtonTap) && controlsButtonTap->hitTest(touchStartPos) && controlsButtonTap->hitTest(end)) {
                chosen = controlsButtonTap;
            } else if (shown(controlsButtonTilt) && controlsButtonTilt->hitTest(touchStartPos) &&
                       controlsButtonTilt->hitTest(end)) {
                chosen = controlsButtonTilt;
            }
            // The selected button confirms. toggleControlScheme() would be wrong for it, as it
            // would switch away from the scheme just tapped.
            if (chosen && chosen == activeControlButton) {
                click();
                exit();
                return;
            }
            if (chosen) {
                click();
                game::GameController::getInstance().toggleControlScheme();
                updateControlButtons();
            }
        }
        // Each release that leaves the tutorial open uses up its start point, so the next one
        // needs a touch of its own to hit a button.
        touchStartPos = glm::vec2(-1.0e9f);
    }
    // The highlight is active on the last page, so the animation runs there. It advances by frame
    // time: the alpha swings between 0.3 and 0.7 and the chosen button bobs between 0.49 and 0.51.
    if (shown(controlsBackground)) {
        controlAni += CONTROL_ANI_SPEED * engine().time().deltaTime();
        controlsBackground->setAlpha(0.5f + 0.2f * std::sin(controlAni));
        setY(activeControlButton, 0.5f + 0.01f * std::sin(controlAni));
    }
}

}  // namespace level
