/*
 * Most of these tests build a small scene, run whole engine frames and then inspect the frame
 * description the renderer was left with, so placement, order and visibility are checked as plain
 * data without looking at pixels. The fixture hands its renderer to the engine before a test
 * starts, and changes to the scene show up in lastFrame after the next runFrame. Screen size is
 * shared by the whole process, so the fixture sets it before each test and puts it back
 * afterwards. The camera test asks the component directly without running a frame, and the closing
 * mesh and material test needs no renderer.
 */
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace engine;

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel positions expected below are worked out for 480 by 320, for instance 240, 160
        // as the middle.
        Screen::setSize(480, 320);
        engine_.setRenderBackend(&renderer_);
    }
    void TearDown() override { Screen::setSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }

    // The object belongs to the engine; the reference is there for further setup. The default
    // layer 0 is bit 0 of a camera's culling mask.
    SceneObject& object(const std::string& name, const glm::vec3& position, int layer = 0) {
        SceneObject& o = engine_.createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }
    // GUI textures sized by their inset alone sit on objects of scale zero.
    SceneObject& guiObject(const std::string& name, const glm::vec3& position) {
        SceneObject& o = object(name, position);
        o.transform().setLocalScale({0, 0, 1});
        return o;
    }

    // Each object made here shares the fixture's one mesh, which lets a test count its owners
    // later. The material may be null.
    MeshRenderer& cube(const std::string& name, const glm::vec3& position, std::shared_ptr<Material> material,
                       int layer = 0) {
        SceneObject& o = object(name, position, layer);
        o.addComponent<MeshFilter>()->setMesh(mesh_);
        MeshRenderer* r = o.addComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(material));
        return *r;
    }

    // The pass index follows the order in which the cameras render, not the order they were made
    // in. An index without a camera throws, which fails the test.
    std::vector<std::string> drawnNames(std::size_t pass = 0) const {
        std::vector<std::string> names;
        for (const SceneDraw& d : renderer_.lastFrame().cameras.at(pass).draws) names.push_back(d.objectName);
        return names;
    }

    // A flat square of two triangles, reaching 1 to each side and without depth along z, so an
    // object's z position alone gives its distance to a camera at the origin.
    std::shared_ptr<Mesh> mesh_ = [] {
        auto m = std::make_shared<Mesh>("quad");
        m->setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        m->setTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    Engine engine_;
    NullRenderer renderer_;
};

