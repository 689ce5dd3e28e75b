#pragma once

#include "level/controller/LevelScreens.h"
#include "level/controller/LevelState.h"
#include "level/objects/TunnelType.h"

#include "game/catalogue/Medal.h"
#include "game/trophy/TrophyReferenceId.h"

#include "engine/Asset.h"
#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"
#include "engine/TemplateRef.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace menu {
class ScreenFader;
}

namespace game {
class GameController;
class TrophyData;
class UpgradeData;
class VoliskData;
}  // namespace game

namespace level {

class CameraScript;
class GameTrophyProgress;
class LevelTrophyRules;
class VoliskBehaviour;

// The one controller of a level scene, on the object named "GameSceneController": activates the
// chosen level, makes a fresh disc for every attempt, resets the level objects, places coins for
// the random-spawn upgrade, runs the level states from the start banner to the level end, counts
// stars and coins, unlocks trophies during play and stores medal, XP, coins and play time through
// GameController when an attempt ends; what a level end unlocks is LevelTrophyRules' to decide.
// Every level component reaches it with findController().
class GameSceneController : public engine::Component {
public:
    static constexpr glm::vec4 SCREENFADER_PAUSE_COLOR{0.0f, 0.0f, 0.0f, 0.3f};
    static constexpr float SCREENFADER_PAUSE_TIME = 0.2f;
    static constexpr float PAUSE_BUTTON_HITBOX_SCALE = 2.0f;
    static constexpr float FADEAMOUNT_LEVELCOMPLETE = 0.0f;
    static constexpr float FADEAMOUNT_CRASHED = 0.3f;
    static constexpr float FADEAMOUNT_OUTOFBOUNDS = 1.0f;
    static constexpr float SPEEDZONE_PULSE_ANI_SPEED = 8.0f;
    static constexpr float TAPHELPER_FADEIN_SPEED = 0.01f;
    static constexpr float TAPHELPER_FADEOUT_SPEED = 0.03f;

    // Scene settings.
    engine::TemplateRef voliskDataTemplate;
    engine::TemplateRef dropShadowTemplate;
    engine::TemplateRef trophyDataTemplate;
    engine::TemplateRef upgradeDataTemplate;
    engine::MeshAsset coinMesh;
    engine::MaterialAsset coinMaterial;
    engine::MaterialAsset speedzoneMaterial;
    engine::Colour speedzoneColorLeisure{0.3f, 0.9f, 1.0f, 1.0f};
    engine::Colour speedzoneColorWestern{1.0f, 0.7f, 0.2f, 1.0f};
    engine::Colour speedzoneColorPirate{0.2f, 1.0f, 0.6f, 1.0f};
    engine::Colour speedzoneColorSnow{0.7f, 0.8f, 1.0f, 1.0f};
    engine::SoundClipAsset goalReachedSound;
    engine::SoundClipAsset goldMedalSound;
    engine::SoundClipAsset silverMedalSound;
    engine::SoundClipAsset bronzeMedalSound;
    engine::SoundClipAsset starPickupSound;
    engine::SoundClipAsset coinPickupSound;
    engine::SoundClipAsset levelFailedSound;
    engine::SoundClipAsset pauseButtonSound;

    GameSceneController();
    ~GameSceneController() override;

    static void registerFields(engine::FieldList<GameSceneController>& f);

    // The controller of the current scene; none (with an error in the log) without one.
    static GameSceneController* findController();

    VoliskBehaviour* getVolisk() const;
    float getStarMagnetColliderSizeMultiplier() const { return starMagnetColliderSizeMultiplier; }
    float getPlayTime() const { return playTime; }
    std::string getCurrentVoliskName() const;
    LevelState getLevelState() const { return levelState; }

    // Reports of the disc.
    void voliskWasPickedUp() {}
    void voliskWasThrown();
    void voliskHasNewMaxSpeed(const glm::vec3& maxSpeed);
    void voliskCrashed();
    void voliskFlewOutOfWorldBounds();
    void voliskReachedGoal();
    void tunnelExited(TunnelType tunnelType);
    // Reports of stars and rings.
    void starPickedUp();
    void coinPickedUp();
    void flewThroughRing();

    void unlockTrophy(game::TrophyReferenceId trophy, bool showPopup);
    void addToTrophyProgress(game::TrophyReferenceId trophy, int amount, bool showPopup);

    void enterState(LevelState newState);
    void showLevelEndScreen(const std::string& header, bool forceHideNextButton, bool allowReviewRequest,
                            float fadeAmount, bool awardMedal);

