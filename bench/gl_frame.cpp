// Frame cost of the OpenGL renderer: an empty clear-only frame against 300 lit cubes (300 draw
// calls), alone and with the sky, a ground, fog, a few effects and a GUI.
// TARNWICK_BENCH_NO_MSAA=1 measures the slow-device path without multisampling. Run under a display, e.g.
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24' build/default/bench/bench_gl_frame
// Set TARNWICK_BENCH_SCREENSHOT=file.png to keep a picture of the cube scene.
#include "engine/Engine.h"
#include "engine/EngineRegistration.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneLighting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

// Used for the shared stage and for the start-up benchmark alike, so both draw the same number of
// pixels.
constexpr int WIDTH = 1136;
constexpr int HEIGHT = 640;

// Makes a cube of side 1 around the origin. Each face has four vertices of its own because the
// normals differ between faces: 24 vertices and 36 indices instead of 8 shared corners.
std::shared_ptr<Mesh> cubeMesh() {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<glm::vec3> v, n;
    std::vector<std::uint32_t> t;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 normal = axes[a] * s;
            // The other two axes, taken in cyclic order, span the face: for a = 2 they are x and
            // y. c is the centre of the face, half a unit out along its normal.
            const glm::vec3 u = axes[(a + 1) % 3] * 0.5f;
            const glm::vec3 w = axes[(a + 2) % 3] * 0.5f;
            const glm::vec3 c = normal * 0.5f;
            // Taken before the corners are added, so it is the index of the face's first vertex:
            // 0, 4, 8 and so on to 20.
            const auto base = static_cast<std::uint32_t>(v.size());
            for (const glm::vec3& p : {c - u - w, c + u - w, c + u + w, c - u + w}) {
                v.push_back(p);
                n.push_back(normal);
            }
            // Clockwise as seen from outside, the engine's front.
            if (s > 0.0f) {
                t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                // The corners are listed in the same order on both faces of an axis, but the
                // negative face is seen from the other side. Swapping the last two indices of each
                // triangle turns its winding round.
                t.insert(t.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            }
        }
    }
    mesh->setVertices(v);
    mesh->setNormals(n);
    mesh->setTriangles(t);
    return mesh;
}

// The window, engine and renderer shared by the frame benchmarks. When opening or creating fails,
// renderer stays null and error holds the reason, so users must test renderer first. Members are
// destroyed in reverse order, which releases the renderer before the window it was created on.
struct Stage {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    Stage() {
        GlWindowDef def;
        def.width = WIDTH;
        def.height = HEIGHT;
        def.vsync = false;
        // Only the presence of the variable counts: setting it to 0 switches multisampling off as
        // well.
        def.multisample = std::getenv("TARNWICK_BENCH_NO_MSAA") == nullptr;
        GlWindowResult opened = GlWindow::open(def);
        if (!opened) {
            error = opened.error;
            return;
        }
        window = std::move(opened.window);
        engine = std::make_unique<Engine>();
        registerEngineAssetLoaders(*engine);
        renderer = GlRenderer::create(*window, error);
        // The engine is given a plain pointer; the stage keeps the ownership.
        if (renderer) engine->setRenderBackend(renderer.get());
    }
};

// Opened on first use and kept, so the frame benchmarks do not pay for a window or shaders again.
// A failure is kept too, and each of them then skips with the same message.
Stage& stage() {
    static Stage s;
    return s;
}

// Every scene gets this same view, so the benchmarks differ in what is drawn and not in where the
// camera stands.
void addCamera(Engine& engine, ClearFlags flags) {
    SceneObject& camera = engine.createObject("Main Camera");
    camera.setTag(Camera::MAIN_CAMERA_TAG);
    camera.transform().setPosition({0, 12, -34});
    camera.transform().setEulerAngles({18, 0, 0});
    camera.addComponent<Camera>()->setClearFlags(flags);
}

