/*
 * Plays a whole session of the game by touch alone and records it as one replay: from the startup
 * scene through the menus, into levels until the coins suffice, then to the shop to buy a disc and
 * to the carousel to choose it. record() first plans a gold flight for each level of the world,
 * then boots the game with a temporary settings file and hands it to a Session. The Session
 * alternates between menu taps and autopilot flights; both reach the game through
 * LevelRun::touch(), which does the recording. Waiting means running frames until a condition
 * holds, and a step that fails throws SessionFailure, which record() turns into the result's
 * reason.
 */
#include "SessionRecorder.h"

#include "Autopilot.h"
#include "LevelRun.h"

#include "level/controller/GameSceneController.h"
#include "level/screens/LevelCompleteBehaviour.h"
#include "level/volisk/VoliskBehaviour.h"

#include "menu/framework/MenuBehaviour.h"
#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/shop/ShopItem.h"
#include "menu/shop/ShopMenuBehaviour.h"
#include "menu/volisks/VoliskSelectBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "game/GameController.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>
#include <system_error>

namespace pilot {

namespace {

constexpr int MENU_FINGER = 0;
// Limits in waiting rounds of at least a frame each: at 60 frames a second, 1800 rounds are 30
// seconds, and the 10800 for a flight are three minutes.
constexpr int WAIT_LIMIT = 60 * 30;
constexpr int FLIGHT_LIMIT = 60 * 180;

// A step of the session that could not be done: the whole attempt stops with this reason.
struct SessionFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Drives one run from its first frame to its last. Menu objects belong to the loaded scene, so
// pointers to them are looked up again by name after a level has been played instead of being
// kept. The run, the flights and the result are held by reference and must outlive the session.
class Session {
public:
    Session(LevelRun& run, const std::vector<SessionRecorder::Flight>& flights, SessionRecorder::Result& result)
        : run_(run), flights_(flights), result_(result) {
        run_.usePilot([this](LevelRun& r, std::uint64_t frame) {
            // While a pilot is set it alone supplies the touches, and queued menu taps stay where
            // they are.
            if (pilot_) {
                (*pilot_)(r, frame);
                return;
            }
            // The whole queue goes into one frame. Touches that must fall in different frames
            // therefore have to be queued with a step() between them.
            while (!queued_.empty()) {
                r.touch(queued_.front());
                queued_.pop_front();
            }
        });
    }

