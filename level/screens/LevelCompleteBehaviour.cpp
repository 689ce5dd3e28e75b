/*
 * Plays the end-of-level sequence as one long coroutine, showLevelComplete(), which awaits its
 * steps in order: header, medal, new trophies and discs, count-up, level bar, offers and finally
 * the buttons. Meanwhile update() watches the touches and records the frame in which a tap ended,
 * and the waiting steps poll that through tapped(). Popup answers and button presses reach the
 * coroutine as flags that it checks once a frame. init() has to run before a showing, because it
 * ends the previous run, resets those flags and captures the header's font size.
 */
#include "level/screens/LevelCompleteBehaviour.h"

#include "level/controller/GameSceneController.h"
#include "level/screens/LevelBar.h"

#include "game/GameController.h"
#include "game/catalogue/WorldType.h"
#include "game/startup/HouseKeeperInit.h"
#include "game/trophy/TrophyData.h"
#include "game/volisk/VoliskData.h"
#include "level/FlightMath.h"
#include "level/input/PlayerInput.h"
#include "menu/gui/Globals.h"
#include "menu/gui/TextureSelector.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/widgets/TopBannerBehaviour.h"
#include "services/advertising/AdColony.h"
#include "services/analytics/FlurryAnalytics.h"
#include "services/analytics/FlurryData.h"
#include "services/utility/Utility.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace level {

namespace analytics = Zanvo::Common::FlurryAnalytics;

namespace {

void setActive(engine::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}

// Takes components and switches the whole object they sit on; a SceneObject pointer picks the
// plain overload above instead. Both ignore null, so fields left unset in the scene need no test
// at the call.
template <class T> void setActive(T* element, bool active) {
    if (element) element->sceneObject().setActive(active);
}

void setText(engine::GuiText* text, const std::string& value) {
    if (text) text->setText(value);
}

// Gives how far v lies between a and b, held to 0..1: 150 between 100 and 200 gives 0.5. Equal
// ends give 0 rather than a division by zero.
float inverseLerp(float a, float b, float v) { return b != a ? std::clamp((v - a) / (b - a), 0.0f, 1.0f) : 0.0f; }

// The share of the way from the XP at which this level starts to the XP at which the next one
// starts. It is the fill of the level bar.
float progressIn(int level, int xp) {
    return inverseLerp(static_cast<float>(game::GameController::getXPNeededForPlayerLevel(level)),
                       static_cast<float>(game::GameController::getXPNeededForPlayerLevel(level + 1)),
                       static_cast<float>(xp));
}

}  // namespace

void LevelCompleteBehaviour::registerFields(engine::FieldList<LevelCompleteBehaviour>& f) {
    f.field("popupTemplate", &LevelCompleteBehaviour::popupTemplate)
        .field("topBannerTemplate", &LevelCompleteBehaviour::topBannerTemplate)
        .field("faderPlane", &LevelCompleteBehaviour::faderPlane)
        .field("levelCompleteHeader", &LevelCompleteBehaviour::levelCompleteHeader)
        .field("medalItems", &LevelCompleteBehaviour::medalItems)
        .field("medalName", &LevelCompleteBehaviour::medalName)
        .field("medalObject", &LevelCompleteBehaviour::medalObject)
        .field("medalSunburstGlow", &LevelCompleteBehaviour::medalSunburstGlow)
        .field("medalOverlayGlow", &LevelCompleteBehaviour::medalOverlayGlow)
        .field("trophyItems", &LevelCompleteBehaviour::trophyItems)
        .field("trophyHeader", &LevelCompleteBehaviour::trophyHeader)
        .field("trophyName", &LevelCompleteBehaviour::trophyName)
        .field("trophyPicture", &LevelCompleteBehaviour::trophyPicture)
        .field("starCoinLevelbarItems", &LevelCompleteBehaviour::starCoinLevelbarItems)
        .field("starCountText", &LevelCompleteBehaviour::starCountText)
        .field("coinCountText", &LevelCompleteBehaviour::coinCountText)
        .field("levelBar", &LevelCompleteBehaviour::levelBar)
        .field("levelBarText", &LevelCompleteBehaviour::levelBarText)
        .field("levelBarGlow", &LevelCompleteBehaviour::levelBarGlow)
        .field("buttonItems", &LevelCompleteBehaviour::buttonItems)
        .field("mainMenuButton", &LevelCompleteBehaviour::mainMenuButton)
        .field("retryButton", &LevelCompleteBehaviour::retryButton)
        .field("nextLevelButton", &LevelCompleteBehaviour::nextLevelButton)
        .field("shopButton", &LevelCompleteBehaviour::shopButton)
        .field("buttonSound", &LevelCompleteBehaviour::buttonSound)
        .field("medalSound", &LevelCompleteBehaviour::medalSound)
        .field("trophySound", &LevelCompleteBehaviour::trophySound)
        .field("starCountSound", &LevelCompleteBehaviour::starCountSound)
        .field("coinCountSound", &LevelCompleteBehaviour::coinCountSound)
        .field("skipSound", &LevelCompleteBehaviour::skipSound)
        .field("levelUpSound", &LevelCompleteBehaviour::levelUpSound)
        .field("levelBarSound", &LevelCompleteBehaviour::levelBarSound)
        .field("topBannerSound", &LevelCompleteBehaviour::topBannerSound);
}

