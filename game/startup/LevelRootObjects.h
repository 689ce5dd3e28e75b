#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <vector>

namespace game {

// The root objects of the levels a level scene holds, each named after its level's
// sceneLevelRootObjectName; the level controller switches on the one being played.
class LevelRootObjects : public engine::Component {
public:
    std::vector<engine::SceneObject*> levelRootObjects;

    static void registerFields(engine::FieldList<LevelRootObjects>& f) {
        f.field("levelRootObjects", &LevelRootObjects::levelRootObjects);
    }

    // The root object of that name, or null.
    engine::SceneObject* findLevelRoot(const std::string& name) const;
    // Activates the named root and deactivates every other; false when none has that name.
    bool activateOnly(const std::string& name) const;
};

}  // namespace game
