#pragma once

#include "LevelDescription.h"

#include <array>
#include <string>
#include <vector>

namespace levelgen {

using Rgb = std::array<double, 3>;

struct SceneryKind {
    std::string mesh;
    std::string material;
    double minScale = 10.0, maxScale = 14.0;
    double weight = 1.0;
};

// What makes a landscape look like itself: ground and rock textures, scenery, light, music.
struct LandscapeLook {
    Landscape landscape = Landscape::Leisure;
    std::string groundTexture, rockTexture, waterTexture;
    std::string music;
    std::vector<SceneryKind> scenery;
    Rgb lowTint{1, 1, 1}, highTint{1, 1, 1}, shoreTint{1, 1, 1};
    Rgb sunColor{1, 0.96, 0.86}, ambient{0.52, 0.56, 0.62}, fog{0.74, 0.87, 0.98};
    Rgb skyTop{0.2, 0.47, 0.9}, skyHorizon{0.74, 0.87, 0.98}, skyBottom{0.6, 0.7, 0.6};
    double sunIntensity = 0.8;
    std::array<double, 3> sunDirection{0.35, -0.8, 0.45};

    static LandscapeLook of(Landscape landscape, bool night);
    // Where a landscape's materials live in the data folders.
    static std::string materialFolder(Landscape landscape);
};

}  // namespace levelgen
