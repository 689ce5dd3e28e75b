#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>

namespace engine {
class Mesh;
}

namespace level {

// A cheap trail behind the disc: one quad in its own top-level object "Trail", its front edge
// at the disc and its back edge easing after it, so it stretches back to where the disc was a
// moment ago. The quad lives and goes with its disc, so retries do not pile trails up.
class VoliskTrail : public engine::Component {
public:
    static constexpr float FOLLOW_SPEED = 10.0f;

    engine::MaterialAsset material;

    static void registerFields(engine::FieldList<VoliskTrail>& f);
    engine::SceneObject* getTrailObject() const { return trail.get(); }
    const std::array<glm::vec3, 4>& getVertices() const { return vertices; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void rebuild();

    engine::Ref<engine::SceneObject> trail;
    std::shared_ptr<engine::Mesh> mesh;
    std::array<glm::vec3, 4> vertices{};
};

}  // namespace level
