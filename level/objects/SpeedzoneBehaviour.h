#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

namespace engine {
class PhysicsBody;
}

namespace level {

class VoliskBehaviour;

// Pushes the disc with a continuous force while it is inside the zone: along the zone's up
// axis turned by forceRotationY about the world up axis.
class SpeedzoneBehaviour : public engine::Component, public Resettable {
public:
    float force = 100.0f;
    float forceRotationY = 0.0f;

    static void registerFields(engine::FieldList<SpeedzoneBehaviour>& f);
    void init() override;
    bool isSpeedzoneActive() const { return speedzoneIsActive; }
    const glm::vec3& getForceVector() const { return forceVector; }

protected:
    void fixedUpdate() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;
    void onTriggerExit(const engine::TriggerEvent& event) override;

private:
    bool speedzoneIsActive = false;
    engine::Ref<VoliskBehaviour> volisk;
    engine::Ref<engine::PhysicsBody> voliskBody;
    glm::vec3 forceVector{0.0f};
};

}  // namespace level
