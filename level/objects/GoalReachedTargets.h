#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec3.hpp>

#include <vector>

namespace level {

// The closed path of points that the disc and the camera circle after the goal, on the object
// named "GoalReachedTargets", and the point the camera looks at meanwhile.
class GoalReachedTargets : public engine::Component {
public:
    static constexpr float TARGET_GO_TO_NEXT_RADIUS = 130.0f;
    static constexpr float TARGET_GO_TO_NEXT_RADIUS_SQUARED = TARGET_GO_TO_NEXT_RADIUS * TARGET_GO_TO_NEXT_RADIUS;

    std::vector<engine::Transform*> targets;
    glm::vec3 lookAtPoint{0.0f};
    bool previewPath = false;

    static void registerFields(engine::FieldList<GoalReachedTargets>& f);

    // The target nearest to pos (the earlier one on a tie); empty slots are passed over, so
    // there may be none.
    engine::Transform* getNearestTarget(const glm::vec3& pos) const;
    // The target after currentTarget, the first after the last; none when it is not listed.
    engine::Transform* getNextTarget(const engine::Transform* currentTarget) const;

protected:
    void awake() override;
};

}  // namespace level
