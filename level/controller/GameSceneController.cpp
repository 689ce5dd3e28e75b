/*
 * Runs a level scene from loading to leaving: awake switches on one level and creates the
 * catalogues, then startAttempt sets up each try with a fresh disc. levelState gates what follows:
 * throw, pickups, trophies and endings count only in the state they belong to. An attempt goes
 * from an optional tutorial through the start screen and Playing to the end screen, and all three
 * endings meet in showLevelEndScreen, which books the rewards. Pause is a flag beside the state,
 * and leavingLevel blocks retry, the pause toggle and a second departure once one has begun.
 */
#include "level/controller/GameSceneController.h"

#include "level/FlightMath.h"
#include "level/camera/CameraScript.h"
#include "level/controller/GameTrophyProgress.h"
#include "level/controller/LevelTrophyRules.h"
#include "level/objects/Resettable.h"
#include "level/objects/StarScript.h"
#include "level/objects/WaterRingsBehaviour.h"
#include "level/volisk/VoliskBehaviour.h"

#include "game/GameController.h"
#include "game/ads/AdColonyConnect.h"
#include "game/catalogue/WorldTheme.h"
#include "game/startup/LevelRootObjects.h"
#include "game/trophy/TrophyData.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/Globals.h"
#include "menu/widgets/ScreenFader.h"
#include "services/advertising/Chartboost.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/analytics/FlurryData.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace level {

using game::TrophyReferenceId;
namespace analytics = Zanvo::Common::FlurryAnalytics;

namespace {

void forEachDescendant(engine::Transform& root, const std::function<void(engine::SceneObject&)>& visit) {
    visit(root.sceneObject());
    for (engine::Transform* child : root.children()) forEachDescendant(*child, visit);
}

}  // namespace

// Defined here, where the classes held by unique_ptr are complete types; their deletion needs
// that.
GameSceneController::GameSceneController() = default;
GameSceneController::~GameSceneController() = default;

void GameSceneController::registerFields(engine::FieldList<GameSceneController>& f) {
    f.field("voliskDataTemplate", &GameSceneController::voliskDataTemplate)
        .field("dropShadowTemplate", &GameSceneController::dropShadowTemplate)
        .field("trophyDataTemplate", &GameSceneController::trophyDataTemplate)
        .field("upgradeDataTemplate", &GameSceneController::upgradeDataTemplate)
        .field("coinMesh", &GameSceneController::coinMesh)
        .field("coinMaterial", &GameSceneController::coinMaterial)
        .field("speedzoneMaterial", &GameSceneController::speedzoneMaterial)
        .field("speedzoneColorLeisure", &GameSceneController::speedzoneColorLeisure)
        .field("speedzoneColorWestern", &GameSceneController::speedzoneColorWestern)
        .field("speedzoneColorPirate", &GameSceneController::speedzoneColorPirate)
        .field("speedzoneColorSnow", &GameSceneController::speedzoneColorSnow)
        .field("goalReachedSound", &GameSceneController::goalReachedSound)
        .field("goldMedalSound", &GameSceneController::goldMedalSound)
        .field("silverMedalSound", &GameSceneController::silverMedalSound)
        .field("bronzeMedalSound", &GameSceneController::bronzeMedalSound)
        .field("starPickupSound", &GameSceneController::starPickupSound)
        .field("coinPickupSound", &GameSceneController::coinPickupSound)
        .field("levelFailedSound", &GameSceneController::levelFailedSound)
        .field("pauseButtonSound", &GameSceneController::pauseButtonSound);
}

// Sounds are optional: an unset clip or an object without an AudioSource just stays silent.
void GameSceneController::playOnce(const engine::SoundClipAsset& clip, float volume) {
    if (!clip) return;
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(clip.shared(), volume);
}

// Static, so components elsewhere in the scene can find the controller. Logs and returns null when
// there is no engine, object or component; callers have to check.
GameSceneController* GameSceneController::findController() {
    engine::Engine* current = engine::Engine::currentOrNull();
    engine::SceneObject* object = current ? current->find("GameSceneController") : nullptr;
    GameSceneController* controller = object ? object->getComponent<GameSceneController>() : nullptr;
    if (!controller) engine::Log::error("No 'GameSceneController' object found in scene");
    return controller;
}

// Null with an error in the log before startAttempt has made a disc, or when making it failed.
VoliskBehaviour* GameSceneController::getVolisk() const {
    VoliskBehaviour* disc = voliskScript.get();
    if (!disc) engine::Log::error("volisk not created yet");
    return disc;
}

