#pragma once

#include "engine/gui/ScreenRect.h"
#include "engine/gui/TextAnchor.h"
#include "engine/render/Bounds.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/ClearFlags.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/text/FontStyle.h"
#include "engine/text/TextMetrics.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a frame shows, worked out once without any drawing API: the scene's light, each
// camera's draws in drawing order followed by its effects, then the GUI from the bottom layer
// up. A drawing backend walks it; the null backend keeps it so tests can ask what is on screen.

// The light, fog and sky the scene is drawn with, from its first enabled SceneLighting (or that
// component's defaults when it has none).
struct FrameLighting {
    glm::vec3 toSun{0.0f, 1.0f, 0.0f};  // normalised
    glm::vec3 sunColor{1.0f};           // colour × intensity
    glm::vec3 ambient{0.5f};
    bool fog = false;
    glm::vec3 fogColor{1.0f};
    glm::vec2 fogRange{0.0f, 1.0f};  // linear, from start to end distance
    glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, skyBottom{0.0f};

    bool operator==(const FrameLighting&) const = default;
};

// A 3D text laid out in local units (pixels × unitsPerPixel), anchor at the object's origin.
struct TextLayout3D {
    std::string text;
    Font font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::Left;
    float unitsPerPixel = 0.0f;
    ScreenRect localRect;
    TextMetrics metrics;
    glm::vec4 color{1.0f};

    bool operator==(const TextLayout3D&) const = default;
};

struct SceneDraw {
    enum class Kind { Mesh, Text3D };
    Kind kind = Kind::Mesh;
    std::string objectName;
    int layer = 0;
    int queue = 0;
    float distance = 0.0f;  // from the camera to the world bounds' centre
    glm::mat4 model{1.0f};
    Bounds worldBounds;
    std::shared_ptr<Material> material;  // null: the backend's default material
    std::shared_ptr<Mesh> mesh;                // Kind::Mesh
    std::shared_ptr<const TextLayout3D> text;  // Kind::Text3D

    // Texts compare by what they lay out, not by which copy of the layout they hold.
    bool operator==(const SceneDraw& other) const;
};

// A trail ribbon through its points, oldest first; the backend turns it to face the camera.
struct TrailPointDraw {
    glm::vec3 position{0.0f};
    float width = 0.0f;
    glm::vec4 color{1.0f};

    bool operator==(const TrailPointDraw&) const = default;
};

struct TrailDraw {
    std::string objectName;
    int layer = 0;
    bool additive = false;
    std::vector<TrailPointDraw> points;  // at least two

    bool operator==(const TrailDraw&) const = default;
};

// One emitter's live particles, each a camera-facing square of its size.
struct ParticleSprite {
    glm::vec3 position{0.0f};
    float size = 0.0f;
    glm::vec4 color{1.0f};

    bool operator==(const ParticleSprite&) const = default;
};

struct ParticleDraw {
    std::string objectName;
    int layer = 0;
    bool additive = true;
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    std::vector<ParticleSprite> particles;  // never empty

    bool operator==(const ParticleDraw&) const = default;
};

// A camera-facing soft spot, drawn additively without light or fog.
struct GlowDraw {
    std::string objectName;
    int layer = 0;
    glm::vec3 position{0.0f};
    float size = 0.0f;       // diameter
    glm::vec4 color{1.0f};  // alpha already scaled by the intensity

    bool operator==(const GlowDraw&) const = default;
};

struct CameraPass {
    std::string cameraName;
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;
    CameraProjection projection;
    std::vector<SceneDraw> draws;  // in drawing order
    // The effects of the layers the camera sees, drawn after the scene they sit in in this
    // order (each kind in creation order).
    std::vector<TrailDraw> trails;
    std::vector<ParticleDraw> particles;
    std::vector<GlowDraw> glows;

    const TrailDraw* findTrail(const std::string& objectName) const;
    const ParticleDraw* findParticles(const std::string& objectName) const;
    const GlowDraw* findGlow(const std::string& objectName) const;

    bool operator==(const CameraPass&) const = default;
};

struct GuiDraw {
    enum class Kind { Text, Texture };
    Kind kind = Kind::Text;
    std::string objectName;
    float depth = 0.0f;
    ScreenRect rect;
    glm::vec4 color{1.0f};
    // How opaque it shows, 0..1: a text's alpha; a texture's alpha × 2, since 0.5 shows a GUI
    // texture as it is.
    float opacity = 1.0f;
    // Kind::Text
    std::string text;
    Font font;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::Left;
    TextMetrics metrics;
    std::vector<glm::vec2> lineOrigins;  // bottom-left of each line's box
    std::shared_ptr<Material> material;
    // Kind::Texture
    std::shared_ptr<Texture> texture;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;

    bool operator==(const GuiDraw&) const = default;
};

struct RenderFrame {
    std::uint64_t frameNumber = 0;
    glm::vec2 screenSize{0.0f};
    FrameLighting lighting;
    std::vector<CameraPass> cameras;  // by camera depth, lowest first
    std::vector<GuiDraw> gui;         // by GUI depth, lowest (drawn first) first

    const GuiDraw* findGuiText(const std::string& text) const;
    const GuiDraw* findGui(const std::string& objectName) const;
    // The topmost GUI element whose rectangle contains the point.
    const GuiDraw* guiAt(const glm::vec2& point) const;

    // Equal when they show the same: the same draws, in the same order, with the same assets.
    bool operator==(const RenderFrame&) const = default;
};

}  // namespace engine
