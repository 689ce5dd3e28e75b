#pragma once

#include <glm/vec4.hpp>

namespace engine {

// An RGBA colour with float channels, 0..1. Renderer state takes it as a glm::vec4.
struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Colour() = default;
    constexpr Colour(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit Colour(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr glm::vec4 toVec4() const { return {r, g, b, a}; }
    constexpr operator glm::vec4() const { return toVec4(); }
    constexpr bool operator==(const Colour&) const = default;
};

}  // namespace engine
