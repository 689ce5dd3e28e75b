/*
 * Exercises the desktop side of DeviceUtility: the answers drawn from the machine, what is left
 * without a bridge, and the way a popup turns a click into a callback. Popups go through one
 * receiver object in the scene, whose overlay holds the text and the buttons. A waiting handler
 * lies in the Depository under a ticket, and a dismiss message with that ticket runs it. The
 * bridge and the Depository are static, so the tests put both back for the next one.
 */
#include "services/deviceutility/DeviceUtility.h"
#include "services/deviceutility/DeviceUtilityDesktop.h"
#include "services/deviceutility/DeviceUtilityReceiver.h"
#include "services/utility/BuildInfo.h"
#include "services/utility/Utility.h"

#include "common/plugins/Depository.h"
#include "engine/EngineRegistration.h"
#include "engine/LogCapture.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/SettingsStore.h"

#include "ServicesScene.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace du = Zanvo::Common::Plugins::DeviceUtility;
using du::DeviceUtility;
using du::DeviceUtilityDesktop;
using du::DeviceUtilityReceiver;

// The scene is declared before the log, so it is built first and destroyed last. The receiver is
// looked up in this scene's engine, so each test gets its own.
class DeviceUtilityTest : public ::testing::Test {
protected:
    // Null alone brings in the desktop bridge; it takes a second argument of false to have no
    // bridge at all.
    void SetUp() override { DeviceUtility::setPlatformBridge(nullptr); }
    // Runs when the test body has ended and its locals are gone. A handler still checked in could
    // refer to them, so the Depository is emptied here, and a test that removed the bridge does
    // not leave the next one without it.
    void TearDown() override {
        DeviceUtility::setPlatformBridge(nullptr);
        du::Depository::RemoveAll();
    }

    // Gives the receiver that the popup calls use, or makes it on first need, so a test can send
    // it messages before a popup was ever shown.
    DeviceUtilityReceiver& receiver() { return DeviceUtilityReceiver::findOrCreate(scene.engine); }

    services_test::ServicesScene scene;
    engine::LogCapture log;
};

TEST_F(DeviceUtilityTest, DesktopAnswersFromTheMachineAndTheBuild) {
    EXPECT_EQ(DeviceUtility::GetBundleVersion(), Zanvo::Plugins::BuildInfo::version());
    EXPECT_FALSE(DeviceUtility::GetBundleVersion().empty());
    const std::string os = DeviceUtility::GetOSVersion();
    // Three dots mean four components, whatever form the system's own version has. The filling up
    // with zeros is checked on fixed texts in the next test.
    EXPECT_EQ(std::count(os.begin(), os.end(), '.'), 3) << os;
    EXPECT_EQ(DeviceUtility::GetOSIdentifier(), "other");
    EXPECT_FALSE(DeviceUtility::GetUserDataPath().empty());
    EXPECT_FALSE(DeviceUtility::GetCachePath().empty());
    EXPECT_TRUE(DeviceUtility::IsTablet());  // 960 x 640 at 96 dpi is 12 inches across
    EXPECT_EQ(DeviceUtility::GetAndroidApiLevel(), 8);
    EXPECT_EQ(DeviceUtility::GetBatteryLevel(), -1);

    // The device id is made once and then read back from the settings store.
    const std::string id = DeviceUtility::GetDeviceIdentifier();
    // The length alone would also pass for an id made anew on each call; the second call and the
    // stored copy show that it stays the same.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(DeviceUtility::GetDeviceIdentifier(), id);
    EXPECT_EQ(engine::SettingsStore::current().getString(DeviceUtilityDesktop::DEVICE_IDENTIFIER_KEY), id);
}

TEST_F(DeviceUtilityTest, VersionsAndLocalesFromDesktopText) {
    // The first four numbers are kept, with a dash parting them as a dot does, and missing ones
    // become 0: 5.15 turns into 5.15.0.0.
    EXPECT_EQ(DeviceUtilityDesktop::fourComponentVersion("6.1.0-18-amd64"), "6.1.0.18");
    EXPECT_EQ(DeviceUtilityDesktop::fourComponentVersion("5.15"), "5.15.0.0");
    EXPECT_EQ(DeviceUtilityDesktop::fourComponentVersion(""), "0.0.0.0");

    struct Case {
        const char* posix;
        const char* filtered;
    };
    // Both steps are checked as one. The encoding after the dot and the variant after the @ fall
    // away, and the underscore becomes a dash. Names without a language, such as C, end as en-US,
    // and so does the three-letter ast_ES.
    for (const Case& c : {Case{"en_GB.UTF-8", "en-GB"}, Case{"C", "en-US"}, Case{"POSIX", "en-US"}, Case{"", "en-US"},
                          Case{"de", "de"}, Case{"sr_RS@latin", "sr-RS"}, Case{"ast_ES.UTF-8", "en-US"}}) {
        EXPECT_EQ(DeviceUtilityDesktop::filteredLocale(DeviceUtilityDesktop::cultureOfPosixLocale(c.posix)), c.filtered)
            << c.posix;
    }
    // The diagonal is about 577 pixels, which at 163 dpi makes 3.5 inches, against the 12 inches
    // that count as a tablet above.
    EXPECT_FALSE(DeviceUtilityDesktop::isTabletScreen(480, 320, 163.0f));
}