// The handlers are registered under names that showPopup() and the review request pass on as plain
// strings, so a handler renamed here must be renamed there too. A missing element is logged and
// the rest of the screen carries on.
void LevelCompleteBehaviour::awake() {
    onMessage("popupOkCallback", &LevelCompleteBehaviour::popupOkCallback);
    onMessage("popupCancelCallback", &LevelCompleteBehaviour::popupCancelCallback);
    onMessage("nativeReviewRequestPopupDidClose", &LevelCompleteBehaviour::nativeReviewRequestPopupDidClose);
    if (!levelCompleteHeader) engine::Log::error("Level-complete screen '" + sceneObject().name() + "' has no header text");
    if (!mainMenuButton || !retryButton || !nextLevelButton) {
        engine::Log::error("Level-complete screen '" + sceneObject().name() +
                           "' lacks its main-menu, retry or next-level button; the others work");
    }
    // The laid-out positions are kept here, before updateNextLevelButton() moves a button, so that
    // it can always work from the originals.
    if (mainMenuButton) leftButtonPosX = mainMenuButton->transform().localPosition().x;
    if (retryButton) centerButtonPosX = retryButton->transform().localPosition().x;
    if (nextLevelButton) rightButtonPosX = nextLevelButton->transform().localPosition().x;
    if (!topBannerTemplate) {
        engine::Log::warning("Level-complete screen '" + sceneObject().name() +
                             "' has no top banner template; it shows no banner");
    } else if (engine::SceneObject* banner = engine().instantiate(topBannerTemplate)) {
        topBanner = banner->getComponent<menu::TopBannerBehaviour>();
        if (topBanner) {
            topBanner->hide();
        } else {
            engine::Log::error("Level-complete screen: the top banner template '" + topBannerTemplate.name() +
                               "' has no TopBannerBehaviour on its root; it shows no banner");
            // Without its behaviour the banner could not be hidden or shown later, so the instance
            // is removed and topBanner stays null.
            banner->destroy();
        }
    }
    for (engine::SceneObject* group : {medalItems, trophyItems, starCoinLevelbarItems, buttonItems}) setActive(group, false);
    setActive(faderPlane, false);
    setActive(levelCompleteHeader, false);
}

void LevelCompleteBehaviour::start() { gameSceneCont = GameSceneController::findController(); }

// Brings the screen back to its hidden starting state. The routines are stopped first, so that a
// sequence still running from an earlier showing, or one of its parallel parts, cannot switch
// elements on again afterwards. The popup, once made, is kept and merely hidden.
void LevelCompleteBehaviour::init() {
    stopAllRoutines();
    // The header's size as laid out for this screen, which its elements work out when they are
    // made, after this component.
    if (levelCompleteHeader && levelHeaderFontSize == 0) levelHeaderFontSize = levelCompleteHeader->fontSize();
    buttonsShown = false;
    buttonPressed = false;
    touchBegan = false;
    // An earlier showing may have been stopped halfway through the header's bounce, which would
    // leave it at an odd size.
    if (levelCompleteHeader && levelHeaderFontSize > 0) levelCompleteHeader->setFontSize(levelHeaderFontSize);
    setActive(faderPlane, false);
    setActive(levelCompleteHeader, false);
    for (engine::SceneObject* group : {medalItems, trophyItems, starCoinLevelbarItems, buttonItems}) setActive(group, false);
    if (popup) popup->hide();
    if (topBanner) topBanner->hide();
}

// Turns linear progress into a scale with a bounce. It climbs straight to 1 at 0.6, swings up to
// 1.05 at 0.7, is back at 1 at 0.8, dips to 0.975 at 0.9 and ends at 1. Both swings are halves of
// one sine wave, so the smaller factor takes over where the sine is zero and there is no jump.
float LevelCompleteBehaviour::bouncify(float f) {
    if (f < 0.6f) return f / 0.6f;
    const float k = f < 0.8f ? 0.05f : 0.025f;
    return 1.0f + k * std::sin((f - 0.6f) * 5.0f * std::numbers::pi_v<float>);
}

