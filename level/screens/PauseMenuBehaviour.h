#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

namespace engine {
class GuiText;
class GuiTexture;
}  // namespace engine

namespace level {

class GameSceneController;

// The pause menu: retry, back to the menus, sound on or off and tap or tilt steering, with the
// world and level names. A button acts when a touch begins and ends on it. The game stays
// paused under it; the pause button on the HUD (or Escape) resumes.
class PauseMenuBehaviour : public engine::Component {
public:
    engine::GuiTexture* retryButton = nullptr;
    engine::GuiTexture* mainMenuButton = nullptr;
    engine::GuiTexture* soundOnOffButton = nullptr;
    engine::GuiTexture* controlsButton = nullptr;
    engine::TextureAsset soundOnTexture;
    engine::TextureAsset soundOffTexture;
    engine::TextureAsset controlsButtonTextureTap;
    engine::TextureAsset controlsButtonTextureTilt;
    engine::GuiText* worldNameText = nullptr;
    engine::GuiText* levelNameText = nullptr;
    engine::SoundClipAsset clickSound;

    static void registerFields(engine::FieldList<PauseMenuBehaviour>& f);

    void init();
    void show();
    void hide();
    bool isVisible() const { return visible; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void refreshButtons();
    void click();
    void logQuit();

    engine::GuiTexture* touchBeganElement = nullptr;
    engine::Ref<GameSceneController> gameSceneCont;
    bool visible = false;
};

}  // namespace level