    void play() {
        std::string error;
        if (!run_.startScene("startup", error)) throw SessionFailure(error);
        waitFor("the load screen", [&] { return engine().sceneName() == "loading"; });
        std::string tip;
        waitFor("the main menu", [&] {
            // The tip is read again at every check while the load screen is up, so the last text
            // shown there is the one noted.
            if (engine().sceneName() == "loading") {
                if (engine::SceneObject* o = engine().find("TipText")) {
                    if (auto* text = o->getComponent<engine::GuiText>()) tip = text->text();
                }
            }
            // The scene name alone is not enough: the next lines dereference the menu camera.
            return engine().sceneName() == "mainmenu" && camera();
        });
        note("the load screen's tip: \"" + tip + "\"");
        settleAt(camera()->mainMenu, "the main menu");

        tap(onScreen("MainMenu/PlayButton"), "the main menu's play button");
        auto* world = station<menu::WorldMenuBehaviour>("World" + std::to_string(SessionRecorder::WORLD));
        auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect" + std::to_string(SessionRecorder::WORLD));
        settleAt(world, "world 0's sign");
        tap(onScreen(world->sceneObject().name() + "/Sign"), "world 0's sign");
        settleAt(levels, "world 0's level select");
        playLevel(SessionRecorder::LEVEL);
        result_.medal = static_cast<int>(gc().getBestMedalForLevel(SessionRecorder::WORLD, SessionRecorder::LEVEL));
        // The menu scene was loaded anew on the way back.
        levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect" + std::to_string(SessionRecorder::WORLD));
        if (levels->levelButtonMedals.empty() || !levels->levelButtonMedals[0]->sceneObject().activeSelf()) {
            throw SessionFailure("world 0's level select shows no medal for level 1");
        }
        note("level 1's medal shown at world 0's level select");

        // One level pays a coin or two and the cheapest disc asks for more and a higher player
        // level: the session flies on through the world until the player can pay for one.
        for (std::size_t next = 1; affordableDisc() < 0; ++next) {
            // With 10 flights, next = 1 to 9 plays levels 1 to 9, next = 10 to 30 repeats level 9,
            // and 31 gives up. With a single flight, level 0 is repeated.
            if (next > 3 * flights_.size()) throw SessionFailure("the world's levels never pay for a disc");
            const int level = static_cast<int>(next < flights_.size() ? next : flights_.size() - 1);
            playLevel(level);
        }

        buyDisc();
        chooseDisc();
        // Some frames are left to run after the last tap, so the recording does not stop right on
        // it.
        step(SessionRecorder::TAIL_FRAMES);
        result_.frames = frame_;
    }

private:
    // From world 0's level select: the level tapped, flown to the goal, and the level-complete
    // screen's main menu button, back to the level select.
    void playLevel(int index) {
        // Fetched anew at each call, since the previous level replaced the menu scene and its
        // objects.
        auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect" + std::to_string(SessionRecorder::WORLD));
        // The buttons are numbered from 1 while indexes start at 0: index 0 taps Level1.
        const std::string number = std::to_string(index + 1);
        tap(onScreen(levels->sceneObject().name() + "/Sign/Buttons/Level" + number), "level " + number);
        const std::string scene = gc().getSceneNameForLevel(SessionRecorder::WORLD, index);
        // Waiting for the controller as well makes sure that fly() can read its stars at the end.
        waitFor("the level's scene " + scene, [&] { return engine().sceneName() == scene && run_.controller(); });
        note("level " + number + " loaded (" + scene + ")");
        fly(index);

        level::LevelCompleteBehaviour* complete = nullptr;
        // The condition acts as well as tests: a popup is tapped away, which runs frames of its
        // own, and false makes the wait look again. complete is searched for at each check and is
        // used after the wait for its button.
        waitFor("the level-complete buttons", [&] {
            complete = engine().findObjectOfType<level::LevelCompleteBehaviour>();
            if (complete && complete->getPopup() && complete->getPopup()->isVisible()) {
                dismiss(*complete->getPopup(), true);
                return false;
            }
            return complete && complete->areButtonsShown() && complete->mainMenuButton &&
                   complete->mainMenuButton->sceneObject().activeInHierarchy();
        });
        note("level " + number + " complete, medal " +
             std::to_string(static_cast<int>(gc().getBestMedalForLevel(SessionRecorder::WORLD, index))) + ", " +
             std::to_string(gc().getPlayerAccountBalance()) + " coins, player level " +
             std::to_string(gc().getPlayerLevel()));
        tap(complete->mainMenuButton->screenRect().center(), "the level-complete screen's main menu button");

        waitFor("the menu again", [&] { return engine().sceneName() == "mainmenu" && camera(); });
        // These are looked up only after the wait, when the newly loaded menu scene is there.
        auto* world = station<menu::WorldMenuBehaviour>("World" + std::to_string(SessionRecorder::WORLD));
        levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect" + std::to_string(SessionRecorder::WORLD));
        waitFor("world 0's level select", [&] {
            if (popupShown()) {
                dismiss(*camera()->getPopup(), false);
                return false;
            }
            // The camera may come to rest at the world's sign instead of the level select. Then
            // the sign is tapped, and the wait goes on until the level select is idle.
            if (idleAt(world)) tap(onScreen(world->sceneObject().name() + "/Sign"), "world 0's sign");
            return idleAt(levels);
        });
        note("back at world 0's level select");
    }

