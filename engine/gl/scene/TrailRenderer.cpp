/*
 * Keeps a trail of timed positions behind a moving object. Each late update drops expired points,
 * then moves the head or adds a new one; ageFraction tells how far a point is through its life.
 */
#include "engine/gl/scene/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

// Points are stored oldest first, so dropping stops at the first one young enough. This comes
// before the emitting check, so a stopped trail still runs out.
void TrailRenderer::record(const glm::vec3& position, double now) {
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
    if (!emitting) return;
    // The head always follows the object; it is kept as a point once it is far enough from
    // the one before.
    if (points_.size() >= 2 &&
        glm::distance(points_[points_.size() - 2].position, points_.back().position) < minVertexDistance) {
        // The distance tested is that of the stored head. With a minimum of 0.1, a head 0.04 away
        // is overwritten, time included; once it sits 0.12 away, the next call keeps it and
        // appends.
        points_.back() = {position, now};
        return;
    }
    points_.push_back({position, now});
}

float TrailRenderer::ageFraction(const TrailPoint& point, double now) const {
    // A lifetime of zero or less counts as fully aged, which also avoids dividing by zero.
    if (!(time > 0.0f)) return 1.0f;
    return std::clamp(static_cast<float>((now - point.time) / time), 0.0f, 1.0f);
}

void TrailRenderer::lateUpdate() { record(transform().position(), engine().time().gameTime()); }

void TrailRenderer::registerFields(FieldList<TrailRenderer>& f) {
    f.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("additive", &TrailRenderer::additive);
}

}  // namespace engine
