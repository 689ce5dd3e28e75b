#pragma once

#include "engine/FieldCodec.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace level {

// One detail variant of a LoDHandler: the object shown while the camera is between
// minDistance and maxDistance from the handler.
struct LoDEntry {
    engine::SceneObject* object = nullptr;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float minDistanceSquared = 0.0f;
    float maxDistanceSquared = 0.0f;

    void computeSquares() {
        minDistanceSquared = minDistance * minDistance;
        maxDistanceSquared = maxDistance * maxDistance;
    }
    bool holds(float squaredDistance) const {
        return minDistanceSquared <= squaredDistance && squaredDistance <= maxDistanceSquared;
    }
};

}  // namespace level

namespace engine {

// In a scene file: {"object": "<id>", "minDistance": 0, "maxDistance": 150}.
template <> struct FieldCodec<level::LoDEntry> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static bool read(const JsonNode& node, level::LoDEntry& out, BindContext& ctx);
};

}  // namespace engine
