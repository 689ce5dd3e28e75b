/*
 * Chooses among a list of target transforms: the one nearest to a point, or the one after a given
 * target, with the list treated as a loop. Empty slots are reported once at awake and skipped by
 * both lookups.
 */
#include "level/objects/GoalReachedTargets.h"

#include "engine/Log.h"
#include "engine/Transform.h"

#include <glm/geometric.hpp>

#include <limits>

namespace level {

void GoalReachedTargets::registerFields(engine::FieldList<GoalReachedTargets>& f) {
    f.field("targets", &GoalReachedTargets::targets)
        .field("lookAtPoint", &GoalReachedTargets::lookAtPoint)
        .field("previewPath", &GoalReachedTargets::previewPath);
}

// Only logs; a short list or one with empty slots is still used as it is.
void GoalReachedTargets::awake() {
    if (targets.size() <= 2) {
        engine::Log::warning(
            "Less than 3 targets found in GoalReachedTargets. Please add more target objects to the targets-array");
    }
    for (const engine::Transform* t : targets) {
        if (!t) engine::Log::error("A null target is found - please fill out targets-array or reduce its size");
    }
}

engine::Transform* GoalReachedTargets::getNearestTarget(const glm::vec3& pos) const {
    engine::Transform* nearest = nullptr;
    // Starting at infinity lets the first usable target win, and the strict comparison below keeps
    // the earlier slot on a tie. Without a usable target the result is null.
    float best = std::numeric_limits<float>::infinity();
    for (engine::Transform* t : targets) {
        if (!t) continue;
        glm::vec3 d = t->position() - pos;
        // Squared distances sort the same way as distances, so no square root is needed.
        float distanceSquared = glm::dot(d, d);
        if (distanceSquared < best) {
            best = distanceSquared;
            nearest = t;
        }
    }
    return nearest;
}

// Null when the current target is null or not in the list.
engine::Transform* GoalReachedTargets::getNextTarget(const engine::Transform* currentTarget) const {
    if (!currentTarget) return nullptr;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] != currentTarget) continue;
        // The next usable slot along the loop; the current one when it is the only one.
        for (std::size_t k = 1; k <= targets.size(); ++k) {
            // With four slots, the current target in slot 2 and slot 3 empty, k = 1 finds nothing
            // and k = 2 gives (2 + 2) % 4 = 0, the first slot.
            engine::Transform* next = targets[(i + k) % targets.size()];
            if (next) return next;
        }
    }
    return nullptr;
}

}  // namespace level