// An audio source is added to the object the first time one is needed. fillLevelBar() uses the
// same source for its looping sound.
void LevelCompleteBehaviour::play(const engine::SoundClipAsset& clip) {
    if (!clip) return;
    auto* source = getComponent<engine::AudioSource>();
    if (!source) source = sceneObject().addComponent<engine::AudioSource>();
    source->playOneShot(clip.shared());
}

// True just during the frame in which update() saw a tap end; nothing clears or consumes it. The
// loops that poll it therefore wait for the next frame before asking, otherwise the tap that ended
// one step would end the following step as well.
bool LevelCompleteBehaviour::tapped() const { return tapFrame == engine().time().frameCount(); }

// A tap counts when both its beginning and its end were seen here. The touchBegan flag drops the
// end of a touch that was already down when init() reset the screen.
void LevelCompleteBehaviour::update() {
    const engine::Touch* touch = PlayerInput::firstTouch();
    if (!touch) return;
    if (touch->phase == engine::TouchPhase::Began) {
        touchBegan = true;
        touchBeganAt = touch->position;
    } else if (touch->phase == engine::TouchPhase::Ended && touchBegan) {
        touchBegan = false;
        tapFrame = engine().time().frameCount();
        tapBeganAt = touchBeganAt;
        tapEndedAt = touch->position;
        // The popups take their own taps; a tap never acts on the buttons behind one.
        if (buttonsShown && !buttonPressed && !(popup && popup->isVisible())) {
            for (engine::GuiTexture* button : {mainMenuButton, retryButton, nextLevelButton, shopButton}) {
                // The press and the release must both hit the same button, so sliding the finger
                // off cancels it. The active test leaves out a next-level button hidden by
                // updateNextLevelButton().
                if (button && button->sceneObject().activeInHierarchy() && button->hitTest(tapBeganAt) &&
                    button->hitTest(tapEndedAt)) {
                    buttonTapped(button);
                    return;
                }
            }
            // Reached when no button took the tap. The banner is tested with the release position
            // alone.
            if (topBanner && topBanner->tapJoyHitTest(tapEndedAt)) {
                play(topBannerSound);
                Zanvo::Plugins::AdColony::AdColony::PlayVideoAdForZoneWithPopups(game::HouseKeeperInit::adColonyZoneId(),
                                                                                  true, true);
            }
        }
    }
}

// Carries out a button's action. Without a controller the tap is dropped and buttonPressed stays
// false, so the screen keeps waiting for another tap.
void LevelCompleteBehaviour::buttonTapped(engine::GuiTexture* button) {
    if (!gameSceneCont) return;
    game::GameController& gc = game::GameController::getInstance();
    if (button == retryButton) {
        // Restarts the attempt at once, which ends this screen's routine with the others.
        gameSceneCont->reloadLevel();
        return;
    }
    // Set before the action starts: it keeps update() from accepting a second tap and lets the
    // final wait in showLevelComplete() end.
    buttonPressed = true;
    if (button == mainMenuButton) {
        // The argument is a world, as in the bonus-level offer's call. After a bonus level world 0
        // is named; otherwise the call names none.
        if (gc.getCurrentWorldType() == game::WorldType::Bonus) {
            gameSceneCont->loadMainMenu(0);
        } else {
            gameSceneCont->loadMainMenu();
        }
    } else if (button == nextLevelButton) {
        gameSceneCont->nextLevelButtonTapped();
    } else if (button == shopButton) {
        analytics::FlurryData::LogShopEvent(true, false, "LevelComplete");
        gameSceneCont->loadMainMenuAndGoToShop();
    }
}

// Waits for the given number of seconds or until a tap. On a tap the flag is set to true and is
// never set back, so one flag can be handed through several steps. It may be null when the caller
// doesn't need to know. The shared pointer keeps the flag alive for as long as this coroutine
// holds it.
engine::Routine LevelCompleteBehaviour::interruptableWait(float waitTime, std::shared_ptr<SkipFlag> didInterrupt) {
    const double end = engine().time().time() + waitTime;
    while (engine().time().time() < end) {
        co_await engine::nextFrame();
        if (tapped()) {
            play(skipSound);
            if (didInterrupt) didInterrupt->value = true;
            co_return;
        }
    }
}

