#pragma once

#include "level/objects/Resettable.h"
#include "level/scenery/LoDEntry.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/vec3.hpp>

#include <vector>

namespace level {

// Distance-based detail: shows the entry whose distance range holds the main camera's distance
// from this (unmoving) object and hides the others; none in a gap between ranges. A slow device
// always shows the last, cheapest entry. Every attempt start applies the choice again, because
// the level controller switches every object of the level on at a retry.
class LoDHandler : public engine::Component, public Resettable {
public:
    static constexpr int NONE = -1;

    std::vector<LoDEntry> lodEntries;

    static void registerFields(engine::FieldList<LoDHandler>& f);
    void init() override;
    int getCurrentEntry() const { return current; }

protected:
    void awake() override;
    void update() override;

private:
    void showOnly(int index);
    void choose();

    glm::vec3 position{0.0f};
    engine::Ref<engine::SceneObject> camera;
    int current = NONE;
    bool slowDevice = false;
};

}  // namespace level
