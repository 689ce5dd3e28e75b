/*
 * Turns level descriptions into the JSON scenes, OBJ meshes and material files of the output
 * folder. readAll parses and checks the descriptions in path order, and writeAll groups them by
 * scene, has LevelBuilder build a root for each and wraps the roots of a scene in the objects that
 * all level scenes share. The scene table ties both halves together: writeAll walks that table, so
 * a description naming a scene outside it would be left out without a message, which is why
 * readAll runs checkScene first. The output goes through writeText, which leaves files with
 * unchanged content alone.
 */
#include "SceneWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace levelgen {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Built on the first call and then shared by reference. The order here is the order in which
// writeAll builds the scenes. The names are used as file names and matched exactly, so the capital
// in "Snow02" counts. The third value marks a night scene, and the bonus scenes borrow a
// landscape: bonus02 is a Pirate scene, the other two are Leisure.
const std::vector<SceneInfo>& SceneWriter::scenes() {
    static const std::vector<SceneInfo> all = {
        {"leisure00", Landscape::Leisure},  {"leisure01", Landscape::Leisure}, {"leisure02", Landscape::Leisure},
        {"western00", Landscape::Western},  {"western01", Landscape::Western}, {"western02", Landscape::Western},
        {"pirate00", Landscape::Pirate},    {"pirate01", Landscape::Pirate},   {"pirate02", Landscape::Pirate},
        {"snow00", Landscape::Snow},        {"Snow01_night", Landscape::Snow, true}, {"Snow02", Landscape::Snow},
        {"bonus00", Landscape::Leisure},    {"bonus01", Landscape::Leisure},   {"bonus02", Landscape::Pirate},
    };
    return all;
}

// A plain search with an exact, case-sensitive comparison: "snow02" finds nothing because the
// table says "Snow02". The caller gets a copy, or nullopt for an unknown name.
std::optional<SceneInfo> SceneWriter::sceneInfo(const std::string& name) {
    for (const SceneInfo& s : scenes()) {
        if (s.name == name) return s;
    }
    return std::nullopt;
}

// The scene is looked up first because the landscape test needs its table entry. Both errors start
// with the source file and the level name, so the message alone leads to the bad description.
void SceneWriter::checkScene(const LevelDescription& d) {
    const auto info = sceneInfo(d.scene);
    if (!info) throw LevelDescriptionError(d.source + ": level " + d.name() + ": scene: '" + d.scene + "' is not a level scene");
    if (info->landscape != d.landscape) {
        throw LevelDescriptionError(d.source + ": level " + d.name() + ": landscape: '" + landscapeName(d.landscape) +
                                    "' does not match the scene's landscape '" + landscapeName(info->landscape) + "'");
    }
}

std::vector<LevelDescription> SceneWriter::readAll(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The extension must be exactly ".json"; other files below the folder are passed over
        // silently.
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A directory iterator gives no promised order. Sorting fixes which error is reported first
    // and the order of the levels within their scene, so equal input gives equal output.
    std::sort(files.begin(), files.end());
    std::vector<LevelDescription> out;
    std::map<std::string, std::string> seen;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The path relative to the folder, with forward slashes on every platform, so that it can
        // be compared with scene + "/" + root below. With the folder data/levels, the file
        // data/levels/snow00/a.json becomes "snow00/a.json".
        const std::string source = fs::relative(file, folder).generic_string();
        LevelDescription d = LevelDescription::parse(text.str(), source);
        checkScene(d);
        // The autopilot and people find a level's description by its scene and root.
        if (source != d.scene + "/" + d.root + ".json") {
            throw LevelDescriptionError(source + ": level " + d.name() + ": file: should be named " + d.scene + "/" + d.root + ".json");
        }
        // emplace leaves an existing entry as it is, so for a duplicate it->second still names the
        // earlier file, which the message then quotes.
        const auto [it, fresh] = seen.emplace(d.name(), source);
        if (!fresh) throw LevelDescriptionError(source + ": level " + d.name() + ": root: also described in " + it->second);
        out.push_back(std::move(d));
    }
    return out;
}

