/*
 * Binds setting names to the link's members for scene loading. The link runs no logic itself, so a
 * member missing from this list keeps its header default unless code sets it.
 */
#include "menu/framework/MenuLink.h"

#include "menu/framework/MenuBehaviour.h"

#include "engine/physics/Collider.h"

namespace menu {

void MenuLink::registerFields(engine::FieldList<MenuLink>& f) {
    f.field("triggerGesture", &MenuLink::triggerGesture)
        .field("triggerCollider", &MenuLink::triggerCollider)
        .field("triggerGenericButton", &MenuLink::triggerGenericButton)
        .field("targetMenu", &MenuLink::targetMenu)
        .field("sound", &MenuLink::sound)
        .field("openTapjoy", &MenuLink::openTapjoy)
        .field("newItemsLabel", &MenuLink::newItemsLabel);
}

}  // namespace menu
