#pragma once

#include "menu/framework/GenericMenuButton.h"
#include "menu/framework/Gesture.h"

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace menu {

class MenuBehaviour;

// One way out of a menu: a gesture, a tap on a 3D object or a shared button that takes the
// camera to another station. A menu lists its links; each sits on an object of its own so the
// scene can set it up like any component.
class MenuLink : public engine::Component {
public:
    Gesture triggerGesture = Gesture::None;
    engine::Collider* triggerCollider = nullptr;
    GenericMenuButton triggerGenericButton = GenericMenuButton::None;
    MenuBehaviour* targetMenu = nullptr;
    engine::SoundClipAsset sound;
    // Without a target: ask for an advertisement instead (there is none on the desktop).
    bool openTapjoy = false;
    // A "new" badge that goes away for good once the link has been followed.
    engine::SceneObject* newItemsLabel = nullptr;

    static void registerFields(engine::FieldList<MenuLink>& f);
};

}  // namespace menu