namespace {

// Creates missing parent folders itself, so callers can name any path below the output folder. The
// old file is read in its own block, which closes it before the same path is opened for writing.
void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Only a changed file is rewritten, so its time stamp says when its content changed.
    {
        // Binary for both reading and writing: with newline translation the bytes read back could
        // differ from the text, and an unchanged file would be rewritten on each run.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, so this one test covers it too. The
    // exception reaches main, which prints it and returns 1.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Json rgba(double r, double g, double b, double a = 1.0) { return Json::array({r, g, b, a}); }
Json colour(const Rgb& c) { return Json::array({c[0], c[1], c[2], 1}); }

// A fan of 40 triangles around the centre. Positions and texture coordinates are written in the
// same order, centre first, so one index serves both, and a single normal serves all corners.
std::string discObj() {
    std::ostringstream o;
    o << "# a flat disc of radius 1 facing up, for lakes and ice\n";
    const int n = 40;
    o << "v 0 0 0 1 1 1\n";
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        o << "v " << std::sin(a) << " 0 " << std::cos(a) << " 1 1 1\n";
    }
    o << "vt 0.5 0.5\n";
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        // Moves the circle from -1..1 into the 0..1 texture square. Point 10 is a quarter turn
        // round, with sine 1 and cosine 0, and gets 1 0.5.
        o << "vt " << 0.5 + 0.5 * std::sin(a) << " " << 0.5 + 0.5 * std::cos(a) << "\n";
    }
    o << "vn 0 1 0\n";
    for (int i = 0; i < n; ++i) {
        // OBJ indices start at 1 and the centre has taken 1, so ring point i is number i + 2. The
        // modulo closes the ring: for i = 39, a is 41 and b is 40 % 40 + 2 = 2.
        const int a = i + 2, b = (i + 1) % n + 2;
        // (b - a) x (c - a) must point up: centre, then the later point, then the earlier.
        o << "f 1/1/1 " << b << "/" << b << "/1 " << a << "/" << a << "/1\n";
    }
    return o.str();
}

// The winding follows the same rule as the disc: for the first triangle (0,0,1) x (1,0,1) =
// (0,1,0), which agrees with the normal. Swapping two corners would turn the sheet's face down.
std::string quadObj() {
    return "# a flat sheet, 1 by 1, facing up\n"
           "v -0.5 0 -0.5 1 1 1\nv -0.5 0 0.5 1 1 1\nv 0.5 0 0.5 1 1 1\nv 0.5 0 -0.5 1 1 1\n"
           "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\nvn 0 1 0\nf 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
}

// Wound so that (0,1,0) x (1,1,0) = (0,0,-1), the direction of its normal. The origin is in the
// middle of the sheet, so scaling it grows it equally up and down.
std::string bannerObj() {
    return "# an upright sheet, 1 by 1, facing -Z (towards the oncoming disc)\n"
           "v -0.5 -0.5 0 1 1 1\nv -0.5 0.5 0 1 1 1\nv 0.5 0.5 0 1 1 1\nv 0.5 -0.5 0 1 1 1\n"
           "vt 0 0\nvt 0 1\nvt 1 1\nvt 1 0\nvn 0 0 -1\nf 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
}

// An empty texture, a tile of 0 and a queue of 0 mean "not given", and their keys are then left
// out of the file altogether. The key order is the order of assignment, because Json is the
// ordered kind.
Json material(const std::string& shader, Json colors, const std::string& texture = {}, double tile = 0.0,
              int queue = 0) {
    Json m;
    m["shader"] = shader;
    m["colors"] = std::move(colors);
    if (!texture.empty()) m["mainTexture"] = texture;
    if (tile > 0) m["mainTextureScale"] = Json::array({tile, tile});
    if (queue) m["renderQueue"] = queue;
    return m;
}

