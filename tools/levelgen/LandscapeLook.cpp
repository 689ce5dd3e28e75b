/*
 * Builds the full set of textures, music, scenery, tints and light for a landscape from fixed
 * tables. A look starts from the struct's default values, each case then overwrites what differs,
 * and night overrides come last. A value that a case doesn't set therefore keeps its daytime
 * default from the header. Rock materials come from the landscape's own folder, while the other
 * scenery shares one prop material.
 */
#include "LandscapeLook.h"

namespace levelgen {

// The switch has no default branch, so the return after it catches values outside the four cases
// and falls back to the Leisure folder. A new landscape needs a case both here and in of().
std::string LandscapeLook::materialFolder(Landscape landscape) {
    switch (landscape) {
        case Landscape::Leisure: return "Materials/Levels/Leisure";
        case Landscape::Western: return "Materials/Levels/Western";
        case Landscape::Pirate: return "Materials/Levels/Pirate";
        case Landscape::Snow: return "Materials/Levels/Snow";
    }
    return "Materials/Levels/Leisure";
}

// Night changes the result for Snow alone; the other landscapes return the same look either way.
LandscapeLook LandscapeLook::of(Landscape landscape, bool night) {
    LandscapeLook l;
    l.landscape = landscape;
    const std::string m = materialFolder(landscape);
    const std::string prop = "Materials/TestCourse/Prop";
    switch (landscape) {
        // Sets no light, fog or sky, so changing those defaults in the header changes this
        // landscape directly.
        case Landscape::Leisure:
            l.groundTexture = "Textures/Terrain/leisure_grass";
            l.rockTexture = "Textures/Terrain/leisure_rock";
            l.waterTexture = "Textures/Water/pond";
            l.music = "Music/leisure";
            // Each entry lists mesh, material, smallest scale, largest scale and weight, in the
            // order of SceneryKind's fields. Here trees scale from 10 to 15 with weight 3, and
            // rocks from 6 to 12 with weight 0.6.
            l.scenery = {{"Meshes/tree", prop, 10, 15, 3}, {"Meshes/bush", prop, 8, 12, 2}, {"Meshes/rock", m + "/Rock", 6, 12, 0.6}};
            l.lowTint = {1.0, 1.0, 0.95};
            l.highTint = {0.78, 0.9, 0.62};
            l.shoreTint = {0.95, 0.88, 0.62};
            break;
        case Landscape::Western:
            l.groundTexture = "Textures/Terrain/western_sand";
            l.rockTexture = "Textures/Terrain/western_rock";
            l.waterTexture = "Textures/Water/pond";
            l.music = "Music/western";
            l.scenery = {{"Meshes/cactus", prop, 9, 14, 3}, {"Meshes/rock", m + "/Rock", 8, 16, 2}, {"Meshes/bush", prop, 5, 7, 0.5}};
            l.lowTint = {1.0, 0.97, 0.9};
            l.highTint = {0.86, 0.5, 0.36};
            l.shoreTint = {0.9, 0.75, 0.55};
            l.sunColor = {1.0, 0.9, 0.74};
            l.ambient = {0.58, 0.5, 0.46};
            l.fog = {0.98, 0.84, 0.66};
            l.skyTop = {0.18, 0.45, 0.84};
            l.skyHorizon = {1.0, 0.85, 0.63};
            l.skyBottom = {0.8, 0.6, 0.45};
            // Slightly stronger than the default of 0.8.
            l.sunIntensity = 0.9;
            break;
        case Landscape::Pirate:
            l.groundTexture = "Textures/Terrain/pirate_sand";
            l.rockTexture = "Textures/Terrain/pirate_rock";
            l.waterTexture = "Textures/Water/water";
            l.music = "Music/pirate";
            l.scenery = {{"Meshes/palm", prop, 9, 14, 3}, {"Meshes/rock", m + "/Rock", 6, 12, 1}, {"Meshes/bush", prop, 6, 9, 1}};
            l.lowTint = {1.0, 0.98, 0.92};
            l.highTint = {0.72, 0.86, 0.55};
            l.shoreTint = {0.55, 0.72, 0.7};
            // Only fog and sky are replaced here; sun colour, ambient light, intensity and
            // direction stay at their defaults.
            l.fog = {0.72, 0.93, 1.0};
            l.skyTop = {0.12, 0.6, 0.95};
            l.skyHorizon = {0.72, 0.94, 1.0};
            l.skyBottom = {0.3, 0.7, 0.8};
            break;
        case Landscape::Snow:
            l.groundTexture = "Textures/Terrain/snow_ground";
            l.rockTexture = "Textures/Terrain/snow_rock";
            l.waterTexture = "Textures/Terrain/snow_ice";
            l.music = "Music/snow";
            // Both pines use the shared prop material and differ in mesh, scale range and weight,
            // with the snowy one at 4 against 1.
            l.scenery = {{"Meshes/pine_snowy", prop, 12, 20, 4}, {"Meshes/pine", prop, 11, 16, 1}, {"Meshes/rock", m + "/Rock", 7, 12, 0.6}};
            l.lowTint = {1.0, 1.0, 1.0};
            l.highTint = {0.85, 0.9, 1.0};
            l.shoreTint = {0.8, 0.9, 1.0};
            l.sunColor = {0.95, 0.97, 1.0};
            l.ambient = {0.6, 0.64, 0.72};
            l.fog = {0.86, 0.9, 0.97};
            l.skyTop = {0.35, 0.6, 0.9};
            l.skyHorizon = {0.88, 0.93, 1.0};
            l.skyBottom = {0.8, 0.85, 0.92};
            // Has to follow the daytime values above, because it overwrites them. Textures, tints,
            // scenery and music stay as by day, while sun, ambient light, fog and sky all change;
            // intensity, for example, drops from the default 0.8 to 0.55.
            if (night) {
                l.sunColor = {0.55, 0.65, 0.95};
                l.sunIntensity = 0.55;
                // Y stays negative, so the light still points downwards, but X changes sign
                // against the default direction. The vector isn't of unit length, and neither is
                // the default.
                l.sunDirection = {-0.3, -0.7, 0.6};
                l.ambient = {0.22, 0.26, 0.42};
                l.fog = {0.1, 0.13, 0.28};
                l.skyTop = {0.02, 0.03, 0.12};
                l.skyHorizon = {0.12, 0.16, 0.34};
                l.skyBottom = {0.08, 0.1, 0.2};
            }
            break;
    }
    // A value matching no case arrives here with its landscape set, default light, and no
    // textures, music or scenery.
    return l;
}

}  // namespace levelgen
