// The shop: a disc bought once for its price, refusals that take nothing, the item dialog
// holding the back key, and the shop ready when the menu opens on it.
#include "MenuFixture.h"

#include "menu/shop/ShopMenuBehaviour.h"
#include "menu/volisks/VoliskSelectBehaviour.h"
#include "menu/widgets/StatsBox2DBehaviour.h"
#include "menu/worlds/WorldMenuBehaviour.h"

#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/LogCapture.h"

#include <algorithm>

namespace menu_test {

using menu::ShopMenuBehaviour;
using menu::ShopState;

class ShopTest : public MenuFixture {
protected:
    ShopMenuBehaviour* shop() { return station<ShopMenuBehaviour>("Shop"); }
    game::VoliskData& discs() { return *engine().find("VoliskData")->getComponent<game::VoliskData>(); }
    void openShop() {
        tap(onScreen("MainMenu/ShopButton"));
        ASSERT_TRUE(runUntil([&] { return idleAt(shop()) && shop()->getState() == ShopState::Idle; }));
    }
    glm::vec2 cardCentre(int slot) {
        return centre(shop()->getPageItems()[static_cast<std::size_t>(slot)]->getAbsoluteIndex() >= 0
                          ? cardRect(slot) : engine::ScreenRect{});
    }
    engine::ScreenRect cardRect(int slot) {
        // The card's background is its first GUI texture.
        engine::SceneObject* item = engine().find("ShopPanel");
        std::vector<engine::GuiTexture*> cards;
        for (engine::Transform* child : item->transform().children()) {
            if (child->sceneObject().name() == "ShopItem") {
                cards.push_back(child->sceneObject().getComponentInChildren<engine::GuiTexture>());
            }
        }
        return cards.at(static_cast<std::size_t>(slot))->screenRect();
    }
};

TEST_F(ShopTest, ADiscIsBoughtOnceForItsPriceAndJoinsTheCarousel) {
    engine::LogCapture log;
    startToMainMenu();
    openShop();
    ASSERT_GT(shop()->getTotalItemCount(), 0);
    const int disc = gc().getPurchasableVoliskIndexes(discs()).front();
    const int price = discs().getVoliskUnlockCost(disc);
    ASSERT_GT(price, 0);

    // Too poor, then too low a level: the dialog says so and takes nothing.
    tap(cardCentre(0));
    ASSERT_EQ(shop()->getState(), ShopState::ItemDialog);
    EXPECT_EQ(popupHeader(), discs().getVoliskName(disc));
    pressBack();
    EXPECT_EQ(shop()->getState(), ShopState::ItemDialog) << "Back waits for the dialog";
    EXPECT_EQ(camera()->getCurrentMenu(), shop());
    tapPopupOk();
    EXPECT_EQ(shop()->getState(), ShopState::Idle);
    EXPECT_FALSE(gc().isVoliskUnlocked(discs(), disc));

    gc().addToPlayerAccountBalance(price + 7);
    gc().addToPlayerXP(game::GameController::getXPNeededForPlayerLevel(discs().getVoliskRequiredLevel(disc)) - gc().getPlayerXP());
    camera()->updateStatsBox();
    shop()->show();
    ASSERT_TRUE(runUntil([&] { return shop()->getState() == ShopState::Idle; }));
    tap(cardCentre(0));
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(popup()->okLargeButtonText->text(), "BUY " + std::to_string(price));
    const std::size_t carouselBefore = menu::VoliskSelectBehaviour::current()->getUnlockedVoliskIndexes().size();
    tapPopupOk();
    EXPECT_TRUE(gc().isVoliskUnlocked(discs(), disc));
    EXPECT_EQ(gc().getPlayerAccountBalance(), 7) << "the price is taken once";
    EXPECT_EQ(camera()->getStatsBox()->coinText(), "7");
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Purchase Volisk"));
    EXPECT_EQ(menu::VoliskSelectBehaviour::current()->getUnlockedVoliskIndexes().size(), carouselBefore + 1);
    const auto forSale = gc().getPurchasableVoliskIndexes(discs());
    EXPECT_EQ(std::count(forSale.begin(), forSale.end(), disc), 0) << "a bought disc leaves the shelf";

    // Paging: the arrow turns a page, Back leaves the shop.
    const int page = shop()->getCurrentPage();
    tap(centre(shop()->getArrow(true)->screenRect()));
    EXPECT_EQ(shop()->getCurrentPage(), page + 1);
    tap(centre(shop()->getTabButton(menu::ShopTab::Upgrades)->screenRect()));
    EXPECT_EQ(shop()->getCurrentTab(), menu::ShopTab::Upgrades);
    EXPECT_EQ(shop()->getCurrentPage(), 0);
    pressBack();
    EXPECT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
}

// The lock popup of a world the player's level is too low for offers XP: it opens the shop on
// its upgrades.
TEST_F(ShopTest, AWorldTooHighForThePlayerSendsThemToTheUpgrades) {
    startToMainMenu();
    gc().addToPlayerAccountBalance(gc().getWorldUnlockCost(1));
    auto* world1 = station<menu::WorldMenuBehaviour>("World1");
    tap(onScreen("MainMenu/PlayButton"));
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::ArrowRight)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(world1); }));
    tap(onScreen("World1/Sign"));
    EXPECT_EQ(popup()->okLargeButtonText->text(), "GET XP BOOST");
    tapPopupOk();
    ASSERT_TRUE(runUntil([&] { return idleAt(shop()) && shop()->getState() == ShopState::Idle; }));
    EXPECT_EQ(shop()->getCurrentTab(), menu::ShopTab::Upgrades);
}

// Back from a level that asked for the shop: it is shown at once and works on its first frame
// (it used to run before its own set-up).
TEST_F(ShopTest, TheMenuCanOpenStraightOnTheShop) {
    gc().loadMainMenuAndGoToShop();
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "mainmenu" && camera(); }));
    frames(1);
    EXPECT_EQ(camera()->getCurrentMenu(), shop());
    EXPECT_FALSE(gc().shouldMainMenuGoToShop());
    ASSERT_TRUE(runUntil([&] { return shop()->getState() == ShopState::Idle; }));
    EXPECT_GT(shop()->getTotalItemCount(), 0);
    EXPECT_GE(shop()->getPageItems().front()->getAbsoluteIndex(), 0);
}

}  // namespace menu_test

namespace menu_test {

// The "new" badge on the way to the shop goes away for good once the player has followed it.
TEST_F(ShopTest, TheNewBadgeOnTheShopButtonGoesOnceFollowed) {
    startToMainMenu();
    engine::SceneObject* label = findPath("MainMenu/ShopButton/NewLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->activeSelf());
    openShop();
    EXPECT_FALSE(label->activeSelf());
    gc().loadMainMenu();
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "loading"; }));
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "mainmenu" && camera(); }));
    frames(1);
    label = findPath("MainMenu/ShopButton/NewLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->activeSelf()) << "still gone in the next visit";
}

}  // namespace menu_test