    // The cheapest disc on sale the player can pay for and has the level for; -1 for none.
    int affordableDisc() {
        game::VoliskData& data = discs();
        int best = -1;
        for (int disc : gc().getPurchasableVoliskIndexes(data)) {
            const int cost = data.getVoliskUnlockCost(disc);
            // The first disc that qualifies is taken without a comparison, as there is no price
            // yet to compare with. With 50 coins at level 3, a disc for 20 that asks level 5 is
            // passed over, and of two for 45 and 30 the one for 30 wins. Equal prices keep the
            // earlier disc.
            if (cost <= gc().getPlayerAccountBalance() && data.getVoliskRequiredLevel(disc) <= gc().getPlayerLevel() &&
                (best < 0 || cost < data.getVoliskUnlockCost(best))) {
                best = disc;
            }
        }
        return best;
    }

    engine::Engine& engine() { return run_.engine(); }
    game::GameController& gc() { return game::GameController::getInstance(); }
    menu::MenuCameraBehaviour* camera() { return engine().findObjectOfType<menu::MenuCameraBehaviour>(); }
    bool popupShown() { return camera() && camera()->getPopup() && camera()->getPopup()->isVisible(); }
    // True only when the camera rests at this menu with no popup open. Taps on a station wait for
    // this, because positions on screen are computed from the camera as it stands. A null menu
    // gives false.
    bool idleAt(const menu::MenuBehaviour* menu) {
        menu::MenuCameraBehaviour* cam = camera();
        return cam && menu && cam->getCurrentMenu() == menu && cam->getState() == menu::MenuCamState::Idle &&
               !popupShown();
    }
    // The data sits on an object of the menu scene, so this works only there, and the reference
    // must not be kept across a level.
    game::VoliskData& discs() {
        engine::SceneObject* o = engine().find("VoliskData");
        game::VoliskData* d = o ? o->getComponent<game::VoliskData>() : nullptr;
        if (!d) throw SessionFailure("the menu has no VoliskData");
        return *d;
    }
    // Never returns null: a missing object or component ends the session with the station's name
    // as the reason.
    template <class T> T* station(const std::string& name) {
        engine::SceneObject* o = engine().find(name);
        T* s = o ? o->getComponent<T>() : nullptr;
        if (!s) throw SessionFailure("the menu has no station " + name);
        return s;
    }

    void note(const std::string& what) { result_.steps.push_back("frame " + std::to_string(frame_) + ": " + what); }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // This limit covers the whole session and is checked before each frame, so it also
            // stops conditions that keep tapping without getting anywhere.
            if (frame_ >= SessionRecorder::MAX_FRAMES) throw SessionFailure("the session took too long");
            engine().runFrame(LevelRun::FRAME);
            ++frame_;
        }
    }
    void waitFor(const std::string& what, const std::function<bool()>& done, int limit = WAIT_LIMIT) {
        // The condition is checked before a frame is run, so one that already holds costs no
        // frames. limit counts rounds, not frames: a condition that taps adds four frames per tap.
        for (int i = 0; i < limit; ++i) {
            if (done()) return;
            step(1);
        }
        // The last round ended with a frame, so its result gets one more check before the wait
        // fails.
        if (done()) return;
        std::string where = "scene " + engine().sceneName();
        if (menu::MenuCameraBehaviour* cam = camera()) {
            where += ", at " + (cam->getCurrentMenu() ? cam->getCurrentMenu()->sceneObject().name() : std::string("no station")) +
                     ", camera state " + std::to_string(static_cast<int>(cam->getState())) +
                     (popupShown() ? ", a popup open" : "");
        }
        throw SessionFailure("waited in vain for " + what + " (" + where + ")");
    }