// Moves a group from the right edge of its travel to x 0, or from 0 off to the left, so groups
// always pass leftwards. The x is written outright and y and z are kept, which means that a
// group's resting place must be x 0. The first step is applied before the first wait, so an
// incoming group isn't drawn at its old place once the slide has begun.
engine::Routine LevelCompleteBehaviour::slide(engine::SceneObject* group, bool in) {
    if (!group) co_return;
    float f = 0.0f;
    while (true) {
        f = std::clamp(f + ITEMS_ANI_SPEED * engine().time().deltaTime(), 0.0f, 1.0f);
        glm::vec3 p = group->transform().localPosition();
        p.x = in ? ITEMS_ANI_DIST_X * (1.0f - f) : -ITEMS_ANI_DIST_X * f;
        group->transform().setLocalPosition(p);
        if (f >= 1.0f) break;
        co_await engine::nextFrame();
    }
}

engine::Routine LevelCompleteBehaviour::animateFaderPlane(float targetAlpha) {
    if (!faderPlane) co_return;
    // Made transparent before it is switched on, so that it doesn't flash at an earlier alpha. A
    // target of 0.6 ends at a set alpha of 0.3.
    faderPlane->setAlpha(0.0f);
    faderPlane->sceneObject().setActive(true);
    float f = 0.0f;
    while (f < 1.0f) {
        co_await engine::nextFrame();
        f = std::clamp(f + FADER_SPEED * engine().time().deltaTime(), 0.0f, 1.0f);
        // GUI colours are doubled when drawn: half is the plane as opaque as asked.
        faderPlane->setAlpha(f * targetAlpha * 0.5f);
    }
}

// Runs beside the medal animation rather than being awaited by it, so a tap that skips the medal
// leaves the sound to come at its second.
engine::Routine LevelCompleteBehaviour::playMedalSound() {
    if (!medalSound) co_return;
    co_await engine::waitSeconds(1.0);
    play(medalSound);
}

// Shows a question and returns once it is answered; the caller then reads popupClosedByOk. The
// popup is instantiated at the first question and reused for later ones. If none can be made, the
// routine logs that and returns at once, so the sequence is not held up.
engine::Routine LevelCompleteBehaviour::showPopup(std::string header, std::string text) {
    if (!popup && popupTemplate) {
        if (engine::SceneObject* object = engine().instantiate(popupTemplate)) popup = object->getComponent<menu::PopupBehaviour>();
    }
    if (!popup) {
        engine::Log::error("Level-complete screen has no popup to offer '" + header + "' with");
        co_return;
    }
    // Cleared before the popup appears, because the wait below would otherwise end at once on the
    // answer to an earlier question.
    popupClosedByOk = popupClosedByCancel = false;
    popup->show(header, text, true, "LET'S GO!", true, &sceneObject(), "popupOkCallback", "popupCancelCallback");
    while (!popupClosedByOk && !popupClosedByCancel) co_await engine::nextFrame();
}

// Draws one fill on both this screen's bar and the optional stats box, with a single label for the
// two, so that they can't drift apart during the animation.
void LevelCompleteBehaviour::showLevelBar(float fill, int labelLevel, menu::StatsBox2DBehaviour* statsBox) {
    const std::string label = gui::Globals::getLevelbarText(labelLevel, fill);
    if (levelBar) levelBar->setBarFillSize(fill);
    setText(levelBarText, label);
    if (statsBox) {
        statsBox->setLevelbarSize(fill);
        statsBox->setLevelbarText(label);
    }
}

// Moves the bar from one fill to another at a steady speed with a looping sound underneath. When
// from is not below to, the bar is drawn once and no frame passes. A tap leaves the bar where it
// is and sets skip; the caller draws the end state later. Unlike in interruptableWait(), skip must
// not be null here.
engine::Routine LevelCompleteBehaviour::fillLevelBar(float from, float to, int labelLevel, std::shared_ptr<SkipFlag> skip,
                                                     menu::StatsBox2DBehaviour* statsBox) {
    engine::AudioSource* sound = nullptr;
    if (levelBarSound) {
        sound = getComponent<engine::AudioSource>();
        if (!sound) sound = sceneObject().addComponent<engine::AudioSource>();
        sound->setClip(levelBarSound.shared());
        sound->setLoop(true);
        sound->play();
    }
    float fill = from;
    showLevelBar(fill, labelLevel, statsBox);
    while (fill < to) {
        co_await engine::nextFrame();
        if (tapped()) {
            play(skipSound);
            skip->value = true;
            break;
        }
        // Held to the target, so the last step lands on it exactly and the loop ends without
        // overshooting.
        fill = std::min(to, fill + LEVEL_BAR_COUNT_SPEED * engine().time().deltaTime());
        showLevelBar(fill, labelLevel, statsBox);
    }
    // Both the finished and the skipped fill come through here, so the loop doesn't go on sounding
    // under the next step.
    if (sound) sound->stop();
}

