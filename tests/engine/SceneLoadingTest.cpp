/*
 * Writes small JSON scenes and templates into a temporary folder, loads them, and checks what
 * comes out. Faulty files must be refused as a whole, with file, line, column and reason;
 * references that find nothing are logged while the rest of the scene loads. Loading has two
 * stages: loadScene reads and checks the file, and the next runFrame replaces the old objects and
 * creates the new ones. For that reason the tests run a frame before they look for objects.
 */
#include "TempDataFolder.h"
#include "TestComponents.h"

#include "engine/DataLoader.h"
#include "engine/EnumNames.h"
#include "engine/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace enginetest;

namespace {

class SceneLoading : public ::testing::Test {
protected:
    // Runs before each test, so registerTestComponents has to stand being called many times in one
    // process.
    void SetUp() override { registerTestComponents(); }

    // GoogleTest makes a new fixture for each test, so no test sees files written by another.
    TempDataFolder data;
};

struct BadFile {
    const char* label;
    const char* text;
    // Lines and columns count from 1. In the "unknown object key" case the second line is two
    // spaces, a brace and then the key, so the key's opening quote is at 2:4. A wrong key is
    // reported at the key, a wrong value at the value.
    const char* message;
};

// Each file is refused with the place of the fault and what is wrong.
const BadFile BAD_FILES[] = {
    {"trailing comma", R"({"objects": [{"name": "a",}]})",
     "scenes/bad.json:1:27: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"cut short", "{\"objects\": [\n", "scenes/bad.json:2:1: malformed JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"comment", "{\"objects\": [] // none\n}", "scenes/bad.json:1:16: malformed JSON: syntax error while parsing object - invalid literal; last read: '\"objects\": [] /'; expected '}'"},
    {"duplicate key", R"({"objects": [{"name": "a", "name": "b"}]})", "scenes/bad.json:1:28: duplicate key 'name'"},
    {"not an object", R"([1, 2])", "scenes/bad.json:1:1: a scene file must be a JSON object"},
    {"no objects", R"({})", "scenes/bad.json:1:1: a scene file needs \"objects\""},
    {"unknown top-level key", R"({"objects": [], "extra": 1})", "scenes/bad.json:1:17: unknown key 'extra' in a scene file"},
    {"unknown object key", "{\"objects\": [\n  {\"nmae\": \"a\"}\n]}", "scenes/bad.json:2:4: unknown key 'nmae' in an object entry"},
    {"unknown component type", "{\"objects\": [\n  {\"name\": \"a\", \"components\": [{\"type\": \"Nope\"}]}\n]}",
     "scenes/bad.json:2:41: unknown component type 'Nope'"},
    {"component without type", R"({"objects": [{"components": [{"fields": {}}]}]})",
     "scenes/bad.json:1:30: a component entry needs a \"type\""},
    {"unknown field",
     "{\"objects\": [{\"components\": [\n    {\"type\": \"Everything\", \"fields\": {\"sped\": 2}}]}]}",
     "scenes/bad.json:2:39: unknown field 'sped' of component type 'Everything'"},
    {"string for a number", R"({"objects": [{"components": [{"type": "Everything", "fields": {"speed": "fast"}}]}]})",
     "scenes/bad.json:1:73: field 'speed' of 'Everything': wrong kind of value: expected a number, got a string"},
    {"fraction for an int", R"({"objects": [{"components": [{"type": "Everything", "fields": {"count": 1.5}}]}]})",
     "scenes/bad.json:1:73: field 'count' of 'Everything': wrong kind of value: expected an integer, got a number with a fraction"},
    {"int out of range", R"({"objects": [{"components": [{"type": "Everything", "fields": {"count": 3000000000}}]}]})",
     "scenes/bad.json:1:73: field 'count' of 'Everything': integer out of range (-2147483648 to 2147483647)"},
    {"bad enum name", R"({"objects": [{"components": [{"type": "Everything", "fields": {"medal": "Golden"}}]}]})",
     "scenes/bad.json:1:73: field 'medal' of 'Everything': bad enum name 'Golden' (expected one of None, Bronze, Silver, Gold)"},
    {"short vector", R"({"objects": [{"components": [{"type": "Everything", "fields": {"offset": [1, 2]}}]}]})",
     "scenes/bad.json:1:74: field 'offset' of 'Everything': wrong kind of value: expected an array of 3 numbers, got an array"},
    {"bad array element", R"({"objects": [{"components": [{"type": "Everything", "fields": {"numbers": [1, true]}}]}]})",
     "scenes/bad.json:1:79: field 'numbers' of 'Everything': wrong kind of value: expected an integer, got a boolean"},
    {"bad colour", R"({"objects": [{"components": [{"type": "Everything", "fields": {"tint": "#12"}}]}]})",
     "scenes/bad.json:1:72: field 'tint' of 'Everything': bad colour: expected [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\""},
    {"reference not an id", R"({"objects": [{"components": [{"type": "Everything", "fields": {"target": 3}}]}]})",
     "scenes/bad.json:1:74: field 'target' of 'Everything': wrong kind of value: expected the id of an object or component, or null, got an integer"},
    {"layer out of range", R"({"objects": [{"name": "a", "layer": 40}]})", "scenes/bad.json:1:37: 'layer': a layer is 0..31, got 40"},
    {"rotation of 2", R"({"objects": [{"rotation": [1, 2]}]})",
     "scenes/bad.json:1:27: 'rotation': wrong kind of value: expected [x, y, z] Euler degrees or [x, y, z, w], got an array"},
    {"duplicate id", R"({"objects": [{"id": "x"}, {"id": "x"}]})", "scenes/bad.json:1:34: duplicate id 'x'"},
    {"template outside the folder",
     R"({"objects": [{"components": [{"type": "Everything", "fields": {"spawn": "../secret"}}]}]})",
     "scenes/bad.json:1:73: field 'spawn' of 'Everything': path '../secret' leads outside the data folder"},
    {"absolute asset path", R"({"objects": [{"components": [{"type": "Everything", "fields": {"texture": "/etc/passwd"}}]}]})",
     "scenes/bad.json:1:75: field 'texture' of 'Everything': path '/etc/passwd' is not relative to the data folder"},
    {"instance of a missing template", R"({"objects": [{"template": "Ghost"}]})",
     "scenes/bad.json:1:27: template 'Ghost' not found (templates/Ghost.json)"},
    {"children not an array", R"({"objects": [{"children": {}}]})", "scenes/bad.json:1:27: 'children' must be an array, got an object"},
};

TEST_F(SceneLoading, BadFilesAreRefusedWithPlaceAndReason) {
    for (const BadFile& c : BAD_FILES) {
        SCOPED_TRACE(c.label);
        // The same file is written anew for each case, and each case has its own engine, so
        // nothing carries over.
        data.write("scenes/bad.json", c.text);
        Engine engine({data.path()});
        LogCapture log;
        EXPECT_FALSE(engine.loadScene("bad"));
        // When the text does not match, the last logged line is printed to show what the loader
        // said instead.
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << (log.lines().empty() ? "" : log.lines().back().text);
        engine.runFrame(0.02);
        // A refused scene must leave nothing waiting: running a frame afterwards creates no
        // objects.
        EXPECT_EQ(engine.objectCount(), 0u);
    }
}

// A parser that calls itself for each bracket could run out of stack on such a file, so the depth
// has to be limited while reading.
TEST_F(SceneLoading, DeepNestingIsRefusedNotFollowed) {
    std::string deep = R"({"objects": [{"components": [{"type": "Everything", "fields": {"numbers": )";
    // The brackets are never closed, so the text is also cut short. The expected error names the
    // depth, which shows that reading stops at the limit and does not go on to the end of the
    // input.
    deep += std::string(100000, '[');
    data.write("scenes/deep.json", deep);
    DataFolder folder(data.path());
    // The loader is used directly here, without an engine, so that the error can be compared on
    // its own instead of being searched for in the log.
    DataLoader loader(folder, ComponentRegistry::global());
    DataError error;
    EXPECT_EQ(loader.loadScene("deep", error), nullptr);
    EXPECT_EQ(error.what, "nesting deeper than 128 levels");
}

// The scene itself is correct, so naming the scene file would send the reader to the wrong place.
// Position 2:60 is the value 1 in the template's second line.
TEST_F(SceneLoading, AFaultInATemplateNamesTheTemplateFile) {
    data.write("templates/Broken.json", "{\"object\": {\n  \"components\": [{\"type\": \"Everything\", \"fields\": {\"flag\": 1}}]}}");
    data.write("scenes/uses.json", R"({"objects": [{"template": "Broken"}]})");
    DataFolder folder(data.path());
    DataLoader loader(folder, ComponentRegistry::global());
    DataError error;
    EXPECT_EQ(loader.loadScene("uses", error), nullptr);
    EXPECT_EQ(error.message(),
              "templates/Broken.json:2:60: field 'flag' of 'Everything': wrong kind of value: expected true or false, got an integer");
}

// Following the reference would never end. The error points at the inner "Loop", where the circle
// closes.
TEST_F(SceneLoading, ATemplateThatContainsItselfIsRefused) {
    data.write("templates/Loop.json", R"({"object": {"children": [{"template": "Loop"}]}})");
    Engine engine({data.path()});
    LogCapture log;
    EXPECT_FALSE(engine.loadTemplate("Loop"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "templates/Loop.json:1:39: template 'Loop' contains itself"));
}

TEST_F(SceneLoading, MissingScenesAndLinksOutOfTheFolderAreRefused) {
    TempDataFolder outside;
    outside.write("secret.json", R"({"object": {"name": "secret"}})");
    // The path has no ".." in it and looks harmless as text; only following the link shows that it
    // ends outside the folder. This form of create_symlink throws on failure, so the templates
    // folder must exist already.
    std::filesystem::create_symlink(outside.path() / "secret.json", data.path() / "templates" / "Link.json");
    Engine engine({data.path()});
    LogCapture log;
    EXPECT_FALSE(engine.loadTemplate("Link"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "templates/Link.json: path 'templates/Link.json' leads outside the data folder"));
    EXPECT_FALSE(engine.loadScene("nowhere"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/nowhere.json: scene 'nowhere' not found"));
    // A scene is given by name, and a name that climbs out of the scenes folder is refused even if
    // it leads back into it.
    EXPECT_FALSE(engine.loadScene("../scenes/x"));
}

// One component holds a field of each kind, and the scene gives each a value that differs from the
// others where a mix-up could hide. The references cover an object, a transform, a component, a
// list of objects, a template and an asset.
TEST_F(SceneLoading, EveryFieldKindIsBound) {
    data.write("templates/Spark.json", R"({"object": {"name": "Spark"}})");
    data.write("scenes/all.json", R"({"objects": [
      {"name": "Anchor", "id": "anchor", "position": [1, 2, 3]},
      {"name": "Holder", "tag": "Player", "layer": 9, "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Everything", "id": "holder", "fields": {
         "count": -4, "speed": 2.5, "flag": true, "label": "hi", "medal": "Silver",
         "size": [1, 2], "offset": [1, 2, 3], "bounds": [1, 2, 3, 4], "turn": [0, 0, 90],
         "tint": "#FF000080", "numbers": [3, 1, 2], "targets": ["anchor", null, "holder"],
         "target": "anchor", "pivot": "anchor", "partner": "holder",
         "spawn": "Spark", "texture": "Textures/Volisks/Red"}}]}
    ]})");
    Engine engine({data.path()});
    ASSERT_TRUE(engine.loadScene("all"));
    engine.runFrame(0.02);
    SceneObject* holder = engine.find("Holder");
    SceneObject* anchor = engine.find("Anchor");
    ASSERT_TRUE(holder && anchor);
    auto* e = holder->getComponent<Everything>();
    ASSERT_TRUE(e);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->layer(), 9);
    // A quarter turn about the y axis brings the forward direction onto +x. The small tolerance
    // allows for rounding in the rotation.
    EXPECT_NEAR(holder->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(holder->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(anchor->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(e->count, -4);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->medal, Medal::Silver);
    EXPECT_EQ(enumName(e->medal), "Silver");
    // A value that has no name is written as its number.
    EXPECT_EQ(enumName(static_cast<Medal>(9)), "9");
    EXPECT_EQ(e->size, glm::vec2(1, 2));
    EXPECT_EQ(e->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(e->bounds, glm::vec4(1, 2, 3, 4));
    // A quarter turn about z takes the x axis to the y axis.
    EXPECT_NEAR((e->turn * glm::vec3(1, 0, 0)).y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(e->tint.r, 1.0f);
    // The last two digits of the colour are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
    // The third entry is the id of a component, and a field that wants an object takes the object
    // it sits on. A null entry keeps its place in the list.
    EXPECT_EQ(e->targets, (std::vector<SceneObject*>{anchor, nullptr, holder}));
    EXPECT_EQ(e->target, anchor);
    // The id names an object here and the field wants a transform, so it gets that object's
    // transform.
    EXPECT_EQ(e->pivot, &anchor->transform());
    EXPECT_EQ(e->partner, e);
    ASSERT_TRUE(e->spawn);
    // No texture of this name is written by the test; the field only keeps the path.
    EXPECT_EQ(e->texture.path(), "Textures/Volisks/Red");
    // Unlike a scene, an instance exists as soon as the call returns. The rotation is the
    // identity, with w as the first argument.
    SceneObject* spark = engine.instantiate(e->spawn, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_EQ(spark->transform().position(), glm::vec3(0, 5, 0));
}

// A reference to nothing is milder than a malformed file: it is logged and the scene still loads.
// An object entry that is an instance of a missing template is different and makes the whole file
// fail, as in the table above.
TEST_F(SceneLoading, MissingReferencesAreLoggedAndTheRestLoads) {
    data.write("scenes/holes.json", "{\"objects\": [\n"
                                    "  {\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"fields\": {\"target\": \"ghost\", \"count\": 5}}]},\n"
                                    "  {\"name\": \"B\", \"components\": [{\"type\": \"Everything\", \"fields\": {\"partner\": \"b\"}}]},\n"
                                    "  {\"name\": \"C\", \"id\": \"b\", \"components\": [{\"type\": \"Everything\", \"fields\": {\"spawn\": \"Gone\"}}]}\n"
                                    "]}");
    Engine engine({data.path()});
    // Stays alive over both the load and the frame, so a message from either stage is caught.
    LogCapture log;
    ASSERT_TRUE(engine.loadScene("holes"));
    engine.runFrame(0.02);
    EXPECT_TRUE(log.contains(LogLevel::Error, "scenes/holes.json:2:76: field 'target' of 'Everything': missing reference: "
                                              "no object with id 'ghost' in this file"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "field 'spawn' of 'Everything': missing reference: template 'Gone' not found"));
    ASSERT_TRUE(engine.find("A") && engine.find("B") && engine.find("C"));
    // The field after the missing reference in the same component must still be set.
    EXPECT_EQ(engine.find("A")->getComponent<Everything>()->count, 5);
    // "b" names an object that has an Everything: a component reference takes that one.
    EXPECT_EQ(engine.find("B")->getComponent<Everything>()->partner, engine.find("C")->getComponent<Everything>());
}

// Star1 changes only the name and position, while Star2 also overrides component fields and adds a
// child. Both the scene and the template use the id "self", which would show a mix-up between the
// two sets of ids.
TEST_F(SceneLoading, TemplatesKeepTheirOwnIdsAndTakeOverrides) {
    data.write("templates/Star.json", R"({"object": {
        "name": "Star", "id": "self", "position": [0, 1, 0],
        "components": [{"type": "Everything", "fields": {"count": 3, "target": "self", "pivot": "glow"}}],
        "children": [{"name": "Glow", "id": "glow"}]}})");
    data.write("scenes/sky.json", R"({"objects": [
        {"name": "Sky", "id": "self"},
        {"template": "Star", "id": "first", "name": "Star1", "position": [5, 0, 0]},
        {"template": "Star", "name": "Star2",
         "components": [{"type": "Everything", "fields": {"count": 7, "partner": "first"}}],
         "children": [{"name": "Extra"}]}
    ]})");
    Engine engine({data.path()});
    ASSERT_TRUE(engine.loadScene("sky"));
    engine.runFrame(0.02);
    SceneObject* s1 = engine.find("Star1");
    SceneObject* s2 = engine.find("Star2");
    ASSERT_TRUE(s1 && s2);
    auto* e1 = s1->getComponent<Everything>();
    auto* e2 = s2->getComponent<Everything>();
    // An entry of a type the template already has changes that component and adds no second one.
    // Star2 gets count 7 and keeps the target and pivot from the template.
    EXPECT_EQ(s2->getComponents<Everything>().size(), 1u);
    EXPECT_EQ(e1->count, 3);
    EXPECT_EQ(e2->count, 7);
    // Ids inside the template name the template's own objects, not the scene's "self".
    EXPECT_EQ(e1->target, s1);
    EXPECT_EQ(e2->target, s2);
    // Each instance has its own Glow, so the pivot must lead to the child of this very star.
    EXPECT_EQ(e1->pivot, s1->transform().find("Glow"));
    // The override was written in the scene, so "first" is looked up among the scene's ids, where
    // it names the Star1 instance.
    EXPECT_EQ(e2->partner, e1);
    EXPECT_EQ(s1->transform().localPosition(), glm::vec3(5, 0, 0));
    // Star2 gives no position and so keeps the one from the template.
    EXPECT_EQ(s2->transform().localPosition(), glm::vec3(0, 1, 0));
    // Children given by the instance are added to those of the template and do not replace them.
    EXPECT_TRUE(s2->transform().find("Extra"));
    EXPECT_TRUE(s2->transform().find("Glow"));
}

TEST_F(SceneLoading, FieldsAreSetBeforeCreationHooksWhichRunInSceneOrder) {
    // The journal is static and shared by all Recorders, so entries from earlier tests are
    // dropped.
    Recorder::journal().clear();
    data.write("scenes/order.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Recorder", "fields": {"label": "first", "partner": "later"}}]},
        {"name": "Off", "active": false, "components": [{"type": "Recorder", "fields": {"label": "off"}}]},
        {"name": "Second", "children": [
            {"name": "Child", "components": [{"type": "Recorder", "fields": {"label": "child"}}]}]},
        {"name": "Last", "components": [{"type": "Everything", "id": "later", "fields": {"count": 42}}]}
    ]})");
    Engine engine({data.path()});
    ASSERT_TRUE(engine.loadScene("order"));
    // The file has been read and accepted, but its objects appear only in the next frame.
    EXPECT_EQ(engine.objectCount(), 0u);
    EXPECT_TRUE(engine.isLoadingScene());
    engine.runFrame(0.02);
    EXPECT_EQ(engine.sceneName(), "order");
    // The partner is in the last object of the file, and its count was already 42 when the first
    // object's awake ran. All fields and references are therefore set before the first hook.
    EXPECT_EQ(engine.find("First")->getComponent<Recorder>()->partnerCountAtAwake, 42);
    std::vector<std::string> hooks;
    for (const auto& line : Recorder::journal()) {
        // The same frame also runs later hooks such as start and update; only the creation hooks
        // matter for this comparison.
        if (line.find("awake") != std::string::npos || line.find("enable") != std::string::npos) hooks.push_back(line);
    }
    // Awake and enable come as a pair for each component, in the order of the file and down into
    // children. Nothing is heard from "off", whose object is inactive.
    EXPECT_EQ(hooks, (std::vector<std::string>{"first.awake", "first.enable", "child.awake", "child.enable"}));
    engine.find("Second");
    SceneObject* off = nullptr;
    // The list of objects includes inactive ones, so the object can be picked out of it by name.
    for (SceneObject* o : engine.objects()) {
        if (o->name() == "Off") off = o;
    }
    ASSERT_TRUE(off);
    Recorder::journal().clear();
    // Awake was held back while the object was inactive and runs now, at the first activation,
    // followed by enable.
    off->setActive(true);
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"off.awake", "off.enable"}));
}

