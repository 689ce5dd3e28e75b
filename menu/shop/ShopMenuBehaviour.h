#pragma once

#include "menu/framework/MenuBehaviour.h"
#include "menu/shop/ShopItem.h"
#include "menu/shop/ShopTab.h"
#include "menu/widgets/CardPanel.h"

#include "engine/Asset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GuiText;
class GuiTexture;
}  // namespace engine

namespace game {
class UpgradeData;
class VoliskData;
}  // namespace game

namespace menu {

enum class ShopState : std::int32_t { ShowingNextFrame = 0, Showing = 1, Hiding = 2, Idle = 3, ItemDialog = 4 };

// The shop's station: discs and upgrades for Star Coins, six cards a page, one tab per kind.
// A tap on a card opens the shared popup with the item; its OK buys through GameController.
// The panel is made in code when the shop is created and slides up from below when shown.
class ShopMenuBehaviour : public MenuBehaviour {
public:
    static constexpr int COLUMNS = CardPanel::COLUMNS;
    static constexpr int ROWS = CardPanel::ROWS;
    static constexpr const char* CENTER_MSG_NO_ITEMS = "Out of Stock";
    static constexpr const char* SAVE_WALLPAPER_BUTTON = "SAVE IN PHOTOS";
    static constexpr const char* WALLPAPER_SAVE_FAILED_HEADER = "NOT SAVED";
    static constexpr const char* WALLPAPER_SAVE_FAILED_TEXT =
        "The wallpaper could not be saved into your pictures folder. It stays yours: try again from the shop.";
    // Where the wallpaper images are, in the game's data.
    static constexpr const char* WALLPAPER_FOLDER = "Wallpapers/";

    engine::SoundClipAsset itemDialogToggleSound, itemBuySound, tabChangeSound, arrowButtonSound;

    static void registerFields(engine::FieldList<ShopMenuBehaviour>& f);

    bool onGenericButtonTapped(GenericMenuButton button) override;
    bool onGesture(Gesture gesture) override;
    void cameraWillMoveToMenu() override { show(); }
    void cameraWillMoveFromMenu() override { hide(); }
    int getPageDotsCount() const override;
    int getPageDotsCurrent() const override { return cards.page(); }

    void setOneTimeTabToOpen(ShopTab tab);
    void show();
    void hide();
    void setToVolisksTab();
    void setToUpgradesTab();
    void showItemDialog(int absoluteItemIndex);
    void itemDialogOkTapped();
    void closeItemDialog();

    ShopState getState() const { return state; }
    ShopTab getCurrentTab() const { return static_cast<ShopTab>(cards.tab()); }
    int getTotalItemCount() const { return totalItemCount; }
    int getCurrentPage() const { return cards.page(); }
    // The cards of the page shown; a card that holds nothing has absolute index -1.
    const std::vector<std::unique_ptr<ShopItem>>& getPageItems() const { return cards.cards(); }
    engine::GuiTexture* getTabButton(ShopTab tab) const { return cards.tabButton(static_cast<int>(tab)); }
    engine::GuiTexture* getArrow(bool right) const { return cards.arrow(right); }

protected:
    void awake() override;
    void update() override;

private:
    void build();
    void setTab(ShopTab tab);
    void showPage(int page);
    void goToPage(int page);
    void refreshTabs();
    void handleTouch();
    // What the card at this index shows and what it costs; false for an index outside the tab.
    struct ItemView {
        std::string title;
        std::string description;
        std::shared_ptr<engine::Texture> texture;
        std::string lockedText;
        int cost = 0;
        std::string altCostText;
        bool isNew = false;
        bool buyable = false;
        bool isWallpaper = false;
        // A bought wallpaper the desktop can save.
        bool saveable = false;
    };
    bool describe(int absoluteIndex, ItemView& view);
    void saveWallpaper(int index);

    game::VoliskData* voliskData = nullptr;
    game::UpgradeData* upgradeData = nullptr;
    CardPanel cards;
    engine::GuiText* centerMessage = nullptr;
    std::vector<int> lockedVoliskIndexes;
    int totalItemCount = 0;
    ShopState state = ShopState::Hiding;
    int itemDialogAbsoluteItemIndex = -1;
    bool hasOneTimeTabToOpen = false;
    ShopTab oneTimeTabToOpen = ShopTab::Volisks;
};

}  // namespace menu
