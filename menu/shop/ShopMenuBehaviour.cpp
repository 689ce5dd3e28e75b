#include "menu/shop/ShopMenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuInput.h"
#include "menu/gui/DynamicGUIElement.h"
#include "menu/gui/Globals.h"
#include "menu/volisks/VoliskSelectBehaviour.h"
#include "menu/widgets/PopupBehaviour.h"

#include "game/GameController.h"
#include "game/upgrade/UpgradeData.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "services/wallpaper/WallpaperSaver.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace menu {

namespace {

constexpr int PAGE_SIZE = ShopMenuBehaviour::COLUMNS * ShopMenuBehaviour::ROWS;

}  // namespace

void ShopMenuBehaviour::registerFields(engine::FieldList<ShopMenuBehaviour>& f) {
    f.inherit<MenuBehaviour>();
    f.field("itemDialogToggleSound", &ShopMenuBehaviour::itemDialogToggleSound)
        .field("itemBuySound", &ShopMenuBehaviour::itemBuySound)
        .field("tabChangeSound", &ShopMenuBehaviour::tabChangeSound)
        .field("arrowButtonSound", &ShopMenuBehaviour::arrowButtonSound);
}

// Everything is set up here, when the scene is made, so that a shop the camera shows at once
// (back from a level that asked for it) is ready on its first frame.
void ShopMenuBehaviour::awake() {
    MenuBehaviour::awake();
    onMessage("shopDialogBuy", &ShopMenuBehaviour::itemDialogOkTapped);
    onMessage("shopDialogClose", &ShopMenuBehaviour::closeItemDialog);
    if (engine::SceneObject* o = engine().find("VoliskData")) voliskData = o->getComponent<game::VoliskData>();
    if (engine::SceneObject* o = engine().find("UpgradeData")) upgradeData = o->getComponent<game::UpgradeData>();
    pageControl.SetPageSize(1.0f);
    gui::DynamicGUIElement::updateUpwardsScaling(engine::Screen::size());
    build();
    panel->setActive(false);
}

void ShopMenuBehaviour::build() {
    engine::Engine& e = engine();
    // A root object of its own: GUI elements take their place from their world position, which
    // must not carry the station's place in the 3D scene.
    panel = &e.createObject("ShopPanel");
    slide.attach(panel);
    engine::Transform& p = panel->transform();
    const glm::vec2 s{gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.x, gui::DynamicGUIElement::IPHONE4_UPWARDS_SCALING.y};
    auto makeTexture = [&](const char* name, glm::vec3 at, glm::vec4 insetRef, const std::string& path, bool fullScreen = false) {
        engine::SceneObject& o = e.createObject(name, &p);
        o.transform().setLocalPosition(at);
        o.transform().setLocalScale(fullScreen ? glm::vec3(1.0f) : glm::vec3(0.0f, 0.0f, 1.0f));
        auto* t = o.addComponent<engine::GuiTexture>();
        t->setPixelInset({insetRef.x * s.x, insetRef.y * s.y, insetRef.z * s.x, insetRef.w * s.y});
        t->setTexture(e.resources().load<engine::Texture>(path));
        return t;
    };
    auto makeText = [&](const char* name, glm::vec3 at, int size, glm::vec4 colour) {
        engine::SceneObject& o = e.createObject(name, &p);
        o.transform().setLocalPosition(at);
        auto* t = o.addComponent<engine::GuiText>();
        t->setFontSize(static_cast<int>(static_cast<float>(size) * s.y));
        t->setFontStyle(engine::FontStyle::Bold);
        t->setAnchor(engine::TextAnchor::MiddleCenter);
        t->setAlignment(engine::TextAlignment::Center);
        t->setColor(colour);
        return t;
    };
    engine::GuiTexture* dim = makeTexture("Dim", {0.5f, 0.5f, 150.0f}, {0, 0, 0, 0}, "Textures/GUI/white", true);
    dim->setColor({0.05f, 0.1f, 0.2f, 0.22f});
    volisksTab = makeTexture("VolisksTab", {0.5f - 70.0f / 480.0f, 0.76f, 160.0f}, {-60, -14, 120, 28}, "Textures/GUI/button_wide");
    upgradesTab = makeTexture("UpgradesTab", {0.5f + 70.0f / 480.0f, 0.76f, 160.0f}, {-60, -14, 120, 28}, "Textures/GUI/button_wide");
    volisksTabText = makeText("VolisksTabText", {0.5f - 70.0f / 480.0f, 0.76f, 161.0f}, 12, {1, 1, 1, 1});
    volisksTabText->setText("VOLISKS");
    upgradesTabText = makeText("UpgradesTabText", {0.5f + 70.0f / 480.0f, 0.76f, 161.0f}, 12, {1, 1, 1, 1});
    upgradesTabText->setText("UPGRADES");
    centerMessage = makeText("CenterMessage", {0.5f, 0.42f, 161.0f}, 18, {1, 1, 1, 1});
    leftArrow = makeTexture("LeftArrow", {0.0f, 0.42f, 161.0f}, {8, -20, 40, 40}, "Textures/GUI/button_left");
    rightArrow = makeTexture("RightArrow", {1.0f, 0.42f, 161.0f}, {-48, -20, 40, 40}, "Textures/GUI/button_right");
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const glm::vec2 centre{0.5f + static_cast<float>(column - 1) * 140.0f / 480.0f,
                                   0.54f - static_cast<float>(row) * 106.0f / 320.0f};
            pageItems.push_back(std::make_unique<ShopItem>(e, p, centre, 170));
        }
    }
}

