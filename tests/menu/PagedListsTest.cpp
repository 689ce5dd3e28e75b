// Paging by finger: flicks turn one page, slow drags snap to the page in the centre; the dots
// follow the page by rewriting only their texture coordinates.
#include "MenuFixture.h"

#include "menu/paging/PageControl.h"
#include "menu/paging/PageDots.h"

#include "engine/LogCapture.h"
#include "engine/render/Mesh.h"

namespace menu_test {

using menu::PageControl;

// Five pages half a window wide, settled on the first.
PageControl fivePages() {
    PageControl pages;
    pages.SetPageCount(5);
    pages.SetPageSize(0.5f);
    // Jumps without animation, so the tests start from a resting offset.
    pages.GoTo(0, false);
    return pages;
}

void settle(PageControl& pages, double& now) {
    // Ten seconds of frames with no finger down, ample for the snap to finish. The clock is taken
    // by reference and advanced here, so a caller can go on with times that do not run backwards.
    for (int i = 0; i < 600; ++i) pages.Update(false, 0.0f, now += 1.0 / 60.0, 1.0f / 60.0f);
}

TEST(PageControlTest, AFlickTurnsOnePageAndASlowDragSnapsToTheCentre) {
    // Travel is in window widths and duration in seconds. With pages 0.5 wide, a slow travel of
    // -1.1 is 2.2 pages and snaps to page 2, while -0.1 is 0.2 of a page and falls back to page 0.
    // The same -1.1 within 0.15 seconds is a flick and turns just one page.
    struct Case {
        const char* what;
        float travel;
        double duration;
        int page;
    };
    for (const Case& c : {Case{"a quick flick past two pages still turns one", -1.1f, 0.15, 1},
                          Case{"a quick flick back from the first page stays", 0.4f, 0.1, 0},
                          Case{"a slow drag snaps to the page nearest the centre", -1.1f, 1.0, 2},
                          Case{"a slow short drag falls back", -0.1f, 1.0, 0}}) {
        SCOPED_TRACE(c.what);
        PageControl pages = fivePages();
        double now = 10.0;
        // The first touch sets the point the drag is measured from, so the content does not jump
        // to the finger. Update() returns false here and during the drag, as the page changes on
        // release.
        EXPECT_FALSE(pages.Update(true, 0.3f, now, 1.0f / 60.0f));
        EXPECT_FALSE(pages.Update(true, 0.3f + c.travel, now + c.duration, 1.0f / 60.0f));
        // The offset is not clamped while the finger is down: the second case pulls 0.4 beyond the
        // first page and is still followed in full.
        EXPECT_FLOAT_EQ(pages.GetOffset(), pages.GetOffsetForPage(0) + c.travel) << "the content follows the finger";
        now += c.duration;
        // The release reports true when it changes the page. The position passed with no finger
        // down is a filler and must not count as travel.
        EXPECT_EQ(pages.Update(false, 0.0f, now, 1.0f / 60.0f), c.page != 0);
        EXPECT_EQ(pages.GetCurrentPage(), c.page);
        settle(pages, now);
        EXPECT_FLOAT_EQ(pages.GetOffset(), pages.GetOffsetForPage(c.page));
    }
}

TEST(PageControlTest, EdgesVisiblePagesAndRefusedSettings) {
    PageControl pages = fivePages();
    // Out-of-range pages are clamped and not refused: 9 becomes 4, the last of five, and -3
    // becomes 0.
    EXPECT_TRUE(pages.GoTo(9, false));
    EXPECT_EQ(pages.GetCurrentPage(), 4);
    EXPECT_FALSE(pages.GoToNext()) << "no page after the last";
    EXPECT_EQ(pages.GetCurrentPage(), 4);
    EXPECT_TRUE(pages.GoTo(-3, true));
    // The current page changes at once even for an animated move; no Update() has run in between.
    EXPECT_EQ(pages.GetCurrentPage(), 0);

    PageControl boundary = fivePages();
    boundary.GoTo(1, false);  // offset 0: page 1 centred at 0.5, the window's edges on page borders
    EXPECT_EQ(boundary.GetFirstVisiblePage(), 0);
    EXPECT_EQ(boundary.GetLastVisiblePage(), 3) << "an edge on a page border counts the page after it";
    EXPECT_EQ(boundary.GetPageInCenter(), 1);

    engine::LogCapture log;
    PageControl refused = fivePages();
    refused.SetPageCount(0);
    refused.SetPageSize(-1.0f);
    // An empty range is refused just like a reversed one, since the start must lie strictly below
    // the end.
    refused.SetVisibleRange(1.0f, 1.0f);
    refused.SetSwipeThreshold(0.0f);
    refused.SetSnapThreshold(-0.5f);
    refused.SetMaxSpeed(0.0f);
    for (const char* message : {"pageCount must be > 0, was:0", "pageSize must be > 0.0, was:", "visibleStart must be < visibleEnd",
                                "swipeThreshold must be > 0.0", "snapThreshold must be > 0.0", "maxSpeed must be > 0.0"}) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, message)) << message;
    }
    // A refused value leaves the earlier setting in place: the count and size from fivePages(),
    // and for the speed the 3.0 that the control started with.
    EXPECT_EQ(refused.GetPageCount(), 5);
    EXPECT_FLOAT_EQ(refused.GetPageSize(), 0.5f);
    EXPECT_FLOAT_EQ(refused.GetVisibleEnd(), 1.0f);
    EXPECT_FLOAT_EQ(refused.GetMaxSpeed(), 3.0f);
}

