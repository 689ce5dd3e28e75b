// The disc carousel of the level select: a ring of at most five disc objects, drags that snap,
// a tap that chooses, Back that restores, and a finger the system takes away.
#include "MenuFixture.h"

#include "menu/volisks/VoliskSelectBehaviour.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"

#include "game/volisk/VoliskData.h"

#include "engine/gui/Text3D.h"

namespace menu_test {

using menu::VoliskSelectBehaviour;
using menu::VoliskSelectState;

class VoliskSelectTest : public MenuFixture {
protected:
    game::VoliskData& discs() { return *engine().find("VoliskData")->getComponent<game::VoliskData>(); }
    VoliskSelectBehaviour* carousel() { return VoliskSelectBehaviour::current(); }

    // The player owns `count` discs (the free ones and then the first of the rest) and flies
    // the one at position `current` of the row.
    void ownDiscs(int count, int current) {
        for (int i = 0; i < discs().getCount() && static_cast<int>(gc().getUnlockedVoliskIndexes(discs()).size()) < count; ++i) {
            if (!gc().isVoliskUnlocked(discs(), i)) gc().unlockVolisk(discs(), i);
        }
        gc().setCurrentVolisk(discs(), gc().getUnlockedVoliskIndexes(discs())[static_cast<std::size_t>(current)]);
        carousel()->updateVolisks();
    }

    // At world 0's level select with the carousel risen.
    void openCarousel() {
        tap(onScreen("MainMenu/PlayButton"));
        tap(onScreen("World0/Sign"));
        auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect0");
        ASSERT_TRUE(runUntil([&] { return idleAt(levels); }));
        tap(onScreen("LevelSelect0/Sign/DiscButton"));
        ASSERT_EQ(levels->getState(), menu::LevelSelectMenuState::VoliskSelect);
        ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Idle; }));
    }
    glm::vec2 carouselPoint(const char* child) { return onScreen(std::string("VoliskSelect/") + child); }
};

// It used to start switched off, so it was never set up and no level select could find it.
TEST_F(VoliskSelectTest, TheCarouselIsSetUpWithTheSceneAndWaitsHidden) {
    startToMainMenu();
    ASSERT_NE(carousel(), nullptr);
    EXPECT_FALSE(carousel()->sceneObject().activeSelf());
    EXPECT_EQ(carousel()->getState(), VoliskSelectState::Hidden);
    EXPECT_GE(carousel()->getBufferSize(), 1);
}

TEST_F(VoliskSelectTest, TheRingHoldsAtMostFiveDiscsCentredOnTheCurrentOne) {
    startToMainMenu();
    struct Case {
        int owned;
        int current;
        int size;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{4, 2, 4, {0, 1, 2, 3}}, Case{8, 5, 5, {3, 4, 5, 6, 7}}, Case{8, 1, 5, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(std::to_string(c.owned) + " discs, current " + std::to_string(c.current));
        ownDiscs(c.owned, c.current);
        const auto& unlocked = carousel()->getUnlockedVoliskIndexes();
        ASSERT_GE(static_cast<int>(unlocked.size()), c.owned);
        ASSERT_EQ(static_cast<int>(unlocked.size()), c.owned);
        carousel()->sceneObject().setActive(true);
        carousel()->showAtLevelSelectMenu(nullptr, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_EQ(carousel()->getBufferSize(), c.size);
        EXPECT_EQ(carousel()->shownPositions(), c.shown);
        EXPECT_EQ(carousel()->getSelectedIndex(), c.current);
        carousel()->hide();
        ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Hidden; }));
        carousel()->sceneObject().setActive(false);
    }
}

TEST_F(VoliskSelectTest, DragsSnapFlicksStopAtTheEndAndATapChooses) {
    startToMainMenu();
    ownDiscs(8, 0);
    const int owned = static_cast<int>(carousel()->getUnlockedVoliskIndexes().size());
    openCarousel();
    const int firstChoice = gc().getCurrentVolisk();

    // A long fast flick to the left carries to the last disc, no further.
    drag({1000, 320}, {100, 320});
    ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Idle; }));
    EXPECT_EQ(carousel()->getSelectedIndex(), owned - 1);
    EXPECT_FLOAT_EQ(carousel()->getRowX(), -(owned - 1) * VoliskSelectBehaviour::VOLISK_SPACING_X);
    EXPECT_EQ(gc().getCurrentVolisk(), firstChoice) << "scrolling chooses nothing";

    // The finger taken away by the system ends the drag: the row settles instead of sliding on.
    input_->apply(engine::InputChange::fingerDown(0, {568, 320}));
    frames(1);
    input_->apply(engine::InputChange::fingerMove(0, {640, 320}));
    frames(1);
    input_->apply(engine::InputChange::fingerCancel(0));
    ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Idle; }, 300));

    // A touch that moved sideways cannot choose; a still tap on the centred disc does.
    const glm::vec2 select = carouselPoint("SelectCollider");
    drag(select, select + glm::vec2(12, 0));
    ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Idle; }));
    EXPECT_NE(carousel()->getState(), VoliskSelectState::AnimatingOut);
    EXPECT_EQ(gc().getCurrentVolisk(), firstChoice);
    const int nowCentred = carousel()->getUnlockedVoliskIndexes()[static_cast<std::size_t>(carousel()->getSelectedIndex())];
    tap(carouselPoint("SelectCollider"));
    EXPECT_EQ(gc().getCurrentVolisk(), nowCentred);
    auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect0");
    ASSERT_TRUE(runUntil([&] { return levels->getState() == menu::LevelSelectMenuState::LevelButtons; }));
    EXPECT_FALSE(carousel()->sceneObject().activeSelf());
    EXPECT_EQ(levels->voliskSelectButtonVoliskName->text(), discs().getVoliskName(nowCentred));
}

TEST_F(VoliskSelectTest, BackRestoresTheDiscOfBeforeAndStaysAtTheLevelSelect) {
    startToMainMenu();
    ownDiscs(4, 0);
    const int before = gc().getCurrentVolisk();
    openCarousel();
    tap(carouselPoint("NextCollider"));
    ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Idle; }));
    EXPECT_EQ(carousel()->getSelectedIndex(), 1);
    pressBack();
    auto* levels = station<menu::LevelSelectMenuBehaviour>("LevelSelect0");
    ASSERT_TRUE(runUntil([&] { return carousel()->getState() == VoliskSelectState::Hidden; }));
    EXPECT_EQ(gc().getCurrentVolisk(), before);
    EXPECT_EQ(camera()->getCurrentMenu(), levels) << "Back closes the carousel only";
    pressBack();
    EXPECT_TRUE(runUntil([&] { return idleAt(station<menu::MenuBehaviour>("World0")); }));
}

}  // namespace menu_test
