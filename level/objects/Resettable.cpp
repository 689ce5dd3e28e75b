/*
 * Recognises the disc by its collider layer; an event without another side counts as not the disc.
 */
#include "level/objects/Resettable.h"

#include "menu/gui/Globals.h"

#include "engine/PhysicsEvents.h"
#include "engine/SceneObject.h"

namespace level {

bool isDisc(const engine::TriggerEvent& event) {
    return event.other && event.other->layer() == gui::Globals::VOLISK_LAYER;
}

}  // namespace level