    // A still tap: down, held two frames, up.
    void tap(const glm::vec2& at, const std::string& what) {
        note("tap on " + what + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
             std::to_string(static_cast<int>(at.y)) + ")");
        // The touch is only queued here; the run picks it up when it polls input for the next
        // frame.
        queued_.push_back(engine::InputChange::fingerDown(MENU_FINGER, at));
        // Without these frames the finger would go down and up within one frame, as the queue is
        // emptied in one go.
        step(2);
        queued_.push_back(engine::InputChange::fingerUp(MENU_FINGER, at));
        step(2);
    }
    // A popup in the way: its OK, or (where asked, for questions like a review request) its
    // Cancel when it has one.
    void dismiss(menu::PopupBehaviour& popup, bool preferCancel) {
        const std::string header = popup.headerText ? popup.headerText->text() : "";
        // The large OK is used when it is showing, otherwise the ordinary one, which may be
        // missing or hidden and is checked below.
        engine::GuiTexture* ok = popup.okLargeButton && popup.okLargeButton->sceneObject().activeInHierarchy()
                                     ? popup.okLargeButton : popup.okButton;
        engine::GuiTexture* cancel = popup.cancelButton && popup.cancelButton->sceneObject().activeInHierarchy()
                                         ? popup.cancelButton : nullptr;
        engine::GuiTexture* button = preferCancel && cancel ? cancel : ok;
        // The fallback is cancel, which is either showing or null here, so a hidden button is
        // never tapped.
        if (!button || !button->sceneObject().activeInHierarchy()) button = cancel;
        if (!button) throw SessionFailure("the popup \"" + header + "\" has no button to tap");
        tap(button->screenRect().center(), "the popup \"" + header + "\"'s " + (button == cancel ? "cancel" : "OK"));
    }
    void settleAt(const menu::MenuBehaviour* menu, const std::string& what) {
        waitFor(what, [&] {
            // A popup that opens on the way keeps the menu from counting as idle, so it is
            // confirmed with OK first and the check repeated.
            if (popupShown()) {
                dismiss(*camera()->getPopup(), false);
                return false;
            }
            return idleAt(menu);
        });
    }

    glm::vec2 onScreen(const std::string& path) {
        engine::SceneObject* o = findPath(path);
        if (!o) throw SessionFailure("the menu has no object " + path);
        // Projects the object's world position through the menu camera, giving the point to tap.
        // The camera has to exist, and should be at rest, or the object will have moved on screen
        // by the time of the tap.
        const glm::vec3 p = camera()->getComponent<engine::Camera>()->worldToScreenPoint(o->transform().position());
        return {p.x, p.y};
    }
    glm::vec2 onScreen(const engine::SceneObject& o) {
        const glm::vec3 p = camera()->getComponent<engine::Camera>()->worldToScreenPoint(o.transform().position());
        return {p.x, p.y};
    }
    // "World0/Sign": an object by its name under a root object of that name.
    engine::SceneObject* findPath(const std::string& path) {
        std::size_t slash = path.find('/');
        engine::SceneObject* o = engine().find(path.substr(0, slash));
        // Goes down one name at a time. In "LevelSelect0/Sign/Buttons/Level1" the first slash is
        // at 12 and the next at 17, so 17 - 12 - 1 = 4 characters give "Sign"; the last name has
        // no slash after it and runs to the end. A name that is not found makes o null, which ends
        // the loop and is returned.
        while (o && slash != std::string::npos) {
            const std::size_t next = path.find('/', slash + 1);
            const std::string name = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
            engine::SceneObject* found = nullptr;
            for (engine::Transform* child : o->transform().children()) {
                // The search does not stop at a match, so among children of the same name the last
                // one counts.
                if (child->sceneObject().name() == name) found = &child->sceneObject();
            }
            o = found;
            slash = next;
        }
        return o;
    }
    // Takes the first button in the caller's order that is both enabled and present, so the list
    // is a ranking.
    engine::GuiTexture* genericButton(std::initializer_list<menu::GenericMenuButton> preferred) {
        for (menu::GenericMenuButton b : preferred) {
            if (camera()->isGenericButtonEnabled(b) && camera()->getGenericButton(b)) return camera()->getGenericButton(b);
        }
        throw SessionFailure("no way back from the station " + camera()->getCurrentMenu()->sceneObject().name());
    }

    // Back to the main menu by the shared buttons, Home where a station shows it, else Back.
    void goToMainMenu() {
        waitFor("the main menu", [&] {
            if (popupShown()) {
                dismiss(*camera()->getPopup(), false);
                return false;
            }
            menu::MenuCameraBehaviour* cam = camera();
            if (idleAt(cam->mainMenu)) return true;
            // Each tap leads one station back. Taps are made only at rest, so a move already under
            // way is not disturbed, and the wait repeats this until the main menu is reached.
            if (idleAt(cam->getCurrentMenu())) {
                const bool home = cam->isGenericButtonEnabled(menu::GenericMenuButton::Home);
                engine::GuiTexture* button = genericButton({menu::GenericMenuButton::Home, menu::GenericMenuButton::Back});
                tap(button->screenRect().center(), std::string(home ? "the home button" : "the back button") + " at " +
                                                       cam->getCurrentMenu()->sceneObject().name());
            }
            return false;
        });
    }

