#pragma once

#include "level/controller/LevelScreens.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/TemplateRef.h"

namespace engine {
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {
class StatsBox2DBehaviour;
}

namespace level {

class GUILevelStartBehaviour;
class GUITrophyPopupBehaviour;
class GameSceneController;
class LevelCompleteBehaviour;
class PauseMenuBehaviour;
class ResumeCountdownBehaviour;
class TutorialBehaviour;

// The screens of a level scene, made from their object templates when the scene starts and
// driven by the level controller: start banner, trophy popup, stats box, pause button and menu,
// resume countdown, tutorial, tap hints and the level-complete screen. It sits on the level
// controller's object and hands itself to the controller. A template the scene lacks is logged
// once and its screen left out; the level still plays and ends.
class LevelHud : public engine::Component, public LevelScreens {
public:
    engine::TemplateRef levelStartTemplate;
    engine::TemplateRef trophyPopupTemplate;
    engine::TemplateRef statsBoxTemplate;
    engine::TemplateRef pauseButtonTemplate;
    engine::TemplateRef pauseMenuTemplate;
    engine::TemplateRef resumeCountdownTemplate;
    engine::TemplateRef levelCompleteTemplate;
    engine::TemplateRef tutorialTemplate;
    engine::TemplateRef tapHelperLeftTemplate;
    engine::TemplateRef tapHelperRightTemplate;

    static constexpr float TAPHELPER_FADEIN_SPEED = 0.01f;
    static constexpr float TAPHELPER_FADEOUT_SPEED = 0.03f;

    static void registerFields(engine::FieldList<LevelHud>& f);

    void init() override;
    engine::Routine showLevelStart(bool throwTextOnly) override;
    void hideLevelStart() override;
    void setPauseButtonActive(bool active) override;
    void showPauseMenu() override;
    void hidePauseMenu() override;
    engine::Routine resumeCountdown() override;
    void showTrophyPopup(game::TrophyReferenceId trophy) override;
    void emptyTrophyPopupQueue() override;
    void setStarCount(int stars) override;
    void updateStatsBox(int coins, float levelProgress, const std::string& levelText) override;
    bool showTutorial(GameSceneController& controller) override;
    engine::Routine showLevelComplete(LevelResult result) override;

    GUILevelStartBehaviour* getLevelStart() const { return levelStart.get(); }
    GUITrophyPopupBehaviour* getTrophyPopup() const { return trophyPopup.get(); }
    menu::StatsBox2DBehaviour* getStatsBox() const { return statsBox.get(); }
    engine::GuiTexture* getPauseButton() const { return pauseButton.get(); }
    PauseMenuBehaviour* getPauseMenu() const { return pauseMenu.get(); }
    ResumeCountdownBehaviour* getResumeCountdown() const { return countdown.get(); }
    LevelCompleteBehaviour* getLevelComplete() const { return levelComplete.get(); }
    TutorialBehaviour* getTutorial() const { return tutorial.get(); }
    engine::GuiTexture* getTapHelperLeft() const { return tapHelperLeft.get(); }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    engine::SceneObject* make(const engine::TemplateRef& objectTemplate, const char* what);
    template <class T> T* makeWith(const engine::TemplateRef& objectTemplate, const char* what);
    void updateTapHelpers();

    engine::Ref<GUILevelStartBehaviour> levelStart;
    engine::Ref<GUITrophyPopupBehaviour> trophyPopup;
    engine::Ref<menu::StatsBox2DBehaviour> statsBox;
    engine::Ref<engine::GuiTexture> pauseButton;
    engine::Ref<PauseMenuBehaviour> pauseMenu;
    engine::Ref<ResumeCountdownBehaviour> countdown;
    engine::Ref<LevelCompleteBehaviour> levelComplete;
    engine::Ref<TutorialBehaviour> tutorial;
    engine::Ref<engine::GuiTexture> tapHelperLeft;
    engine::Ref<engine::GuiTexture> tapHelperRight;
    float tapHelperAlpha = 0.0f;
};

}  // namespace level