TEST_F(NullRendererTest, GuiPlacedFromBottomLeftAndLayeredByDepth) {
    // Made top layer first, so the order on screen can only come from depth.
    auto* fader = guiObject("Fader", {0.5f, 0.5f, 1000}).addComponent<GuiTexture>();
    // Scale 1 on both axes with no inset covers the full screen, in contrast to the scale-zero
    // objects around it.
    auto& backgroundObject = guiObject("Background", {0.5f, 0.5f, -10});
    backgroundObject.transform().setLocalScale({1, 1, 1});
    backgroundObject.addComponent<GuiTexture>();
    auto* button = guiObject("Button", {0.25f, 0.1f, 5}).addComponent<GuiTexture>();
    button->setPixelInset({-20, 0, 40, 30});
    auto* caption = guiObject("Caption", {0.25f, 0.1f, 6}).addComponent<GuiText>();
    caption->setText("Play");
    caption->setFontSize(18);
    caption->setAnchor(TextAnchor::LowerCenter);
    caption->setPixelOffset({0, 8});
    caption->setAlpha(0.25f);
    // With neither scale nor inset the fader's rectangle is empty: it is still listed in the frame
    // but can't be hit.
    fader->setPixelInset({0, 0, 0, 0});
    auto& hidden = guiObject("Hidden", {0.5f, 0.5f, 3});
    hidden.addComponent<GuiText>()->setText("not shown");
    hidden.setActive(false);
    guiObject("Disabled", {0.5f, 0.5f, 4}).addComponent<GuiTexture>()->setEnabled(false);

    engine_.runFrame(0.02);
    const RenderFrame& frame = renderer_.lastFrame();
    std::vector<std::string> order;
    for (const GuiDraw& d : frame.gui) order.push_back(d.objectName);
    // Sorted by z this is -10, 5, 6 and 1000. The inactive object and the disabled texture would
    // sit at 3 and 4, and both are left out.
    EXPECT_EQ(order, (std::vector<std::string>{"Background", "Button", "Caption", "Fader"}));

    EXPECT_EQ(frame.findGui("Background")->rect, (ScreenRect{0, 0, 480, 320}));
    EXPECT_EQ(frame.findGui("Button")->rect, (ScreenRect{100, 32, 40, 30}));  // (0.25·480 − 20, 0.1·320)
    const GuiDraw* text = frame.findGuiText("Play");
    ASSERT_NE(text, nullptr);
    // The anchor point is 0.25·480 = 120 across. A lower-centre anchor puts half the text's width
    // to the left of it.
    EXPECT_FLOAT_EQ(text->rect.x, 120 - text->metrics.width / 2);
    // 0.1·320 gives 32, and the pixel offset adds 8.
    EXPECT_FLOAT_EQ(text->rect.y, 40);
    EXPECT_GT(text->rect.width, 0);
    EXPECT_EQ(text->rect, caption->screenRect());
    // Text shows its alpha unchanged, so 0.25 stays 0.25, unlike the GUI texture checked next.
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    EXPECT_FLOAT_EQ(text->opacity, 0.25f);
    EXPECT_FLOAT_EQ(frame.findGui("Button")->opacity, 1.0f);  // the neutral 0.5 alpha shows it as it is
    EXPECT_EQ(frame.findGuiText("not shown"), nullptr);

    // The topmost element under a point wins; the fader has no size and covers nothing.
    EXPECT_EQ(frame.guiAt({121, 45})->objectName, "Caption");
    // The button spans 100 to 140 across and 32 to 62 up. At height 33 the point is still below
    // the caption, which starts at 40.
    EXPECT_EQ(frame.guiAt({101, 33})->objectName, "Button");
    EXPECT_EQ(frame.guiAt({400, 300})->objectName, "Background");
    EXPECT_TRUE(button->hitTest({100, 32}));
    // 140 is the button's right edge, which lies outside it.
    EXPECT_FALSE(button->hitTest({140, 32}));

    // A new screen size moves everything on the next frame.
    Screen::setSize(960, 640);
    engine_.runFrame(0.02);
    // Positions are fractions of the screen, giving 0.25·960 − 20 = 220 and 0.1·640 = 64. The
    // inset is in pixels, so the size stays 40 by 30.
    EXPECT_EQ(renderer_.lastFrame().findGui("Button")->rect, (ScreenRect{220, 64, 40, 30}));
    EXPECT_EQ(renderer_.framesRendered(), 2u);
}

TEST_F(NullRendererTest, CamerasByDepthSeeTheirLayersOpaqueFrontToBackThenTransparentBackToFront) {
    auto opaque = std::make_shared<Material>("Diffuse");
    auto glass = std::make_shared<Material>("Transparent/Diffuse");
    auto overlay = std::make_shared<Material>("Unlit/Texture");
    overlay->setRenderQueue(4020);

    auto& hudObject = object("HudCamera", {0, 0, 0});
    // The HUD camera is made first but has the greater depth, so creation order can't explain its
    // place as second pass.
    auto* hud = hudObject.addComponent<Camera>();
    hud->setDepth(1);
    hud->setCullingMask(1u << 5);
    auto& mainObject = object("MainCamera", {0, 0, 0});
    mainObject.setTag(Camera::MAIN_CAMERA_TAG);
    auto* main = mainObject.addComponent<Camera>();
    // The two masks are complements: an object on layer 5 belongs to the HUD camera and one on
    // another layer to the main camera, so nothing appears in both passes.
    main->setCullingMask(~(1u << 5));

    cube("NearGlass", {0, 0, 5}, glass);
    cube("Bar", {0, 0, 1}, overlay);
    cube("FarWall", {0, 0, 50}, opaque);
    cube("FarGlass", {0, 0, 30}, glass);
    cube("NearRock", {0, 0, 4}, opaque);
    cube("HudQuad", {0, 0, 2}, opaque, 5);
    auto& label = object("Label", {0, 0, 10});
    auto* text = label.addComponent<Text3D>();
    text->setText("GOAL");
    // An object without a material is still drawn, and sorts among the opaque ones.
    cube("NoMaterial", {3, 0, 8}, nullptr);
    cube("Behind", {0, 0, -20}, opaque);  // outside every view: not drawn

    engine_.runFrame(0.02);
    const RenderFrame& frame = renderer_.lastFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    EXPECT_EQ(frame.cameras[0].cameraName, "MainCamera");
    EXPECT_EQ(Camera::main(), main);
    // Opaque draws run from near to far, then the glass at 30, the label at 10 and the glass at 5.
    // The bar is nearest of all at 1, yet its queue of 4020 puts it last.
    EXPECT_EQ(drawnNames(0),
              (std::vector<std::string>{"NearRock", "NoMaterial", "FarWall", "FarGlass", "Label", "NearGlass", "Bar"}));
    EXPECT_EQ(drawnNames(1), (std::vector<std::string>{"HudQuad"}));
    EXPECT_FLOAT_EQ(frame.cameras[0].draws[2].distance, 50.0f);

    // A 3D text is laid out in local units: pixels × character size × 0.1.
    const SceneDraw& goal = frame.cameras[0].draws[4];
    EXPECT_EQ(goal.kind, SceneDraw::Kind::Text3D);
    ASSERT_NE(goal.text, nullptr);
    EXPECT_EQ(goal.text->text, "GOAL");
    // The character size was left at its default, so only the factor 0.1 remains between pixels
    // and local units.
    EXPECT_FLOAT_EQ(goal.text->localRect.width, goal.text->metrics.width * 0.1f);

    // Moving the glass panes behind one another swaps their order.
    engine_.find("NearGlass")->transform().setPosition({0, 0, 40});
    engine_.runFrame(0.02);
    EXPECT_EQ(drawnNames(0),
              (std::vector<std::string>{"NearRock", "NoMaterial", "FarWall", "NearGlass", "FarGlass", "Label", "Bar"}));
}

