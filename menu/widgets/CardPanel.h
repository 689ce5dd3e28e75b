#pragma once

#include "menu/framework/Gesture.h"
#include "menu/paging/PageControl.h"
#include "menu/shop/ShopItem.h"
#include "menu/widgets/PanelSlide.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class GuiText;
class GuiTexture;
class SceneObject;
struct Touch;
}  // namespace engine

namespace menu {

// The panel the shop and the trophy room share: a dim backdrop, two tabs side by side, a page
// of 3x2 cards with an arrow either side, and the page each tab was left on. It slides up from
// below when shown. The owner says what the cards hold and what a tap does; the panel says
// what was tapped.
class CardPanel {
public:
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 2;
    static constexpr int PAGE_SIZE = COLUMNS * ROWS;
    static constexpr int TAB_COUNT = 2;
    // Where the tabs sit on the reference screen, so an owner can put things on them.
    static constexpr float TAB_X[TAB_COUNT] = {0.5f - 70.0f / 480.0f, 0.5f + 70.0f / 480.0f};
    static constexpr float TAB_Y = 0.76f;

    struct TabLabel {
        const char* buttonName;
        const char* textName;
        const char* text;
    };

    // What a finished touch picked out.
    struct Tap {
        enum class Kind { Nothing, Tab, LeftArrow, RightArrow, Card };
        Kind kind = Kind::Nothing;
        // The tab, or the item index of the card (-1 for a card that holds nothing).
        int index = -1;
    };

    CardPanel();
    ~CardPanel();
    CardPanel(const CardPanel&) = delete;
    CardPanel& operator=(const CardPanel&) = delete;

    // The root object, its backdrop and the two tabs with their labels. The root is an object of
    // its own because GUI elements take their place from their world position.
    void buildHeader(engine::Engine& engine, const char* rootName, const TabLabel& left, const TabLabel& right);
    // The arrows and the cards; called after the owner has added its own parts to the header.
    void buildPage();
    // A picture under the root, its inset in reference-screen pixels grown with the screen.
    engine::GuiTexture* makeTexture(const char* name, glm::vec3 at, glm::vec4 insetRef, const std::string& path,
                                    bool fullScreen = false);
    // A bold centred text under the root, its size in reference-screen points.
    engine::GuiText* makeText(const char* name, glm::vec3 at, int size, glm::vec4 colour, const std::string& text);

    void startShowing() { slide.startShowing(); }
    // One frame of an owner's state (ShowingNextFrame, Showing, Hiding, Idle, ItemDialog):
    // true when the panel is idle and may take a touch.
    template <class State>
    bool advance(State& state, float seconds);

    // The tab that is shown; setItemCount then returns to the page it was left on.
    void selectTab(int tab) { shownTab = tab; }
    int tab() const { return shownTab; }
    void setItemCount(int count);
    void colourTabs();
    void refreshArrows();
    // Fills every card of the page, each with the item index it stands for, and remembers the
    // page for the tab shown.
    void fillPage(int page, const std::function<void(ShopItem& card, int index)>& fill);
    // True when the page changed.
    bool goTo(int page) { return pageControl.GoTo(page, true); }
    // Where a sideways swipe leads; nothing for other gestures.
    std::optional<int> swipeTarget(Gesture gesture) const;
    // Fed with the first touch each idle frame: remembers where a touch began, and when it ends
    // says what both its start and its end were on. The tab already shown is no tab to tap.
    Tap takeTap(const engine::Touch* touch);

    int page() const { return pageControl.GetCurrentPage(); }
    int pageCount() const { return pageControl.GetPageCount(); }
    // The page dots are shown only when there is more than one page.
    int pageDotsCount() const { return pageCount() > 1 ? pageCount() : 0; }
    engine::SceneObject* root() const { return panel; }
    engine::GuiTexture* tabButton(int tab) const { return tabs[tab]; }
    engine::GuiTexture* arrow(bool right) const { return right ? rightArrow : leftArrow; }
    const std::vector<std::unique_ptr<ShopItem>>& cards() const { return slots; }

private:
    engine::Engine* engine_ = nullptr;
    glm::vec2 scale{1.0f};
    engine::SceneObject* panel = nullptr;
    PanelSlide slide;
    engine::GuiTexture* tabs[TAB_COUNT] = {nullptr, nullptr};
    engine::GuiTexture* leftArrow = nullptr;
    engine::GuiTexture* rightArrow = nullptr;
    std::vector<std::unique_ptr<ShopItem>> slots;
    PageControl pageControl;
    int shownTab = 0;
    int tabPage[TAB_COUNT] = {0, 0};
    glm::vec2 touchStartPos{-1.0e9f};
};

template <class State>
bool CardPanel::advance(State& state, float seconds) {
    switch (state) {
        case State::ShowingNextFrame: state = State::Showing; return false;
        case State::Showing:
        case State::Hiding:
            if (slide.step(state == State::Showing, seconds) && state == State::Showing) state = State::Idle;
            return false;
        case State::Idle: return true;
        case State::ItemDialog: return false;
    }
    return false;
}

}  // namespace menu