void ShopMenuBehaviour::setOneTimeTabToOpen(ShopTab tab) {
    hasOneTimeTabToOpen = true;
    oneTimeTabToOpen = tab;
}

void ShopMenuBehaviour::show() {
    if (!voliskData || !upgradeData) engine::Log::error("Shop not initialized. Make sure at least the root object is not deactivated");
    slide.startShowing();
    state = ShopState::ShowingNextFrame;
    lockedVoliskIndexes = voliskData ? game::GameController::getInstance().getPurchasableVoliskIndexes(*voliskData) : std::vector<int>{};
    const ShopTab tab = hasOneTimeTabToOpen ? oneTimeTabToOpen : ShopTab::Volisks;
    hasOneTimeTabToOpen = false;
    setTab(tab);
}

void ShopMenuBehaviour::hide() {
    if (state == ShopState::ItemDialog) closeItemDialog();
    state = ShopState::Hiding;
}

void ShopMenuBehaviour::setToVolisksTab() { setTab(ShopTab::Volisks); }
void ShopMenuBehaviour::setToUpgradesTab() { setTab(ShopTab::Upgrades); }

void ShopMenuBehaviour::setTab(ShopTab tab) {
    currentTab = tab;
    totalItemCount = tab == ShopTab::Volisks ? static_cast<int>(lockedVoliskIndexes.size())
                                             : (upgradeData ? upgradeData->getUpgradeCount() : 0);
    pageControl.SetPageCount(std::max(1, (totalItemCount + PAGE_SIZE - 1) / PAGE_SIZE));
    pageControl.GoTo(tabCurrentPage[static_cast<int>(tab)], false);
    refreshTabs();
    showPage(pageControl.GetCurrentPage());
}

void ShopMenuBehaviour::refreshTabs() {
    const glm::vec4 active{0.5f, 0.5f, 0.5f, 0.5f}, inactive{0.25f, 0.28f, 0.32f, 0.5f};
    volisksTab->setColor(currentTab == ShopTab::Volisks ? active : inactive);
    upgradesTab->setColor(currentTab == ShopTab::Upgrades ? active : inactive);
    centerMessage->setText(currentTab == ShopTab::Volisks && totalItemCount == 0 ? CENTER_MSG_NO_ITEMS : "");
    leftArrow->sceneObject().setActive(pageControl.GetCurrentPage() > 0);
    rightArrow->sceneObject().setActive(pageControl.GetCurrentPage() < pageControl.GetPageCount() - 1);
}

bool ShopMenuBehaviour::describe(int index, ItemView& view) {
    game::GameController& gc = game::GameController::getInstance();
    if (index < 0 || index >= totalItemCount) return false;
    if (currentTab == ShopTab::Volisks) {
        if (!voliskData) return false;
        const int disc = lockedVoliskIndexes[static_cast<std::size_t>(index)];
        view.title = voliskData->getVoliskName(disc);
        view.description = voliskData->getVoliskSpecialText(disc) + ". " + voliskData->getVoliskDescription(disc);
        view.texture = voliskData->getVoliskMenuTexture(disc);
        view.cost = voliskData->getVoliskUnlockCost(disc);
        view.isNew = gc.shouldShowNewItemOverlaysInShop() && voliskData->isVoliskNew(disc);
        const int level = voliskData->getVoliskRequiredLevel(disc);
        if (gc.isVoliskUnlocked(*voliskData, disc)) {
            view.altCostText = "OWNED";
        } else if (gc.getPlayerLevel() < level) {
            view.lockedText = "LEVEL " + std::to_string(level);
        } else {
            view.buyable = true;
        }
        return true;
    }
    if (!upgradeData) return false;
    // Level 0 is "not bought"; the cost of a level is what buying it takes.
    const int levels = upgradeData->getUpgradeLevelCount(index);
    const int level = std::clamp(gc.getUpgradeCurrentLevel(*upgradeData, index), 0, std::max(levels - 1, 0));
    view.title = upgradeData->getUpgradeName(index);
    view.description = upgradeData->getUpgradeDescription(index);
    view.texture = upgradeData->getUpgradeTexture(index, level).shared();
    view.isWallpaper = upgradeData->isUpgradeWallpaper(index);
    if (level < levels - 1) {
        view.isNew = gc.shouldShowNewItemOverlaysInShop() && upgradeData->isUpgradeNew(index);
        view.cost = upgradeData->getUpgradeCost(index, level + 1);
        view.buyable = true;
    } else if (view.isWallpaper || upgradeData->isUpgradeBuyAll(index)) {
        view.altCostText = "Purchased";
        view.saveable = view.isWallpaper && Zanvo::Plugins::WallpaperSaver::IsAvailable();
    } else {
        view.altCostText = "Fully Upgraded";
    }
    return true;
}