    void fly(int index) {
        using State = level::VoliskBehaviour::State;
        const SessionRecorder::Flight& flight = flights_.at(static_cast<std::size_t>(index));
        // An Autopilot keeps the phase and progress of its flight, so each level gets a new one.
        // Setting it also switches input from the menu queue to the pilot. flights_ is indexed by
        // level, and at() throws for an index beyond the plan.
        pilot_ = std::make_unique<Autopilot>(flight.line, flight.style);
        note("the autopilot takes over (the tutorial, then the flight)");
        waitFor("the end of the flight", [&] {
            level::VoliskBehaviour* d = run_.disc();
            // Without a disc there is no state to read yet, so the wait goes on.
            if (!d) return false;
            const State s = d->getState();
            return s == State::GoalReached || s == State::Crashed || s == State::CrashedIntoWater ||
                   s == State::OutOfWorldBounds;
        }, FLIGHT_LIMIT);
        // The pilot lifts its fingers as the flight ends.
        step(2);
        // From here on queued menu taps reach the game again; the buttons after the level depend
        // on it.
        pilot_.reset();
        // Any other ending stops the session, since the steps that follow expect the
        // level-complete screen.
        if (run_.disc()->getState() != State::GoalReached) throw SessionFailure("the flight did not reach the goal");
        note("the goal reached with " + std::to_string(run_.controller()->getStarsPickedUp()) + " stars");
    }

    void buyDisc() {
        game::VoliskData& data = discs();
        const int best = affordableDisc();
        if (best < 0) throw SessionFailure("no disc the player can buy with " + std::to_string(gc().getPlayerAccountBalance()) +
                                           " coins at level " + std::to_string(gc().getPlayerLevel()));
        // The choice is stored before the purchase: chooseDisc() later looks for this disc, and
        // the balance before it can no longer be read once the coins are spent.
        result_.disc = best;
        result_.price = data.getVoliskUnlockCost(best);
        result_.coinsBefore = gc().getPlayerAccountBalance();
        const std::string name = data.getVoliskName(best);

        goToMainMenu();
        tap(onScreen("MainMenu/ShopButton"), "the main menu's shop button");
        auto* shop = station<menu::ShopMenuBehaviour>("Shop");
        // Both the camera and the shop have to be at rest, as the shop has a state of its own.
        waitFor("the shop", [&] { return idleAt(shop) && shop->getState() == menu::ShopState::Idle; });
        if (shop->getCurrentTab() != menu::ShopTab::Volisks) {
            tap(shop->getTabButton(menu::ShopTab::Volisks)->screenRect().center(), "the shop's disc tab");
        }
        // Turns pages with the right arrow until the card is found. A missing or hidden arrow
        // means the last page has been seen, and the page count ends the search if the arrow never
        // goes away.
        for (int page = 0;; ++page) {
            const engine::GuiTexture* card = cardOf(*shop, name);
            if (card) {
                tap(card->screenRect().center(), "the shop's card of " + name);
                break;
            }
            if (page > 50 || !shop->getArrow(true) || !shop->getArrow(true)->sceneObject().activeInHierarchy()) {
                throw SessionFailure("the shop shows no card of " + name);
            }
            tap(shop->getArrow(true)->screenRect().center(), "the shop's right arrow");
            waitFor("the next page", [&] { return shop->getState() == menu::ShopState::Idle; });
        }
        // The dialog is the camera's popup, so it has to be visible before its buttons are read
        // below.
        waitFor("the item dialog", [&] { return shop->getState() == menu::ShopState::ItemDialog && popupShown(); });
        menu::PopupBehaviour& dialog = *camera()->getPopup();
        if (!dialog.okLargeButton || !dialog.okLargeButton->sceneObject().activeInHierarchy()) {
            throw SessionFailure("the dialog of " + name + " offers no purchase");
        }
        tap(dialog.okLargeButton->screenRect().center(),
            "the dialog's \"" + (dialog.okLargeButtonText ? dialog.okLargeButtonText->text() : std::string("buy")) + "\"");
        // The purchase counts once the disc is unlocked and the popup has closed. Only then is the
        // new balance read, and the way back is free of the dialog.
        waitFor("the purchase", [&] { return gc().isVoliskUnlocked(data, best) && !popupShown(); });
        result_.coinsAfter = gc().getPlayerAccountBalance();
        note(name + " bought for " + std::to_string(result_.price) + " coins: " + std::to_string(result_.coinsBefore) +
             " -> " + std::to_string(result_.coinsAfter));
    }

