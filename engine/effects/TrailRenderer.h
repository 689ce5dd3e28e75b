#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

#include <deque>

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // game time it was laid down
};

// A ribbon left behind its moving object: points older than its time fade out and go. It is
// drawn facing the camera, from the start width and colour at the object to the end ones at
// the tail.
class TrailRenderer : public Component {
public:
    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Colour startColor{1.0f, 1.0f, 1.0f, 0.8f};
    Colour endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // A new point is laid only this far from the last one.
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool additive = false;

    void clear() {
        points_.clear();
        headLive_ = false;
    }
    // Oldest first; the last point follows the object.
    const std::deque<TrailPoint>& points() const { return points_; }

    // Lays points for the object's position now and drops the expired ones.
    void record(const glm::vec3& position, double now);
    // How far a point is along the trail's life (0 new, 1 expiring).
    float ageFraction(const TrailPoint& point, double now) const;

    static void registerFields(FieldList<TrailRenderer>& fields);

protected:
    void lateUpdate() override;

private:
    std::deque<TrailPoint> points_;
    // The last point follows the object and is not kept yet.
    bool headLive_ = false;
};

}  // namespace engine