// Hides the next-level button when asked to, or when a further level in this world is still
// locked. On the world's last level it stays, whatever the lock says.
void LevelCompleteBehaviour::updateNextLevelButton(bool forceHideNextButton) {
    game::GameController& gc = game::GameController::getInstance();
    const bool hidden = forceHideNextButton || (!gc.isCurrentLevelLastInWorld() && !gc.isNextLevelUnlocked());
    setActive(nextLevelButton, !hidden);
    auto setX = [](engine::GuiTexture* button, float x) {
        if (!button) return;
        glm::vec3 p = button->transform().localPosition();
        p.x = x;
        button->transform().setLocalPosition(p);
    };
    if (hidden) {
        // The two remaining buttons are centred as a pair around the middle position, at their
        // usual distance: with left at -100 and centre at 0 they go to -50 and 50. Starting from
        // the stored positions makes repeated calls give the same result.
        const float half = (centerButtonPosX - leftButtonPosX) / 2.0f;
        setX(mainMenuButton, centerButtonPosX - half);
        setX(retryButton, centerButtonPosX + half);
    } else {
        setX(mainMenuButton, leftButtonPosX);
        setX(retryButton, centerButtonPosX);
    }
}

// Tells whether this level's coins have just brought a worthwhile disc within reach. It answers no
// without a controller or disc data, or when the game controller rules the popup out.
bool LevelCompleteBehaviour::shopOfferDue(int oldBalance, int coinsEarned) const {
    game::GameController& gc = game::GameController::getInstance();
    if (!gc.mayShowNewItemsInShopPopup() || !gameSceneCont) return false;
    game::VoliskData* discs = gameSceneCont->getVoliskData();
    if (!discs) return false;
    const std::vector<int>& tiers = discs->getVoliskPriceTiers();
    const int playerLevel = gc.getPlayerLevel();
    for (std::size_t t = FIRST_PRICE_TIER_FOR_SHOP_POPUP; t < tiers.size(); ++t) {
        const int price = tiers[t];
        // The price must have been out of reach before and within reach now. With 900 coins and
        // 200 earned, a price of 1000 counts; with 1000 coins beforehand it doesn't, since it was
        // affordable already.
        if (!(oldBalance < price && price <= oldBalance + coinsEarned)) continue;
        // A price just reached is worth a visit only while a disc at it can still be bought.
        for (int i = 0; i < discs->getCount(); ++i) {
            if (discs->getVoliskUnlockCost(i) == price && gc.isVoliskPurchasable(*discs, i) &&
                discs->getVoliskRequiredLevel(i) <= playerLevel) {
                return true;
            }
        }
    }
    return false;
}