void ShopMenuBehaviour::showPage(int page) {
    tabCurrentPage[static_cast<int>(currentTab)] = page;
    for (std::size_t slot = 0; slot < pageItems.size(); ++slot) {
        const int index = page * PAGE_SIZE + static_cast<int>(slot);
        ItemView view;
        if (describe(index, view)) {
            pageItems[slot]->init(index, view.title, view.texture, view.lockedText, view.cost, view.altCostText, view.isNew);
        } else {
            pageItems[slot]->clear();
        }
    }
    refreshTabs();
    if (MenuCameraBehaviour* cam = camBehaviour(); cam && cam->getCurrentMenu() == this) cam->refreshPageDots();
}

void ShopMenuBehaviour::goToPage(int page) {
    if (pageControl.GoTo(page, true)) {
        playSound(arrowButtonSound.shared());
        showPage(pageControl.GetCurrentPage());
    }
}

int ShopMenuBehaviour::getPageDotsCount() const { return pageControl.GetPageCount() > 1 ? pageControl.GetPageCount() : 0; }

void ShopMenuBehaviour::showItemDialog(int absoluteItemIndex) {
    ItemView view;
    MenuCameraBehaviour* cam = camBehaviour();
    PopupBehaviour* popup = cam ? cam->getPopup() : nullptr;
    if (!popup || !describe(absoluteItemIndex, view)) return;
    playSound(itemDialogToggleSound.shared());
    itemDialogAbsoluteItemIndex = absoluteItemIndex;
    state = ShopState::ItemDialog;
    cam->enterPopupState();
    const game::GameController& gc = game::GameController::getInstance();
    std::string text = view.description;
    if (view.buyable && gc.getPlayerAccountBalance() < view.cost) {
        const int missing = view.cost - gc.getPlayerAccountBalance();
        text += " You need " + std::to_string(missing) + (missing == 1 ? " more Star Coin." : " more Star Coins.");
        popup->show(view.title, text, true, "", false, &sceneObject(), "shopDialogClose", "");
    } else if (view.buyable) {
        popup->show(view.title, text, true, "BUY " + std::to_string(view.cost), true, &sceneObject(), "shopDialogBuy", "shopDialogClose");
    } else if (view.saveable) {
        popup->show(view.title, text, true, SAVE_WALLPAPER_BUTTON, true, &sceneObject(), "shopDialogBuy", "shopDialogClose");
    } else {
        if (!view.lockedText.empty()) text += " Reach " + view.lockedText + " to buy it.";
        if (view.isWallpaper && view.altCostText == "Purchased") text += " Pictures cannot be saved on this device.";
        popup->show(view.title, text, true, "", false, &sceneObject(), "shopDialogClose", "");
    }
}

void ShopMenuBehaviour::itemDialogOkTapped() {
    ItemView view;
    game::GameController& gc = game::GameController::getInstance();
    const int index = itemDialogAbsoluteItemIndex;
    const bool described = describe(index, view);
    if (described && view.saveable) {
        saveWallpaper(index);
        return;
    }
    const int before = gc.getPlayerAccountBalance();
    if (described && view.buyable && before >= view.cost) {
        if (currentTab == ShopTab::Volisks && voliskData) {
            gc.buyVolisk(*voliskData, lockedVoliskIndexes[static_cast<std::size_t>(index)]);
        } else if (currentTab == ShopTab::Upgrades && upgradeData && voliskData) {
            gc.buyUpgrade(*upgradeData, index, *voliskData);
        }
    }
    const bool bought = gc.getPlayerAccountBalance() != before;
    playSound(bought ? itemBuySound.shared() : itemDialogToggleSound.shared());
    if (MenuCameraBehaviour* cam = camBehaviour()) {
        if (cam->getState() == MenuCamState::Popup) cam->exitPopupState();
        cam->updateStatsBox();
    }
    if (bought) {
        if (VoliskSelectBehaviour* carousel = VoliskSelectBehaviour::current()) carousel->updateVolisks();
        if (voliskData) lockedVoliskIndexes = gc.getPurchasableVoliskIndexes(*voliskData);
    }
    state = ShopState::Idle;
    itemDialogAbsoluteItemIndex = -1;
    const int page = pageControl.GetCurrentPage();
    setTab(currentTab);
    goToPage(page);
    // A bought wallpaper is offered for saving straight away.
    if (bought && view.isWallpaper) showItemDialog(index);
}

