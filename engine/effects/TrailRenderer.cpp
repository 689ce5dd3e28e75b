/*
 * Keeps a queue of timed positions behind the object. Each late update drops expired points from
 * the front, then moves the live head at the back or appends a new one. A head that has reached
 * minVertexDistance from the kept point before it is frozen, and the next record appends another.
 */
#include "engine/effects/TrailRenderer.h"

#include "engine/Engine.h"
#include "engine/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void TrailRenderer::record(const glm::vec3& position, double now) {
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time)) points_.pop_front();
    if (points_.empty()) headLive_ = false;
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    if (points_.empty()) {
        points_.push_back({position, now});
        return;
    }
    // The head follows the object; once it is far enough from the last kept point it is kept
    // where it is.
    const TrailPoint& lastKept = headLive_ && points_.size() >= 2 ? points_[points_.size() - 2] : points_.back();
    // With a distance of 0.1 and steps of 0.04 from a kept point, heads at 0.04 and 0.08 stay live
    // and the one at 0.12 is kept.
    const bool farEnough = glm::distance(lastKept.position, position) >= minVertexDistance;
    if (headLive_) {
        points_.back() = {position, now};
        headLive_ = !farEnough;
    } else {
        points_.push_back({position, now});
        headLive_ = !farEnough;
    }
}

float TrailRenderer::ageFraction(const TrailPoint& point, double now) const {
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