TEST_F(DeviceUtilityTest, WithoutABridgeQueriesGiveDefaultsAndPathsRaise) {
    DeviceUtility::setPlatformBridge(nullptr, false);
    EXPECT_EQ(DeviceUtility::GetBundleVersion(), "");
    EXPECT_EQ(DeviceUtility::GetBatteryLevel(), -1);
    EXPECT_FALSE(DeviceUtility::hasPhysicalBackButton());
    // The paths have no default to fall back on, so they throw where the other queries answer with
    // an empty text, -1 or false.
    EXPECT_THROW(DeviceUtility::GetUserDataPath(), std::logic_error);
    EXPECT_THROW(DeviceUtility::GetCachePath(), std::logic_error);
    // The callback fails the test if it runs: without a bridge the request is logged and not
    // answered.
    DeviceUtility::ShowNativePopup("t", "m", "OK", [](const std::string&) { FAIL(); });
    EXPECT_TRUE(log.contains("[DeviceUtility] There's no platform bridge for the current platform."));
}

TEST_F(DeviceUtilityTest, PopupIsDrawnAndAnswersWithTheClickedButton) {
    std::vector<std::string> answers;
    DeviceUtility::ShowNativePopup("Privacy", "Read our policy?", "Not now", std::string("Open"), std::string("Later"),
                                   [&](const std::string& pressed) { answers.push_back(pressed); });
    ASSERT_TRUE(receiver().isShowingPopup());
    EXPECT_TRUE(Zanvo::Plugins::DesktopOverlay::isAnyOpen());
    const auto& overlay = receiver().overlay();
    EXPECT_EQ(overlay.caption(), "Native Popup");
    EXPECT_EQ(overlay.line(0), "Privacy");
    EXPECT_EQ(overlay.line(1), "Read our policy?");
    // The drawn order is not the argument order: cancel comes first, then the last argument, then
    // the one between. The click on button 2 below therefore presses Open.
    ASSERT_EQ(overlay.buttonCount(), 3u);
    EXPECT_EQ(overlay.buttonText(0), "Not now");
    EXPECT_EQ(overlay.buttonText(1), "Later");
    EXPECT_EQ(overlay.buttonText(2), "Open");
    EXPECT_GE(overlay.buttonRect(0).height, 100.0f);

    // A second popup while one shows is refused and its callback never runs.
    DeviceUtility::ShowNativePopup("Again", "m", "OK", [&](const std::string&) { answers.push_back("second"); });
    // The refusal may be logged under either prefix, so the test accepts both.
    EXPECT_TRUE(log.contains("[DeviceUtility] Already showing popup") ||
                log.contains("[DeviceUtilitySimulated] Already showing popup"));

    // A click off every button does nothing.
    scene.click({480.0f, 600.0f});
    EXPECT_TRUE(answers.empty());
    scene.click(overlay.buttonRect(2).center());
    EXPECT_EQ(answers, std::vector<std::string>{"Open"});
    EXPECT_FALSE(receiver().isShowingPopup());
    EXPECT_FALSE(Zanvo::Plugins::DesktopOverlay::isAnyOpen());
    // The answered handler has been taken out, and the refused popup has left none behind.
    EXPECT_EQ(du::Depository::Count(), 0u);

    // Once closed, the receiver takes a new popup. This one has a single button, which is drawn at
    // index 0.
    DeviceUtility::ShowNativePopup("Title", "Message", "OK", [&](const std::string& pressed) { answers.push_back(pressed); });
    scene.click(receiver().overlay().buttonRect(0).center());
    EXPECT_EQ(answers.back(), "OK");
}

