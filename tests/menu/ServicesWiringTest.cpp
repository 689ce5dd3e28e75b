// The menus on the desktop's service bridges: the privacy policy opened through the browser
// opener after the native popup, the version label, wallpapers saved into the pictures folder,
// the rewarded video and its stats-box refresh, and the menu held still under an overlay.
#include "MenuFixture.h"

#include "game/GameFixture.h"

#include "menu/options/OptionsMenuBehaviour.h"
#include "menu/shop/ShopMenuBehaviour.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "game/ads/AdColonyConnect.h"
#include "game/startup/HouseKeeperInit.h"
#include "game/upgrade/UpgradeData.h"

#include "engine/LogCapture.h"
#include "services/advertising/AdColony.h"
#include "services/advertising/AdColonyDesktop.h"
#include "services/advertising/AdColonyReceiver.h"
#include "services/deviceutility/DeviceUtility.h"
#include "services/deviceutility/DeviceUtilityReceiver.h"
#include "services/desktopui/DesktopOverlay.h"
#include "services/utility/BuildInfo.h"
#include "services/utility/Utility.h"
#include "common/plugins/Depository.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace menu_test {

namespace du = Zanvo::Common::Plugins::DeviceUtility;
using Zanvo::Plugins::DesktopOverlay;
using Zanvo::Plugins::Utility;

class ServicesWiringTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Stub programs are the whole PATH, so no real browser or desktop tool is started.
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        setenv("PATH", stubs.path().c_str(), 1);
        addStub(Utility::URL_OPENER, "exit 0");
        du::DeviceUtility::setPlatformBridge(nullptr);
        Zanvo::Plugins::AdColony::AdColony::Reset();
        Zanvo::Plugins::AdColony::AdColonyDesktop::setVideosAvailable(true);
    }
    void TearDown() override {
        MenuFixture::TearDown();
        Zanvo::Plugins::AdColony::AdColony::Reset();
        du::DeviceUtility::setPlatformBridge(nullptr);
        du::Depository::RemoveAll();
        Utility::SetBundleVersion(Zanvo::Plugins::BuildInfo::version());
        setenv("PATH", oldPath_.c_str(), 1);
    }

    void addStub(const std::string& name, const std::string& body) {
        stubs.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(stubs / name, std::filesystem::perms::owner_all);
    }

    du::DeviceUtilityReceiver& receiver() { return du::DeviceUtilityReceiver::findOrCreate(engine()); }
    bool nativePopupShown() { return receiver().isShowingPopup(); }
    // Clicks the native popup's button with that caption.
    void clickNative(const std::string& caption) {
        const DesktopOverlay& overlay = receiver().overlay();
        for (std::size_t i = 0; i < overlay.buttonCount(); ++i) {
            if (overlay.buttonText(i) == caption) {
                tap(overlay.buttonRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption;
    }

    menu::OptionsMenuBehaviour* openOptions() {
        auto* options = station<menu::OptionsMenuBehaviour>("Options");
        tap(onScreen("MainMenu/OptionsButton"));
        EXPECT_TRUE(runUntil([&] { return options->getState() == menu::OptionsMenuState::Shown; }));
        return options;
    }

    menu::ShopMenuBehaviour* shop() { return station<menu::ShopMenuBehaviour>("Shop"); }
    game::UpgradeData& upgrades() { return *engine().find("UpgradeData")->getComponent<game::UpgradeData>(); }
    int firstWallpaper() {
        for (int i = 0; i < upgrades().getUpgradeCount(); ++i) {
            if (upgrades().isUpgradeWallpaper(i)) return i;
        }
        return -1;
    }

    test_support::TempFolder stubs{"tarnwick-menu-stubs"};
    engine::LogCapture log;

private:
    std::string oldPath_;
};

TEST_F(ServicesWiringTest, PrivacyPolicyOpensInTheBrowserOnlyAfterTheNativePopupSaysOk) {
    Utility::SetBundleVersion("4.5.6");
    startToMainMenu();
    menu::OptionsMenuBehaviour* options = openOptions();
    EXPECT_EQ(options->versionText->text(), "Version 4.5.6");

    const std::string opened = std::string("openUrl: ") + menu::OptionsMenuBehaviour::PRIVACYPOLICY_URL;
    tap(centre(options->privacyPolicyButton->screenRect()));
    ASSERT_TRUE(nativePopupShown());
    EXPECT_EQ(receiver().overlay().line(0), menu::OptionsMenuBehaviour::PRIVACYPOLICY_POPUP_TITLE);
    EXPECT_EQ(receiver().overlay().line(1), menu::OptionsMenuBehaviour::PRIVACYPOLICY_POPUP_MESSAGE);
    EXPECT_FALSE(popupShown()) << "the native popup, not the game's own";
    clickNative("Cancel");
    EXPECT_FALSE(nativePopupShown());
    EXPECT_FALSE(log.contains(opened));
    EXPECT_EQ(options->getState(), menu::OptionsMenuState::Shown);

    tap(centre(options->privacyPolicyButton->screenRect()));
    clickNative("Ok");
    EXPECT_TRUE(log.contains(opened));
    EXPECT_FALSE(log.contains("openUrl refused"));
}

// Bought, then saved into the pictures folder from the reopened dialog; a save that fails says
// so in the popup and keeps the purchase, and the wallpaper can be saved later.
TEST_F(ServicesWiringTest, ABoughtWallpaperIsSavedIntoThePicturesFolderOrThePlayerIsTold) {
    test_support::TempFolder pictures{"tarnwick-menu-pictures"};
    startToMainMenu();
    const int wallpaper = firstWallpaper();
    ASSERT_GE(wallpaper, 0);
    const std::string name = upgrades().getWallpaperFilename(wallpaper);
    const std::string image = "\x89PNG\r\n\x1a\n-a park-";
    std::filesystem::create_directories(data_ / "Wallpapers");
    std::ofstream(data_ / "Wallpapers" / name, std::ios::binary) << image;
    const int price = upgrades().getUpgradeCost(wallpaper, 1);
    ASSERT_GT(price, 0);
    gc().addToPlayerAccountBalance(price + 10);

    // The first save fails: its folder would have to be made inside a file.
    pictures.write("blocker", "x");
    setenv("XDG_PICTURES_DIR", pictures.file("blocker/Pictures").c_str(), 1);
    tap(onScreen("MainMenu/ShopButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(shop()) && shop()->getState() == menu::ShopState::Idle; }));
    tap(centre(shop()->getTabButton(menu::ShopTab::Upgrades)->screenRect()));
    shop()->showItemDialog(wallpaper);
    ASSERT_EQ(popup()->okLargeButtonText->text(), "BUY " + std::to_string(price));
    tapPopupOk();
    EXPECT_EQ(gc().getPlayerAccountBalance(), 10);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades(), wallpaper), 1);
    ASSERT_TRUE(popupShown()) << "offered for saving at once";
    EXPECT_EQ(popupHeader(), upgrades().getUpgradeName(wallpaper));
    EXPECT_EQ(popup()->okLargeButtonText->text(), menu::ShopMenuBehaviour::SAVE_WALLPAPER_BUTTON);
    tapPopupOk();
    EXPECT_EQ(popupHeader(), menu::ShopMenuBehaviour::WALLPAPER_SAVE_FAILED_HEADER);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot make the pictures folder"));
    tapPopupOk();
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(shop()->getState(), menu::ShopState::Idle);
    EXPECT_EQ(camera()->getState(), menu::MenuCamState::Idle);
    EXPECT_EQ(gc().getUpgradeCurrentLevel(upgrades(), wallpaper), 1) << "the purchase stays";

    // Saved later from its card, without paying again.
    setenv("XDG_PICTURES_DIR", pictures.file("Pictures").c_str(), 1);
    shop()->showItemDialog(wallpaper);
    tapPopupOk();
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(shop()->getState(), menu::ShopState::Idle);
    std::ifstream saved(pictures / "Pictures" / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), image);
    EXPECT_EQ(gc().getPlayerAccountBalance(), 10);
}

// The main menu's free-coins link plays a video; the coins it pays show in the stats box at once.
TEST_F(ServicesWiringTest, TheFreeCoinsLinkPlaysAVideoAndItsRewardShowsInTheStatsBox) {
    startToMainMenu();
    auto& video = Zanvo::Plugins::AdColony::AdColonyReceiver::findOrCreate(engine());
    tap(onScreen("MainMenu/FreeCoinsButton"));
    ASSERT_TRUE(video.isPlaying());
    // Closed early: nothing paid, and the click on Close is not a tap on the menu below.
    const int coins = gc().getPlayerAccountBalance();
    tap(video.overlay().buttonRect(0).center());
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(gc().getPlayerAccountBalance(), coins);
    EXPECT_TRUE(idleAt(camera()->mainMenu));

    // Watched to the end, the reward reaches AdColonyConnect, which tells the menu.
    engine::SceneObject* houseKeeper = engine().find(game::HouseKeeperInit::HOUSE_KEEPER_NAME);
    ASSERT_NE(houseKeeper, nullptr);
    houseKeeper->getComponent<game::AdColonyConnect>()->AdColonyOnVirtualCurrencyAwarded(3);
    EXPECT_EQ(gc().getPlayerAccountBalance(), coins + 3);
    EXPECT_EQ(camera()->getStatsBox()->coinText(), std::to_string(coins + 3));

    // With no video to give, the player is told so.
    Zanvo::Plugins::AdColony::AdColonyDesktop::setVideosAvailable(false);
    tap(onScreen("MainMenu/FreeCoinsButton"));
    EXPECT_FALSE(video.isPlaying());
    ASSERT_TRUE(nativePopupShown());
    EXPECT_EQ(receiver().overlay().line(0), game::AdColonyConnect::ADCOLONY_NOVIDEOS_NATIVE_POPUP_TITLE);
}

// Under a desktop overlay the menu takes no touch and no back key, not even the click that
// closes the overlay.
TEST_F(ServicesWiringTest, AnOverlayKeepsTouchesAndTheBackKeyFromTheMenu) {
    startToMainMenu();
    std::string answer;
    du::DeviceUtility::ShowNativePopup("Title", "Message", "OK", [&](const std::string& pressed) { answer = pressed; });
    ASSERT_TRUE(DesktopOverlay::isAnyOpen());
    pressBack();
    EXPECT_FALSE(popupShown()) << "no quit popup under the overlay";
    tap(onScreen("MainMenu/PlayButton"));
    frames(30);
    EXPECT_TRUE(idleAt(camera()->mainMenu));

    // The click on the overlay's button, which lies over one of the menu's, closes the overlay
    // and does nothing else.
    const engine::ScreenRect ok = receiver().overlay().buttonRect(0);
    glm::vec2 under{-1.0f};
    for (const char* button : {"MainMenu/TrophiesButton", "MainMenu/ShopButton", "MainMenu/OptionsButton", "MainMenu/PlayButton"}) {
        if (under.x < 0.0f && ok.contains(onScreen(button))) under = onScreen(button);
    }
    ASSERT_GE(under.x, 0.0f) << "the test needs a menu button under the overlay's";
    tap(under);
    EXPECT_EQ(answer, "OK");
    EXPECT_FALSE(DesktopOverlay::isAnyOpen());
    frames(30);
    EXPECT_TRUE(idleAt(camera()->mainMenu));

    // Afterwards the menu answers again.
    pressBack();
    EXPECT_TRUE(popupShown());
}

// The shop's two analytics events: "Visit Shop" once per way into the shop, with where from,
// and "Shop Popup Choice" when the world menu's offer of the shop closes.
TEST_F(ServicesWiringTest, ShopAnalyticsSayHowThePlayerCameAndWhatTheyChose) {
    std::vector<game_test::RecordedEvent> events;
    Zanvo::Common::FlurryAnalytics::FlurryAnalytics::setPlatformBridge(std::make_unique<game_test::RecordingAnalytics>(events));
    startToMainMenu();
    auto shopEvents = [&] {
        std::vector<std::string> seen;
        for (const auto& e : events) {
            if (e.name != "Visit Shop" && e.name != "Shop Popup Choice") continue;
            std::string text = e.name;
            for (const auto& [key, value] : e.parameters) text += " " + key + "=" + value;
            seen.push_back(text);
        }
        return seen;
    };
    tap(onScreen("MainMenu/ShopButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(shop()) && shop()->getState() == menu::ShopState::Idle; }));
    shop()->showItemDialog(0);
    ASSERT_TRUE(popupShown());
    tapPopupOk();
    EXPECT_EQ(shopEvents(), std::vector<std::string>{"Visit Shop From=Menu"}) << "item dialogs are no shop popups";
    pressBack();
    ASSERT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));

    // World 1 with the coins but not the level: its popup offers XP from the shop.
    events.clear();
    gc().addToPlayerAccountBalance(gc().getWorldUnlockCost(1));
    auto* world1 = station<menu::WorldMenuBehaviour>("World1");
    tap(onScreen("MainMenu/PlayButton"));
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::ArrowRight)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(world1); }));
    tap(onScreen("World1/Sign"));
    tapPopupCancel();
    EXPECT_EQ(shopEvents(), std::vector<std::string>{"Shop Popup Choice Choice=Reject"});
    tap(onScreen("World1/Sign"));
    tapPopupOk();
    EXPECT_EQ(shopEvents(), (std::vector<std::string>{"Shop Popup Choice Choice=Reject", "Visit Shop From=Popup",
                                                      "Shop Popup Choice Choice=Accept"}));
    Zanvo::Common::FlurryAnalytics::FlurryAnalytics::setPlatformBridge(nullptr);
}

}  // namespace menu_test