std::string GameSceneController::getCurrentVoliskName() const {
    return voliskData ? voliskData->getVoliskName(gameCont->getCurrentVolisk()) : std::string();
}

std::string GameSceneController::getCurrentWorldName() const {
    return storesLevelProgress_ ? gameCont->getCurrentWorldName() : engine().sceneName();
}

std::string GameSceneController::getCurrentLevelName() const {
    if (storesLevelProgress_) return gameCont->getCurrentLevelName();
    return currentLevelRootObject ? currentLevelRootObject->name() : std::string();
}

// --- Scene start -------------------------------------------------------------------------------

void GameSceneController::awake() {
    gameCont = &game::GameController::getInstance();
    Zanvo::Monetization::ChartboostPlugin::Chartboost::SetShouldDisplayInterstitial(false);
    onMessage("adWasClicked", &GameSceneController::adWasClicked);
    // A rewarded video paid coins: the balance shown follows.
    onMessage(game::AdColonyConnect::UPDATE_STATS_BOX_MESSAGE, &GameSceneController::updateStatsBox);
    onMessage("adHideWasClicked", &GameSceneController::adHideWasClicked);
    onMessage("tutorialDidHide", &GameSceneController::tutorialDidHide);

    findLevelRoots();

    // A level scene opened directly (not through the load screen) plays the level that is
    // switched on in it. A level chosen in the menus keeps its choice, so its medal is saved
    // under its own key.
    bool activatedDirectly = false;
    // An empty name means no load screen led here. The first root that is switched on wins, and
    // activateLevel then switches off the others.
    if (game::GameController::getSceneToLoad().empty()) {
        engine::SceneObject* active = nullptr;
        for (engine::SceneObject* root : levelRootObjects) {
            if (root && root->activeSelf()) {
                active = root;
                break;
            }
        }
        if (active) {
            if (!gameCont->setRunningDebugLevel(engine().sceneName(), active->name())) {
                // From here on names come from the scene, and the bonus disc, the tutorial and the
                // level-end trophy rules are skipped.
                storesLevelProgress_ = false;
                engine::Log::info("Level '" + active->name() + "' of scene '" + engine().sceneName() +
                                  "' is not in the catalogue: no medal, level trophy or tutorial of a catalogue "
                                  "level is stored or shown for it");
            }
            activateLevel(active->name());
            activatedDirectly = true;
        } else {
            engine::Log::warning(
                "Unable to find active level in levelRootObjects-array. Please add it to the GameSceneController");
        }
    }

    if (engine::Camera* camera = engine::Camera::main()) cameraScript = camera->getComponent<CameraScript>();
    if (!cameraScript) cameraScript = engine().findObjectOfType<CameraScript>();

    if (voliskDataTemplate) {
        // glm's quaternion constructor takes w first, so this is no rotation.
        if (engine::SceneObject* o = engine().instantiate(voliskDataTemplate, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            voliskData = o->getComponent<game::VoliskData>();
        }
    }
    if (dropShadowTemplate) {
        if (engine::SceneObject* o = engine().instantiate(dropShadowTemplate)) o->setName("dropShadow");
    }
    if (trophyDataTemplate) {
        if (engine::SceneObject* o = engine().instantiate(trophyDataTemplate)) {
            o->setName("TrophyData");
            trophyData = o->getComponent<game::TrophyData>();
        }
    }
    if (upgradeDataTemplate) {
        if (engine::SceneObject* o = engine().instantiate(upgradeDataTemplate)) {
            o->setName("UpgradeData");
            upgradeData = o->getComponent<game::UpgradeData>();
        }
    }
    if (!voliskData) engine::Log::error("GameSceneController has no disc catalogue: no disc can be made");
    // LevelTrophyRules works on the progress object, which is therefore made first. Trophies
    // coming back through the callback get no popup, but they enter the attempt's list;
    // unlockTrophy takes them only while Playing.
    trophyProgress_ = std::make_unique<GameTrophyProgress>(
        *gameCont, trophyData, [this](TrophyReferenceId trophy) { unlockTrophy(trophy, false); });
    trophyRules_ = std::make_unique<LevelTrophyRules>(*trophyProgress_);

    if (trophyData) {
        playTimeTrophies = trophyData->getPlayTimeTrophyRefIds();
        playTimeTrophyUnlocked.clear();
        // playTimeTrophyUnlocked runs parallel to playTimeTrophies, index by index. One locked
        // trophy is enough to have update check the play time.
        for (TrophyReferenceId id : playTimeTrophies) {
            bool unlocked = gameCont->isTrophyUnlocked(*trophyData, static_cast<int>(id));
            playTimeTrophyUnlocked.push_back(unlocked);
            if (!unlocked) checkForPlayTimeTrophies = true;
        }
    }

    switch (gameCont->getCurrentWorldTheme()) {
        case game::WorldTheme::Western:
        case game::WorldTheme::BonusWestern:
        case game::WorldTheme::MasterWestern: speedzoneCurrentColor = speedzoneColorWestern; break;
        case game::WorldTheme::Pirate:
        case game::WorldTheme::BonusPirate:
        case game::WorldTheme::MasterPirate: speedzoneCurrentColor = speedzoneColorPirate; break;
        case game::WorldTheme::Snow:
        case game::WorldTheme::MasterSnow: speedzoneCurrentColor = speedzoneColorSnow; break;
        default: speedzoneCurrentColor = speedzoneColorLeisure; break;
    }

    globalGameplayObjects = engine().find("GlobalGameplayObjects");
    fader = getComponent<menu::ScreenFader>();
    if (!fader) fader = sceneObject().addComponent<menu::ScreenFader>();

    if (upgradeData) {
        starMagnetColliderSizeMultiplier = upgradeData->getStarMagnetSize(upgradeLevel(
            static_cast<int>(game::UpgradeReferenceId::StarMagnet)));
    }

    // The scene has loaded: switch on the level being played.
    if (!activatedDirectly) activateLevel(gameCont->getCurrentLevelRootObjectName());
}

void GameSceneController::findLevelRoots() {
    if (levelRootsSearched) return;
    levelRootsSearched = true;
    engine::SceneObject* object = engine().find("LevelRootObjects");
    game::LevelRootObjects* roots = object ? object->getComponent<game::LevelRootObjects>() : nullptr;
    if (!roots) {
        engine::Log::error(
            "Unable to find level root objects. Please add an empty object named 'LevelRootObjects' with the "
            "LevelRootObjects component to the scene");
        return;
    }
    levelRootObjects = roots->levelRootObjects;
}

// Roots bearing the name end up on, the others off. Without a match the whole list is off and
// currentLevelRootObject stays null, which startAttempt allows for; should two roots share the
// name, both are on and the later one counts as current.
void GameSceneController::activateLevel(const std::string& name) {
    currentLevelRootObject = nullptr;
    for (engine::SceneObject* root : levelRootObjects) {
        if (!root) continue;
        const bool match = root->name() == name;
        root->setActive(match);
        if (match) currentLevelRootObject = root;
    }
    if (!currentLevelRootObject) engine::Log::error("Unable to find level named '" + name + "' in scene");
}

// GameController asks for the position in the catalogue, so the reference id is turned into an
// index first. Without a catalogue each upgrade counts as level 0.
int GameSceneController::upgradeLevel(int refId) const {
    if (!upgradeData) return 0;
    const int index = upgradeData->getUpgradeIndexForReferenceId(static_cast<game::UpgradeReferenceId>(refId));
    return gameCont->getUpgradeCurrentLevel(*upgradeData, index);
}

void GameSceneController::start() {
    // The load screen's colour stays over everything until the first attempt fades it away.
    if (fader) fader->fadeToColor(gui::Globals::SCREENFADER_LOADING_COLOR, 0.0f, true, gui::Globals::SCREENFADER_GUIZ_ONTOP);
    startAttempt();
}

// --- Attempts ----------------------------------------------------------------------------------

void GameSceneController::startAttempt() {
    // Ends screens and countdowns left from the attempt before. A leavePause still waiting in its
    // countdown would otherwise set the time scale later on, in the middle of the new attempt.
    stopAllRoutines();
    // A retry out of the pause menu arrives here with time standing still.
    engine().time().setTimeScale(1.0f);
    engine().time().setFixedDeltaTime(gui::Globals::FIXED_DELTA_TIME * 1.0f);

    levelState = LevelState::None;
    paused = false;
    isExitingPause = false;
    unlockedTrophiesThisLevel.clear();
    unlockedVolisksThisLevel.clear();
    starsPickedUp = 0;
    coinsPickedUp = 0;
    playTime = 0.0f;
    xpAwarded = 0;

    if (volisk) {
        // Switched off before it is destroyed, so the old disc is out of play even if the
        // destruction takes effect later.
        volisk->setActive(false);
        volisk->destroy();
    }
    volisk = nullptr;
    voliskScript = nullptr;
    // Splashes of earlier attempts would keep emitting where the old disc fell.
    for (WaterRingsBehaviour* splash : engine().findObjectsOfType<WaterRingsBehaviour>()) splash->sceneObject().destroy();

    if (voliskData) {
        if (engine::SceneObject* disc = voliskData->instantiateIngameVolisk(gameCont->getCurrentVolisk())) {
            // Placed at once, before the physics world first sees it.
            if (engine::SceneObject* spawnpoint = engine().find("Spawnpoint")) {
                disc->transform().setPosition(spawnpoint->transform().position());
                disc->transform().setRotation(flight::yaw(flight::yawOf(spawnpoint->transform().rotation())));
            }
            volisk = disc;
            voliskScript = disc->getComponent<VoliskBehaviour>();
        }
    }
    if (!voliskScript) engine::Log::error("volisk not created yet");
    // Has to come after the disc is made: init asks this controller for it through getVolisk and
    // would otherwise have nothing to follow.
    if (cameraScript) cameraScript->init();

    // Works in two passes: first the root and everything below it is switched on, then each
    // Resettable gets its init. In a single pass the walk could switch on again what an init had
    // just switched off.
    auto resetBelow = [](engine::SceneObject& root) {
        forEachDescendant(root.transform(), [](engine::SceneObject& o) { o.setActive(true); });
        for (engine::Component* c : root.getComponentsInChildren<engine::Component>(true)) {
            if (auto* resettable = dynamic_cast<Resettable*>(c)) resettable->init();
        }
    };
    if (currentLevelRootObject) resetBelow(*currentLevelRootObject);
    if (globalGameplayObjects) resetBelow(*globalGameplayObjects);

    // Coins are dealt on the first attempt and on the first after an end screen. A retry from the
    // middle of a flight keeps the coins where they are, so restarting quickly brings no new draw.
    if (currentLevelRootObject && (currentLevelRetries == 0 || resetRandomSpawn)) placeRandomCoins();
    // Cleared after the call, because placeRandomCoins reads it to decide whether old coins turn
    // back into stars.
    resetRandomSpawn = false;

    screens_->init();
    screens_->setStarCount(0);
    screens_->setPauseButtonActive(false);

    LevelState next = LevelState::ShowingLevelStartScreen;
    // Without a tutorial to close, the level starts as on any other attempt.
    if (currentLevelRetries == 0 && storesLevelProgress_ && gameCont->shouldShowTutorial() &&
        screens_->showTutorial(*this)) {
        next = LevelState::ShowingTutorial;
    }
    enterState(next);
    // Takes away the loading colour from start, or the pause colour if the attempt was restarted
    // from a pause.
    if (fader) fader->fadeToClear(gui::Globals::SCREENFADER_LOADING_TIME);
}

// Turns some stars into coins. Each star adds chance to a pool in which 100 buys one coin for
// certain and the remainder is the percentage for one more: 20 stars at 12.5 make 250, so two
// coins and a 50 % chance of a third.
void GameSceneController::placeRandomCoins() {
    std::vector<StarScript*> stars = currentLevelRootObject->getComponentsInChildren<StarScript>(true);
    // The designer's coins are not the upgrade's to take back or to count.
    std::erase_if(stars, [](StarScript* star) { return star->fixedCoin; });
    if (stars.empty()) return;
    int n = 0;
    for (StarScript* star : stars) {
        // Coins dealt earlier count again only when they are taken back; otherwise they stay coins
        // and add nothing to the pool.
        if (!star->isSetToCoin()) {
            ++n;
        } else if (resetRandomSpawn) {
            star->setToStar();
            ++n;
        }
    }
    const float chance = upgradeData ? upgradeData->getRandomSpawnChance(upgradeLevel(
                                           static_cast<int>(game::UpgradeReferenceId::RandomSpawn)))
                                     : 0.0f;
    float c = static_cast<float>(n) * chance;
    auto placeCoin = [&]() {
        const float r2 = engine().random().value();
        const std::size_t count = stars.size();
        // Scales the draw to a valid index: with 5 stars, 0.6 gives 2.4 and so index 2. The early
        // return for an empty list keeps count - 1 from wrapping around. A star that is a coin
        // already passes the turn to the next one, past the end to the first.
        std::size_t index = static_cast<std::size_t>(flight::roundHalfEven(r2 * static_cast<float>(count - 1)));
        for (std::size_t walked = 0; walked < count; ++walked, index = (index + 1) % count) {
            if (!stars[index]->isSetToCoin()) {
                stars[index]->setToCoin(coinMesh.shared(), coinMaterial.shared());
                return true;
            }
        }
        return false;
    };
    while (c > 0.0f) {
        if (c >= 100.0f) {
            c -= 100.0f;
            // False means that every star in the list is a coin by now, so the rest of the pool is
            // lost.
            if (!placeCoin()) return;
        } else {
            const float r = engine().random().value();
            if (r * 100.0f < c) {
                c = 0.0f;
                placeCoin();
            } else {
                return;
            }
        }
    }
}

void GameSceneController::reloadLevel() {
    // Once the level is being left, a retry tapped in the same moment does nothing.
    if (leavingLevel) return;
    // A count above zero keeps the tutorial away, tells the start screen that this is a retry and
    // leaves the coins alone unless an end screen was shown.
    ++currentLevelRetries;
    startAttempt();
}

void GameSceneController::enterState(LevelState newState) {
    levelState = newState;
    switch (newState) {
        case LevelState::ShowingLevelStartScreen:
            startRoutine(screens_->showLevelStart(currentLevelRetries > 0));
            screens_->setPauseButtonActive(true);
            // Done here and not in startAttempt, so with a tutorial open the disc is readied only
            // after it closes.
            if (voliskScript) voliskScript->enterReadyToThrowState();
            break;
        case LevelState::ShowingLevelEndScreen: screens_->setPauseButtonActive(false); break;
        default: break;
    }
}

void GameSceneController::voliskWasThrown() {
    if (!isInExpectedState(levelState, LevelState::ShowingLevelStartScreen)) return;
    screens_->hideLevelStart();
    enterState(LevelState::Playing);
}

void GameSceneController::tutorialDidHide() {
    if (!isInExpectedState(levelState, LevelState::ShowingTutorial)) return;
    enterState(LevelState::ShowingLevelStartScreen);
}

// --- Every frame -------------------------------------------------------------------------------

void GameSceneController::update() {
    // Escape on the desktop (the back key on a phone) opens and closes the pause menu wherever
    // the pause button could, and like it not under a desktop overlay (a native popup, a video).
    if (menu::MenuInput::backKeyPressed() &&
        (levelState == LevelState::ShowingLevelStartScreen || levelState == LevelState::Playing) && !leavingLevel) {
        togglePause();
    }
    const float dt = engine().time().deltaTime();
    speedzoneAniCount += SPEEDZONE_PULSE_ANI_SPEED * dt;
    if (engine::Material* material = speedzoneMaterial.get()) {
        engine::Colour colour = speedzoneCurrentColor;
        // Sine divided by three around 0.5 keeps the alpha between about 0.17 and 0.83, so the
        // zones neither vanish nor turn solid.
        colour.a = std::sin(speedzoneAniCount) / 3.0f + 0.5f;
        material->setColor("_TintColor", colour.toVec4());
    }
    if (levelState != LevelState::Playing) return;
    playTime += dt;
    if (checkForPlayTimeTrophies && trophyData) {
        // Assumed done, then set again by any trophy still out of reach; once all are unlocked the
        // loop no longer runs.
        checkForPlayTimeTrophies = false;
        for (std::size_t i = 0; i < playTimeTrophies.size(); ++i) {
            if (playTimeTrophyUnlocked[i]) continue;
            const TrophyReferenceId id = playTimeTrophies[i];
            // The stored total grows only at an attempt's end, so the running attempt is added.
            // 3590.4 s stored and 9.7 s played floor to 3600 and unlock a trophy set at 3600; 9.5
            // s give 3599 and do not.
            if (std::floor(gameCont->getTotalPlayTime() + playTime) < trophyData->getPlayTimeInSecondsForTrophy(id)) {
                checkForPlayTimeTrophies = true;
            } else {
                unlockTrophy(id, true);
                playTimeTrophyUnlocked[i] = true;
            }
        }
    }
}

// --- Stars, rings and trophies -----------------------------------------------------------------

void GameSceneController::starTrophyProgress() {
    for (TrophyReferenceId trophy : LevelTrophyRules::starTrophies(gameCont->getCurrentWorldTheme())) {
        addToTrophyProgress(trophy, 1, true);
    }
}

// Pickups outside Playing change nothing, so a disc that slides on into a star after the crash
// does not raise the result that was already booked.
void GameSceneController::starPickedUp() {
    if (levelState != LevelState::Playing) return;
    starTrophyProgress();
    playOnce(starPickupSound, starPickupVolume);
    ++starsPickedUp;
    screens_->setStarCount(starsPickedUp);
}

void GameSceneController::coinPickedUp() {
    if (levelState != LevelState::Playing) return;
    starTrophyProgress();
    playOnce(coinPickupSound);
    ++coinsPickedUp;
    // A coin is a star as well: it counts towards the medal, the XP and the exchange of stars into
    // coins.
    ++starsPickedUp;
    screens_->setStarCount(starsPickedUp);
}

void GameSceneController::flewThroughRing() {
    if (levelState != LevelState::Playing) return;
    for (TrophyReferenceId trophy : LevelTrophyRules::ringTrophies(gameCont->getCurrentWorldTheme())) {
        addToTrophyProgress(trophy, 1, true);
    }
}

void GameSceneController::tunnelExited(TunnelType tunnelType) {
    addToTrophyProgress(tunnelType == TunnelType::Loop ? TrophyReferenceId::Loops : TrophyReferenceId::PowerCurves, 1,
                        true);
}

void GameSceneController::voliskHasNewMaxSpeed(const glm::vec3& maxSpeed) {
    if (!trophyData) return;
    // Squares are compared, which saves the root: (3, 0, 4) gives 25 and meets a threshold speed
    // of 5. A high speed can unlock several of the three at once.
    const float q = maxSpeed.x * maxSpeed.x + maxSpeed.y * maxSpeed.y + maxSpeed.z * maxSpeed.z;
    for (TrophyReferenceId id : {TrophyReferenceId::SpeedFast, TrophyReferenceId::SpeedFaster, TrophyReferenceId::SpeedFastest}) {
        if (q >= trophyData->getVoliskSpeedSquaredForTrophy(static_cast<int>(id))) unlockTrophy(id, true);
    }
}

void GameSceneController::unlockTrophy(TrophyReferenceId trophy, bool showPopup) {
    if (levelState != LevelState::Playing || !trophyData) return;
    // The popup and the list for the end screen depend on the answer of GameController, so a
    // trophy it does not accept leaves no trace here.
    if (gameCont->unlockTrophy(*trophyData, static_cast<int>(trophy))) {
        engine::Log::info("GameSceneController.unlockTrophy() " + std::string(game::trophyReferenceIdName(trophy)) +
                          "  show popup? " + (showPopup ? "True" : "False"));
        if (showPopup) screens_->showTrophyPopup(trophy);
        unlockedTrophiesThisLevel.push_back(static_cast<int>(trophy));
    }
}

void GameSceneController::addToTrophyProgress(TrophyReferenceId trophy, int amount, bool showPopup) {
    if (!isInExpectedState(levelState, LevelState::Playing)) return;
    if (!trophyData) return;
    if (gameCont->addToTrophyProgress(*trophyData, static_cast<int>(trophy), amount)) {
        if (showPopup) screens_->showTrophyPopup(trophy);
        unlockedTrophiesThisLevel.push_back(static_cast<int>(trophy));
    }
}

// --- Attempt endings ---------------------------------------------------------------------------

void GameSceneController::voliskReachedGoal() {
    // The first ending wins: showLevelEndScreen leaves Playing, so a crash just after the goal is
    // dropped by the same check in voliskCrashed.
    if (!isInExpectedState(levelState, LevelState::Playing)) return;
    const game::VoliskReferenceId refId =
        storesLevelProgress_ ? gameCont->getUnlockedVoliskRefIdForCurrentLevel() : game::VoliskReferenceId::None;
    // A level outside the catalogue brings no bonus disc. unlockVolisk decides whether the disc is
    // logged and listed for the end screen; a negative index is skipped.
    if (refId != game::VoliskReferenceId::None && voliskData) {
        const int index = voliskData->getVoliskIndexForRefId(refId);
        if (index >= 0 && gameCont->unlockVolisk(*voliskData, index)) {
            analytics::FlurryAnalytics::LogEventWithAParameter("Unlock Bonus Volisk", "Id",
                                                              voliskData->getVoliskName(index));
            unlockedVolisksThisLevel.push_back(index);
        }
    }
    showLevelEndScreen("LEVEL COMPLETE", false, true, FADEAMOUNT_LEVELCOMPLETE, true);
}

void GameSceneController::voliskCrashed() {
    if (!isInExpectedState(levelState, LevelState::Playing)) return;
    playOnce(levelFailedSound);
    // Trophy progress is taken only while Playing, so this and attemptFailed come before the end
    // screen changes the state.
    addToTrophyProgress(TrophyReferenceId::Crashes, 1, true);
    if (trophyRules_) trophyRules_->attemptFailed();
    showLevelEndScreen("TRY AGAIN", true, false, FADEAMOUNT_CRASHED, false);
}

// Handled like a crash, except that it adds nothing to the Crashes trophy.
void GameSceneController::voliskFlewOutOfWorldBounds() {
    if (!isInExpectedState(levelState, LevelState::Playing)) return;
    playOnce(levelFailedSound);
    if (trophyRules_) trophyRules_->attemptFailed();
    showLevelEndScreen("FLEW TOO FAR", true, false, FADEAMOUNT_OUTOFBOUNDS, false);
}

// Books an ended attempt, then shows it. A failed attempt also keeps its XP, coins and play time;
// only the medal hangs on awardMedal.
void GameSceneController::showLevelEndScreen(const std::string& header, bool forceHideNextButton,
                                             bool allowReviewRequest, float fadeAmount, bool awardMedal) {
    const game::Medal medal = awardMedal ? gameCont->getMedalForCurrentLevel(starsPickedUp) : game::Medal::None;
    if (trophyRules_ && storesLevelProgress_) trophyRules_->levelEnded(medal);

    playOnce(goalReachedSound);
    switch (medal) {
        case game::Medal::Gold: playOnce(goldMedalSound); break;
        case game::Medal::Silver: playOnce(silverMedalSound); break;
        case game::Medal::Bronze: playOnce(bronzeMedalSound); break;
        case game::Medal::None: break;
    }

    const float multiplier =
        upgradeData ? upgradeData->getXPBoostMultiplier(upgradeLevel(static_cast<int>(game::UpgradeReferenceId::XPBoost)))
                    : 1.0f;
    // Halves go to the even number: 5 stars at 1.5 are 7.5 and give 8, 7 stars are 10.5 and give
    // 10.
    xpAwarded = flight::roundHalfEven(static_cast<float>(starsPickedUp) * multiplier);
    // Read before the addition, as the balance is below, so the end screen has both old values and
    // the gains.
    const int xpBefore = gameCont->getPlayerXP();
    gameCont->addToPlayerXP(xpAwarded);
    // Whole-number division: were the ratio 10, 27 stars would be worth 2 coins, and with 3 coins
    // picked up the attempt would earn 5.
    const int coinsEarned = coinsPickedUp + starsPickedUp / gui::Globals::STAR_TO_COIN_RATIO;
    const int balanceBefore = gameCont->getPlayerAccountBalance();
    gameCont->addToPlayerAccountBalance(coinsEarned);

    resetRandomSpawn = true;
    screens_->emptyTrophyPopupQueue();
    gameCont->addToTotalPlayTime(playTime);

    LevelResult result;
    result.header = header;
    result.forceHideNextButton = forceHideNextButton;
    result.allowReviewRequest = allowReviewRequest;
    result.fadeAmount = fadeAmount;
    result.medal = medal;
    result.stars = starsPickedUp;
    result.coinsEarned = coinsEarned;
    result.xpAwarded = xpAwarded;
    result.balanceBefore = balanceBefore;
    result.xpBefore = xpBefore;
    result.unlockedTrophies = unlockedTrophiesThisLevel;
    result.unlockedVolisks = unlockedVolisksThisLevel;
    startRoutine(screens_->showLevelComplete(std::move(result)));

    analytics::FlurryData::LogPlayedEvent(getCurrentWorldName(), getCurrentLevelName(),
                                          getCurrentVoliskName(), std::string(game::medalName(medal)), false,
                                          starsPickedUp, playTime);
    // Comes last, because trophies that levelEnded unlocks through the callback reach
    // unlockTrophy, which refuses them outside Playing.
    enterState(LevelState::ShowingLevelEndScreen);
}

// --- Pause and leaving -------------------------------------------------------------------------

void GameSceneController::enterPause() {
    // A second entry would store the stopped time scale of 0 as prePauseTimeScale, and leaving the
    // pause would then not start time again.
    if (paused) return;
    prePauseTimeScale = engine().time().timeScale();
    engine().time().setTimeScale(0.0f);
    paused = true;
    if (fader) {
        fader->fadeToColor(SCREENFADER_PAUSE_COLOR, SCREENFADER_PAUSE_TIME, true, gui::Globals::SCREENFADER_GUIZ_BEHIND_GUI);
    }
    screens_->showPauseMenu();
}

// Runs as a routine because in the middle of a flight a countdown comes before time goes on.
// paused stays true until the end, so an interruption during the countdown cannot enter the pause
// anew, and isExitingPause turns away a second leave.
engine::Routine GameSceneController::leavePause() {
    if (!paused || isExitingPause) co_return;
    isExitingPause = true;
    if (fader) fader->fadeToClear(SCREENFADER_PAUSE_TIME);
    screens_->hidePauseMenu();
    if (levelState == LevelState::Playing) co_await screens_->resumeCountdown();
    engine().time().setTimeScale(prePauseTimeScale);
    isExitingPause = false;
    paused = false;
}

void GameSceneController::togglePause() {
    if (leavingLevel) return;
    playOnce(pauseButtonSound);
    if (paused) {
        startRoutine(leavePause());
    } else {
        enterPause();
    }
}

void GameSceneController::onApplicationPause(bool pausedByPlatform) {
    // Coming back to the app does not resume: the pause stays until it is left through the menu or
    // the back key.
    if (pausedByPlatform && levelState == LevelState::Playing) enterPause();
}

void GameSceneController::adWasClicked(const std::string&) {
    engine::Log::info("GameSceneController.adWasClicked()");
    if (levelState == LevelState::Playing && !paused) enterPause();
}

void GameSceneController::adHideWasClicked(const std::string&) {
    engine::Log::info("GameSceneController.adHideWasClicked()");
    analytics::FlurryAnalytics::LogEvent("Did Hide Ad");
}

// Waits for the fade to finish before it asks for the next scene. nextLevel goes before toShop,
// and worldMenuToShow matters only when both are false.
engine::Routine GameSceneController::leaveLevel(int worldMenuToShow, bool toShop, bool nextLevel) {
    if (fader) {
        fader->fadeToColor(gui::Globals::SCREENFADER_LOADING_COLOR, gui::Globals::SCREENFADER_LOADING_TIME, true,
                           gui::Globals::SCREENFADER_GUIZ_ONTOP);
        menu::ScreenFader* waitFor = fader.get();
        co_await engine::waitUntil([waitFor] { return !waitFor->isFading(); });
    }
    if (nextLevel) {
        gameCont->loadNextLevel();
    } else if (toShop) {
        gameCont->loadMainMenu(true, -1);
    } else {
        gameCont->loadMainMenu(false, worldMenuToShow);
    }
}

// The first departure wins: leavingLevel is set before the fade starts and is not taken back here,
// so further taps during the fade do nothing.
void GameSceneController::loadMainMenu(int worldMenuToShow) {
    if (leavingLevel) return;
    leavingLevel = true;
    startRoutine(leaveLevel(worldMenuToShow, false, false));
}

void GameSceneController::loadMainMenuAndGoToShop() {
    if (leavingLevel) return;
    leavingLevel = true;
    startRoutine(leaveLevel(-1, true, false));
}

void GameSceneController::loadNextLevel() {
    if (leavingLevel) return;
    leavingLevel = true;
    startRoutine(leaveLevel(-1, false, true));
}

void GameSceneController::loadMainMenu() { loadMainMenu(gameCont->getCurrentWorld()); }

// After the last level of a world the menu opens on the next world, held to the last one there is:
// of 4 worlds, index 3 leads to min(4, 3) = 3.
void GameSceneController::nextLevelButtonTapped() {
    if (!gameCont->isCurrentLevelLastInWorld()) {
        loadNextLevel();
    } else {
        loadMainMenu(std::min(gameCont->getCurrentWorld() + 1, gameCont->getWorldCount() - 1));
    }
}

// Progress is the share of the way between two level thresholds: from 100 to 300, 150 XP are 0.25.
// Equal thresholds give 0 instead of a division by zero.
void GameSceneController::updateStatsBox() {
    const int level = gameCont->getPlayerLevel();
    const int from = game::GameController::getXPNeededForPlayerLevel(level);
    const int to = game::GameController::getXPNeededForPlayerLevel(level + 1);
    const float progress =
        to > from ? std::clamp(static_cast<float>(gameCont->getPlayerXP() - from) / static_cast<float>(to - from), 0.0f, 1.0f)
                  : 0.0f;
    screens_->updateStatsBox(gameCont->getPlayerAccountBalance(), progress, gui::Globals::getLevelbarText(level, progress));
}

}  // namespace level
