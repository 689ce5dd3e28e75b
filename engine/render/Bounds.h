#pragma once

#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box given by its centre and half size, as meshes and renderers report it.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool operator==(const Bounds&) const = default;

    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace engine
