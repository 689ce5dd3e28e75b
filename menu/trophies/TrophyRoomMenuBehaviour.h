#pragma once

#include "menu/framework/MenuBehaviour.h"
#include "menu/shop/ShopItem.h"
#include "menu/widgets/CardPanel.h"

#include "engine/Asset.h"

#include "game/volisk/VolisksForTrophyRoomData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GuiText;
class GuiTexture;
}  // namespace engine

namespace game {
class TrophyData;
class VoliskData;
}  // namespace game

namespace menu {

enum class TrophyRoomState : std::int32_t { ShowingNextFrame = 0, Showing = 1, Hiding = 2, Idle = 3, ItemDialog = 4 };
enum class TrophyRoomTab : std::int32_t { Volisks = 0, Trophies = 1 };

// The trophy room: the disc collection and the trophies, six a page, won ones in colour and the
// rest dimmed. Each tab header carries a red badge with the number of new items, cleared once
// the player has looked. A tap on an item shows it in the shared popup. The panel is made in
// code when the room is created and slides up from below.
class TrophyRoomMenuBehaviour : public MenuBehaviour {
public:
    static constexpr int COLUMNS = CardPanel::COLUMNS;
    static constexpr int ROWS = CardPanel::ROWS;

    engine::SoundClipAsset itemDialogToggleSound, tabChangeSound, arrowButtonSound;

    static void registerFields(engine::FieldList<TrophyRoomMenuBehaviour>& f);

    bool onGenericButtonTapped(GenericMenuButton button) override;
    bool onGesture(Gesture gesture) override;
    void cameraWillMoveToMenu() override { show(); }
    void cameraWillMoveFromMenu() override { hide(); }
    int getPageDotsCount() const override;
    int getPageDotsCurrent() const override { return cards.page(); }

    void show();
    void hide();
    void setToVolisksTab(bool clearNewCountBadges);
    void setToTrophiesTab(bool clearNewCountBadges);
    void showItemDialog(int absoluteItemIndex);
    void closeItemDialog();

    TrophyRoomState getState() const { return state; }
    TrophyRoomTab getCurrentTab() const { return static_cast<TrophyRoomTab>(cards.tab()); }
    int getTotalItemCount() const { return totalItemCount; }
    int getCurrentPage() const { return cards.page(); }
    int getPageCount() const { return cards.pageCount(); }
    bool isBadgeShown(TrophyRoomTab tab) const;
    const std::vector<std::unique_ptr<ShopItem>>& getPageItems() const { return cards.cards(); }
    engine::GuiTexture* getTabButton(TrophyRoomTab tab) const { return cards.tabButton(static_cast<int>(tab)); }
    engine::GuiTexture* getArrow(bool right) const { return cards.arrow(right); }

protected:
    void awake() override;
    void update() override;

private:
    void build();
    void setTab(TrophyRoomTab tab, bool clearBadge);
    void showPage(int page);
    void goToPage(int page);
    void setRedDotBadge(engine::GuiTexture* badge, engine::GuiText* badgeText, int count);
    void handleTouch();

    game::VoliskData* voliskData = nullptr;
    game::TrophyData* trophyData = nullptr;
    game::VolisksForTrophyRoomData volisks;
    CardPanel cards;
    engine::GuiTexture* volisksBadge = nullptr;
    engine::GuiTexture* trophiesBadge = nullptr;
    engine::GuiText* volisksBadgeText = nullptr;
    engine::GuiText* trophiesBadgeText = nullptr;
    int totalItemCount = 0;
    TrophyRoomState state = TrophyRoomState::Hiding;
};

}  // namespace menu