    // The shop's card (its background) showing this title on the current page.
    const engine::GuiTexture* cardOf(menu::ShopMenuBehaviour& shop, const std::string& title) {
        engine::SceneObject* panel = engine().find("ShopPanel");
        if (!panel) throw SessionFailure("the shop has no ShopPanel");
        std::vector<engine::GuiTexture*> cards;
        for (engine::Transform* child : panel->transform().children()) {
            if (child->sceneObject().name() == "ShopItem") {
                // A card without a texture is stored as null instead of being left out, so that
                // positions in cards keep matching those in the page's items.
                cards.push_back(child->sceneObject().getComponentInChildren<engine::GuiTexture>());
            }
        }
        const auto& items = shop.getPageItems();
        // Item and card are paired by position, up to the shorter list. Entries with a negative
        // absolute index are passed over.
        for (std::size_t i = 0; i < items.size() && i < cards.size(); ++i) {
            if (items[i]->getAbsoluteIndex() >= 0 && items[i]->titleText() == title && cards[i]) return cards[i];
        }
        return nullptr;
    }

    void chooseDisc() {
        const int disc = result_.disc;
        goToMainMenu();
        // The stations are fetched while the menu scene is loaded and stay valid below, as no
        // level is played in between.
        auto* world = station<menu::WorldMenuBehaviour>("World" + std::to_string(SessionRecorder::WORLD));
        auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect" + std::to_string(SessionRecorder::WORLD));
        tap(onScreen("MainMenu/PlayButton"), "the main menu's play button");
        settleAt(world, "world 0's sign");
        tap(onScreen(world->sceneObject().name() + "/Sign"), "world 0's sign");
        settleAt(levels, "world 0's level select");
        tap(onScreen(levels->sceneObject().name() + "/Sign/DiscButton"), "the level select's disc button");
        menu::VoliskSelectBehaviour* carousel = nullptr;
        waitFor("the carousel", [&] {
            // The carousel is asked for again at each check, because it may not exist until the
            // level select has opened it.
            carousel = menu::VoliskSelectBehaviour::current();
            return carousel && carousel->getState() == menu::VoliskSelectState::Idle;
        });
        const std::vector<int>& owned = carousel->getUnlockedVoliskIndexes();
        int want = -1;
        for (std::size_t i = 0; i < owned.size(); ++i) {
            // The carousel counts positions in the list of owned discs, not disc numbers: with
            // discs 0, 2 and 5 owned, disc 5 is at position 2.
            if (owned[i] == disc) want = static_cast<int>(i);
        }
        if (want < 0) throw SessionFailure("the carousel lacks the bought disc");
        // Moves one disc per tap towards the wanted position and waits for the carousel to settle,
        // so that the index is read at rest. The turn limit ends the loop if the taps have no
        // effect.
        for (int turns = 0; carousel->getSelectedIndex() != want; ++turns) {
            const bool forward = carousel->getSelectedIndex() < want;
            engine::Collider* side = forward ? carousel->nextVoliskSelectCollider : carousel->previousVoliskSelectCollider;
            if (!side || turns > 50) throw SessionFailure("the carousel does not turn to the bought disc");
            tap(onScreen(side->sceneObject()), forward ? "the carousel's next disc" : "the carousel's previous disc");
            waitFor("the carousel to settle", [&] { return carousel->getState() == menu::VoliskSelectState::Idle; });
        }
        if (!carousel->voliskSelectCollider) throw SessionFailure("the carousel has no centre to tap");
        tap(onScreen(carousel->voliskSelectCollider->sceneObject()), "the centred disc");
        // The level select being back is not enough: the game must also report the new disc as the
        // current one.
        waitFor("the level select again", [&] {
            return levels->getState() == menu::LevelSelectMenuState::LevelButtons && gc().getCurrentVolisk() == disc;
        });
        note("disc " + std::to_string(disc) + " chosen");
    }