void ShopMenuBehaviour::saveWallpaper(int index) {
    std::string name = upgradeData->getWallpaperFilename(index);
    // The catalogue names the picture without its extension, as it names textures.
    if (std::filesystem::path(name).extension().empty()) name += ".png";
    std::string reason;
    const std::optional<std::filesystem::path> file = engine().dataFolder().resolve(std::string(WALLPAPER_FOLDER) + name, reason);
    if (!file) engine::Log::error("The wallpaper " + name + " is not in the game's data: " + reason);
    if (file && Zanvo::Plugins::WallpaperSaver::PutInAlbum(file->string())) {
        closeItemDialog();
        return;
    }
    // The purchase stays; the dialog stays open on the failure so the player knows, and the
    // wallpaper can be saved again from its card.
    MenuCameraBehaviour* cam = camBehaviour();
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) {
        playSound(itemDialogToggleSound.shared());
        popup->show(WALLPAPER_SAVE_FAILED_HEADER, WALLPAPER_SAVE_FAILED_TEXT, true, "", false, &sceneObject(), "shopDialogClose", "");
    } else {
        closeItemDialog();
    }
}

void ShopMenuBehaviour::closeItemDialog() {
    MenuCameraBehaviour* cam = camBehaviour();
    if (PopupBehaviour* popup = cam ? cam->getPopup() : nullptr) popup->hide();
    if (cam && cam->getState() == MenuCamState::Popup) cam->exitPopupState();
    if (state == ShopState::ItemDialog) {
        playSound(itemDialogToggleSound.shared());
        state = ShopState::Idle;
    }
    itemDialogAbsoluteItemIndex = -1;
}

bool ShopMenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    if (state == ShopState::ItemDialog && button == GenericMenuButton::Back) return true;
    return MenuBehaviour::onGenericButtonTapped(button);
}

bool ShopMenuBehaviour::onGesture(Gesture gesture) {
    if (state == ShopState::Idle && (gesture == Gesture::SwipeLeft || gesture == Gesture::SwipeRight)) {
        goToPage(pageControl.GetCurrentPage() + (gesture == Gesture::SwipeLeft ? 1 : -1));
        return true;
    }
    return MenuBehaviour::onGesture(gesture);
}

void ShopMenuBehaviour::handleTouch() {
    const engine::Touch* touch = MenuInput::firstTouch();
    if (!touch) return;
    if (touch->phase == engine::TouchPhase::Began) {
        touchStartPos = touch->position;
        return;
    }
    if (touch->phase != engine::TouchPhase::Ended) return;
    const glm::vec2 end = touch->position;
    auto on = [&](engine::GuiTexture* t, float scale) {
        return t && t->sceneObject().activeInHierarchy() && gui::Globals::EnlargedHitTest(*t, touchStartPos, scale, scale) &&
               gui::Globals::EnlargedHitTest(*t, end, scale, scale);
    };
    if (on(volisksTab, 1.0f) && currentTab != ShopTab::Volisks) {
        playSound(tabChangeSound.shared());
        setToVolisksTab();
    } else if (on(upgradesTab, 1.0f) && currentTab != ShopTab::Upgrades) {
        playSound(tabChangeSound.shared());
        setToUpgradesTab();
    } else if (on(leftArrow, 1.8f)) {
        goToPage(pageControl.GetCurrentPage() - 1);
    } else if (on(rightArrow, 1.8f)) {
        goToPage(pageControl.GetCurrentPage() + 1);
    } else {
        for (const auto& item : pageItems) {
            if (item->hitTest(touchStartPos) && item->hitTest(end)) {
                showItemDialog(item->getAbsoluteIndex());
                break;
            }
        }
    }
    touchStartPos = glm::vec2(-1.0e9f);
}

void ShopMenuBehaviour::update() {
    const float dt = engine().time().deltaTime();
    switch (state) {
        case ShopState::ShowingNextFrame: state = ShopState::Showing; break;
        case ShopState::Showing:
        case ShopState::Hiding:
            if (slide.step(state == ShopState::Showing, dt) && state == ShopState::Showing) state = ShopState::Idle;
            break;
        case ShopState::Idle: {
            MenuCameraBehaviour* cam = camBehaviour();
            if (cam && cam->getState() == MenuCamState::Popup) break;
            handleTouch();
            break;
        }
        case ShopState::ItemDialog: break;
    }
}

}  // namespace menu
