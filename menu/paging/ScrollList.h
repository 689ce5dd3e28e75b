#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {

// A horizontal strip of GUI pictures: drag it sideways, tap one to select it. The selected item
// hears "select", the one before it "deselect", and the listener "scrollListSelectionChanged"
// with the list's object name.
class ScrollList : public engine::Component {
public:
    static constexpr float TOUCH_MOVE_X_BEFORE_SCROLL_STARTS = 10.0f;  // pixels

    float itemSpacingX = 8.0f;

    static void registerFields(engine::FieldList<ScrollList>& f) { f.field("itemSpacingX", &ScrollList::itemSpacingX); }

    virtual void setListener(engine::SceneObject* newListener) { listener = newListener; }
    virtual void setItems(std::vector<engine::GuiTexture*> newItems);
    virtual void setSelectedItem(int newItem);
    int getSelectedItem() const { return selectedItem; }
    float getTotalItemWidth() const { return totalItemWidth; }

protected:
    void update() override;

private:
    std::vector<engine::GuiTexture*> items;
    engine::SceneObject* listener = nullptr;
    int selectedItem = -1;
    int touchedItem = -1;
    glm::vec2 touchStartPos{0.0f};
    bool isScrollingItems = false;
    float targetPositionX = 0.0f;
    float smoothDampVelocity = 0.0f;
    float totalItemWidth = 0.0f;
};

}  // namespace menu