void writeMaterials(const fs::path& out) {
    const auto put = [&](const std::string& path, const Json& m) { writeText(out / (path + ".json"), m.dump(2) + "\n"); };
    for (Landscape l : {Landscape::Leisure, Landscape::Western, Landscape::Pirate, Landscape::Snow}) {
        // Night is passed as false because the materials belong to the landscape: a night scene
        // uses the same files as its day scenes and differs in its lighting, which sceneFor takes
        // from the look.
        const LandscapeLook look = LandscapeLook::of(l, false);
        const std::string f = LandscapeLook::materialFolder(l);
        put(f + "/Ground", material("Diffuse", {{"_Color", rgba(1, 1, 1)}}, look.groundTexture));
        put(f + "/Rock", material("Diffuse", {{"_Color", rgba(1, 1, 1)}}, look.rockTexture, 2));
        // The three see-through materials, this one, Sea and SpeedZone, are the ones given a
        // render queue.
        put(f + "/Water", material("Transparent/Diffuse", {{"_Color", rgba(0.55, 0.78, 1.0, 0.75)}}, look.waterTexture, 6, 3000));
        put(f + "/Sea", material("Transparent/Diffuse", {{"_Color", rgba(0.5, 0.85, 1.0, 0.72)}}, "Textures/Water/water", 40, 3000));
        put(f + "/Ice", material("Diffuse", {{"_Color", rgba(0.9, 0.96, 1.0)}, {"_EmissionColor", rgba(0.05, 0.08, 0.12)}},
                                 "Textures/Terrain/snow_ice", 8));
        put(f + "/Planks", material("Diffuse", {{"_Color", rgba(1, 1, 1)}}, "Textures/Terrain/pirate_planks", 1));
        put(f + "/Rail", material("Diffuse", {{"_Color", rgba(0.45, 0.45, 0.5)}}));
        put(f + "/Sail", material("Unlit/TwoSided", {{"_Color", rgba(0.97, 0.95, 0.88)}}));
    }
    // One file for all landscapes, so it stands outside the loop. sceneFor names this same path as
    // speedzoneMaterial and supplies a colour per landscape there, so the two strings must stay
    // equal.
    put("Materials/Levels/SpeedZone",
        material("Particles/Additive", {{"_TintColor", rgba(0.5, 0.5, 0.5, 0.5)}}, std::string(), 0, 3000));
}

