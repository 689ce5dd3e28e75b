// The shared popup's button layout on every screen shape and its tap rule, and the fader.
#include "MenuFixture.h"

#include "menu/gui/DynamicGUIElement.h"
#include "menu/widgets/ScreenFader.h"

#include "engine/Time.h"

namespace menu_test {

// Drives the shared popup and the screen fader through the menu fixture. makePopup() sets a screen
// size, builds a popup from its template and creates a listener that records the messages the
// popup sends; the tests then call show() with different button sets and check positions, taps and
// the recorded order. The fader test needs none of that and works on a component of its own,
// stepping frames with the time scale at zero to separate real time from game time.
class PopupAndFaderTest : public MenuFixture {
protected:
    // A popup made from the shipped template on a screen of that size, with a listener.
    menu::PopupBehaviour* makePopup(int width, int height) {
        engine::Screen::setSize(width, height);
        // Put back after the size changes and before the template is instantiated, so that a
        // screen type from the previous size is not carried into the new layout.
        gui::Globals::screenType = gui::ScreenType::_Uninitialized;
        engine::SceneObject* made = engine().instantiate(engine().loadTemplate("Menu/Popup"));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The caller gets null and has to assert on it.
        EXPECT_NE(made, nullptr);
        listener = &engine().createObject("Listener");
        auto* hearing = listener->addComponent<engine::Component>();
        hearing->onMessage("ok", [this](const std::string&) { heard.push_back("ok"); });
        hearing->onMessage("cancel", [this](const std::string&) { heard.push_back("cancel"); });
        return made ? made->getComponent<menu::PopupBehaviour>() : nullptr;
    }
    static float centreX(const engine::GuiTexture* t) { return t->screenRect().x + t->screenRect().width / 2.0f; }

    // Owned by the engine and replaced by the next makePopup() call, so a test that makes several
    // popups destroys this one first.
    engine::SceneObject* listener = nullptr;
    std::vector<std::string> heard;
};

// A lone OK button used to be placed by the 16:9 scale on every screen, so it sat off-centre
// on all others.
TEST_F(PopupAndFaderTest, ALoneButtonIsCentredOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{1136, 640}, {960, 640}, {1024, 768}, {2960, 1440}, {480, 320}, {1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        menu::PopupBehaviour* p = makePopup(w, h);
        ASSERT_NE(p, nullptr);
        // The button set follows from the arguments: the first flag asks for OK, a non-empty
        // caption swaps it for the large OK button, and the second flag asks for Cancel. The same
        // popup is shown again without being hidden, so a new call must undo the previous layout.
        p->show("H", "T", true, "", false, listener, "ok", "cancel");
        EXPECT_NEAR(centreX(p->okButton), w / 2.0f, 1.0f);
        p->show("H", "T", true, "YEAH!", false, listener, "ok", "cancel");
        EXPECT_NEAR(centreX(p->okLargeButton), w / 2.0f, 1.0f);
        EXPECT_FALSE(p->okButton->sceneObject().activeSelf());
        p->show("H", "T", false, "", true, listener, "ok", "cancel");
        EXPECT_NEAR(centreX(p->cancelButton), w / 2.0f, 1.0f);
        // Side by side: Cancel left of OK, neither overlapping, the pair centred.
        p->show("H", "T", true, "", true, listener, "ok", "cancel");
        const engine::ScreenRect ok = p->okButton->screenRect(), cancel = p->cancelButton->screenRect();
        EXPECT_LE(cancel.xMax(), ok.x);
        // The pair's middle is the midpoint between Cancel's left edge and OK's right edge, which
        // holds even if the two differ in width.
        EXPECT_NEAR((cancel.x + ok.xMax()) / 2.0f, w / 2.0f, 1.0f);
        p->show("H", "T", true, "YEAH!", true, listener, "ok", "cancel");
        EXPECT_LE(p->cancelButton->screenRect().xMax(), p->okLargeButton->screenRect().x);
        p->sceneObject().destroy();
        listener->destroy();
        frames(1);
    }
}

TEST_F(PopupAndFaderTest, OnlyATapThatBeginsAndEndsOnAButtonCounts) {
    menu::PopupBehaviour* p = makePopup(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(p, nullptr);
    frames(1);
    p->show("H", "T", true, "", true, listener, "ok", "cancel");
    // Read after show(), which places the buttons.
    const glm::vec2 ok = centre(p->okButton->screenRect()), cancel = centre(p->cancelButton->screenRect());
    // Pressed on OK and lifted on Cancel: neither button may fire, and the popup stays open.
    drag(ok, cancel);
    EXPECT_TRUE(p->isVisible());
    tap({10, 10});
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(heard.empty());
    tap(cancel);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(heard, std::vector<std::string>{"cancel"});
    // A finger already down when the popup appears does not close it when lifted.
    input_->apply(engine::InputChange::fingerDown(0, ok));
    // Lets the press be taken in before the popup appears, so that the finger is an old one by
    // then.
    frames(2);
    p->show("H", "T", true, "", true, listener, "ok", "cancel");
    input_->apply(engine::InputChange::fingerUp(0, ok));
    frames(2);
    EXPECT_TRUE(p->isVisible());
    tap(ok);
    // The full list shows that the earlier lift over OK sent nothing; the single "ok" comes from
    // the fresh tap.
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel", "ok"}));
}

TEST_F(PopupAndFaderTest, TheFaderCoversClearsAndRunsOnRealTimeWhilePaused) {
    engine::SceneObject& holder = engine().createObject("Fader");
    auto* fader = holder.addComponent<menu::ScreenFader>();
    ASSERT_NE(fader->getTargetObject(), nullptr);
    EXPECT_FALSE(fader->getTargetObject()->activeSelf()) << "clear at first";

    // A duration of zero applies the colour within the call, so no frame is needed before the
    // checks.
    fader->fadeToColor(gui::Globals::SCREENFADER_LOADING_COLOR, 0.0f, false, 100);
    EXPECT_TRUE(fader->getTargetObject()->activeSelf());
    EXPECT_FALSE(fader->isFading());
    fader->fadeToColor(glm::vec4(0.0f), 0.0f, false);
    EXPECT_FALSE(fader->getTargetObject()->activeSelf()) << "alpha 0 switches the overlay off at once";

    // Game time stands still from here on, so the third argument decides whether a fade advances:
    // true runs it on real time, false on game time.
    engine().time().setTimeScale(0.0f);
    fader->fadeToColor({1, 0, 0, 1}, 0.3f, true, gui::Globals::SCREENFADER_GUIZ_ONTOP);
    // The 0.3 second fade is under way after ten frames and finished after twenty, so a frame here
    // lasts at least 0.015 and less than 0.03 seconds.
    frames(10);
    EXPECT_TRUE(fader->isFading());
    EXPECT_GT(fader->getCurrentColor().a, 0.0f);
    frames(10);
    EXPECT_FALSE(fader->isFading());
    // Compared exactly: the fade must end on the target colour itself and not on a last
    // interpolated value close to it.
    EXPECT_EQ(fader->getCurrentColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(fader->getTargetObject()->transform().localPosition().z, 1000.0f);
    fader->fadeToColor({0, 0, 1, 1}, 0.3f, false);
    // Thirty such frames are at least 0.45 seconds of real time, longer than the fade, so one
    // running on real time would have ended.
    frames(30);
    EXPECT_TRUE(fader->isFading()) << "on game time a paused game holds the fade";
}

}  // namespace menu_test