    void togglePause();
    bool isPaused() const { return paused; }
    void tutorialDidHide();
    // Retry: a fresh attempt with a fresh disc.
    void reloadLevel();
    void nextLevelButtonTapped();
    void loadMainMenu();
    // Leaving the level: each fades out first and is taken once; a second request while one is
    // under way is dropped.
    void loadMainMenu(int worldMenuToShow);
    void loadMainMenuAndGoToShop();
    void loadNextLevel();
    bool isLeavingLevel() const { return leavingLevel; }
    // The stats box's balance and player-level bar from what GameController holds now.
    void updateStatsBox();
    // False for a level that is not in the catalogue (the test course): it stores no medal and
    // no level trophies under another level's keys.
    bool storesLevelProgress() const { return storesLevelProgress_; }
    // The names the screens show: the catalogue's, or the scene's and the level root's for a
    // level the catalogue lacks.
    std::string getCurrentWorldName() const;
    std::string getCurrentLevelName() const;
    menu::ScreenFader* getScreenFader() const { return fader.get(); }

    // The screens the controller drives; null goes back to showing nothing.
    void setScreens(LevelScreens* screens) { screens_ = screens ? screens : &noScreens_; }
    bool isShowing(const LevelScreens* screens) const { return screens_ == screens; }

    // Attempt figures, for the screens and for tests.
    int getStarsPickedUp() const { return starsPickedUp; }
    int getCoinsPickedUp() const { return coinsPickedUp; }
    int getXPAwarded() const { return xpAwarded; }
    int getCurrentLevelRetries() const { return currentLevelRetries; }
    engine::SceneObject* getCurrentLevelRootObject() const { return currentLevelRootObject.get(); }
    const std::vector<int>& getUnlockedTrophiesThisLevel() const { return unlockedTrophiesThisLevel; }
    game::VoliskData* getVoliskData() const { return voliskData.get(); }
    game::TrophyData* getTrophyData() const { return trophyData.get(); }
    game::UpgradeData* getUpgradeData() const { return upgradeData.get(); }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool pausedByPlatform) override;

private:
    void findLevelRoots();
    void activateLevel(const std::string& name);
    void startAttempt();
    void placeRandomCoins();
    int upgradeLevel(int refId) const;
    void starTrophyProgress();
    void playOnce(const engine::SoundClipAsset& clip, float volume = 1.0f);
    void enterPause();
    engine::Routine leavePause();
    engine::Routine leaveLevel(int worldMenuToShow, bool toShop, bool nextLevel);
    void adWasClicked(const std::string& dummy);
    void adHideWasClicked(const std::string& dummy);

    LevelState levelState = LevelState::None;
    std::vector<engine::SceneObject*> levelRootObjects;
    bool levelRootsSearched = false;
    engine::Ref<engine::SceneObject> currentLevelRootObject;
    engine::Ref<engine::SceneObject> globalGameplayObjects;
    int currentLevelRetries = 0;
    bool resetRandomSpawn = false;
    int starsPickedUp = 0;
    int coinsPickedUp = 0;
    float playTime = 0.0f;
    int xpAwarded = 0;
    std::vector<int> unlockedTrophiesThisLevel;
    std::vector<int> unlockedVolisksThisLevel;
    bool checkForPlayTimeTrophies = false;
    std::vector<game::TrophyReferenceId> playTimeTrophies;
    std::vector<bool> playTimeTrophyUnlocked;
    bool paused = false;
    bool isExitingPause = false;
    float prePauseTimeScale = 1.0f;
    float starMagnetColliderSizeMultiplier = 1.0f;
    float speedzoneAniCount = 0.0f;
    float starPickupVolume = 1.0f;
    bool leavingLevel = false;
    bool storesLevelProgress_ = true;
    engine::Colour speedzoneCurrentColor;

    game::GameController* gameCont = nullptr;
    engine::Ref<engine::SceneObject> volisk;
    engine::Ref<VoliskBehaviour> voliskScript;
    engine::Ref<game::VoliskData> voliskData;
    engine::Ref<game::TrophyData> trophyData;
    engine::Ref<game::UpgradeData> upgradeData;
    engine::Ref<CameraScript> cameraScript;
    engine::Ref<menu::ScreenFader> fader;
    std::unique_ptr<GameTrophyProgress> trophyProgress_;
    std::unique_ptr<LevelTrophyRules> trophyRules_;

    LevelScreens noScreens_;
    LevelScreens* screens_ = &noScreens_;
};

}  // namespace level
