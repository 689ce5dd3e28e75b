/*
 * Checks a tunnel mouth's references at start and makes the tunnel solid again at each attempt.
 */
#include "level/objects/TunnelEntry.h"

#include "level/objects/TunnelTargetPath.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace level {

void TunnelEntry::registerFields(engine::FieldList<TunnelEntry>& f) {
    f.field("type", &TunnelEntry::type)
        .field("targetAnimation", &TunnelEntry::targetAnimation)
        .field("targetObject", &TunnelEntry::targetObject)
        .field("tunnelColliderObject", &TunnelEntry::tunnelColliderObject)
        .field("exitBoostMultiplier", &TunnelEntry::exitBoostMultiplier);
}

void TunnelEntry::start() {
    // Each missing reference is logged separately and the component carries on; canRide tests the
    // first two, not the collider object.
    if (!targetAnimation) engine::Log::error("No target animation set on tunnelEntry");
    if (!targetObject) engine::Log::error("No target object set on tunnelEntry");
    if (!tunnelColliderObject) engine::Log::error("No tunnel collider object set on tunnelEntry");
}

void TunnelEntry::init() {
    // An attempt that ended during a ride may have left the walls switched off.
    if (tunnelColliderObject) tunnelColliderObject->setActive(true);
}

}  // namespace level