Json sceneFor(const SceneInfo& info, const std::vector<BuiltLevel*>& roots) {
    const LandscapeLook look = LandscapeLook::of(info.landscape, info.night);
    Json objects = Json::array();
    // Json::array is spelled out because the library reads a braced list made up of pairs that
    // start with a string as an object.
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"components", Json::array({{{"type", "Camera"}, {"fields", {{"fieldOfView", 60}, {"nearClipPlane", 0.5}, {"farClipPlane", 2400}}}},
                                                   {{"type", "CameraScript"}}})}});
    objects.push_back(
        {{"name", "GameSceneController"},
         {"components",
          Json::array({{{"type", "GameSceneController"},
                        {"fields", {{"voliskDataTemplate", "Level/VoliskData"},
                                    {"dropShadowTemplate", "Level/DropShadow"},
                                    {"trophyDataTemplate", "Level/TrophyData"},
                                    {"upgradeDataTemplate", "Level/UpgradeData"},
                                    {"coinMesh", "Meshes/coin"},
                                    {"coinMaterial", "Materials/TestCourse/Coin"},
                                    {"speedzoneMaterial", "Materials/Levels/SpeedZone"},
                                    {"speedzoneColorLeisure", rgba(0.35, 1.0, 0.45)},
                                    {"speedzoneColorWestern", rgba(1.0, 0.6, 0.2)},
                                    {"speedzoneColorPirate", rgba(0.2, 0.8, 1.0)},
                                    {"speedzoneColorSnow", rgba(0.75, 0.55, 1.0)},
                                    {"goalReachedSound", "Sounds/level_end"},
                                    {"goldMedalSound", "Sounds/medal_gold"},
                                    {"silverMedalSound", "Sounds/medal_silver"},
                                    {"bronzeMedalSound", "Sounds/medal_bronze"},
                                    {"starPickupSound", "Sounds/star"},
                                    {"coinPickupSound", "Sounds/coin"},
                                    {"levelFailedSound", "Sounds/level_failed"},
                                    {"pauseButtonSound", "Sounds/click"}}}},
                       {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}},
                       {{"type", "LevelHud"},
                        {"fields", {{"levelStartTemplate", "Level/LevelStart"},
                                    {"trophyPopupTemplate", "Level/TrophyPopup"},
                                    {"statsBoxTemplate", "Level/StatsBox"},
                                    {"pauseButtonTemplate", "Level/PauseButton"},
                                    {"pauseMenuTemplate", "Level/PauseMenu"},
                                    {"resumeCountdownTemplate", "Level/ResumeCountdown"},
                                    {"levelCompleteTemplate", "Level/LevelComplete"},
                                    {"tutorialTemplate", "Level/Tutorial"},
                                    {"tapHelperLeftTemplate", "Level/TapHelperLeft"},
                                    {"tapHelperRightTemplate", "Level/TapHelperRight"}}}},
                       {{"type", "ScreenFader"}}})}});
    Json ids = Json::array();
    // The list refers to the roots by id, and the same roots are appended further down. An id
    // changed between these two steps would leave the list pointing at nothing.
    for (const BuiltLevel* r : roots) ids.push_back(r->root["id"]);
    objects.push_back({{"name", "LevelRootObjects"},
                       {"components", Json::array({{{"type", "LevelRootObjects"}, {"fields", {{"levelRootObjects", ids}}}}})}});
    objects.push_back({{"name", "GlobalGameplayObjects"}});
    // Sun, ambient, fog and sky colours come from the look, so this is where night shows. The fog
    // distances are fixed: it ends at 2000, short of the camera's far plane at 2400, so far things
    // fade out before they are cut off.
    objects.push_back({{"name", "Lighting"},
                       {"components",
                        Json::array({{{"type", "SceneLighting"},
                                      {"fields", {{"sunDirection", Json::array({look.sunDirection[0], look.sunDirection[1], look.sunDirection[2]})},
                                                  {"sunColor", colour(look.sunColor)},
                                                  {"sunIntensity", look.sunIntensity},
                                                  {"ambientColor", colour(look.ambient)},
                                                  {"fog", true},
                                                  {"fogColor", colour(look.fog)},
                                                  {"fogStart", 300},
                                                  {"fogEnd", 2000},
                                                  {"skyTopColor", colour(look.skyTop)},
                                                  {"skyHorizonColor", colour(look.skyHorizon)},
                                                  {"skyBottomColor", colour(look.skyBottom)}}}}})}});
    objects.push_back({{"name", "HouseKeeperInit"}, {"components", Json::array({{{"type", "HouseKeeperInit"}}})}});
    objects.push_back({{"name", "Music"}, {"components", Json::array({{{"type", "Music"}, {"fields", {{"musicClip", look.music}}}}})}});
    for (BuiltLevel* r : roots) {
        objects.push_back(r->root);
    }
    return {{"objects", objects}};
}

// Compact but diffable: one object per line where it fits.
std::string dumpScene(const Json& scene) { return scene.dump(1) + "\n"; }

}  // namespace

int SceneWriter::writeAll(const std::vector<LevelDescription>& levels, const fs::path& out) {
    std::map<std::string, std::vector<const LevelDescription*>> byScene;
    // Stores pointers into `levels`, which stays untouched during the call. Within a scene the
    // levels keep the order they were passed in.
    for (const LevelDescription& d : levels) byScene[d.scene].push_back(&d);
    writeMaterials(out);
    writeText(out / "Meshes/Levels/disc.obj", discObj());
    writeText(out / "Meshes/Levels/quad.obj", quadObj());
    writeText(out / "Meshes/Levels/banner.obj", bannerObj());
    int count = 0;
    for (const SceneInfo& info : scenes()) {
        auto it = byScene.find(info.name);
        // A scene without descriptions gets no file.
        if (it == byScene.end()) continue;
        std::vector<BuiltLevel> built;
        built.reserve(it->second.size());
        for (const LevelDescription* d : it->second) {
            built.push_back(LevelBuilder::build(*d, info.night));
            // groundMesh is a path without extension, relative to the output folder. Each level
            // has its own ground mesh, while disc, quad and banner are shared.
            writeText(out / (built.back().groundMesh + ".obj"), built.back().groundObj);
            ++count;
        }
        std::vector<BuiltLevel*> roots;
        // The pointers are taken only once `built` is complete, since a growing vector could move
        // its elements and leave them dangling.
        for (BuiltLevel& b : built) roots.push_back(&b);
        writeText(out / "scenes" / (info.name + ".json"), dumpScene(sceneFor(info, roots)));
    }
    return count;
}

}  // namespace levelgen
