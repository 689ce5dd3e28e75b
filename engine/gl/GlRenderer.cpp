/*
 * Draws one frame of the scene with OpenGL: the frame builder's cameras go into the window or an
 * off-screen target, each as opaque draws, sky, transparent draws and effects, then the target is
 * resolved, the GUI laid over it, a screenshot read if one is due and the buffers swapped. The
 * steps share GL state and Impl: beginCamera() sets the matrices, and useScene() picks a shader
 * variant and must come before setModel(). Code that switches to another program between scene
 * draws clears Impl::scene, or the next scene draw would send its uniforms to the wrong one.
 */
#include "engine/gl/GlRenderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlShaders.h"
#include "engine/gl/GlTextCache.h"
#include "engine/gl/GlTextureCache.h"
#include "engine/gl/GlWindow.h"
#include "engine/gl/GuiQuads.h"
#include "engine/gl/MaterialLook.h"
#include "engine/render/FarLook.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Screen.h"

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

void setCull(MaterialLook::Cull cull) {
    if (cull == MaterialLook::Cull::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == MaterialLook::Cull::Back ? GL_BACK : GL_FRONT);
}

// Sets depth writing along with blending: blended surfaces are still tested against depth but
// leave none, so they do not hide what is drawn behind them later. glClear also obeys the depth
// mask, which is why beginCamera() turns it back on before clearing.
void setBlend(MaterialLook::Blend blend) {
    switch (blend) {
        case MaterialLook::Blend::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case MaterialLook::Blend::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage builds up: 0.5 over 0.5
            // gives 0.5 + 0.5 × 0.5 = 0.75, where the colour's factors would give 0.5 × 0.5 + 0.5
            // × 0.5 = 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case MaterialLook::Blend::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// A sphere of directions, finer near the horizon where the colours change fastest.
std::vector<GlVertex> skyDome() {
    constexpr int RINGS = 16;
    constexpr int SEGMENTS = 32;
    auto at = [](int ring, int segment) {
        const float t = static_cast<float>(ring) / RINGS * 2.0f - 1.0f;  // -1 nadir .. 1 zenith
        // Squaring t while keeping its sign bunches the rings at the horizon: ring 8 has t = 0 and
        // lies on it, ring 9 has t = 0.125 and rises 1.4 degrees, while the last step, from ring
        // 15 to 16, spans about 21 degrees.
        const float elevation = std::copysign(t * t, t) * 1.5707964f;
        const float azimuth = static_cast<float>(segment) / SEGMENTS * 6.2831855f;
        GlVertex v;
        v.position = {std::cos(elevation) * std::sin(azimuth), std::sin(elevation), std::cos(elevation) * std::cos(azimuth)};
        return v;
    };
    std::vector<GlVertex> out;
    for (int r = 0; r < RINGS; ++r) {
        for (int s = 0; s < SEGMENTS; ++s) {
            const GlVertex a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    return out;
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

// The renderer's GL objects and the state its drawing steps share. The members delete their GL
// objects when destroyed, so the context must still be current then.
struct GlRenderer::Impl {
    // The scene shader's variants by what a draw needs; built when first asked for.
    enum Variant : unsigned { TEXTURED = 1, LIT = 2, VERTEX_LIT = 4, FOG = 8, ALPHA_TEST = 16, VARIANTS = 32 };
    // The slow-device path lights per vertex.
    bool vertexLighting = false;
    std::array<std::unique_ptr<GlProgram>, VARIANTS> variants;
    // Which camera pass each variant last had its camera uniforms for.
    std::array<unsigned, VARIANTS> variantPass{};
    std::array<bool, VARIANTS> unbuildable{};
    // Counts cameras from 1, as beginCamera() raises it before a draw, so a 0 in variantPass means
    // the variant has had no camera uniforms yet.
    unsigned pass = 0;
    // The scene program in use for this draw.
    GlProgram* scene = nullptr;
    GlProgram sky;
    GlProgram gui;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlTextCache texts;
    GlStreamBuffer stream;
    GlStreamBuffer quad;
    GlStreamBuffer dome;
    int domeVertices = 0;
    // Overrides the wrap and filter settings of GUI images while bound to texture unit 0, so a
    // texture shared with the scene needs no change of its own.
    unsigned guiSampler = 0;
    FrameLighting light;

    // Per camera.
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    // Screen pixels a unit spans at distance one (0 for an orthographic camera, which never
    // takes a far look).
    float pixelsPerUnitAtOne = 0.0f;

    // Where the scene is drawn before it goes on the window (none when it is drawn there).
    Smoothing smoothing = Smoothing::Off;
    int samples = 0;
    // The FXAA or edge blend pass.
    GlProgram fxaa;
    // A draw in the core profile needs a bound vertex array even if it reads no attributes; this
    // one has none.
    unsigned emptyVao = 0;
    unsigned target = 0;
    unsigned targetColor = 0;  // a multisampled renderbuffer, or the texture FXAA reads
    unsigned targetDepth = 0;
    glm::ivec2 targetSize{0};

    ~Impl() {
        releaseTarget();
        if (emptyVao != 0) glDeleteVertexArrays(1, &emptyVao);
        if (guiSampler != 0) glDeleteSamplers(1, &guiSampler);
    }

    // Relies on smoothing still being what it was when the target was made, because it tells
    // whether targetColor names a renderbuffer or a texture. Without a target it deletes nothing,
    // and the zeroed size makes bindSceneTarget() build a new one.
    void releaseTarget() {
        if (target != 0) glDeleteFramebuffers(1, &target);
        if (targetDepth != 0) glDeleteRenderbuffers(1, &targetDepth);
        if (targetColor != 0) {
            if (smoothing == Smoothing::Multisample) {
                glDeleteRenderbuffers(1, &targetColor);
            } else {
                glDeleteTextures(1, &targetColor);
            }
        }
        target = targetColor = targetDepth = 0;
        targetSize = glm::ivec2(0);
    }

    // Binds the framebuffer the scene is drawn into, (re)made at the window's size; a device
    // that cannot make it draws on the window unsmoothed from then on.
    void bindSceneTarget(int width, int height) {
        if (smoothing != Smoothing::Off && targetSize != glm::ivec2(width, height)) {
            releaseTarget();
            glGenFramebuffers(1, &target);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glGenRenderbuffers(1, &targetDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
            if (smoothing == Smoothing::Multisample) {
                // Depth and colour need the same sample count, or the framebuffer is not complete.
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
                glGenRenderbuffers(1, &targetColor);
                glBindRenderbuffer(GL_RENDERBUFFER, targetColor);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
                glGenTextures(1, &targetColor);
                glBindTexture(GL_TEXTURE_2D, targetColor);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                // The default minifying filter wants mipmaps, and with only level 0 the texture
                // would count as incomplete and could not be read.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor, 0);
            }
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
            targetSize = {width, height};
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::warning("The off-screen frame for smoothing cannot be made; edges are not smoothed");
                // The target goes before smoothing is set to Off, or a multisampled colour buffer
                // would be deleted as a texture.
                releaseTarget();
                smoothing = Smoothing::Off;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }

    static std::string definesOf(unsigned variant) {
        std::string defines;
        if (variant & TEXTURED) defines += "#define TEXTURED 1\n";
        if (variant & LIT) defines += "#define LIT 1\n";
        if (variant & VERTEX_LIT) defines += "#define VERTEX_LIT 1\n";
        if (variant & FOG) defines += "#define FOG 1\n";
        if (variant & ALPHA_TEST) defines += "#define ALPHA_TEST 1\n";
        return defines;
    }

    // Sets the texture unit once, as uniform values stay with a program until it is linked again.
    // variantPass goes to 0 so that the next useScene() sends the camera's values to the new
    // program.
    bool buildVariant(unsigned variant, std::string& error) {
        auto program = std::make_unique<GlProgram>();
        if (!program->build(GlShaders::SCENE_VERTEX, GlShaders::SCENE_FRAGMENT, error, definesOf(variant))) return false;
        program->use();
        program->set("uTexture", 0);
        variants[variant] = std::move(program);
        variantPass[variant] = 0;
        return true;
    }

    // Every feature but one way of lighting: the two variants built at start.
    static constexpr unsigned FULL = TEXTURED | FOG | ALPHA_TEST;

    // The variant to draw with: the one wanted, built on first use, or a full one (built at
    // start) when it cannot be built; a variant that failed once is not tried again.
    unsigned variant(unsigned wanted) {
        // A variant that fails is logged once and flagged, or the same compile and message would
        // come back with each draw that wants it.
        if (!variants[wanted] && !unbuildable[wanted]) {
            std::string error;
            if (!buildVariant(wanted, error)) {
                Log::error("Scene shader variant " + definesOf(wanted) + " cannot be built: " + error);
                unbuildable[wanted] = true;
            }
        }
        return variants[wanted] ? wanted : FULL | (wanted & VERTEX_LIT ? VERTEX_LIT : LIT);
    }

    // Picks the variant for the look and sets its material uniforms.
    void useScene(const MaterialLook& look, bool fog, unsigned texture) {
        // The bits follow from the draw: a textured, fogged, unlit look without a cutoff wants 1 +
        // 8 = 9. The white texture counts as untextured.
        unsigned wanted = 0;
        if (texture != textures.white()) wanted |= TEXTURED;
        if (look.lit) wanted |= vertexLighting ? VERTEX_LIT : LIT;
        if (fog && light.fog) wanted |= FOG;
        if (look.alphaCutoff >= 0.0f) wanted |= ALPHA_TEST;
        const unsigned index = variant(wanted);
        GlProgram* program = variants[index].get();
        if (program != scene) {
            scene = program;
            scene->use();
            // Uniforms belong to a program, so each variant has to be given the camera, sun and
            // fog values once per camera pass; coming back to a variant within the pass finds them
            // in place.
            if (variantPass[index] != pass) {
                variantPass[index] = pass;
                scene->set("uViewProjection", viewProjection);
                scene->set("uCameraPosition", cameraPosition);
                scene->set("uToSun", light.toSun);
                scene->set("uSunColor", light.sunColor);
                scene->set("uAmbient", light.ambient);
                scene->set("uFogColor", light.fogColor);
                scene->set("uFogRange", light.fogRange);
            }
        }
        scene->set("uColor", look.color);
        scene->set("uEmission", look.emission);
        scene->set("uAlphaCutoff", look.alphaCutoff);
        scene->set("uUvTransform", glm::vec4(look.uvScale, look.uvOffset));
        setCull(look.cull);
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    // Normals take the inverse transpose so they stay square to a surface under uneven scale: a
    // model scaled by (2, 1, 1) scales them by (0.5, 1, 1). Writes to the scene program, so
    // useScene() must have run.
    void setModel(const glm::mat4& model) {
        scene->set("uModel", model);
        scene->set("uNormalMatrix", glm::inverseTranspose(glm::mat3(model)));
    }
};

GlRenderer::GlRenderer(GlWindow& window) : window_(window) {}

// Defined here because destroying impl_ needs the complete Impl.
GlRenderer::~GlRenderer() = default;

// Returns null with a message in error when a needed shader cannot be built; smoothing is optional
// and falls back to none. Needs the window's GL context to be current.
std::unique_ptr<GlRenderer> GlRenderer::create(GlWindow& window, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(window));
    renderer->impl_ = std::make_unique<Impl>();
    Impl& impl = *renderer->impl_;
    std::string why;
    // The full variant of the device's way of lighting is built now: it is the fallback, and if
    // it builds the others do. The other way is never asked for on this device.
    impl.vertexLighting = window.softwareRenderer();
    impl.textures.setTrilinear(!window.softwareRenderer());
    const unsigned lighting = impl.vertexLighting ? Impl::VERTEX_LIT : Impl::LIT;
    if (!impl.buildVariant(Impl::FULL | lighting, why) ||
        !impl.sky.build(GlShaders::SKY_VERTEX, GlShaders::SKY_FRAGMENT, why) ||
        !impl.gui.build(GlShaders::GUI_VERTEX, GlShaders::GUI_FRAGMENT, why)) {
        error = "The OpenGL shaders cannot be built (" + why + "); run with --headless to play without a window";
        return nullptr;
    }
    // One unit square (two triangles) serves the sky, the GUI and 3D text lines.
    std::vector<GlVertex> square;
    for (const glm::vec2 p : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 0), glm::vec2(1, 1),
                              glm::vec2(0, 1)}) {
        GlVertex v;
        v.position = glm::vec3(p, 0.0f);
        v.normal = {0.0f, 0.0f, -1.0f};
        v.uv = p;
        square.push_back(v);
    }
    impl.quad.upload(square);
    const std::vector<GlVertex> dome = skyDome();
    impl.dome.upload(dome);
    impl.domeVertices = static_cast<int>(dome.size());
    impl.smoothing = Smoothing::Off;
    // A software rasteriser stays unsmoothed: 4× multisampling costs it several milliseconds a
    // frame, the FXAA pass 10 to 13 ms at 1136x640 on two llvmpipe threads (its four filtered
    // taps are most of that) and even the five-fetch edge blend 4 to 9 ms (reading fewer
    // neighbours does not make it cheaper), against course frames of 11 to 17 ms in a 16.7 ms
    // budget.
    if (window.smoothing() && !window.softwareRenderer()) impl.smoothing = Smoothing::Multisample;
    // The environment overrides the choice above, even on a software renderer or a window that did
    // not ask for smoothing; a word not listed here leaves it as it was.
    if (const char* forced = std::getenv("TARNWICK_SMOOTHING")) {
        const std::string name = forced;
        if (name == "msaa") impl.smoothing = Smoothing::Multisample;
        if (name == "fxaa") impl.smoothing = Smoothing::Fxaa;
        if (name == "edge") impl.smoothing = Smoothing::EdgeBlend;
        if (name == "off") impl.smoothing = Smoothing::Off;
    }
    if (impl.smoothing == Smoothing::Multisample) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // A device that offers 8 samples gets 4; one that offers 1 has nothing to average and goes
        // unsmoothed.
        impl.samples = std::min(4, static_cast<int>(most));
        if (impl.samples < 2) impl.smoothing = Smoothing::Off;
    }
    const bool postProcess = impl.smoothing == Smoothing::Fxaa || impl.smoothing == Smoothing::EdgeBlend;
    if (postProcess &&
        !impl.fxaa.build(GlShaders::FXAA_VERTEX,
                         impl.smoothing == Smoothing::Fxaa ? GlShaders::FXAA_FRAGMENT : GlShaders::EDGE_BLEND_FRAGMENT,
                         why)) {
        Log::warning("The smoothing shader cannot be built (" + why + "); edges are not smoothed");
        impl.smoothing = Smoothing::Off;
    }
    if (impl.smoothing == Smoothing::Fxaa || impl.smoothing == Smoothing::EdgeBlend) {
        glGenVertexArrays(1, &impl.emptyVao);
        impl.fxaa.use();
        impl.fxaa.set("uTexture", 0);
    }
    if (window.smoothing() && impl.smoothing == Smoothing::Off) Log::info("Edges are not smoothed on this device");
    glGenSamplers(1, &impl.guiSampler);
    glSamplerParameteri(impl.guiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(impl.guiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(impl.guiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(impl.guiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GlProgram* p : {&impl.sky, &impl.gui}) {
        p->use();
        p->set("uTexture", 0);
    }
    return renderer;
}

void GlRenderer::requestScreenshot(std::string file) { pendingScreenshot_ = std::move(file); }

GlRenderer::Smoothing GlRenderer::smoothing() const { return impl_->smoothing; }

std::string GlRenderer::smoothingName() const {
    switch (impl_->smoothing) {
        case Smoothing::Multisample: return std::to_string(impl_->samples) + "x multisampling";
        case Smoothing::Fxaa: return "FXAA";
        case Smoothing::EdgeBlend: return "edge blend";
        case Smoothing::Off: break;
    }
    return "no smoothing";
}

// Reads the window's back buffer, so it must run before the swap, after which the contents are
// undefined, and with framebuffer 0 bound, as resolveScene() leaves it. OpenGL hands over the
// bottom row first.
RgbaImage GlRenderer::readPixels() const {
    RgbaImage image;
    image.width = window_.drawableWidth();
    image.height = window_.drawableHeight();
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // What blending left in the alpha channel is no part of the picture.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

// The lighting is copied before any camera is drawn because useScene() and drawSky() read it from
// Impl. The GUI comes after the resolve, so smoothing does not touch its text and images.
void GlRenderer::render(Engine& engine) {
    const int width = window_.drawableWidth();
    const int height = window_.drawableHeight();
    Screen::setSize(width, height);
    builder_.build(engine, Screen::size(), frame_);
    stats_ = {};
    impl_->light = frame_.lighting;

    clearScreen(width, height);
    for (const CameraPass& pass : frame_.cameras) {
        if (!beginCamera(pass)) continue;
        drawOpaque(pass);
        drawSky(pass);
        drawTransparent(pass);
        drawEffects(pass);
    }
    resolveScene(width, height);
    drawGui(width, height);
    writeScreenshot();
    finishFrame(engine);
}

// Splits the draws at the first transparent one, which presumes the list is ordered with opaque
// draws in front. With 5 draws and the first transparent at index 3, drawOpaque() takes 0 to 2 and
// drawTransparent() 3 and 4; with none, it returns the size and the transparent range is empty.
std::size_t GlRenderer::firstTransparentDraw(const CameraPass& pass) {
    std::size_t i = 0;
    while (i < pass.draws.size() && !RenderQueue::isTransparent(pass.draws[i].queue)) ++i;
    return i;
}

void GlRenderer::clearScreen(int width, int height) {
    impl_->bindSceneTarget(width, height);
    // The clear below obeys the scissor test and has to reach the whole window.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // Front faces wind clockwise as seen, as the engine's meshes (and their normals) have them.
    glFrontFace(GL_CW);
    glViewport(0, 0, width, height);
    // A first camera that paints the whole screen leaves nothing to clear.
    const bool firstCovers = !frame_.cameras.empty() &&
                             (frame_.cameras.front().clearFlags == ClearFlags::Skybox ||
                              frame_.cameras.front().clearFlags == ClearFlags::SolidColor) &&
                             frame_.cameras.front().projection.pixelRect == glm::vec4(0, 0, width, height);
    if (!firstCovers) {
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Brings the off-screen scene to the window and leaves framebuffer 0 bound for the GUI and
// readPixels(). Without a target the scene is on the window already.
void GlRenderer::resolveScene(int width, int height) {
    Impl& impl = *impl_;
    if (impl.target == 0) return;
    glDisable(GL_SCISSOR_TEST);
    if (impl.smoothing == Smoothing::Multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.target);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisampled blit averages the samples of each pixel, and demands source and
        // destination rectangles of the same size.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    impl.fxaa.use();
    impl.fxaa.set("uTexel", glm::vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, impl.targetColor);
    glBindVertexArray(impl.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    // Another program is in use now, so the next useScene() must not take the old one for current.
    impl.scene = nullptr;
}

// Limits drawing to the camera's rectangle and loads its values into Impl for the draws that
// follow. False when the rectangle rounds to no pixels, such as a width of 0.4, and then the
// camera is skipped.
bool GlRenderer::beginCamera(const CameraPass& pass) {
    Impl& impl = *impl_;
    const glm::vec4 r = pass.projection.pixelRect;
    const GLint x = static_cast<GLint>(std::lround(r.x));
    const GLint y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.z));
    const GLsizei h = static_cast<GLsizei>(std::lround(r.w));
    if (w <= 0 || h <= 0) return false;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor does, so a camera in a corner clears just
    // its own rectangle.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    impl.viewProjection = pass.projection.projectionMatrix() * pass.projection.viewMatrix();
    impl.cameraPosition = pass.projection.position;
    impl.cameraRight = pass.projection.right;
    impl.cameraUp = pass.projection.up;
    // Takes the height of this camera's rectangle, so a camera on half the window picks far looks
    // by the pixels it really has.
    impl.pixelsPerUnitAtOne =
        pass.projection.orthographic ? 0.0f : pixelsPerUnitAtOne(pass.projection.fieldOfView, static_cast<float>(h));

    switch (pass.clearFlags) {
        case ClearFlags::SolidColor:
            glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Skybox:
            // The sky is drawn after the opaque geometry, only where nothing covers it.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }

    glEnable(GL_DEPTH_TEST);
    // GL_LEQUAL lets a fragment at the stored depth pass, such as one on the far plane over a
    // cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    // Each variant takes the camera's uniforms when it is first used in this pass.
    ++impl.pass;
    // Forgetting the program makes the first draw go through the switch in useScene(); if this
    // camera began with the variant the last one ended on, its uniforms would otherwise stay those
    // of the last camera.
    impl.scene = nullptr;
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void GlRenderer::drawOpaque(const CameraPass& pass) { drawScene(pass, 0, firstTransparentDraw(pass)); }

void GlRenderer::drawTransparent(const CameraPass& pass) {
    drawScene(pass, firstTransparentDraw(pass), pass.draws.size());
}

void GlRenderer::drawScene(const CameraPass& pass, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const SceneDraw& draw = pass.draws[i];
        if (draw.kind == SceneDraw::Kind::Mesh) {
            drawMesh(draw);
        } else {
            drawText3D(draw);
        }
    }
}

void GlRenderer::drawMesh(const SceneDraw& draw) {
    Impl& impl = *impl_;
    if (!draw.mesh) return;
    const MaterialLook look = materialLook(draw.material.get(), draw.queue);
    const GlMeshCache::Entry& entry = impl.meshes.get(chooseLook(draw));
    setBlend(look.blend);
    impl.useScene(look, true, impl.textures.get(draw.material ? draw.material->mainTexture() : nullptr));
    impl.setModel(draw.model);
    glBindVertexArray(entry.vao);
    glDrawElements(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(entry.indexCount / 3);
}

// Called after drawMesh() has ruled out a null mesh, as it reads the mesh at once. A mesh without
// a far look is drawn as it is at any distance.
std::shared_ptr<const Mesh> GlRenderer::chooseLook(const SceneDraw& draw) const {
    const std::shared_ptr<const Mesh>& far = draw.mesh->farLook();
    return far && drawsFarLook(draw.worldBounds, draw.distance, impl_->pixelsPerUnitAtOne) ? far : draw.mesh;
}

void GlRenderer::drawText3D(const SceneDraw& draw) {
    // One square per line, coloured by the text and its font material.
    Impl& impl = *impl_;
    if (!draw.text) return;
    MaterialLook look = materialLook(draw.material.get(), draw.queue);
    // The line textures replace the material's, so its lighting, texture scale and offset do not
    // apply: uv 0 to 1 must span the line exactly once.
    look.lit = false;
    const TextLayout3D& text = *draw.text;
    look.color *= text.color;
    look.uvScale = glm::vec2(1.0f);
    look.uvOffset = glm::vec2(0.0f);
    look.cull = MaterialLook::Cull::Off;
    // Without blending, alpha has no effect on the colour written, and the square around the
    // letters would be painted too.
    if (look.blend == MaterialLook::Blend::Opaque) look.blend = MaterialLook::Blend::Alpha;
    setBlend(look.blend);
    const auto lines = layoutTextLines(text.text, text.metrics, text.localRect, text.alignment, text.unitsPerPixel,
                                       [&](const std::string& line) {
                                           const auto& l = impl.texts.line(line, text.font, text.fontSize,
                                                                           text.fontStyle);
                                           return glm::vec2(l.width, l.height);
                                       });
    impl.quad.bind();
    for (const TextLineQuad& q : lines) {
        const auto& l = impl.texts.line(q.line, text.font, text.fontSize, text.fontStyle);
        if (l.texture == 0) continue;
        // Stretches the unit square over the line's rectangle: with x = -2, y = 0, width 4 and
        // height 1, corner (0, 0) goes to (-2, 0) and (1, 1) to (2, 1) in the text's own space,
        // before draw.model places it.
        const glm::mat4 model = glm::scale(glm::translate(draw.model, glm::vec3(q.rect.x, q.rect.y, 0.0f)),
                                           glm::vec3(q.rect.width, q.rect.height, 1.0f));
        impl.useScene(look, true, l.texture);
        impl.setModel(model);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        stats_.triangles += 2;
    }
}

void GlRenderer::drawSky(const CameraPass& pass) {
    // Only where the opaque draws left the camera's sky showing.
    if (pass.clearFlags != ClearFlags::Skybox) return;
    Impl& impl = *impl_;
    // The sky leaves no depth, so transparent draws and effects are still tested against the
    // opaque geometry alone.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    impl.sky.use();
    // Cutting the view matrix down to 3x3 drops the camera's position, so the dome turns with the
    // view but stays centred on the eye however far the camera moves.
    impl.sky.set("uViewRotationProjection",
                 pass.projection.projectionMatrix() * glm::mat4(glm::mat3(pass.projection.viewMatrix())));
    impl.sky.set("uTop", impl.light.skyTop);
    impl.sky.set("uHorizon", impl.light.skyHorizon);
    impl.sky.set("uBottom", impl.light.skyBottom);
    impl.sky.set("uToSun", impl.light.toSun);
    impl.sky.set("uSunColor", impl.light.sunColor);
    impl.dome.bind();
    glDrawArrays(GL_TRIANGLES, 0, impl.domeVertices);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(impl.domeVertices / 3);
    impl.scene = nullptr;
}

void GlRenderer::drawEffects(const CameraPass& pass) {
    // After the scene they sit in: trails and blended particles, then light.
    Impl& impl = *impl_;
    // One buffer gathers the triangles of a batch; flush() draws and empties it, so each trail and
    // emitter is one draw and all glows are another.
    std::vector<GlVertex> vertices;
    auto pushQuad = [&vertices](const glm::vec3& c, const glm::vec3& right, const glm::vec3& up,
                                const glm::vec4& color) {
        // right and up are half the square's width and height, so a particle of size 2 reaches 1
        // to each side of its centre.
        const glm::vec3 corners[4] = {c - right - up, c + right - up, c + right + up, c - right + up};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            GlVertex v;
            v.position = corners[i];
            v.uv = uvs[i];
            v.color = color;
            vertices.push_back(v);
        }
    };
    auto flush = [&](unsigned texture, MaterialLook::Blend blend, bool fog) {
        if (vertices.empty()) return;
        MaterialLook look;
        look.lit = false;
        look.blend = blend;
        look.cull = MaterialLook::Cull::Off;
        setBlend(blend);
        impl.useScene(look, fog, texture);
        impl.setModel(glm::mat4(1.0f));
        impl.stream.upload(vertices);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        ++stats_.drawCalls;
        stats_.triangles += vertices.size() / 3;
        vertices.clear();
    };
    auto blendOf = [](bool additive) { return additive ? MaterialLook::Blend::Additive : MaterialLook::Blend::Alpha; };

    for (const TrailDraw& trail : pass.trails) {
        const auto& points = trail.points;
        // n points give n - 1 pieces; adding on the left of the comparison keeps an empty trail
        // from wrapping the unsigned size below zero.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 a = points[i].position;
            const glm::vec3 b = points[i + 1].position;
            const glm::vec3 along = b - a;
            if (glm::length(along) < 1e-6f) continue;
            // Across the ribbon, square to the eye.
            auto side = [&](const glm::vec3& at) {
                // The cross product is square to both the ribbon and the line to the eye: along
                // (1, 0, 0) with the eye at (0, 0, -5) from the point gives (0, 5, 0), normalised
                // to (0, 1, 0). Seen end on, the product is near zero and cannot be normalised, so
                // the camera's right stands in.
                glm::vec3 s = glm::cross(along, impl.cameraPosition - at);
                return glm::length(s) > 1e-6f ? glm::normalize(s) : impl.cameraRight;
            };
            // Half the width goes to each side, so a width of 0.4 puts the edges 0.2 from the
            // point. Both ends have their own width and colour, so the ribbon can taper and fade.
            const glm::vec3 sa = side(a) * (0.5f * points[i].width);
            const glm::vec3 sb = side(b) * (0.5f * points[i + 1].width);
            const glm::vec4 ca = points[i].color;
            const glm::vec4 cb = points[i + 1].color;
            const GlVertex quad[4] = {{a - sa, {0, 1, 0}, {0, 0}, ca},
                                      {a + sa, {0, 1, 0}, {0, 1}, ca},
                                      {b + sb, {0, 1, 0}, {1, 1}, cb},
                                      {b - sb, {0, 1, 0}, {1, 0}, cb}};
            for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(quad[k]);
        }
        flush(impl.textures.white(), blendOf(trail.additive), true);
    }
    for (const ParticleDraw& emitter : pass.particles) {
        for (const ParticleSprite& p : emitter.particles) {
            const float half = p.size * 0.5f;
            pushQuad(p.position, impl.cameraRight * half, impl.cameraUp * half, p.color);
        }
        const unsigned texture = emitter.texture ? impl.textures.get(emitter.texture) : impl.textures.spot();
        flush(texture, blendOf(emitter.additive), true);
    }
    for (const GlowDraw& glow : pass.glows) {
        const float half = glow.size * 0.5f;
        pushQuad(glow.position, impl.cameraRight * half, impl.cameraUp * half, glow.color);
    }
    // Glows share one texture and blending, so a single draw takes them all; fog is passed as
    // false, which keeps FOG out of their variant.
    flush(impl.textures.spot(), MaterialLook::Blend::Additive, false);
}

void GlRenderer::drawGui(int width, int height) {
    // Over everything, in screen pixels.
    Impl& impl = *impl_;
    // Undoes what the last camera left, since without a target resolveScene() returns before
    // resetting anything.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, width, height);
    // With no depth test later quads cover earlier ones, so the order layoutGuiQuads() returns
    // decides what is on top.
    glDisable(GL_DEPTH_TEST);
    setBlend(MaterialLook::Blend::Alpha);
    impl.gui.use();
    impl.gui.set("uScreen", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    impl.quad.bind();
    glActiveTexture(GL_TEXTURE0);
    const auto quads = layoutGuiQuads(frame_.gui, [&](const GuiDraw& d, const std::string& line) {
        const auto& l = impl.texts.line(line, d.font, d.fontSize, d.fontStyle);
        return glm::vec2(l.width, l.height);
    });
    for (const GuiQuad& q : quads) {
        // An invisible element (a fader at rest, say) would still cost a software rasteriser
        // a blended pass over its whole rectangle.
        if (q.color.a <= 0.0f) continue;
        if (q.line.empty()) {
            glBindTexture(GL_TEXTURE_2D, impl.textures.get(q.draw->texture));
            glBindSampler(0, impl.guiSampler);
        } else {
            const auto& l = impl.texts.line(q.line, q.draw->font, q.draw->fontSize, q.draw->fontStyle);
            if (l.texture == 0) continue;
            glBindTexture(GL_TEXTURE_2D, l.texture);
            glBindSampler(0, 0);
        }
        impl.gui.set("uRect", glm::vec4(q.rect.x, q.rect.y, q.rect.width, q.rect.height));
        impl.gui.set("uUvRect", q.uv);
        impl.gui.set("uColor", q.color);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats_.drawCalls;
        stats_.triangles += 2;
    }
    // The scene samples through unit 0 as well; a sampler left here would force edge clamping on
    // its repeating textures in the next frame.
    glBindSampler(0, 0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::writeScreenshot() {
    // The window is asked first, even when a named file is waiting; then a single picture is
    // written, under that name.
    if (window_.takeScreenshotRequest() && pendingScreenshot_.empty()) {
        pendingScreenshot_ = screenshotFolder_ + "/tarnwick-" + timestamp() + ".png";
    }
    if (pendingScreenshot_.empty()) return;
    ScreenshotResult result;
    result.file = std::move(pendingScreenshot_);
    // A moved-from string may hold anything, so it is cleared, or the next frame might take
    // another picture.
    pendingScreenshot_.clear();
    if (writePng(result.file, readPixels(), result.error)) {
        Log::info("Screenshot written to " + result.file);
    } else {
        Log::error("Screenshot not written: " + result.error);
    }
    lastScreenshot_ = std::move(result);
}

void GlRenderer::finishFrame(const Engine& engine) {
    window_.swapBuffers();
    impl_->texts.endFrame();
    // Collecting runs on every 60th frame, so the data of dropped meshes and textures can stay in
    // graphics memory for up to 60 frames.
    if (engine.time().frameCount() % 60 == 0) {
        impl_->meshes.collect();
        impl_->textures.collect();
    }
}

}  // namespace engine