// The whole sequence, from top to bottom. What is awaited holds up the next step; what goes
// through startRoutine() runs alongside. The result is taken by value because the coroutine
// outlives the call that starts it. The stats box may be null, but if given it must stay alive
// until the sequence ends.
engine::Routine LevelCompleteBehaviour::showLevelComplete(LevelResult result, menu::StatsBox2DBehaviour* statsBox) {
    game::GameController& gc = game::GameController::getInstance();
    // 1. The level behind darkens in parallel.
    if (result.fadeAmount > 0.0f) {
        startRoutine(animateFaderPlane(result.fadeAmount));
    } else {
        setActive(faderPlane, false);
    }

    // 2. Header.
    if (levelCompleteHeader) {
        levelCompleteHeader->setText(result.header);
        levelCompleteHeader->sceneObject().setActive(true);
        float f = 0.0f;
        while (true) {
            f = std::clamp(f + HEADER_SCALE_SPEED * engine().time().deltaTime(), 0.0f, 1.0f);
            // The size is worked out from the stored original, not from the current one, so
            // rounding doesn't build up: 40 at progress 0.7 becomes 42. It is kept at 1 or more
            // because the scale starts near zero.
            levelCompleteHeader->setFontSize(
                std::max(1, static_cast<int>(std::lround(static_cast<float>(levelHeaderFontSize) * bouncify(f)))));
            if (f >= 1.0f) break;
            co_await engine::nextFrame();
        }
    }

    // 3. Medal.
    if (result.medal != game::Medal::None && medalItems) {
        medalItems->setActive(true);
        glm::vec3 p = medalItems->transform().localPosition();
        // The previous showing's slide left the group off to the left, so x has to be put back to
        // 0. The medal doesn't slide in.
        medalItems->transform().setLocalPosition({0.0f, p.y, p.z});
        const char* path = result.medal == game::Medal::Gold     ? "Textures/GUI/medal_gold"
                           : result.medal == game::Medal::Silver ? "Textures/GUI/medal_silver"
                                                                 : "Textures/GUI/medal_bronze";
        if (medalObject) {
            // The new picture is set only if it loads; otherwise the medal object keeps the one it
            // has.
            if (auto texture = gui::TextureSelector::SelectAndLoadTexture(path, false, true)) medalObject->setTexture(texture);
            medalObject->sceneObject().setActive(true);
        }
        setText(medalName, result.medal == game::Medal::Gold     ? "GOLD MEDAL!"
                           : result.medal == game::Medal::Silver ? "SILVER MEDAL!"
                                                                 : "BRONZE MEDAL!");
        // The name stays hidden until MEDAL_NAME_SHOW_DELAY has passed in the loop below.
        setActive(medalName, false);
        startRoutine(playMedalSound());
        // Gold gets both glows, silver just the sunburst, bronze neither. Both are set either way,
        // so nothing carries over from an earlier medal.
        setActive(medalOverlayGlow, result.medal == game::Medal::Gold);
        setActive(medalSunburstGlow, result.medal == game::Medal::Gold || result.medal == game::Medal::Silver);
        const double start = engine().time().time();
        while (engine().time().time() - start < MEDAL_ANI_TIME) {
            co_await engine::nextFrame();
            const float t = static_cast<float>(engine().time().time() - start);
            if (t >= MEDAL_NAME_SHOW_DELAY) setActive(medalName, true);
            // The alpha swings between 0.2 and 0.5, with a full swing about every 2.1 seconds.
            if (medalSunburstGlow) medalSunburstGlow->setAlpha(0.35f + 0.15f * std::sin(t * 3.0f));
            if (tapped()) {
                play(skipSound);
                break;
            }
        }
        // A tap may have ended the loop before the name's delay was over; this way the medal still
        // leaves with its name.
        setActive(medalName, true);
        co_await slide(medalItems, false);
        medalItems->setActive(false);
    }

    // 4 and 5. New trophies, then new discs.
    game::TrophyData* trophyData = gameSceneCont ? gameSceneCont->getTrophyData() : nullptr;
    game::VoliskData* voliskData = gameSceneCont ? gameSceneCont->getVoliskData() : nullptr;
    // Trophies and discs take turns in the same group of elements, so the header is set anew for
    // each pass. An empty list skips its pass.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<int>& entries = pass == 0 ? result.unlockedTrophies : result.unlockedVolisks;
        if (entries.empty() || !trophyItems) continue;
        trophyItems->setActive(true);
        setText(trophyHeader, pass == 0 ? "NEW TROPHY!" : "NEW VOLISK!");
        for (int entry : entries) {
            if (pass == 0 && trophyData) {
                setText(trophyName, trophyData->getTrophyName(entry));
                if (engine::TextureAsset picture = trophyData->getTrophyTexture(entry); picture && trophyPicture) {
                    trophyPicture->setTexture(picture.shared());
                }
            } else if (pass == 1 && voliskData) {
                setText(trophyName, voliskData->getVoliskName(entry));
                if (auto picture = voliskData->getVoliskMenuTexture(entry); picture && trophyPicture) {
                    trophyPicture->setTexture(picture);
                }
            }
            co_await slide(trophyItems, true);
            play(trophySound);
            // No flag is passed, so a tap cuts short just this entry; the next one and the
            // count-up still play in full.
            co_await interruptableWait(3.0f, nullptr);
            co_await slide(trophyItems, false);
        }
        trophyItems->setActive(false);
    }

    // 6. Count-up preparation.
    setActive(starCoinLevelbarItems, true);
    setActive(levelBarGlow, false);
    setText(starCountText, "0");
    setText(coinCountText, "0");
    // The counts start from the figures in the result, taken from before the award, and the stats
    // box is put back to that balance so that it can count up alongside.
    const int oldBalance = result.balanceBefore;
    if (statsBox) statsBox->setCoinCount(oldBalance);
    // Shared by the steps from here on: one tap during the waits, the count-up or the bar fills
    // drops the remaining animation and leads straight to the final state.
    auto skip = std::make_shared<SkipFlag>();
    const int xpBefore = result.xpBefore;
    const int xp = xpBefore + result.xpAwarded;
    const int levelBefore = game::GameController::getLevelForXP(xpBefore);
    const int level = game::GameController::getLevelForXP(xp);

    // 7. The bar starts where the player was, in the level the player had.
    const bool didLevelUp = level > levelBefore;
    // Suppose levels start at 100, 200 and 400 XP and 150 XP grow to 300. The old level's bar
    // starts at 0.5 and the new level's runs from 0 to 0.5. Without a level-up there is one
    // stretch, starting at the old progress.
    const float previousFrom = progressIn(levelBefore, xpBefore);
    const float thisFrom = didLevelUp ? 0.0f : previousFrom;
    const float thisTo = progressIn(level, xp);
    showLevelBar(didLevelUp ? previousFrom : thisFrom, didLevelUp ? levelBefore : level, statsBox);
    if (statsBox) statsBox->changeToView(menu::StatsBox2DView::CoinsAndLevelbar);

    // 8.
    co_await slide(starCoinLevelbarItems, true);
    co_await interruptableWait(1.0f, skip);

    // 9. Count-up.
    if (!skip->value && (result.stars >= 1 || result.coinsEarned >= 1)) {
        // The stars alone set the length. The coins run on the same clock, so both counters arrive
        // together, and a level with coins but no stars gets the minimum time.
        const float duration = std::clamp(static_cast<float>(result.stars / STARS_COUNTUP_PER_SECOND),
                                          STARS_MIN_COUNTUP_TIME, STARS_MAX_COUNTUP_TIME);
        float f = 0.0f;
        int shownStars = 0;
        int shownCoins = 0;
        while (f < 1.0f) {
            co_await engine::nextFrame();
            if (tapped()) {
                play(skipSound);
                skip->value = true;
                break;
            }
            // Capped at 1, so the last round of the loop computes the exact totals. At 0.25, 20
            // stars show as 5.
            f = std::min(1.0f, f + engine().time().deltaTime() / duration);
            const int stars = flight::roundHalfEven(static_cast<float>(result.stars) * f);
            const int coins = flight::roundHalfEven(static_cast<float>(result.coinsEarned) * f);
            // The text and sound follow a change of the rounded number, not the frame, so a small
            // count ticks once per visible step.
            if (stars != shownStars) {
                shownStars = stars;
                play(starCountSound);
                setText(starCountText, std::to_string(stars));
            }
            if (coins != shownCoins) {
                shownCoins = coins;
                play(coinCountSound);
                setText(coinCountText, std::to_string(coins));
                if (statsBox) statsBox->setCoinCount(oldBalance + coins);
            }
        }
    }
    // 10.
    if (!skip->value) co_await interruptableWait(1.0f, skip);

    // 11. Level bar.
    if (!skip->value && result.xpAwarded >= 1) {
        // A level-up is shown in two stretches: the old level's bar fills to the end and glows,
        // then the bar starts again from empty in the new level. When several levels are gained at
        // once, those in between are not shown. Each stretch is left out once skip is set.
        if (didLevelUp) {
            co_await fillLevelBar(previousFrom, 1.0f, levelBefore, skip, statsBox);
            if (!skip->value) {
                setActive(levelBarGlow, true);
                play(levelUpSound);
                co_await interruptableWait(1.0f, skip);
            }
        }
        if (!skip->value) co_await fillLevelBar(thisFrom, thisTo, level, skip, statsBox);
    }

    // 12. Final state, whatever was skipped.
    setText(starCountText, std::to_string(result.stars));
    setText(coinCountText, std::to_string(result.coinsEarned));
    if (statsBox) statsBox->setCoinCount(oldBalance + result.coinsEarned);
    showLevelBar(thisTo, level, statsBox);
    // This half second ignores taps, so the totals stay on view for a moment even after a skip.
    // The wait after it can be cut short.
    co_await engine::waitSeconds(0.5);
    co_await interruptableWait(2.0f, skip);

    // 13.
    co_await slide(starCoinLevelbarItems, false);
    setActive(starCoinLevelbarItems, false);

    // 14. Any bonus level opened by one of the levels gained, not only by the last.
    bool leaving = false;
    if (didLevelUp) {
        int bonusWorld = -1;
        // A negative answer means that the level opens no bonus world. Going from level 3 to 5
        // asks about 4 and then 5, and stops at the first hit, so at most one offer is made.
        for (int l = levelBefore + 1; l <= level && bonusWorld < 0; ++l) bonusWorld = gc.getBonusWorldWithLevelWithUnlockLevel(l);
        if (bonusWorld >= 0) {
            co_await showPopup("AMAZING!", "You have unlocked a new bonus level. Do you want to play it now?");
            if (popupClosedByOk && gameSceneCont) {
                gameSceneCont->loadMainMenu(bonusWorld);
                // Once the menu is loading, the shop offer and the buttons are passed over.
                leaving = true;
            }
        }
    }

    // 15. Shop offer.
    if (!leaving && shopOfferDue(oldBalance, result.coinsEarned)) {
        // Recorded before the popup opens, so the offer counts as made whatever the answer is. The
        // answer itself is logged below, accepted or not.
        gc.didShowNewItemsInShopPopup();
        co_await showPopup("COOL!", "You can purchase an awesome new Volisk\xC2\xAE now. Would you like to take a look?");
        analytics::FlurryData::LogShopEvent(popupClosedByOk, true, "Popup");
        if (popupClosedByOk && gameSceneCont) {
            gameSceneCont->loadMainMenuAndGoToShop();
            leaving = true;
        }
    }

    // 16. Review request.
    const bool reviewWorld = gc.getCurrentWorldType() == game::WorldType::Bonus ||
                             (gc.getCurrentWorldType() == game::WorldType::Normal &&
                              gc.getCurrentWorld() >= MIN_WORLD_FOR_REVIEW_REQUEST && gc.isCurrentLevelLastInWorld());
    // The request needs the result's permission, the game controller's consent and a fitting
    // place: a bonus world, or the last level of a normal world from MIN_WORLD_FOR_REVIEW_REQUEST
    // on.
    if (result.allowReviewRequest && reviewWorld && gc.shouldShowReviewRequest()) {
        // The answer arrives later by name; the buttons come up without waiting for it.
        Zanvo::Plugins::Utility::showNativePopupWithCallback(
            sceneObject().name(), "nativeReviewRequestPopupDidClose", REVIEW_POPUP_TITLE, REVIEW_POPUP_MESSAGE,
            REVIEW_POPUP_REVIEW_LATER_BUTTON, REVIEW_POPUP_REVIEW_NOW_BUTTON, REVIEW_POPUP_REVIEW_NEVER_BUTTON);
    }

    // 17.
    if (leaving) co_return;

    // 18. The buttons; taps on them are handled frame by frame in update().
    if (topBanner) topBanner->show();
    setActive(buttonItems, true);
    // Done before the slide, so the buttons come in already at their final spacing.
    updateNextLevelButton(result.forceHideNextButton);
    co_await slide(buttonItems, true);
    // Set after the slide has ended, since update() ignores taps on the buttons until then and a
    // moving button can't be hit.
    buttonsShown = true;
    while (!buttonPressed) co_await engine::nextFrame();
    co_await engine::nextFrame();
    // Reached through the main-menu, next-level and shop buttons. Retry doesn't set buttonPressed,
    // so it never gets here.
    play(buttonSound);
}

