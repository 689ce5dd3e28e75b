#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace level {

// The pages shown before the first throw of a player's first level, ending with the choice of
// tap or tilt steering: the first tap on a scheme selects it, a second one confirms and closes.
class TutorialBehaviour : public engine::Component {
public:
    static constexpr float CONTROL_ANI_SPEED = 8.0f;
    static constexpr float SMALL_BUTTON_HITBOX_SCALE_X = 4.0f;
    static constexpr float SMALL_BUTTON_HITBOX_SCALE_Y = 2.0f;

    std::vector<engine::SceneObject*> screens;
    engine::GuiTexture* backButton = nullptr;
    engine::GuiTexture* nextButton = nullptr;
    engine::SceneObject* background = nullptr;
    engine::GuiTexture* controlsButtonTap = nullptr;
    engine::GuiTexture* controlsButtonTilt = nullptr;
    engine::GuiTexture* controlsBackground = nullptr;
    engine::SoundClipAsset clickSound;

    static void registerFields(engine::FieldList<TutorialBehaviour>& f);

    void init();
    // The listener hears "tutorialDidHide" when the player has chosen.
    void show(engine::SceneObject* listener);
    void setScreen(int index);
    int getCurrentScreen() const { return currentScreen; }
    engine::GuiTexture* getActiveControlButton() const { return activeControlButton; }

protected:
    void update() override;

private:
    void updateControlButtons();
    void click();
    void exit();

    int currentScreen = -1;
    float controlAni = 0.0f;
    engine::GuiTexture* activeControlButton = nullptr;
    glm::vec2 touchStartPos{-1.0e9f};
    engine::SceneObject* listener = nullptr;
};

}  // namespace level
