#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace level {

// Swings its object to and fro along offset from where it was placed (sine of a phase that
// grows by speed per second); every attempt starts the swing again. With no speed or no
// offset it switches itself off for good.
class TranslateBehaviour : public engine::Component, public Resettable {
public:
    glm::vec3 offset{0.0f};
    float speed = 0.0f;

    static void registerFields(engine::FieldList<TranslateBehaviour>& f);
    void init() override;
    float getPhase() const { return phase; }

protected:
    void awake() override;
    void update() override;

private:
    glm::vec3 startPosition{0.0f};
    float phase = 0.0f;
    bool still = false;
};

}  // namespace level
