/*
 * Lays pictures side by side as children and scrolls by moving its own transform, so the items
 * keep their places within the strip. Touches change only targetPositionX, in fractions of the
 * screen width, and each update() lets the strip spring after it. A touch that starts on an item
 * ends either as a scroll or as a selection, never both. setItems() must come first, as an empty
 * list skips update() entirely.
 */
#include "menu/paging/ScrollList.h"

#include "menu/framework/MenuInput.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Screen.h"

#include <cmath>

namespace menu {

void ScrollList::setItems(std::vector<engine::GuiTexture*> newItems) {
    // The rest of the class uses the items without null checks, so null entries are dropped here.
    std::erase(newItems, nullptr);
    items = std::move(newItems);
    targetPositionX = 0.0f;
    // The old selection is forgotten without a "deselect" message, and the listener is not told.
    selectedItem = touchedItem = -1;
    const float screenWidth = static_cast<float>(engine::Screen::width());
    float running = 0.0f;
    for (engine::GuiTexture* item : items) {
        item->transform().setParent(&transform(), true);
        glm::vec3 p = item->transform().localPosition();
        const engine::ScreenRect r = item->screenRect();
        // Shifts each item from where it now is on screen to the running left edge, turning pixels
        // into screen widths. With widths 100 and 60 and spacing 8 the edges are 0 and 108.
        p.x += (running - r.x) / screenWidth;
        item->transform().setLocalPosition(p);
        running += r.width + itemSpacingX;
    }
    // Takes off the gap added after the last item: in that example (176 - 8) / 480 = 0.35 on a
    // screen 480 wide.
    totalItemWidth = items.empty() ? 0.0f : (running - itemSpacingX) / screenWidth;
}

// An index outside the list, such as -1, clears the selection: the old item hears "deselect", no
// item hears "select", and the listener is still told.
void ScrollList::setSelectedItem(int newItem) {
    if (newItem == selectedItem) return;
    if (selectedItem >= 0 && selectedItem < static_cast<int>(items.size())) {
        items[static_cast<std::size_t>(selectedItem)]->sceneObject().broadcastMessage("deselect");
    }
    if (newItem >= 0 && newItem < static_cast<int>(items.size())) {
        items[static_cast<std::size_t>(newItem)]->sceneObject().broadcastMessage("select");
    }
    // Stored before the listener is called, so its handler reads the new item from
    // getSelectedItem(). Handlers of "select" and "deselect" run earlier and still see the old
    // one.
    selectedItem = newItem;
    if (listener && !listener->isDestroyed()) listener->broadcastMessage("scrollListSelectionChanged", sceneObject().name());
}

void ScrollList::update() {
    if (items.empty()) return;
    if (const engine::Touch* touch = MenuInput::firstTouch()) {
        switch (touch->phase) {
            case engine::TouchPhase::Began:
                // Cleared first, so a touch that begins beside the items stays at -1 and its later
                // phases do nothing.
                touchedItem = -1;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i]->hitTest(touch->position)) {
                        touchedItem = static_cast<int>(i);
                        break;
                    }
                }
                isScrollingItems = false;
                touchStartPos = touch->position;
                break;
            case engine::TouchPhase::Moved:
                if (touchedItem < 0) break;
                // The move that crosses the threshold only switches scrolling on; its distance is
                // not added, which avoids a jump of 10 pixels or more. Scrolling then lasts until
                // the next touch begins, even if the finger returns to its start.
                if (isScrollingItems) {
                    targetPositionX += touch->deltaPosition.x / static_cast<float>(engine::Screen::width());
                } else if (std::fabs(touch->position.x - touchStartPos.x) >= TOUCH_MOVE_X_BEFORE_SCROLL_STARTS) {
                    isScrollingItems = true;
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // A finger the system took away selects nothing.
                if (touchedItem >= 0 && !isScrollingItems && touch->phase == engine::TouchPhase::Ended) setSelectedItem(touchedItem);
                touchedItem = -1;
                break;
            case engine::TouchPhase::Stationary: break;
        }
    }
    // A critically damped spring with a smoothing time of 0.1 s.
    const float dt = engine().time().deltaTime();
    glm::vec3 p = transform().localPosition();
    const float omega = 2.0f / 0.1f;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 however long the frame. At dt = 0.02, x is
    // 0.4 and decay about 0.67; from rest, a distance of 1 shrinks to 1.4 * 0.67, about 0.94.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = p.x - targetPositionX;
    const float temp = (smoothDampVelocity + omega * change) * dt;
    // The velocity carries over between frames, so a target that moves mid-way bends the motion
    // without a jerk.
    smoothDampVelocity = (smoothDampVelocity - omega * temp) * decay;
    p.x = targetPositionX + (change + temp) * decay;
    transform().setLocalPosition(p);
}

}  // namespace menu