// What the player sees of the popup, read from the frame: a dark backdrop over the whole screen
// and each button's text inside its button.
TEST(DeviceUtilityPopupLook, TheBackdropCoversTheScreenAndEveryButtonShowsItsText) {
    // This test does not use the fixture, because its scene needs the data folders in the
    // EngineDef from the start. It therefore resets the bridge and the Depository itself, here and
    // at the end.
    DeviceUtility::setPlatformBridge(nullptr);
    engine::EngineDef def;
    def.dataFolder = TARNWICK_DATA_DIR;
    def.contentFolders.push_back(TARNWICK_GENERATED_DATA_DIR);
    services_test::ServicesScene scene(def);
    engine::registerEngineAssetLoaders(scene.engine);
    engine::NullRenderer renderer;
    scene.engine.setRenderBackend(&renderer);
    DeviceUtility::ShowNativePopup("Privacy", "Read our policy?", "Not now", std::string("Open"), std::string("Later"),
                                   [](const std::string&) {});
    // Opening the popup draws nothing yet; the renderer has a frame to look at only after this
    // call.
    scene.engine.runFrame(services_test::ServicesScene::FRAME);
    const engine::RenderFrame& frame = renderer.lastFrame();
    const engine::GuiDraw* backdrop = frame.findGui("Overlay");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->texture) << "a GUI texture without a picture is not drawn";
    EXPECT_GE(backdrop->rect.width, 960.0f);
    EXPECT_GE(backdrop->rect.height, 640.0f);
    EXPECT_GT(backdrop->opacity, 0.5f);
    const auto& overlay = DeviceUtilityReceiver::findOrCreate(scene.engine).overlay();
    for (std::size_t i = 0; i < overlay.buttonCount(); ++i) {
        const engine::GuiDraw* label = frame.findGuiText(overlay.buttonText(i));
        ASSERT_NE(label, nullptr) << overlay.buttonText(i);
        EXPECT_TRUE(overlay.buttonRect(i).contains(label->rect.center())) << overlay.buttonText(i);
        EXPECT_GT(label->depth, backdrop->depth);
    }
    // The renderer is declared after the scene and so destroyed before it. The engine has to let
    // go of the pointer first.
    scene.engine.setRenderBackend(nullptr);
    DeviceUtility::setPlatformBridge(nullptr);
    du::Depository::RemoveAll();
}

TEST_F(DeviceUtilityTest, DismissMessagesAreParsedAndAnsweredOnce) {
    std::vector<int> codes;
    std::function<void(int)> handler = [&](int code) { codes.push_back(code); };
    // The handler is checked in by hand, with no popup, so the test can write the messages itself.
    // A message is the ticket, a semicolon and the code.
    const std::int32_t ticket = du::Depository::CheckIn(handler);
    const auto send = [&](const std::string& argument) {
        receiver().sceneObject().sendMessage(DeviceUtilityReceiver::DISMISS_MESSAGE, argument);
    };

    send("no separator");
    EXPECT_TRUE(log.contains("Malformed dialog callback message"));
    // The log keeps all it has heard, so without clearing it the first complaint would also
    // satisfy the next check.
    log.clear();
    send("1;2;3");
    EXPECT_TRUE(log.contains("Malformed dialog callback message"));
    log.clear();
    send("x;-1");  // not a number: dropped without a word
    send("99999999999;-1");
    EXPECT_TRUE(log.contains("Malformed dialog callback message"));
    EXPECT_TRUE(codes.empty());

    // Spaces around both numbers are allowed. This message uses up the ticket, so the next one,
    // with the same ticket and code -1, finds no handler and -3 stays the only code.
    send(" " + std::to_string(ticket) + " ; -3");
    send(std::to_string(ticket) + ";-1");  // already answered
    send("12345;-1");                      // never issued
    EXPECT_EQ(codes, std::vector<int>{-3});
}

// Keeps the text sent with each reviewPopupClosed, in the order of arrival. It starts listening in
// awake, so it must be on its object before the first click.
class IndexListener : public engine::Component {
public:
    std::vector<std::string> answers;

protected:
    void awake() override { onMessage("reviewPopupClosed", [this](const std::string& a) { answers.push_back(a); }); }
};

TEST_F(DeviceUtilityTest, UtilityPopupAnswersThePressedIndexToTheNamedObject) {
    // The answer finds its object by name, so this name and the one given to ask must agree.
    IndexListener* listener = scene.engine.createObject("LevelComplete").addComponent<IndexListener>();
    const auto ask = [](const std::string& object) {
        Zanvo::Plugins::Utility::showNativePopupWithCallback(object, "reviewPopupClosed", "Enjoying the game?",
                                                             "Rate it", "Not now", "Accept", "Dont ask again");
    };
    // One reference serves the three popups, since each of them fills the same overlay again.
    const auto& overlay = receiver().overlay();
    ask("LevelComplete");
    ASSERT_EQ(overlay.buttonCount(), 3u);
    scene.click(overlay.buttonRect(0).center());  // cancel
    ask("LevelComplete");
    scene.click(overlay.buttonRect(2).center());  // drawn last: the second button
    ask("LevelComplete");
    scene.click(overlay.buttonRect(1).center());
    // The index follows the arguments, not the drawing: Not now is 0, Accept is 1 though drawn at
    // 2, and Dont ask again is 2 though drawn at 1.
    EXPECT_EQ(listener->answers, (std::vector<std::string>{"0", "1", "2"}));

    // An answer for an object that is gone is said so, not lost in silence.
    ask("Nobody");
    scene.click(receiver().overlay().buttonRect(0).center());
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no object \"Nobody\" to hear reviewPopupClosed(0)"));
}

}  // namespace