// The renderer keeps its frame and brings it up to date; whatever changes between frames, what it
// holds must be what a frame worked out from scratch holds.
TEST_F(NullRendererTest, TheKeptFrameFollowsEveryChangeAsAFreshOneWould) {
    auto opaque = std::make_shared<Material>("Diffuse");
    auto glass = std::make_shared<Material>("Transparent/Diffuse");
    auto& cameraObject = object("Camera", {0, 0, 0});
    auto* camera = cameraObject.addComponent<Camera>();
    for (int i = 0; i < 6; ++i) cube("Rock" + std::to_string(i), {float(i) - 3.0f, 0, 10.0f + float(i)}, opaque);
    cube("Pane", {0, 0, 20}, glass);
    auto* label = object("Label", {0, 0, 12}).addComponent<Text3D>();
    label->setText("ONE");
    auto* title = guiObject("Title", {0.5f, 0.9f, 5}).addComponent<GuiText>();
    title->setText("Course\nfor two");
    guiObject("Panel", {0.5f, 0.5f, 1}).addComponent<GuiTexture>()->setPixelInset({-50, -50, 100, 100});

    // The changes build on one another: each step starts from the scene the previous ones left, so
    // their order matters. Rock1 to Rock4 each lose their draw in a different way, and the first
    // entry checks that an idle frame stays equal too.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the camera turns away from half the rocks", [&] { cameraObject.transform().setPosition({-30, 0, 0}); }},
        {"and back", [&] { cameraObject.transform().setPosition({0, 0, 0}); }},
        {"a renderer switched off", [&] { engine_.find("Rock1")->getComponent<MeshRenderer>()->setEnabled(false); }},
        {"an object deactivated", [&] { engine_.find("Rock2")->setActive(false); }},
        {"a filter destroyed (gone at the frame's end)", [&] { engine_.destroy(*engine_.find("Rock3")->getComponent<MeshFilter>()); }},
        {"an object destroyed", [&] { engine_.destroy(*engine_.find("Rock4")); }},
        {"a renderer added", [&] { cube("Late", {0, 1, 9}, glass); }},
        {"a material swapped", [&] { engine_.find("Rock0")->getComponent<MeshRenderer>()->setSharedMaterial(glass); }},
        {"a 3D text rewritten", [&] { label->setText("TWO\nLINES"); }},
        {"a GUI text moved under the panel", [&] { title->transform().setPosition({0.5f, 0.9f, 0}); }},
        {"the panel destroyed, the text now first", [&] { engine_.destroy(*engine_.find("Panel")); }},
        {"a second camera", [&] { object("Second", {0, 0, 1}).addComponent<Camera>()->setDepth(-1); }},
        {"the first camera switched off", [&] { camera->setEnabled(false); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        engine_.runFrame(0.02);
        // The comparison covers the whole frame, so a stale value anywhere in the kept one shows
        // up, with the step named in the message.
        EXPECT_EQ(renderer_.lastFrame(), buildRenderFrame(engine_, Screen::size())) << "after " << what;
    }
    const SceneDraw* text = nullptr;
    // Pass 0 now belongs to the second camera, as the first one was switched off in the last step.
    for (const SceneDraw& d : renderer_.lastFrame().cameras.at(0).draws) {
        if (d.objectName == "Label") text = &d;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text->text, "TWO\nLINES");
    // The panel was destroyed along the way, which leaves the title as the one GUI element.
    ASSERT_EQ(renderer_.lastFrame().gui.size(), 1u);
    EXPECT_EQ(renderer_.lastFrame().gui[0].kind, GuiDraw::Kind::Text);

    // Draws that are gone hold no asset: nothing stays loaded for them.
    for (SceneObject* o : engine_.objects()) {
        if (o->getComponent<MeshRenderer>() != nullptr || o->getComponent<Text3D>() != nullptr) engine_.destroy(*o);
    }
    engine_.runFrame(0.02);
    EXPECT_TRUE(renderer_.lastFrame().cameras.at(0).draws.empty());
    // A count of one means the fixture's own pointer is the last owner. A draw left behind in the
    // kept frame would hold a second.
    EXPECT_EQ(mesh_.use_count(), 1);
    // The closures above capture glass by reference and so add no owner. What remains is the local
    // variable.
    EXPECT_EQ(glass.use_count(), 1);
}

TEST_F(NullRendererTest, EachCameraCarriesTheTrailsParticlesAndGlowsOfItsLayers) {
    auto& mainObject = object("MainCamera", {0, 0, -10});
    mainObject.addComponent<Camera>();
    auto& sparksOnlyObject = object("SparksCamera", {0, 0, -10});
    auto* sparksOnly = sparksOnlyObject.addComponent<Camera>();
    sparksOnly->setDepth(1);
    // The second camera sees layer 3 alone, where the sparks are. The ribbon and the halo sit on
    // layer 0.
    sparksOnly->setCullingMask(1u << 3);

    auto& ribbon = object("Ribbon", {0, 0, 0});
    auto* trail = ribbon.addComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->startColor = Colour(1, 1, 1, 1);
    trail->endColor = Colour(1, 0, 0, 0);
    object("Unlaid", {5, 0, 0}).addComponent<TrailRenderer>()->emitting = false;  // no points

    auto& sparks = object("Sparks", {0, 2, 0}, 3);
    auto* emitter = sparks.addComponent<ParticleEmitter>();
    // Continuous emission is off, so the particles come from the burst alone and their number is
    // exact.
    emitter->emitting = false;
    // Equal limits take the randomness out of the lifetime, which makes the size at a given age
    // predictable.
    emitter->minLifetime = emitter->maxLifetime = 1.0f;
    emitter->startSize = 0.5f;
    emitter->endSize = 0.1f;
    object("Idle", {0, 2, 0}).addComponent<ParticleEmitter>()->emitting = false;  // no particles

    auto* halo = object("Halo", {1, 2, 3}).addComponent<Glow>();
    halo->color = Colour(1, 0.5f, 0, 0.8f);
    halo->size = 2.0f;
    halo->intensity = 0.5f;
    object("Off", {0, 0, 0}).addComponent<Glow>()->setEnabled(false);

    // The ribbon is laid over three frames, 0.1 s apart; the burst ages one frame.
    engine_.runFrame(0.1);
    // The object moves between frames, so each of the three frames lays a point at its own x: 0, 1
    // and 2.
    ribbon.transform().setPosition({1, 0, 0});
    engine_.runFrame(0.1);
    ribbon.transform().setPosition({2, 0, 0});
    emitter->emitBurst(5);
    engine_.runFrame(0.1);

    const RenderFrame& frame = renderer_.lastFrame();
    ASSERT_EQ(frame.cameras.size(), 2u);
    const CameraPass& all = frame.cameras[0];
    // The trail without points adds no entry at all, rather than an empty one.
    ASSERT_EQ(all.trails.size(), 1u);
    const TrailDraw& drawn = all.trails[0];
    EXPECT_EQ(drawn.objectName, "Ribbon");
    ASSERT_EQ(drawn.points.size(), 3u);
    // Oldest first; widths and colours by age over the trail's second.
    const struct {
        float x, age;
    } expected[] = {{0, 0.2f}, {1, 0.1f}, {2, 0.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn.points[i].position, glm::vec3(expected[i].x, 0, 0));
        // The width falls from 0.4 to 0 within the second, so the oldest point, aged 0.2, is
        // 0.4·0.8 = 0.32 wide.
        EXPECT_NEAR(drawn.points[i].width, 0.4f * (1.0f - expected[i].age), 1e-5f);
        // Green and alpha fade from 1 to 0 with age, so they follow the same line as the width.
        EXPECT_NEAR(drawn.points[i].color.g, 1.0f - expected[i].age, 1e-5f);
        EXPECT_NEAR(drawn.points[i].color.a, 1.0f - expected[i].age, 1e-5f);
    }

    ASSERT_EQ(all.particles.size(), 1u);
    const ParticleDraw& cloud = all.particles[0];
    EXPECT_EQ(cloud.objectName, "Sparks");
    EXPECT_TRUE(cloud.additive);
    EXPECT_EQ(cloud.texture, nullptr);
    ASSERT_EQ(cloud.particles.size(), 5u);
    // After 0.1 of a one-second life the size has gone a tenth of the way from 0.5 to 0.1, which
    // is 0.46.
    for (const ParticleSprite& p : cloud.particles) EXPECT_NEAR(p.size, 0.5f - 0.4f * 0.1f, 1e-5f);

    ASSERT_EQ(all.glows.size(), 1u);
    EXPECT_EQ(all.glows[0].objectName, "Halo");
    EXPECT_EQ(all.glows[0].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(all.glows[0].size, 2.0f);
    // Intensity scales the alpha, 0.8·0.5 = 0.4, and leaves the colour channels alone.
    EXPECT_EQ(all.glows[0].color, glm::vec4(1, 0.5f, 0, 0.4f));

    const CameraPass& layer3 = frame.cameras[1];
    EXPECT_EQ(layer3.findTrail("Ribbon"), nullptr);
    EXPECT_EQ(layer3.findGlow("Halo"), nullptr);
    ASSERT_NE(layer3.findParticles("Sparks"), nullptr);
    EXPECT_EQ(layer3.findParticles("Sparks")->particles.size(), 5u);

    // Switched off, an effect leaves the frame; its state stays for when it is back.
    trail->setEnabled(false);
    engine_.runFrame(0.02);
    EXPECT_TRUE(renderer_.lastFrame().cameras[0].trails.empty());
}

TEST_F(NullRendererTest, TheFrameCarriesTheScenesLightingOrTheDefaults) {
    object("MainCamera", {0, 0, -10}).addComponent<Camera>();
    engine_.runFrame(0.02);
    const SceneLighting defaults;
    const FrameLighting unlit = renderer_.lastFrame().lighting;
    // Without lighting in the scene the direction still arrives at unit length, as shading needs
    // it.
    EXPECT_NEAR(glm::length(unlit.toSun), 1.0f, 1e-5f);
    EXPECT_GT(unlit.toSun.y, 0.0f) << "the default sun shines down, so the way to it is up";
    EXPECT_EQ(unlit.skyTop, glm::vec3(defaults.skyTopColor.toVec4()));
    EXPECT_FALSE(unlit.fog);

    auto* off = object("Dusk", {0, 0, 0}).addComponent<SceneLighting>();
    // This one is made first but switched off, so it must be passed over in favour of the next
    // enabled one.
    off->setEnabled(false);
    auto* lighting = object("Noon", {0, 0, 0}).addComponent<SceneLighting>();
    lighting->sunDirection = {0, -2, 0};
    lighting->sunColor = Colour(1, 0.5f, 0.25f, 1);
    lighting->sunIntensity = 2.0f;
    lighting->fog = true;
    lighting->fogStart = 10.0f;
    lighting->fogEnd = 90.0f;
    object("Second", {0, 0, 0}).addComponent<SceneLighting>()->sunIntensity = 0.1f;  // not the first
    engine_.runFrame(0.02);
    const FrameLighting& lit = renderer_.lastFrame().lighting;
    // The way to the sun is the light's direction reversed and brought to length one: (0, -2, 0)
    // becomes (0, 1, 0).
    EXPECT_EQ(lit.toSun, glm::vec3(0, 1, 0));
    // Intensity is already multiplied in: (1, 0.5, 0.25) times 2. A component may therefore exceed
    // 1.
    EXPECT_EQ(lit.sunColor, glm::vec3(2, 1, 0.5f));
    EXPECT_TRUE(lit.fog);
    EXPECT_EQ(lit.fogRange, glm::vec2(10, 90));

    // A sun without a direction shines straight down rather than from nowhere.
    lighting->sunDirection = {0, 0, 0};
    engine_.runFrame(0.02);
    EXPECT_EQ(renderer_.lastFrame().lighting.toSun, glm::vec3(0, 1, 0));
}

TEST_F(NullRendererTest, CameraComponentFollowsItsTransform) {
    auto& o = object("Camera", {10, 5, -20});
    auto* camera = o.addComponent<Camera>();
    camera->setFieldOfView(40);
    // The camera now looks along +z at a point 20 away. No frame has to run: the component answers
    // from the transform's current state.
    o.transform().lookAt(glm::vec3(10, 5, 0));
    // Straight ahead lands mid-screen at its distance; right of the target lands right of the middle.
    const glm::vec3 centre = camera->worldToScreenPoint({10, 5, 0});
    EXPECT_NEAR(centre.x, 240, 1e-3);
    EXPECT_NEAR(centre.y, 160, 1e-3);
    EXPECT_NEAR(centre.z, 20, 1e-4);
    EXPECT_GT(camera->worldToScreenPoint({11, 5, 0}).x, 240);
    EXPECT_GT(camera->worldToScreenPoint({10, 6, 0}).y, 160);
    // A tap turns into a ray through what is under it.
    const glm::vec3 target(12, 3, 4);
    const glm::vec3 screen = camera->worldToScreenPoint(target);
    const Ray ray = camera->screenPointToRay({screen.x, screen.y});
    // The ray's direction has unit length, so the dot product is the distance along it to the
    // point nearest the target. If the ray is right, that point is the target itself.
    const glm::vec3 hit = ray.pointAt(glm::dot(target - ray.origin, ray.direction));
    EXPECT_NEAR(glm::distance(hit, target), 0.0f, 1e-3);

    // Half the screen for this camera: the viewport rect shifts its centre.
    camera->setRect({0.5f, 0, 0.5f, 1});
    // The rect is in fractions of the screen. The right half covers 240 to 480, and its middle is
    // 360.
    EXPECT_NEAR(camera->worldToScreenPoint({10, 5, 0}).x, 360, 1e-3);
}

TEST(MeshAndMaterial, MeshKeepsItsTrianglesInsideItsVerticesAndRenderersCopyOnWrite) {
    Mesh mesh;
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, -3}});
    EXPECT_TRUE(mesh.setTriangles({0, 1, 2, 1, 3, 2}));
    // A refused list leaves the triangles set before in place, so the count below is still 2.
    EXPECT_FALSE(mesh.setTriangles({0, 1}));        // not whole triangles
    EXPECT_FALSE(mesh.setTriangles({0, 1, 4}));     // past the vertices
    EXPECT_EQ(mesh.triangleCount(), 2u);
    EXPECT_EQ(mesh.bounds().min(), glm::vec3(0, 0, -3));
    EXPECT_EQ(mesh.bounds().max(), glm::vec3(1, 2, 0));
    const auto before = mesh.revision();
    // Triangle 1, 3, 2 loses a corner and is dropped whole, which keeps the remaining indices
    // within the three vertices.
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});  // vertex 3 goes, and the triangle using it
    EXPECT_EQ(mesh.triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_GT(mesh.revision(), before);
    mesh.recalculateNormals();
    ASSERT_TRUE(mesh.hasNormals());
    // The edges (1, 0, 0) and (0, 2, 0) have the cross product (0, 0, 2), normalised to (0, 0, 1).
    EXPECT_EQ(mesh.normals()[0], glm::vec3(0, 0, 1));

    Engine engine;
    auto shared = std::make_shared<Material>("Diffuse");
    auto* a = engine.createObject("A").addComponent<MeshRenderer>();
    auto* b = engine.createObject("B").addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // Asking for material() gives this renderer a copy of its own, so the new colour does not
    // reach b, which still holds the shared one and stays white.
    a->material()->setColor({1, 0, 0, 0.5f});
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(1));
    EXPECT_EQ(a->material()->color(), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(a->material(), a->material());  // copied once
    // Going through sharedMaterial() changes the common object itself. The copy was taken before
    // that, so it does not have the tint.
    b->sharedMaterial()->setColor("_TintColor", {0, 1, 0, 1});
    EXPECT_EQ(shared->color("_TintColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(a->material()->hasColor("_TintColor"));
}

}  // namespace