// Adds nothing to MenuFixture; the type gives these tests a suite name of their own.
class PageDotsTest : public MenuFixture {};

TEST_F(PageDotsTest, TheCurrentDotIsHighlightedAndABadPageIsRefused) {
    auto* dots = engine().createObject("Dots").addComponent<menu::PageDots>();
    dots->init(4, 1);
    ASSERT_NE(dots->getMesh(), nullptr);
    EXPECT_TRUE(dots->isVisible());
    // Two triangles for each of the four dots.
    EXPECT_EQ(dots->getMesh()->triangleCount(), 8u);
    // A dot owns four consecutive vertices, so dot 3 starts at index 12. The first vertex's
    // horizontal texture coordinate is enough to tell the dot's state: 0.5 marks the highlighted
    // one.
    auto highlighted = [&](int dot) { return dots->getMesh()->uvs()[static_cast<std::size_t>(dot) * 4].x == 0.5f; };
    EXPECT_TRUE(highlighted(1));
    EXPECT_FALSE(highlighted(0));
    EXPECT_FLOAT_EQ(dots->getMesh()->vertices()[0].x, -2.0f) << "the row is centred";

    // Kept as a copy, not a reference, or the comparison after setPage() would set the mesh
    // against itself.
    const std::vector<glm::vec3> vertices = dots->getMesh()->vertices();
    dots->setPage(3);
    EXPECT_TRUE(highlighted(3));
    EXPECT_FALSE(highlighted(1));
    EXPECT_EQ(dots->getMesh()->vertices(), vertices);

    engine::LogCapture log;
    // Pages count from zero, so with four dots 3 is the last valid page. The refused call leaves
    // the highlight's page as it was.
    dots->setPage(4);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Trying to set an invalid page: 4 (page count: 4)"));
    EXPECT_EQ(dots->getCurrentPage(), 3);

    dots->hide();
    EXPECT_FALSE(dots->isVisible());
    // No dots and page -1 is a valid empty state: the mesh still exists but has no triangles.
    dots->init(0, -1);
    EXPECT_EQ(dots->getMesh()->triangleCount(), 0u);
}

TEST_F(PageDotsTest, TheWorldSignsShowWhichWorldIsInFront) {
    startToMainMenu();
    // The dots are found although hidden, and the same component is shown and hidden again through
    // the rest of the test.
    auto* dots = engine().findObjectOfType<menu::PageDots>();
    ASSERT_NE(dots, nullptr);
    EXPECT_FALSE(dots->isVisible()) << "no dots at the main menu";
    tap(onScreen("MainMenu/PlayButton"));
    ASSERT_TRUE(runUntil([&] { return idleAt(station<menu::MenuBehaviour>("World0")); }));
    EXPECT_TRUE(dots->isVisible());
    // One dot per world, taken from the game controller so that the test holds when worlds are
    // added.
    EXPECT_EQ(dots->getPageCount(), gc().getWorldCount());
    EXPECT_EQ(dots->getCurrentPage(), 0);
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::ArrowRight)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(station<menu::MenuBehaviour>("World1")); }));
    EXPECT_EQ(dots->getCurrentPage(), 1);
    tap(centre(camera()->getGenericButton(menu::GenericMenuButton::Home)->screenRect()));
    ASSERT_TRUE(runUntil([&] { return idleAt(camera()->mainMenu); }));
    EXPECT_FALSE(dots->isVisible());
}

}  // namespace menu_test
