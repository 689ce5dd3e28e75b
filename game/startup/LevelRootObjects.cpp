/*
 * Finds level roots by name and switches them on or off, skipping null entries in the list.
 */
#include "game/startup/LevelRootObjects.h"

namespace game {

engine::SceneObject* LevelRootObjects::findLevelRoot(const std::string& name) const {
    for (engine::SceneObject* root : levelRootObjects) {
        if (root && root->name() == name) return root;
    }
    return nullptr;
}

bool LevelRootObjects::activateOnly(const std::string& name) const {
    bool found = false;
    for (engine::SceneObject* root : levelRootObjects) {
        if (!root) continue;
        const bool chosen = root->name() == name;
        found = found || chosen;
        // The loop does not stop at a match: an unknown name leaves every root inactive, and roots
        // that share the name all become active.
        root->setActive(chosen);
    }
    return found;
}

}  // namespace game
