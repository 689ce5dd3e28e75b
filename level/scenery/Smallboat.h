#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

namespace level {

// A boat going round a point of the world about the world's up axis, degrees per second.
class Smallboat : public engine::Component {
public:
    float speed = 2.5f;
    glm::vec3 origin{0.0f};

    static void registerFields(engine::FieldList<Smallboat>& f);

protected:
    void update() override;
};

}  // namespace level