// Fills the engine with a camera and 300 cubes; extras changes the clearing to a sky and adds the
// lighting with fog, the ground, the effects and the texts.
void buildCubes(Engine& engine, bool extras) {
    addCamera(engine, extras ? ClearFlags::Skybox : ClearFlags::SolidColor);
    auto cube = cubeMesh();
    for (int i = 0; i < 300; ++i) {
        // The mesh is shared by all cubes, but each has its own material to carry its colour.
        auto material = std::make_shared<Material>("Diffuse");
        // Half a sine around 0.5 stays within 0 to 1. The different factors and offsets spread the
        // hues: cube 0 has about 0.5, 0.95 and 0.12.
        material->setColor({0.5f + 0.5f * std::sin(i * 0.7f), 0.5f + 0.5f * std::sin(i * 1.3f + 2.0f),
                            0.5f + 0.5f * std::sin(i * 2.1f + 4.0f), 1.0f});
        SceneObject& o = engine.createObject("Cube" + std::to_string(i));
        // A grid of 20 columns and 15 rows, 2.2 apart, at three heights. Cube 45 is in column 5 of
        // row 2: x = 11 - 21 = -10, y = 0 and z = 4.4 - 8 = -3.6.
        o.transform().setPosition({static_cast<float>(i % 20) * 2.2f - 21.0f, 0.3f * static_cast<float>(i % 3),
                                   static_cast<float>(i / 20) * 2.2f - 8.0f});
        o.transform().setEulerAngles({0, static_cast<float>(i) * 11.0f, 0});
        o.addComponent<MeshFilter>()->setMesh(cube);
        o.addComponent<MeshRenderer>()->setSharedMaterial(material);
    }
    if (!extras) return;
    engine.createObject("Lighting").addComponent<SceneLighting>()->fog = true;
    auto ground = std::make_shared<Material>("Diffuse");
    ground->setColor({0.35f, 0.75f, 0.3f, 1.0f});
    SceneObject& plane = engine.createObject("Ground");
    plane.transform().setPosition({0, -1, 0});
    // The cube flattened to a slab 0.2 thick. Centred at -1, its top is at -0.9, clear of the
    // lowest cubes, whose undersides are at -0.5.
    plane.transform().setLocalScale({400, 0.2f, 400});
    plane.addComponent<MeshFilter>()->setMesh(cube);
    plane.addComponent<MeshRenderer>()->setSharedMaterial(ground);
    SceneObject& sparks = engine.createObject("Sparks");
    sparks.transform().setPosition({-6, 3, -12});
    auto* emitter = sparks.addComponent<ParticleEmitter>();
    emitter->startColor = {1.0f, 0.8f, 0.3f, 1.0f};
    emitter->emissionRate = 60.0f;
    emitter->startSpeed = 4.0f;
    emitter->gravity = {0, -3, 0};
    SceneObject& beacon = engine.createObject("Beacon");
    beacon.transform().setPosition({6, 4, -12});
    beacon.addComponent<Glow>()->size = 4.0f;
    SceneObject& mover = engine.createObject("Mover");
    // The trail needs movement to have any length; frames() finds this object by its name and
    // moves it before each measured frame.
    auto* trail = mover.addComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->startWidth = 0.6f;
    trail->startColor = {0.4f, 0.8f, 1.0f, 0.9f};
    SceneObject& sign = engine.createObject("Sign");
    sign.transform().setPosition({0, 7, -8});
    auto* text3d = sign.addComponent<Text3D>();
    text3d->setText("Goal");
    text3d->setFontSize(48);
    text3d->setCharacterSize(0.4f);
    text3d->setAnchor(TextAnchor::MiddleCenter);
    text3d->setColor({1.0f, 0.9f, 0.2f, 1.0f});
    SceneObject& label = engine.createObject("Label");
    label.transform().setPosition({0.02f, 0.97f, 1});
    auto* text = label.addComponent<GuiText>();
    text->setText("Stars 3/12");
    text->setFontSize(28);
}

enum class Scene { ClearOnly, Cubes, CubesWithSkyGroundEffectsAndGui };

// Common body of the frame benchmarks: builds the scene, draws one frame unmeasured, then times
// one engine frame per iteration.
void frames(benchmark::State& state, Scene scene) {
    Stage& s = stage();
    if (!s.renderer) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    Engine& engine = *s.engine;
    // Google Benchmark may call this function several times while it looks for an iteration count,
    // and the stage is shared, so each call clears the engine before building its scene.
    engine.clear();
    if (scene == Scene::ClearOnly) {
        addCamera(engine, ClearFlags::SolidColor);
    } else {
        buildCubes(engine, scene == Scene::CubesWithSkyGroundEffectsAndGui);
    }
    // Uploads and text rasterising happen in the first frame, not in the measured ones.
    engine.runFrame(1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // Absent from the scenes without extras, where nothing is moved. Otherwise it follows an
        // ellipse 8 by 4 around z = -10, at 0.05 radians per frame, about 126 frames a round.
        if (SceneObject* mover = engine.find("Mover")) {
            const float a = static_cast<float>(frame) * 0.05f;
            mover->transform().setPosition({8.0f * std::cos(a), 2.0f, -10.0f + 4.0f * std::sin(a)});
        }
        engine.runFrame(1.0 / 60.0);
        ++frame;
    }
    // kIsRate divides the count by the measured time, which is wall time because of UseRealTime.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(s.renderer->stats().triangles);
    if (const char* file = std::getenv("TARNWICK_BENCH_SCREENSHOT"); file != nullptr && scene == Scene::CubesWithSkyGroundEffectsAndGui) {
        // The request is followed by one more frame outside the timing loop, so taking the picture
        // does not enter the figures.
        s.renderer->requestScreenshot(file);
        engine.runFrame(1.0 / 60.0);
    }
}

// A window, its GL context, the renderer's shaders and one drawn frame, from nothing.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    // Everything is created inside the loop and destroyed at the end of each pass, so closing down
    // is timed too. The stage is not used, nor is the multisampling variable read: that setting
    // keeps the window definition's default.
    for (auto _ : state) {
        GlWindowDef def;
        def.width = WIDTH;
        def.height = HEIGHT;
        def.vsync = false;
        GlWindowResult opened = GlWindow::open(def);
        if (!opened) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        Engine engine;
        registerEngineAssetLoaders(engine);
        std::string error;
        auto renderer = GlRenderer::create(*opened.window, error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.setRenderBackend(renderer.get());
        addCamera(engine, ClearFlags::Skybox);
        engine.runFrame(1.0 / 60.0);
    }
}

void BM_ClearOnlyFrame(benchmark::State& state) { frames(state, Scene::ClearOnly); }
void BM_LitCubes300(benchmark::State& state) { frames(state, Scene::Cubes); }
void BM_LitCubes300WithSkyGroundEffectsAndGui(benchmark::State& state) {
    frames(state, Scene::CubesWithSkyGroundEffectsAndGui);
}

// The count is fixed at five because each pass opens a window. Wall time is used here and below
// since drawing also runs outside this thread, on the GPU or in a software rasteriser's threads,
// where CPU time would miss it.
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LitCubes300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LitCubes300WithSkyGroundEffectsAndGui)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Expands to main, so it must stay outside the unnamed namespace for the linker to find it.
BENCHMARK_MAIN();
