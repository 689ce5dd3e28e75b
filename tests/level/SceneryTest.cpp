/*
 * Runs the scenery of a level frame by frame and compares what it does to transforms, materials,
 * meshes and particles with values worked out by hand. Some tests load a small scene written out
 * here, with a component or two on each object; the others open the test course and add objects to
 * it. Settings that are read at the start, such as the slow-device switch or a stored upgrade,
 * have to be in place before the scene is opened. Components do their work as frames pass, so a
 * check follows a call to frames() unless the effect is meant to be immediate.
 */
#include "LevelFixture.h"

#include "level/camera/CameraScript.h"
#include "level/camera/OcclusionFader.h"
#include "level/objects/FanBehaviour.h"
#include "level/objects/StarScript.h"
#include "level/objects/WaterRingsBehaviour.h"
#include "level/scenery/FlagBehaviour.h"
#include "level/scenery/GrainTest.h"
#include "level/scenery/GroundTiles.h"
#include "level/scenery/LoDHandler.h"
#include "level/scenery/StaticBatch.h"
#include "level/scenery/TranslateBehaviour.h"
#include "level/scenery/UVScroll.h"
#include "level/scenery/VoliskSpeedometer.h"
#include "level/scenery/VoliskTrail.h"
#include "level/scenery/WaterTextureAnimator.h"

#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/gui/GuiText.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/EngineRegistration.h"
#include "engine/LogCapture.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderAssets.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>

namespace level_test {

using nlohmann::json;

namespace {

// Every scenery component on one object each, as a level scene sets them.
const char* const SCENERY_SCENE = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Wheel", "components": [{"type": "FerrisWheelBehaviour", "fields": {"wheel": "rim", "rotationSpeed": 10}}],
   "children": [{"name": "Rim", "id": "rim", "children": [
     {"name": "Gondola", "position": [0, 1, 0], "components": [{"type": "LockRotation"}]}]}]},
  {"name": "Goal", "components": [{"type": "rotateGoal", "fields": {"speed": 40}}]},
  {"name": "Boat", "position": [10, 0, 0], "components": [{"type": "Smallboat", "fields": {"speed": 90, "origin": [0, 0, 0]}}]},
  {"name": "Slider", "components": [{"type": "RotateTranslate", "fields": {"x_rotationSpeed": 0, "y_rotationSpeed": 0,
     "z_rotationSpeed": 0, "x_translateSpeed": 0, "y_translateSpeed": 0, "z_translateSpeed": 0.5}}]},
  {"name": "Swing", "position": [0, 5, 0], "components": [{"type": "TranslateBehaviour", "fields": {"offset": [0, 2, 0], "speed": 1.5707963}}]},
  {"name": "Still", "position": [0, 5, 0], "components": [{"type": "TranslateBehaviour", "fields": {"offset": [0, 2, 0], "speed": 0}}]},
  {"name": "Buoy", "position": [0, 1, 0], "components": [{"type": "WaterBob", "fields": {"animationSpeed": 1.5707963,
     "animatePositionY": true, "amountPositionY": 2}}]},
  {"name": "River", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/plank"}},
     {"type": "MeshRenderer", "fields": {"material": "Materials/TestCourse/Water"}},
     {"type": "UVScroll", "fields": {"uvAnimationRate": [0, 1]}}]},
  {"name": "Pond", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/plank"}},
     {"type": "MeshRenderer", "fields": {"material": "Materials/TestCourse/Water"}}, {"type": "WaterTextureAnimator"}]},
  {"name": "Shore", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/plank"}},
     {"type": "MeshRenderer", "fields": {"material": "Materials/TestCourse/SplashRing"}},
     {"type": "WaveTextureBehaviour", "fields": {"sineOffsetInDegrees": 90}}]},
  {"name": "Grain", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/plank"}},
     {"type": "MeshRenderer", "fields": {"material": "Materials/TestCourse/Water"}}, {"type": "GrainTest"}]},
  {"name": "Front", "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/plank"}},
     {"type": "MeshRenderer", "fields": {"material": "Materials/TestCourse/Prop"}},
     {"type": "OverrideRenderQueue", "fields": {"renderQueue": 3100}}]},
  {"name": "Fin", "components": [{"type": "Sharkfin"}]},
  {"name": "Ring", "components": [{"type": "RingRotator"}]},
  {"name": "Flag", "rotation": [-90, 0, 0], "components": [{"type": "FlagBehaviour"}]},
  {"name": "Fps", "components": [{"type": "GuiText"}, {"type": "FramesPerSecond", "fields": {"updateInterval": 0.5}}]},
  {"name": "Detail", "position": [0, 0, 100], "components": [{"type": "LoDHandler", "fields": {"lodEntries": [
     {"object": "near", "minDistance": 0, "maxDistance": 50}, {"object": "far", "minDistance": 60, "maxDistance": 200}]}}],
   "children": [{"name": "Near", "id": "near"}, {"name": "Far", "id": "far"}]}
]})";