// Receives the native dialog's answer as text and acts on the button index in it.
void LevelCompleteBehaviour::nativeReviewRequestPopupDidClose(const std::string& buttonIndexStr) {
    engine::Log::info("LevelComplete.nativeReviewRequestPopupDidClose(buttonIndex: " + buttonIndexStr + ")");
    int index = 0;
    const char* end = buttonIndexStr.data() + buttonIndexStr.size();
    auto [ptr, ec] = std::from_chars(buttonIndexStr.data(), end, index);
    // The whole text has to be a number: from_chars stops at the first character that doesn't fit,
    // so "1x" parses as 1 but leaves ptr short of the end and is refused.
    if (ec != std::errc() || ptr != end) {
        engine::Log::error("Unable to parse button index");
        return;
    }
    game::GameController& gc = game::GameController::getInstance();
    // The three answers silence the request for different spans: for today, for the current
    // version or for good. Each is logged as well. An index that matches none of them changes
    // nothing, so the request may come again.
    switch (index) {
        case REVIEW_POPUP_REVIEW_LATER_BUTTONINDEX:
            gc.disableReviewRequestForToday();
            analytics::FlurryData::LogReviewRequestEvent(analytics::FlurryData::REVIEW_NOT_NOW);
            break;
        case REVIEW_POPUP_REVIEW_NOW_BUTTONINDEX:
            // The request is switched off before the review page opens, so the choice is already
            // recorded when the player leaves for it.
            gc.disableReviewRequestForCurrentVersion();
            analytics::FlurryData::LogReviewRequestEvent(analytics::FlurryData::REVIEW_ACCEPT);
            Zanvo::Plugins::Utility::openUrl(REVIEW_REQUEST_URL);
            break;
        case REVIEW_POPUP_REVIEW_NEVER_BUTTONINDEX:
            gc.disableReviewRequestForAllEternity();
            analytics::FlurryData::LogReviewRequestEvent(analytics::FlurryData::REVIEW_DONT_ASK_AGAIN);
            break;
        default: break;
    }
}

}  // namespace level
