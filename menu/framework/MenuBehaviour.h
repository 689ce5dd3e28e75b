#pragma once

#include "menu/framework/GenericMenuButton.h"
#include "menu/framework/Gesture.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class SoundClip;
class Transform;
}  // namespace engine

namespace menu {

class MenuCameraBehaviour;
class MenuLink;

// A station of the menu scene: where the camera stands while this menu is shown, and what the
// menu does with taps, gestures and the shared buttons. The defaults follow the scene's links;
// menus with behaviour of their own override the hooks and hand the rest to these.
//
// Set-up happens when the component is created (not on its first frame), so the camera may
// take the player straight to any station as soon as the scene has started.
class MenuBehaviour : public engine::Component {
public:
    engine::Transform* cameraPosition = nullptr;
    bool hideStatsBox = false;
    bool hide3D = false;
    std::vector<MenuLink*> menuLinks;

    static void registerFields(engine::FieldList<MenuBehaviour>& f);

    virtual bool onColliderTapped(engine::Collider* collider);
    virtual bool onGesture(Gesture gesture);
    virtual bool onGenericButtonTapped(GenericMenuButton button);
    virtual void cameraWillMoveToMenu() {}
    virtual void cameraDidMoveToMenu() {}
    virtual void cameraWillMoveFromMenu() {}
    virtual glm::vec3 getCameraPosition() const;
    virtual glm::quat getCameraRotation() const;
    virtual int getPageDotsCount() const { return 0; }
    virtual int getPageDotsCurrent() const { return -1; }
    virtual bool needsGenericButton(GenericMenuButton button) const;

    void goToMenuLink(MenuLink& menuLink);
    // "newil_" + the label's name and its ancestors' names up to the root + the version.
    static std::string getNewItemsLabelKey(const engine::SceneObject& newItemsLabel);

    // The scene's menu camera, found on first use; null (logged once) when there is none.
    MenuCameraBehaviour* camBehaviour() const;
    // Plays a clip on the menu camera's sound source; nothing for none.
    void playSound(const std::shared_ptr<engine::SoundClip>& clip) const;

protected:
    // Creation: the "new" badges of the links. Overrides call this first.
    void awake() override;

private:
    mutable MenuCameraBehaviour* camera_ = nullptr;
    mutable bool cameraMissingLogged_ = false;
};

}  // namespace menu
