/*
 * Runs the options panel as a small state machine that update() steps once a frame. show() and
 * hide(), called when the menu camera sets off to or from this menu, only choose the direction;
 * the slide moves in update() until it reports its end, and taps are read only in the Shown state.
 * Closing by tap or back key passes through HidingNextFrame, where the base class follows the Back
 * link and the departing camera leads to hide(). The sound and steering settings live in
 * GameController, and the buttons mirror them.
 */
#include "menu/options/OptionsMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/Globals.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Texture.h"
#include "engine/Ref.h"
#include "services/deviceutility/DeviceUtility.h"
#include "services/utility/Utility.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace menu {

using Zanvo::Common::Plugins::DeviceUtility::DeviceUtility;

void OptionsMenuBehaviour::registerFields(engine::FieldList<OptionsMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("panel", &OptionsMenuBehaviour::panel)
        .field("soundButton", &OptionsMenuBehaviour::soundButton)
        .field("controlsButton", &OptionsMenuBehaviour::controlsButton)
        .field("privacyPolicyButton", &OptionsMenuBehaviour::privacyPolicyButton)
        .field("soundOnTexture", &OptionsMenuBehaviour::soundOnTexture)
        .field("soundOffTexture", &OptionsMenuBehaviour::soundOffTexture)
        .field("controlsButtonTextureTap", &OptionsMenuBehaviour::controlsButtonTextureTap)
        .field("controlsButtonTextureTilt", &OptionsMenuBehaviour::controlsButtonTextureTilt)
        .field("versionText", &OptionsMenuBehaviour::versionText)
        .field("background", &OptionsMenuBehaviour::background)
        .field("clickSound", &OptionsMenuBehaviour::clickSound);
}

void OptionsMenuBehaviour::awake() {
    MenuBehaviour::awake();
    // A missing panel is logged without stopping the setup: the version text is still filled in
    // and the state still starts as Hidden.
    if (!panel) engine::Log::error("Options menu '" + sceneObject().name() + "' has no panel");
    if (versionText) versionText->setText("Version " + Zanvo::Plugins::Utility::GetBundleVersion());
    slide.attach(panel);
    if (panel) panel->setActive(false);
    state = OptionsMenuState::Hidden;
}

// Reads the setting afresh instead of keeping a copy, so it must run after each change of it. A
// texture that is not assigned leaves the button with the picture it had.
void OptionsMenuBehaviour::updateSoundButton() {
    if (!soundButton) return;
    const engine::TextureAsset& t = game::GameController::getInstance().isSoundOn() ? soundOnTexture : soundOffTexture;
    if (t) soundButton->setTexture(t.shared());
}

void OptionsMenuBehaviour::updateControlsButton() {
    if (!controlsButton) return;
    const bool tilt = game::GameController::getInstance().getControlScheme() == game::ControlScheme::Tilt;
    const engine::TextureAsset& t = tilt ? controlsButtonTextureTilt : controlsButtonTextureTap;
    if (t) controlsButton->setTexture(t.shared());
}

// The settings may have changed while the panel was away, so both buttons are refreshed before it
// comes into view. Called during Hiding, this turns the slide round.
void OptionsMenuBehaviour::show() {
    slide.startShowing();
    updateSoundButton();
    updateControlsButton();
    state = OptionsMenuState::Showing;
}

// Moves nothing itself: update() sees Hiding and steps the slide down from the next time it runs.
void OptionsMenuBehaviour::hide() { state = OptionsMenuState::Hiding; }

// Ignores which button it was and only marks the close for update() to carry out. In Hiding,
// HidingNextFrame or Hidden it changes nothing, so repeated presses cannot start a second close.
bool OptionsMenuBehaviour::onGenericButtonTapped(GenericMenuButton) {
    // The shared buttons are hidden here; the back key closes the panel like a tap outside it.
    if (state == OptionsMenuState::Shown || state == OptionsMenuState::Showing) state = OptionsMenuState::HidingNextFrame;
    return true;
}