    LevelRun& run_;
    const std::vector<SessionRecorder::Flight>& flights_;
    // Set only during a flight; being null is what lets the menu queue through.
    std::unique_ptr<Autopilot> pilot_;
    SessionRecorder::Result& result_;
    std::deque<engine::InputChange> queued_;
    // Frames run so far in the session, used for the step notes and the overall limit.
    std::uint64_t frame_ = 0;
};

}  // namespace

// Returns one flight per level, in level order, so that the index in the list is the level's
// index. Any level that cannot be read, started or won with gold fails the whole plan with an
// empty list.
std::vector<SessionRecorder::Flight> SessionRecorder::planFlights(const LevelProof::Folders& folders, std::string& error) {
    std::vector<Flight> flights;
    int count = 0;
    {
        // Scoped so that this probe is gone before the next run boots; the count is copied out
        // first.
        LevelRun probe(folders.data, folders.content, WORLD, LEVEL);
        count = game::GameController::getInstance().getLevelCount(WORLD);
    }
    for (int level = 0; level < count; ++level) {
        Flight flight;
        std::string scene, root;
        {
            LevelRun probe(folders.data, folders.content, WORLD, level);
            game::GameController& gc = game::GameController::getInstance();
            scene = gc.getSceneNameForLevel(WORLD, level);
            root = gc.getLevelData(WORLD, level).sceneLevelRootObjectName;
        }
        if (!LevelProof::racingLine(folders, scene, root, flight.line, error)) return {};
        // The first flying style that wins gold alone wins it in the session too: the flight
        // does not depend on how the level was reached.
        bool gold = false;
        for (const Autopilot::Settings& style : LevelProof::flyingStyles()) {
            LevelRun run(folders.data, folders.content, WORLD, level);
            Autopilot pilot(flight.line, style);
            run.usePilot(std::ref(pilot));
            if (!run.start(error)) return {};
            if (run.play(LevelProof::MAX_FRAMES).gold()) {
                flight.style = style;
                gold = true;
                break;
            }
        }
        if (!gold) {
            error = "the autopilot wins no gold in world " + std::to_string(WORLD) + " level " + std::to_string(level);
            return {};
        }
        flights.push_back(std::move(flight));
    }
    return flights;
}

SessionRecorder::Result SessionRecorder::record(const LevelProof::Folders& folders, std::uint64_t seed) {
    Result result;
    // Planning comes before the session's run is made, because each planning run replaces the
    // shared GameController and settings store.
    const std::vector<Flight> flights = planFlights(folders, result.reason);
    if (flights.empty()) return result;

    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-session-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters, so it needs the string's own
    // writable buffer, and pattern holds the final path afterwards.
    if (!mkdtemp(pattern.data())) {
        result.reason = "cannot make a temporary folder for the settings";
        return result;
    }
    const std::filesystem::path folder = pattern;
    {
        // The inner scope closes the run, and with it the settings store, before the folder
        // holding the file is removed. The session is declared after the run and so is destroyed
        // first.
        LevelRun run(folders.data, folders.content, LevelRun::Boot{seed, folder / "settings.db"});
        Session session(run, flights, result);
        try {
            session.play();
            result.ok = true;
        } catch (const SessionFailure& e) {
            result.reason = e.what();
        }
        // Taken after a failure too, so the recording shows the session up to the step that
        // failed.
        result.input = run.recorded();
    }
    std::error_code ec;
    // With an error code this overload reports failure without throwing, so a folder that cannot
    // be removed does not cost the result.
    std::filesystem::remove_all(folder, ec);
    return result;
}

}  // namespace pilot
