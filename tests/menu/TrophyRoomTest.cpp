// The trophy room: both tabs paged six at a time, won items in colour, the red badges with the
// new counts cleared by looking, the detail dialog holding the back key.
#include "MenuFixture.h"

#include "menu/shop/ShopItem.h"
#include "menu/trophies/TrophyRoomMenuBehaviour.h"

#include "game/trophy/TrophyData.h"
#include "game/volisk/VoliskData.h"

namespace menu_test {

using menu::TrophyRoomMenuBehaviour;
using menu::TrophyRoomState;
using menu::TrophyRoomTab;

class TrophyRoomTest : public MenuFixture {
protected:
    TrophyRoomMenuBehaviour* room() { return station<TrophyRoomMenuBehaviour>("TrophyRoom"); }
    game::TrophyData& trophies() { return *engine().find("TrophyData")->getComponent<game::TrophyData>(); }
};

TEST_F(TrophyRoomTest, TabsPagesBadgesAndTheDialog) {
    startToMainMenu();
    gc().unlockTrophy(trophies(), 0);
    const int newDiscs = gc().getNewVoliskCountForTrophyRoom(*engine().find("VoliskData")->getComponent<game::VoliskData>());
    ASSERT_GT(newDiscs, 0);
    ASSERT_GT(gc().getNewTrophyCountForTrophyRoom(), 0);
    tap(onScreen("MainMenu/TrophiesButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(room()) && room()->getState() == TrophyRoomState::Idle; }));
    EXPECT_EQ(room()->getCurrentTab(), TrophyRoomTab::Volisks);
    EXPECT_TRUE(room()->isBadgeShown(TrophyRoomTab::Volisks)) << "the disc badge stays on entry";
    EXPECT_TRUE(room()->isBadgeShown(TrophyRoomTab::Trophies));
    EXPECT_EQ(gc().getNewVoliskCountForTrophyRoom(*engine().find("VoliskData")->getComponent<game::VoliskData>()), 0)
        << "looking at the disc tab resets its count";

    tap(centre(room()->getTabButton(TrophyRoomTab::Trophies)->screenRect()));
    EXPECT_EQ(room()->getCurrentTab(), TrophyRoomTab::Trophies);
    EXPECT_FALSE(room()->isBadgeShown(TrophyRoomTab::Trophies));
    EXPECT_EQ(gc().getNewTrophyCountForTrophyRoom(), 0);
    EXPECT_EQ(room()->getTotalItemCount(), trophies().getTrophyCount());
    EXPECT_EQ(room()->getPageCount(), (trophies().getTrophyCount() + 5) / 6);
    EXPECT_EQ(room()->getPageItems()[0]->titleText(), trophies().getTrophyName(0));

    // Pages: the arrow, and the page kept per tab.
    tap(centre(room()->getArrow(true)->screenRect()));
    EXPECT_EQ(room()->getCurrentPage(), 1);
    tap(centre(room()->getTabButton(TrophyRoomTab::Volisks)->screenRect()));
    EXPECT_FALSE(room()->isBadgeShown(TrophyRoomTab::Volisks));
    EXPECT_EQ(room()->getCurrentPage(), 0);
    tap(centre(room()->getTabButton(TrophyRoomTab::Trophies)->screenRect()));
    EXPECT_EQ(room()->getCurrentPage(), 1) << "each tab returns to its page";

    // The last page holds what is left and clears the other slots.
    const int last = room()->getPageCount() - 1;
    while (room()->getCurrentPage() < last) tap(centre(room()->getArrow(true)->screenRect()));
    const int onLast = room()->getTotalItemCount() - last * 6;
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(room()->getPageItems()[static_cast<std::size_t>(slot)]->getAbsoluteIndex() >= 0, slot < onLast) << slot;
    }
    EXPECT_FALSE(room()->getArrow(true)->sceneObject().activeSelf());

    // The dialog: Back waits, a tap closes it, Back then leaves the room.
    room()->showItemDialog(last * 6);
    ASSERT_EQ(room()->getState(), TrophyRoomState::ItemDialog);
    EXPECT_EQ(popupHeader(), trophies().getTrophyName(last * 6));
    pressBack();
    EXPECT_EQ(room()->getState(), TrophyRoomState::ItemDialog);
    tapPopupOk();
    EXPECT_EQ(room()->getState(), TrophyRoomState::Idle);
    pressBack();
    EXPECT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
}

}  // namespace menu_test