// The dot product of two unit quaternions is the cosine of half the angle between them: for a
// quarter turn it is 0.7071, acos gives 45 degrees and doubling gives 90. The absolute value makes
// q and -q, which are the same rotation, compare as equal. The min keeps a dot product rounded to
// just above 1 from turning into NaN.
float degreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

// The axis must have unit length, as angleAxis does not normalize it.
glm::quat turn(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

}  // namespace

// Adds the small scene and lookups by name to the level fixture. Tests that need the real course
// call openCourse() instead of openScenery().
class SceneryTest : public LevelFixture {
protected:
    // Starts a new engine on a copy of the data that holds the scene, so references into an
    // earlier scene must be fetched again afterwards. The asset loaders are registered before the
    // load because the scene names meshes and materials.
    void openScenery() {
        startEngine(copyOfData("scenery", SCENERY_SCENE));
        engine::registerRenderAssetLoaders(engine());
        ASSERT_TRUE(engine().loadScene("scenery"));
    }

    engine::SceneObject& object(const std::string& name) {
        engine::SceneObject* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // Goes through material(), which gives the renderer's own instance, and not through the shared
    // asset that resources().load() returns. Changes that a component makes to one object alone
    // are visible here.
    engine::Material& ownMaterial(const std::string& name) {
        return *object(name).getComponent<engine::MeshRenderer>()->material();
    }
};

// The table pairs a frame number with a check, and one run of 60 frames, a second of play, serves
// the whole table. Cases at frame 1 look at a first step; those at frame 60 can compare with a
// rate per second directly.
TEST_F(SceneryTest, EachComponentMovesItsObjectFromItsSceneSettings) {
    // Frames of 1/60 s from the scene's first; each case is checked after its frame.
    struct Case {
        const char* what;
        // Counted from 1 and at most 60; the loop below would pass over a case with another number
        // without running it.
        int frame;
        std::function<void()> check;
    };
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // The checks capture by reference and look their objects up when they are called, so the table
    // can be built before the scene is loaded.
    const std::vector<Case> cases = {
        {"a fin moves up its axis, then turns about z", 1,
         [&] {
             // At 50 a second, one frame of 1/60 s gives 0.8333, in units for the move and in
             // degrees for the turn. After one frame the path has not yet been bent by the turning
             // axis.
             EXPECT_NEAR(object("Fin").transform().position().y, 50.0f / 60.0f, 1e-4f);
             EXPECT_NEAR(degreesBetween(object("Fin").transform().rotation(), turn(50.0f / 60.0f, Z)), 0.0f, 1e-2f);
         }},
        {"a ring moves forward, then turns twice as far about up", 1,
         [&] {
             // One frame moves the ring 0.7 * 40 / 60 = 0.4667 units and turns it 80 / 60 = 1.333
             // degrees.
             EXPECT_NEAR(object("Ring").transform().position().z, 0.7f * 40.0f / 60.0f, 1e-4f);
             EXPECT_NEAR(degreesBetween(object("Ring").transform().rotation(), turn(80.0f / 60.0f, Y)), 0.0f, 1e-2f);
         }},
        {"a wave offset 90 degrees starts at its crest, nearly opaque", 1,
         [&] {
             engine::Material& m = ownMaterial("Shore");
             EXPECT_NEAR(m.mainTextureOffset().y, 0.0f, 0.01f);
             EXPECT_NEAR(m.color("_TintColor").w, 0.63f, 0.01f);
         }},
        {"the wheel turns 10 degrees a second about x; its gondola keeps its world rotation", 60,
         [&] {
             // The gondola is a child of the rim and would be carried round by the same 10
             // degrees, so an unchanged world rotation shows that LockRotation cancels its
             // parent's turn. The identity quaternion is written with w first.
             EXPECT_NEAR(degreesBetween(object("Rim").transform().localRotation(), turn(10.0f, X)), 0.0f, 0.05f);
             EXPECT_NEAR(degreesBetween(object("Gondola").transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f);
         }},
        {"the goal turns backwards about up", 60,
         [&] { EXPECT_NEAR(degreesBetween(object("Goal").transform().rotation(), turn(-40.0f, Y)), 0.0f, 0.05f); }},
        {"a boat goes round its origin about the world up", 60,
         [&] {
             // A quarter turn about y takes (10, 0, 0) to (0, 0, -10), so the boat keeps its
             // distance of 10 from the origin set in the scene.
             const glm::vec3 expected = turn(90.0f, Y) * glm::vec3(10, 0, 0);
             EXPECT_NEAR(glm::length(object("Boat").transform().position() - expected), 0.0f, 0.05f);
         }},
        {"RotateTranslate moves by its amounts every frame, not every second", 60,
         [&] { EXPECT_NEAR(object("Slider").transform().position().z, -0.5f * 60.0f, 1e-3f); }},
        {"a swing follows the sine of its phase", 60,
         [&] { EXPECT_NEAR(object("Swing").transform().position().y, 5.0f + 2.0f * std::sin(1.5707963f * 1.0f), 1e-3f); }},
        {"a swing without speed stays put and off", 60,
         [&] {
             EXPECT_FLOAT_EQ(object("Still").transform().position().y, 5.0f);
             // With speed 0 the component switches itself off, so it has to be enabled again
             // before a speed set later could take effect.
             EXPECT_FALSE(object("Still").getComponent<level::TranslateBehaviour>()->enabled());
         }},
        {"a buoy bobs on its sine", 60,
         [&] { EXPECT_NEAR(object("Buoy").transform().position().y, 1.0f + 2.0f * std::sin(1.5707963f * 1.0f), 1e-3f); }},
        {"a river scrolls its own material only", 60,
         [&] {
             // One unit a second for one second. The offset is expected as 1 and not wrapped back
             // to 0.
             EXPECT_NEAR(ownMaterial("River").mainTextureOffset().y, 1.0f, 1e-3f);
             EXPECT_EQ(object("Pond").getComponent<engine::MeshRenderer>()->material() ==
                           object("River").getComponent<engine::MeshRenderer>()->material(),
                       false);
             // River and Pond name the same material asset. Scrolling it directly would move both,
             // so the asset itself must still have a zero offset after the run.
             auto shared = engine().resources().load<engine::Material>("Materials/TestCourse/Water");
             ASSERT_TRUE(shared);
             EXPECT_EQ(shared->mainTextureOffset(), glm::vec2(0.0f));
         }},
        {"a pond's water wanders on its sines", 60,
         [&] {
             const auto* animator = object("Pond").getComponent<level::WaterTextureAnimator>();
             // The animator's clock runs at 0.03 of real time, so one second adds 0.03.
             EXPECT_NEAR(animator->getTime(), 1.0f * 0.03f, 1e-5f);
             const float a = animator->getTime();
             // With the clock at 0.03 this is 0.2 * (sin(1.1286) + cos(0.0426)), about 0.381. The
             // expected value is worked out from the animator's own clock, so rounding gathered
             // there does not count against the offset.
             EXPECT_NEAR(ownMaterial("Pond").mainTextureOffset().x, 0.2f * (std::sin((a + 0.3f) * 3.42f) + std::cos(a * 1.42f)), 1e-5f);
         }},
        {"grain jitters sideways and runs down", 60,
         [&] {
             const glm::vec2 o = ownMaterial("Grain").mainTextureOffset();
             // The offsets vary from run to run, so the checks are bounds: 60 steps of 0.2 to 0.21
             // end between -12 and -12.6, and sideways steps of at most 0.03 add up to no more
             // than 1.8.
             EXPECT_LE(o.y, -0.2f * 60.0f);
             EXPECT_GE(o.y, -0.21f * 60.0f);
             EXPECT_LE(std::abs(o.x), 0.03f * 60.0f);
         }},
        {"a render-order override changes only its own material", 60,
         [&] {
             EXPECT_EQ(ownMaterial("Front").renderQueue(), 3100);
             // The asset's own queue stays at 2000 while the object's instance has 3100, so other
             // users of the material keep their place in the draw order.
             EXPECT_EQ(engine().resources().load<engine::Material>("Materials/TestCourse/Prop")->renderQueue(), 2000);
         }},
        {"a flag swings within the wind's strength", 60,
         [&] {
             const auto* flag = object("Flag").getComponent<level::FlagBehaviour>();
             EXPECT_LE(std::abs(flag->getSpeed()), level::FlagBehaviour::windStrength);
             // The scene starts the flag at -90 degrees about x, so this measures how far it has
             // moved from its rest position.
             EXPECT_GT(degreesBetween(object("Flag").transform().rotation(), turn(-90.0f, X)), 0.1f);
         }},
        {"the frame counter shows the frame rate", 60,
         [&] { EXPECT_EQ(object("Fps").getComponent<engine::GuiText>()->text(), "60.00"); }},
    };
    openScenery();
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        for (const Case& c : cases) {
            if (c.frame != frame) continue;
            // Names the case in a failure message, since the checks themselves sit far above this
            // loop.
            SCOPED_TRACE(c.what);
            c.check();
        }
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// The object stands at z 100 with a near entry for 0 to 50 and a far entry for 60 to 200. The test
// moves the camera along z, then repeats the start of an attempt, and finally does both on a slow
// device.
TEST_F(SceneryTest, DetailFollowsTheCameraShowsNothingInAGapAndComesBackAfterARetry) {
    openScenery();
    frames(1);
    auto* lod = object("Detail").getComponent<level::LoDHandler>();
    engine::Transform& camera = object("Main Camera").transform();
    // Switched off objects are not found by name, only below their parent.
    auto entry = [&](const char* name) -> engine::SceneObject& {
        // Looks the parent up anew on each call, so the same lambdas also serve the second scene
        // that is opened further down.
        return engine().find("Detail")->transform().find(name)->sceneObject();
    };
    auto shown = [&] { return std::pair(entry("Near").activeSelf(), entry("Far").activeSelf()); };
    struct Step {
        float cameraZ;
        std::pair<bool, bool> shows;
    };
    // Camera 100 away (far), 45 (near), 55 (in the gap between 50 and 60), 100 again.
    for (const Step& s : {Step{0, {false, true}}, Step{55, {true, false}}, Step{45, {false, false}}, Step{0, {false, true}}}) {
        camera.setPosition({0, 0, s.cameraZ});
        frames(1);
        EXPECT_EQ(shown(), s.shows) << "camera at z " << s.cameraZ;
    }
    // A retry switches every object of the level on; the next attempt's start picks again.
    entry("Near").setActive(true);
    entry("Far").setActive(true);
    // init() has to choose an entry at once, from the camera's present place; the check comes
    // before the next frame, and the one after it shows that the frame agrees.
    lod->init();
    EXPECT_EQ(shown(), std::pair(false, true));
    frames(1);
    EXPECT_EQ(shown(), std::pair(false, true));

    // A slow device shows the last entry wherever the camera is, retries included.
    gc().setSlowDevice(true);
    openScenery();
    frames(1);
    // openScenery() has replaced the engine's scene, so the camera and the handler are fetched
    // again and not reused from above.
    engine::Transform& slowCamera = object("Main Camera").transform();
    // A distance of 45, at which the first part of the test showed the near entry.
    slowCamera.setPosition({0, 0, 55});
    frames(1);
    EXPECT_EQ(shown(), std::pair(false, true));
    entry("Near").setActive(true);
    object("Detail").getComponent<level::LoDHandler>()->init();
    EXPECT_EQ(shown(), std::pair(false, true));
    // The setting outlives a restart of the engine, as its use above relies on, so it is put back.
    gc().setSlowDevice(false);
}

// A misspelled key must stop the whole load and not be passed over with a default value. The
// messages have to name both the key and the scene, so that the place can be found.
TEST_F(SceneryTest, ABadDetailEntryIsRefusedWithItsPlace) {
    std::string scene = SCENERY_SCENE;
    const std::string good = R"({"object": "near", "minDistance": 0, "maxDistance": 50})";
    // The search text must match the scene above character for character; if it were not found,
    // replace() would throw on the npos position.
    scene.replace(scene.find(good), good.size(), R"({"object": "near", "minDistance": 0, "maxDistnce": 50})");
    startEngine(copyOfData("scenery", scene));
    EXPECT_FALSE(engine().loadScene("scenery"));
    EXPECT_TRUE(log.contains("unknown key 'maxDistnce' in a detail entry"));
    EXPECT_TRUE(log.contains("scenery"));
}

TEST_F(SceneryTest, TheFrameCounterShowsNoNanWhilePaused) {
    openScenery();
    frames(1);
    engine::GuiText& text = *object("Fps").getComponent<engine::GuiText>();
    // 40 frames are 0.67 s, longer than the counter's interval of 0.5 s, so at least one update
    // falls within them.
    frames(40);
    EXPECT_EQ(text.text(), "60.00");
    // At time scale 0 no game time passes, and a rate taken over that time would divide by zero.
    // The last text has to stay for the 90 frames.
    engine().time().setTimeScale(0.0f);
    frames(90);
    EXPECT_EQ(text.text(), "60.00");
    engine().time().setTimeScale(1.0f);
    frames(40);
    EXPECT_EQ(text.text(), "60.00");
    // Nor does a speed readout before any time has passed.
    EXPECT_EQ(level::VoliskSpeedometer::format(0.0f, 0.0f, 0.0f, 0.0f), "0 (avg: 0 max: 0)");
    // The average is the second value over the third, 90 / 2 = 45. Halves are rounded to the even
    // number, so 42.5 shows as 42 while 43.5 shows as 44.
    EXPECT_EQ(level::VoliskSpeedometer::format(42.5f, 90.0f, 2.0f, 43.5f), "42 (avg: 45 max: 44)");
}

// The readout is an object of its own and lives through the retry, while the trail belongs to the
// disc and has to go with it.
TEST_F(SceneryTest, TheSpeedReadoutAndTheTrailGoWithTheirDiscAtARetry) {
    openCourse();
    engine::SceneObject& readout = engine().createObject("Speedometer");
    readout.addComponent<engine::GuiText>();
    readout.addComponent<level::VoliskSpeedometer>();
    disc()->sceneObject().addComponent<level::VoliskTrail>();
    // The disc's model spins only once the disc flies.
    engine::Transform& spin = *disc()->transform().find("Spin");
    // Kept as a copy, since the transform's own rotation changes once the disc flies.
    const glm::quat waiting = spin.localRotation();
    frames(20);
    EXPECT_EQ(spin.localRotation(), waiting);
    throwDisc();
    frames(60);
    EXPECT_GT(degreesBetween(spin.localRotation(), waiting), 1.0f);
    const engine::GuiText& text = *readout.getComponent<engine::GuiText>();
    // rfind with position 0 tests the beginning of the text alone, so this fails if the speed
    // still reads 0.
    EXPECT_NE(text.text().rfind("0 (", 0), 0u) << text.text();
    // Counts among the root objects, because the trail is not a child of the disc. Removing the
    // disc does not take it along by itself, which is why the count is checked again after the
    // retry.
    auto trails = [&] {
        int n = 0;
        for (engine::SceneObject* o : engine().rootObjects()) n += o->name() == "Trail" ? 1 : 0;
        return n;
    };
    ASSERT_EQ(trails(), 1);
    // The trail's front edge is at the disc, its back edge still on the way.
    const auto& v = engine().findObjectOfType<level::VoliskTrail>()->getVertices();
    const glm::vec3 p = discPosition();
    EXPECT_NEAR(glm::length(v[0] - (p + glm::vec3(1, 0, 0))), 0.0f, 1e-3f);
    // v[0] lies one unit beside the disc on x, and v[2] belongs to the edge that follows behind,
    // so a gap between them shows that the trail has a length.
    EXPECT_GT(glm::length(v[2] - (p + glm::vec3(1, 0, 0))), 0.5f);

    // From here on p and v describe a disc that is being replaced and must not be used; the
    // readout's text may be, as that object stays.
    controller()->reloadLevel();
    frames(2);
    // The old disc and its trail are gone; the readout follows the new disc waiting at the start.
    EXPECT_EQ(trails(), 0);
    EXPECT_EQ(text.text(), "0 (avg: 0 max: 0)");
}

// Follows coins, halos and the drop shadow from the level's start to the first star collected,
// with a renderer that records its draws so that they can be counted.
TEST_F(SceneryTest, RandomSpawnCoinsShowTheCoinAndStarsTheirHalo) {
    engine::NullRenderer renderer;
    engine::registerEngineAssetLoaders(engine());
    engine().setRenderBackend(&renderer);
    // The upgrade level must be stored before the course opens, because the stars that become
    // coins are drawn while it starts.
    store().setInt("upgrade.RandomSpawn.currentlevel", 4);
    openCourse();
    frames(1);
    const auto coinMesh = controller()->coinMesh.shared();
    ASSERT_TRUE(coinMesh);
    int coins = 0;
    for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) {
        coins += star->isSetToCoin() ? 1 : 0;
        auto* look = star->starModel->sceneObject().getComponentInChildren<engine::MeshFilter>();
        // Compares both ways: a coin must have the coin mesh, and a star that is not a coin must
        // not.
        EXPECT_EQ(look->sharedMesh() == coinMesh, star->isSetToCoin()) << star->sceneObject().name();
        ASSERT_NE(star->getHalo(), nullptr);
        EXPECT_TRUE(star->getHalo()->enabled());
    }
    ASSERT_GE(coins, 2) << "the designer's coin and at least one drawn";
    int coinDraws = 0;
    for (const engine::SceneDraw& d : renderer.lastFrame().cameras.at(0).draws) coinDraws += d.mesh == coinMesh ? 1 : 0;
    // A coin whose mesh was swapped but not drawn, or drawn twice, would make the two counts
    // differ.
    EXPECT_EQ(coinDraws, coins);
    // The disc's shadow lies on the ground below it once it is within reach (20 units): a dark,
    // see-through disc.
    disc()->transform().setPosition(discPosition() - glm::vec3(0, 8, 0));
    frames(1);
    engine::SceneObject* shadow = engine().find("dropShadow");
    ASSERT_NE(shadow, nullptr);
    // Multiplying by (1, 0, 1) drops the disc's height, which leaves the point on the ground at y
    // 0 below it. The shadow is expected 0.1 above that point, with 0.2 of tolerance.
    EXPECT_NEAR(glm::length(shadow->transform().position() - (discPosition() * glm::vec3(1, 0, 1) + glm::vec3(0, 0.1f, 0))), 0.0f, 0.2f);
    auto* shadowLook = shadow->getComponent<engine::MeshRenderer>();
    ASSERT_TRUE(shadowLook && shadowLook->mesh() && shadowLook->sharedMaterial());
    EXPECT_GT(shadowLook->mesh()->triangleCount(), 0u);
    EXPECT_TRUE(shadowLook->sharedMaterial()->isTransparent());
    EXPECT_LT(shadowLook->sharedMaterial()->color().x, 0.1f);

    // A collected star's halo goes out with it.
    throwDisc();
    level::StarScript* first = nullptr;
    // Waits for up to 600 frames, or 10 s of flight, and stops at the first star hit.
    for (int i = 0; i < 600 && !first; ++i) {
        frames(1);
        for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) {
            if (star->isHit()) first = star;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->getHalo()->enabled());
    // The renderer is a local of this test, so the engine must let go of its pointer before the
    // test returns.
    engine().setRenderBackend(nullptr);
}

// Runs the same changed course on a fast and on a slow device and expects the costly effects to
// differ between them. The course gets a snow emitter below the camera, so that there is snow to
// switch off.
TEST_F(SceneryTest, ASlowDeviceDropsHalosHalvesTheFanAndStopsTheSnow) {
    json course = json::parse(courseText());
    json& camera = course["objects"][0];
    // The edits below address the camera by its index, so this stops the test if the course's
    // first object is another one.
    ASSERT_EQ(camera["name"], "Main Camera");
    camera["children"] = json::array({json::parse(R"({"name": "Snow", "id": "snow", "position": [0, 10, 20],
        "components": [{"type": "ParticleEmitter", "fields": {"emissionRate": 50, "direction": [0, -1, 0]}}]})")});
    // Replaces all fields of the camera's second component and ties it to the emitter by the id
    // given above.
    camera["components"][1]["fields"] = json::parse(R"({"snowParticles": "snow"})");
    const std::filesystem::path data = copyOfData(level::LevelLauncher::TEST_COURSE_SCENE, course.dump());

    for (bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow device" : "fast device");
        gc().setSlowDevice(slow);
        startEngine(data);
        openCourse();
        for (level::StarScript* star : engine().findObjectsOfType<level::StarScript>()) {
            EXPECT_EQ(star->getHalo() != nullptr, !slow);
            auto* glow = star->starModel->find("Halo")->sceneObject().getComponent<engine::Glow>();
            EXPECT_EQ(glow->enabled(), !slow);
        }
        auto* stream = engine().findObjectOfType<level::FanBehaviour>()->getComponentInChildren<engine::ParticleEmitter>();
        EXPECT_FLOAT_EQ(stream->emissionRate, slow ? 20.0f : 40.0f);
        // Found through the camera's transform, because a lookup by name does not find it once it
        // is switched off.
        engine::SceneObject* snow = &engine::Camera::main()->transform().find("Snow")->sceneObject();
        EXPECT_EQ(snow->activeSelf(), !slow);
        // Detail: the grove's trees show their far look on a slow device even close by.
        if (slow) {
            EXPECT_TRUE(engine().find("GroveTree1")->transform().find("Far")->sceneObject().activeSelf());
        } else {
            // Half a second at 50 particles a second is enough for about 25 of them to be emitted.
            frames(30);
            auto* emitter = snow->getComponent<engine::ParticleEmitter>();
            EXPECT_GT(emitter->particleCount(), 0u);
            // The camera jumps back to the start at a retry: the snow starts afresh there.
            controller()->reloadLevel();
            // Checked without a frame in between: the reload itself has to empty the emitter. The
            // camera and its snow survive the reload, so the pointer is still good.
            EXPECT_EQ(emitter->particleCount(), 0u);
        }
    }
    gc().setSlowDevice(false);
}

TEST_F(SceneryTest, GeometryBetweenTheCameraAndTheDiscFadesAndComesBack) {
    engine::registerRenderAssetLoaders(engine());
    openCourse();
    auto* fader = engine::Camera::main()->sceneObject().getComponent<level::OcclusionFader>();
    ASSERT_NE(fader, nullptr) << "the chase camera keeps the disc in sight by default";
    engine::SceneObject& rock = engine().createObject("Obstacle");
    rock.addComponent<engine::MeshFilter>()->setMesh(engine().resources().load<engine::Mesh>("Meshes/rock"));
    auto prop = engine().resources().load<engine::Material>("Materials/TestCourse/Prop");
    auto* renderer = rock.addComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(prop);
    const glm::vec3 cameraAt = engine::Camera::main()->transform().position();
    // Halfway along the line from the camera to the disc. The disc is not thrown, so it stays
    // where the rock can hide it.
    rock.transform().setPosition(glm::mix(cameraAt, discPosition(), 0.5f));
    // Long enough for the fade to finish, since the alpha is compared with its end value.
    frames(40);
    EXPECT_TRUE(fader->isFaded(*renderer));
    EXPECT_NEAR(renderer->material()->color().w, fader->fadedAlpha, 1e-4f);
    // The alpha takes effect only if the material is also drawn as transparent, so the fader has
    // to switch both, and both back again.
    EXPECT_TRUE(renderer->material()->isTransparent());
    EXPECT_EQ(prop->color().w, 1.0f) << "the shared material is not touched";

    rock.transform().setPosition(cameraAt + glm::vec3(0, 50, 0));
    frames(40);
    EXPECT_FALSE(fader->isFaded(*renderer));
    // Compared exactly: the fade must end at 1 and not merely close to it, or the rock would stay
    // slightly see-through.
    EXPECT_EQ(renderer->material()->color().w, 1.0f);
    EXPECT_FALSE(renderer->material()->isTransparent());
}

// Splits a grid whose tiles can be counted by hand, then checks that the parts together hold what
// the whole held. A second object, without a mesh, must be reported and not split.
TEST_F(SceneryTest, TheGroundIsDrawnInTilesThatHoldEachOfItsTrianglesOnce) {
    engine::registerRenderAssetLoaders(engine());
    openCourse();
    // A grid of 5 by 3 cells of 50: tiles of 100 make 3 by 2 tiles, the last ones narrower.
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> corners;
    for (int j = 0; j <= 3; ++j) {
        for (int i = 0; i <= 5; ++i) {
            // Heights alternate between 0 and 1 like a chessboard, so the ground is not flat. The
            // texture coordinate is the grid index, which is the position over 50; the tiles are
            // checked against that below.
            points.emplace_back(i * 50.0f, (i + j) % 2, j * 50.0f);
            uvs.emplace_back(i, j);
        }
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 5; ++i) {
            // A row has 6 points, so a + 6 is the point one row further on. Cell (1, 1) has a = 7
            // and b = 13 and gives the triangles 7, 13, 8 and 8, 13, 14; 15 cells make 30
            // triangles.
            const std::uint32_t a = static_cast<std::uint32_t>(j * 6 + i), b = a + 6;
            corners.insert(corners.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Grid");
    mesh->setVertices(points);
    mesh->setUvs(uvs);
    mesh->setTriangles(corners);
    engine::SceneObject& ground = engine().createObject("Grid");
    // The layer and the position differ from the defaults, so the checks on the tiles show that
    // both were passed on.
    ground.setLayer(8);
    ground.transform().setPosition({-1000, 0, 0});
    ground.addComponent<engine::MeshFilter>()->setMesh(mesh);
    auto* renderer = ground.addComponent<engine::MeshRenderer>();
    renderer->setSharedMaterial(engine().resources().load<engine::Material>("Materials/TestCourse/Prop"));
    // The size is set after the component is added but before the first frame, which is when the
    // mesh is split.
    ground.addComponent<level::GroundTiles>()->tileSize = 100.0f;
    frames(1);

    EXPECT_EQ(ground.getComponent<level::GroundTiles>()->tileCount(), 6);
    // The whole ground must not be drawn as well as its tiles.
    EXPECT_FALSE(renderer->enabled());
    std::size_t triangles = 0;
    for (engine::Transform* child : ground.transform().children()) {
        const auto* tile = child->sceneObject().getComponent<engine::MeshFilter>()->mesh();
        const auto* drawn = child->sceneObject().getComponent<engine::MeshRenderer>();
        SCOPED_TRACE(child->sceneObject().name());
        EXPECT_EQ(drawn->sharedMaterial(), renderer->sharedMaterial());
        EXPECT_EQ(child->sceneObject().layer(), 8);
        EXPECT_EQ(child->position(), ground.transform().position());
        // Every point keeps its texture coordinate, and a tile's triangles sit inside its square.
        const glm::vec3 low = tile->bounds().min(), high = tile->bounds().max();
        // Cells of 50 fit evenly into tiles of 100, so no triangle crosses a border and the limit
        // can be exact.
        EXPECT_LE(high.x - low.x, 100.0f);
        EXPECT_LE(high.z - low.z, 100.0f);
        for (std::size_t v = 0; v < tile->vertices().size(); ++v) {
            EXPECT_EQ(tile->uvs()[v], glm::vec2(tile->vertices()[v].x / 50.0f, tile->vertices()[v].z / 50.0f));
        }
        triangles += tile->triangleCount();
    }
    // The sum over the tiles must again be 30; a triangle lost or held twice would change it.
    EXPECT_EQ(triangles, mesh->triangleCount());

    engine::SceneObject& bare = engine().createObject("Bare");
    // Hides the fixture's log inside this test and catches what is logged from here on.
    engine::LogCapture log;
    bare.addComponent<level::GroundTiles>();
    frames(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "GroundTiles on 'Bare' has no mesh and renderer to split"));
}

// Builds pieces with different moves, turns and scales below a parent that is itself moved and
// turned, and notes where their vertices stand before batching. The batch must put them in the
// same places.
TEST_F(SceneryTest, StillPropsSharingAMaterialAreDrawnAsOneMeshWhereTheyStood) {
    engine::registerRenderAssetLoaders(engine());
    openCourse();
    auto rock = engine().resources().load<engine::Mesh>("Meshes/rock");
    auto planks = engine().resources().load<engine::Material>("Materials/Levels/Western/Planks");
    auto prop = engine().resources().load<engine::Material>("Materials/TestCourse/Prop");
    engine::SceneObject& railway = engine().createObject("Railway");
    railway.transform().setPosition({10, 2, -5});
    // With the parent turned, a batch that left out the parent's transform would miss the expected
    // places.
    railway.transform().setEulerAngles({0, 90, 0});
    struct Piece {
        glm::vec3 at, turn, scale;
        std::shared_ptr<engine::Material> material;
        bool drawn;
    } pieces[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, planks, true},
        {{14, 0, 3}, {0, 30, 0}, {6, 4, 4}, planks, true},
        {{-7, 1, 0}, {10, 0, 5}, {2, 2, 2}, planks, true},
        {{3, 0, 0}, {0, 0, 0}, {1, 1, 1}, prop, true},     // alone in its material: left as it is
        {{5, 0, 0}, {0, 0, 0}, {1, 1, 1}, planks, false},  // switched off: not batched
    };
    std::vector<engine::MeshRenderer*> renderers;
    std::vector<glm::vec3> expected;
    for (const Piece& p : pieces) {
        engine::SceneObject& piece = engine().createObject("Piece", &railway.transform());
        piece.transform().setLocalPosition(p.at);
        piece.transform().setLocalEulerAngles(p.turn);
        piece.transform().setLocalScale(p.scale);
        piece.addComponent<engine::MeshFilter>()->setMesh(rock);
        auto* r = piece.addComponent<engine::MeshRenderer>();
        r->setSharedMaterial(p.material);
        r->setEnabled(p.drawn);
        renderers.push_back(r);
        // Only drawn pieces with the planks material count towards the batch. Their vertices are
        // noted in the order of the pieces, which the comparison below depends on.
        if (p.drawn && p.material == planks) {
            for (const glm::vec3& v : rock->vertices()) expected.push_back(glm::vec3(piece.transform().localToWorldMatrix() * glm::vec4(v, 1)));
        }
    }
    // Added once the pieces stand below the railway; they are gathered in the frame that follows.
    auto* batch = railway.addComponent<level::StaticBatch>();
    frames(1);

    ASSERT_EQ(batch->batchCount(), 1);
    EXPECT_FALSE(renderers[0]->enabled());
    EXPECT_FALSE(renderers[1]->enabled());
    EXPECT_FALSE(renderers[2]->enabled());
    // Merging a piece that is alone in its material would save no draw, so its own renderer stays
    // on.
    EXPECT_TRUE(renderers[3]->enabled());
    engine::SceneObject* made = engine().find("Batch1");
    ASSERT_NE(made, nullptr);
    const auto* mesh = made->getComponent<engine::MeshFilter>()->mesh();
    EXPECT_EQ(made->getComponent<engine::MeshRenderer>()->sharedMaterial(), planks);
    EXPECT_EQ(mesh->triangleCount(), 3 * rock->triangleCount());
    ASSERT_EQ(mesh->vertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Compared in world space through the batch's own matrix, so the test does not care which
        // space the vertices are stored in. It does require the order of pieces and vertices to be
        // kept.
        const glm::vec3 world = glm::vec3(made->transform().localToWorldMatrix() * glm::vec4(mesh->vertices()[i], 1));
        EXPECT_NEAR(glm::distance(world, expected[i]), 0.0f, 1e-3f) << i;
    }
    EXPECT_EQ(mesh->colors().size(), mesh->vertices().size());
}

// Follows one splash through its life: silent after it is made, spraying after splash(), then
// finished, and at last gone without a call from outside.
TEST_F(SceneryTest, ASplashSpraysForItsTimeAndLeavesWhenItsLastDropHasFallen) {
    openCourse();
    engine::SceneObject* splash = engine().instantiate(engine().loadTemplate("Level/WaterSplash"));
    ASSERT_NE(splash, nullptr);
    auto* rings = splash->getComponent<level::WaterRingsBehaviour>();
    ASSERT_NE(rings->particles, nullptr);
    EXPECT_FALSE(rings->particles->emit());
    for (engine::Transform* ring : rings->rings) EXPECT_NE(ring->sceneObject().getComponent<engine::MeshRenderer>(), nullptr);
    rings->splash({-260, 0, 600});
    frames(30);
    EXPECT_TRUE(rings->particles->emit());
    EXPECT_GT(rings->particles->particleCount(), 0u);
    // 100 frames, or 1.67 s, after the splash the emitter must have stopped, though drops may
    // still be falling.
    frames(70);
    EXPECT_FALSE(rings->particles->emit());
    // The Ref turns false when the object is destroyed, which the plain pointers cannot show. They
    // must not be used after this loop, which waits for up to another 2 s.
    engine::Ref<engine::SceneObject> alive(splash);
    for (int i = 0; i < 120 && alive; ++i) frames(1);
    EXPECT_FALSE(alive) << "a finished splash removes itself";
}

}  // namespace level_test
