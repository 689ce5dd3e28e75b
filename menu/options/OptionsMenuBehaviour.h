#pragma once

#include "menu/framework/MenuBehaviour.h"
#include "menu/widgets/PanelSlide.h"

#include "engine/Asset.h"

#include <cstdint>
#include <string>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {

enum class OptionsMenuState : std::int32_t { Showing = 0, Hiding = 1, Shown = 2, HidingNextFrame = 3, Hidden = 4 };

// The options: a flat panel that slides up from below with sound on/off, tap or tilt steering
// and the privacy policy. A tap outside the panel, or the back key, closes it.
class OptionsMenuBehaviour : public MenuBehaviour {
public:
    static constexpr const char* PRIVACYPOLICY_POPUP_TITLE = "Open browser?";
    static constexpr const char* PRIVACYPOLICY_POPUP_MESSAGE = "This will minimize the game and open your browser.";
    static constexpr const char* PRIVACYPOLICY_POPUP_OPEN_BUTTON = "Ok";
    static constexpr const char* PRIVACYPOLICY_POPUP_CANCEL_BUTTON = "Cancel";
    static constexpr const char* PRIVACYPOLICY_URL = "https://www.tarnwick.net/privacypolicy.php";

    engine::SceneObject* panel = nullptr;
    engine::GuiTexture* soundButton = nullptr;
    engine::GuiTexture* controlsButton = nullptr;
    engine::GuiTexture* privacyPolicyButton = nullptr;
    engine::TextureAsset soundOnTexture, soundOffTexture, controlsButtonTextureTap, controlsButtonTextureTilt;
    engine::GuiText* versionText = nullptr;
    engine::GuiTexture* background = nullptr;
    engine::SoundClipAsset clickSound;

    static void registerFields(engine::FieldList<OptionsMenuBehaviour>& f);

    bool onGenericButtonTapped(GenericMenuButton button) override;
    bool needsGenericButton(GenericMenuButton) const override { return false; }
    void cameraWillMoveToMenu() override { show(); }
    void cameraWillMoveFromMenu() override { hide(); }
    // The answer of the native popup that asks before the browser opens: the pressed button's text.
    virtual void nativePrivacyPolicyPopupDidClose(const std::string& dismissedText);

    void updateSoundButton();
    void updateControlsButton();
    void show();
    void hide();
    OptionsMenuState getState() const { return state; }

protected:
    void awake() override;
    void update() override;

private:
    void showPrivacyPolicyPopup();

    PanelSlide slide;
    OptionsMenuState state = OptionsMenuState::Hidden;
};

}  // namespace menu