TEST_F(SceneLoading, TheStartSceneLoads) {
    // Uses the program's own data folder instead of the temporary one, so a fault in the real
    // start scene shows up here.
    Engine engine({TARNWICK_DATA_DIR});
    ASSERT_TRUE(engine.loadScene("start"));
    engine.runFrame(0.02);
    // The search by tag skips inactive objects, so the camera has to be active as well as tagged.
    EXPECT_TRUE(engine.findWithTag("MainCamera"));
}

TEST_F(SceneLoading, PersistentObjectsSurviveASceneLoad) {
    Recorder::journal().clear();
    data.write("scenes/one.json", R"({"objects": [{"name": "OneThing", "components": [{"type": "Recorder", "fields": {"label": "one"}}]}]})");
    data.write("scenes/two.json", R"({"objects": [{"name": "TwoThing"}]})");
    Engine engine({data.path()});
    SceneObject& keeper = engine.createObject("HouseKeeper");
    // Not marked itself; it survives because its parent does.
    engine.createObject("KeeperChild", &keeper.transform());
    keeper.markPersistent();
    engine.createObject("Loose");
    ASSERT_TRUE(engine.loadScene("one"));
    engine.runFrame(0.02);
    EXPECT_TRUE(engine.find("OneThing"));
    // An object made by code goes with the old scene just like one from a file, unless it is
    // persistent.
    EXPECT_FALSE(engine.find("Loose"));
    ASSERT_TRUE(engine.loadScene("two"));
    engine.runFrame(0.02);
    EXPECT_FALSE(engine.find("OneThing"));
    EXPECT_TRUE(engine.find("TwoThing"));
    // Compares the address, so it has to be the same object and not a new one of the same name.
    EXPECT_EQ(engine.find("HouseKeeper"), &keeper);
    EXPECT_TRUE(engine.find("KeeperChild"));
    // One full frame for the first scene: the loaded hook comes after enable and before start. In
    // the second frame the old scene is removed before any update, so "one.update" appears only
    // once.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"one.awake", "one.enable", "one.loaded", "one.start",
                                                              "one.update", "one.late", "one.disable", "one.destroy"}));
}

}  // namespace
