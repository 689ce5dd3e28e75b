/*
 * Gives a menu station its default reactions: a tap, swipe or shared button is compared with the
 * station's links in list order, and the first match is followed. Following a link plays its
 * sound, retires its "new" badge and then asks the menu camera to travel or to show an
 * advertisement. The camera is looked up when needed and cached, and sounds play through its audio
 * source. Whether a badge was seen is kept in the settings store, under a key built from the
 * label's place in the scene.
 */
#include "menu/framework/MenuBehaviour.h"

#include "menu/framework/MenuCameraBehaviour.h"
#include "menu/framework/MenuLink.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "engine/physics/Collider.h"
#include "services/analytics/FlurryData.h"
#include "services/utility/Utility.h"

namespace menu {

void MenuBehaviour::registerFields(engine::FieldList<MenuBehaviour>& f) {
    f.field("cameraPosition", &MenuBehaviour::cameraPosition)
        .field("hideStatsBox", &MenuBehaviour::hideStatsBox)
        .field("hide3D", &MenuBehaviour::hide3D)
        .field("menuLinks", &MenuBehaviour::menuLinks);
}

void MenuBehaviour::awake() {
    if (!cameraPosition) {
        engine::Log::error("Menu station '" + sceneObject().name() + "' has no cameraPosition; the camera uses the station's own pose");
    }
    // Empty slots are dropped first, so the later loops over menuLinks can dereference each entry
    // without a null check.
    std::erase(menuLinks, nullptr);
    for (MenuLink* link : menuLinks) {
        if (!link->newItemsLabel) continue;
        // A missing key reads as 0, so a badge shows until its link has been followed under this
        // bundle version.
        const bool seen = engine::SettingsStore::current().getInt(getNewItemsLabelKey(*link->newItemsLabel), 0) != 0;
        link->newItemsLabel->setActive(!seen);
    }
}

MenuCameraBehaviour* MenuBehaviour::camBehaviour() const {
    // A destroyed camera is not reused but searched for again; the cache is mutable so that const
    // methods can refresh it.
    if (camera_ && !camera_->isDestroyed()) return camera_;
    camera_ = engine().findObjectOfType<MenuCameraBehaviour>();
    if (!camera_ && !cameraMissingLogged_) {
        engine::Log::error("Menu station '" + sceneObject().name() + "' finds no MenuCameraBehaviour in the scene");
        cameraMissingLogged_ = true;
    }
    return camera_;
}

void MenuBehaviour::playSound(const std::shared_ptr<engine::SoundClip>& clip) const {
    if (!clip) return;
    if (MenuCameraBehaviour* cam = camBehaviour()) {
        if (engine::AudioSource* source = cam->getComponent<engine::AudioSource>()) source->playOneShot(clip);
    }
}

bool MenuBehaviour::onColliderTapped(engine::Collider* collider) {
    if (!collider) return false;
    for (MenuLink* link : menuLinks) {
        if (link->triggerCollider == collider) {
            goToMenuLink(*link);
            return true;
        }
    }
    return false;
}

bool MenuBehaviour::onGesture(Gesture gesture) {
    // None is refused before the loop, or it would match a link whose triggerGesture is None.
    if (gesture == Gesture::None) return false;
    for (MenuLink* link : menuLinks) {
        if (link->triggerGesture == gesture) {
            goToMenuLink(*link);
            return true;
        }
    }
    return false;
}

bool MenuBehaviour::onGenericButtonTapped(GenericMenuButton button) {
    if (button == GenericMenuButton::None) return false;
    for (MenuLink* link : menuLinks) {
        if (link->triggerGenericButton == button) {
            goToMenuLink(*link);
            return true;
        }
    }
    return false;
}

// Uses the same test as onGenericButtonTapped(), so by default a button is wanted exactly when
// tapping it would find a link.
bool MenuBehaviour::needsGenericButton(GenericMenuButton button) const {
    if (button == GenericMenuButton::None) return false;
    for (const MenuLink* link : menuLinks) {
        if (link->triggerGenericButton == button) return true;
    }
    return false;
}

glm::vec3 MenuBehaviour::getCameraPosition() const {
    return cameraPosition ? cameraPosition->position() : transform().position();
}

glm::quat MenuBehaviour::getCameraRotation() const {
    return cameraPosition ? cameraPosition->rotation() : transform().rotation();
}

void MenuBehaviour::goToMenuLink(MenuLink& menuLink) {
    playSound(menuLink.sound.shared());
    if (menuLink.newItemsLabel && menuLink.newItemsLabel->activeSelf()) {
        engine::SettingsStore::current().setInt(getNewItemsLabelKey(*menuLink.newItemsLabel), 1);
        menuLink.newItemsLabel->setActive(false);
    }
    MenuCameraBehaviour* cam = camBehaviour();
    // A target menu wins over openTapjoy when a link has both.
    if (menuLink.targetMenu) {
        if (!cam) return;
        if (menuLink.targetMenu == cam->getShopMenu()) {
            Zanvo::Common::FlurryAnalytics::FlurryData::LogShopEvent(true, false, "Menu");
        }
        cam->moveToMenu(menuLink.targetMenu);
    } else if (menuLink.openTapjoy) {
        if (cam) cam->requestAdvertisement();
    } else {
        engine::Log::error("No valid target set for menu link. Set either another menu or enter the name of a new scene to load");
    }
}

std::string MenuBehaviour::getNewItemsLabelKey(const engine::SceneObject& newItemsLabel) {
    std::string key = "newil_";
    // Walks from the label up to the root: Badge under Shop under Menu gives "newil_BadgeShopMenu"
    // plus the version. Renaming or reparenting one of these objects changes the key, and the
    // badge shows again.
    for (const engine::Transform* t = &newItemsLabel.transform(); t; t = t->parent()) key += t->sceneObject().name();
    key += Zanvo::Plugins::Utility::GetBundleVersion();
    engine::Log::info("new item label key: " + key);
    return key;
}

}  // namespace menu
