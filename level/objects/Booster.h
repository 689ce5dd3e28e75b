#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/EnumNames.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace level {

// A timed push along the object's forward axis when the disc enters its volume, optionally
// bent towards the disc's heading by at most allowedDeviationDegrees.
class Booster : public engine::Component {
public:
    static constexpr float DEG_TO_RAD = 0.017453292f;

    float forceTime = 0.5f;
    float forcePerSecond = 5000.0f;
    float allowedDeviationDegrees = 0.0f;

    static void registerFields(engine::FieldList<Booster>& f);

protected:
    void start() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;
    // The unbent push direction.
    virtual glm::vec3 pushAxis() const;
    // Around the push: a plain booster sounds before it, the rings after it.
    virtual void beforePush() { playSound(); }
    virtual void pushed() {}
    // The object's own audio source, when it has one.
    void playSound();

    float allowDeviationRadians = 0.0f;
};

// A ring that pushes along its up axis (the axis through its hole) and counts towards the ring
// trophies.
class BoostRing : public Booster {
public:
    static void registerFields(engine::FieldList<BoostRing>& f) { f.inherit<Booster>(); }

protected:
    glm::vec3 pushAxis() const override;
    void beforePush() override {}
    void pushed() override;
};

ENGINE_ENUM(SawBladeStartPos, std::int32_t, (Center)(Left)(Right))

// A boost ring guarded by a saw blade that spins and swings from side to side.
class BoostObstacleRing : public Booster, public Resettable {
public:
    engine::Transform* sawBladeArm = nullptr;
    engine::Transform* sawBlade = nullptr;
    float rotationSpeed = -200.0f;
    float moveSpeed = 1.0f;
    float moveDistance = 1.0f;
    SawBladeStartPos moveStartPos = SawBladeStartPos::Center;

    static void registerFields(engine::FieldList<BoostObstacleRing>& f);
    void init() override;
    float getMoveAni() const { return moveAni; }

protected:
    void update() override;
    void beforePush() override {}
    void pushed() override { playSound(); }

private:
    float moveAni = 0.0f;
};

}  // namespace level