// Decides by the button's text, in any letter case: "Ok" becomes "ok" and opens the browser,
// "Cancel" holds no "ok" and does nothing. A new label for either button must keep that
// difference.
void OptionsMenuBehaviour::nativePrivacyPolicyPopupDidClose(const std::string& dismissedText) {
    engine::Log::info("dismissedText" + dismissedText);
    std::string lower = dismissedText;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII text,
    // hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("ok") != std::string::npos) Zanvo::Plugins::Utility::openUrl(PRIVACYPOLICY_URL);
}

void OptionsMenuBehaviour::showPrivacyPolicyPopup() {
    // The answer comes later, from the popup drawn over the scene: by then this menu may have
    // gone with its scene, and the browser is not opened for a menu nobody sees.
    engine::Ref<OptionsMenuBehaviour> self(this);
    DeviceUtility::ShowNativePopup(PRIVACYPOLICY_POPUP_TITLE, PRIVACYPOLICY_POPUP_MESSAGE, PRIVACYPOLICY_POPUP_OPEN_BUTTON,
                                   std::string(PRIVACYPOLICY_POPUP_CANCEL_BUTTON), std::nullopt,
                                   [self](const std::string& pressed) {
                                       if (OptionsMenuBehaviour* options = self.get()) options->nativePrivacyPolicyPopupDidClose(pressed);
                                   });
}

void OptionsMenuBehaviour::update() {
    const float dt = engine().time().deltaTime();
    switch (state) {
        case OptionsMenuState::Showing:
        case OptionsMenuState::Hiding: {
            const bool showing = state == OptionsMenuState::Showing;
            // Both directions share this step; its true result ends the slide and settles the
            // state, Shown on the way up and Hidden on the way down.
            if (slide.step(showing, dt)) state = showing ? OptionsMenuState::Shown : OptionsMenuState::Hidden;
            break;
        }
        // The base version is called by name because the override above would only return true.
        // When it reports false no camera move will call hide(), so the slide is started here.
        case OptionsMenuState::HidingNextFrame:
            // Follows the station's own Back link: the camera leaves, which starts the slide down.
            if (!MenuBehaviour::onGenericButtonTapped(GenericMenuButton::Back)) state = OptionsMenuState::Hiding;
            break;
        case OptionsMenuState::Shown: {
            MenuCameraBehaviour* cam = camBehaviour();
            // While the camera is in its popup state a tap belongs to the popup, not to the panel
            // beneath it.
            if (cam && cam->getState() == MenuCamState::Popup) break;
            const engine::Touch* touch = MenuInput::firstTouch();
            // Acts on the release of the finger, so one tap toggles a setting once and not on each
            // frame it is held.
            if (!touch || touch->phase != engine::TouchPhase::Ended) break;
            const glm::vec2 p = touch->position;
            // An unassigned button counts as not hit, which lets the chain below test each one
            // without a null check.
            auto on = [&](engine::GuiTexture* button) {
                return button && gui::Globals::EnlargedHitTest(*button, p, 1.0f, 1.0f);
            };
            if (on(soundButton)) {
                playSound(clickSound.shared());
                // The toggle comes before the refresh, since updateSoundButton() reads the new
                // value back from the controller.
                game::GameController::getInstance().toggleSound();
                updateSoundButton();
            } else if (on(controlsButton)) {
                playSound(clickSound.shared());
                game::GameController::getInstance().toggleControlScheme();
                updateControlsButton();
            } else if (on(privacyPolicyButton)) {
                showPrivacyPolicyPopup();
            } else if (!on(background)) {
                // Reached only when no button was hit: a tap on the bare background keeps the
                // panel open, one beyond it closes the panel. Without a background, any tap off
                // the buttons closes it.
                state = OptionsMenuState::HidingNextFrame;
            }
            break;
        }
        case OptionsMenuState::Hidden: break;
    }
}

}  // namespace menu
