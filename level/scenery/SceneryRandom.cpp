/*
 * Hashes an object's name and world position into a seed.
 */
#include "level/scenery/SceneryRandom.h"

#include "engine/SceneObject.h"
#include "engine/Transform.h"

#include <cstdint>
#include <cstring>

namespace level {

engine::Random sceneryRandom(const engine::SceneObject& object) {
    std::uint64_t hash = 14695981039346656037ull;
    // Unsigned bytes keep the hash independent of whether char is signed.
    for (unsigned char c : object.name()) hash = (hash ^ c) * 1099511628211ull;
    const glm::vec3 p = object.transform().position();
    for (float f : {p.x, p.y, p.z}) {
        std::uint32_t bits;
        // Takes the float's raw bits, so fractions count too.
        std::memcpy(&bits, &f, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return engine::Random(hash);
}

}  // namespace level
