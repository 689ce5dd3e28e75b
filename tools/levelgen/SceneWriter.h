#pragma once

#include "LevelBuilder.h"
#include "LevelDescription.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

struct SceneInfo {
    std::string name;
    Landscape landscape;
    bool night = false;
};

// Puts the level roots of each scene together with what every level scene holds (camera, level
// controller, the list of roots, lighting, music, the house keeper) and writes the scenes, the
// ground meshes and the landscape materials into the generated data folder.
class SceneWriter {
public:
    // The level scenes the game's catalogue names.
    static const std::vector<SceneInfo>& scenes();
    static std::optional<SceneInfo> sceneInfo(const std::string& name);

    // Reads every description below `folder` (sorted by path); throws LevelDescriptionError on
    // the first bad one, or when two describe the same level, or a scene is unknown.
    static std::vector<LevelDescription> readAll(const std::filesystem::path& folder);
    // Checks one description against its scene (known scene, matching landscape).
    static void checkScene(const LevelDescription& d);

    // Builds and writes everything; returns the number of levels written.
    static int writeAll(const std::vector<LevelDescription>& levels, const std::filesystem::path& out);
};

}  // namespace levelgen
