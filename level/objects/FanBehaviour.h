#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

namespace engine {
class PhysicsBody;
}

namespace level {

// Blows the disc along the fan's forward axis with a continuous force while the disc is inside
// its volume, whatever the disc's state. Its air stream (the first particle effect below it)
// runs at half rate on slow devices.
class FanBehaviour : public engine::Component, public Resettable {
public:
    float force = 100.0f;
    engine::Transform* propellerTransform = nullptr;
    float propellerRotationSpeed = 600.0f;

    static void registerFields(engine::FieldList<FanBehaviour>& f);
    void init() override;
    bool isFanActive() const { return fanIsActive; }

protected:
    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;
    void onTriggerExit(const engine::TriggerEvent& event) override;

private:
    bool fanIsActive = false;
    engine::Ref<engine::PhysicsBody> voliskBody;
};

}  // namespace level
