#pragma once

#include "level/objects/Resettable.h"
#include "level/objects/TunnelType.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

class TunnelTargetPath;

// The trigger volume (tagged "tunnelEntry") at a tunnel's mouth. The disc that flies in hands
// itself to the tunnel ride: it follows the animated target while the tunnel's solid walls
// are switched off, and leaves with a push of its exit speed × exitBoostMultiplier.
class TunnelEntry : public engine::Component, public Resettable {
public:
    static constexpr const char* TAG = "tunnelEntry";

    TunnelType type = TunnelType::Loop;
    TunnelTargetPath* targetAnimation = nullptr;
    engine::SceneObject* targetObject = nullptr;
    engine::SceneObject* tunnelColliderObject = nullptr;
    float exitBoostMultiplier = 150.0f;

    static void registerFields(engine::FieldList<TunnelEntry>& f);
    void init() override;
    // The ride needs both the target and its animation.
    bool canRide() const { return targetAnimation && targetObject; }

protected:
    void start() override;
};

}  // namespace level
