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

// What a frame shows, worked out once without any drawing API: each camera's draws in drawing
// order, then the GUI from the bottom layer up. A drawing backend walks it; the null backend
// keeps it so tests can ask what is on screen.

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
};

struct CameraPass {
    std::string cameraName;
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu;
    CameraProjection projection;
    std::vector<SceneDraw> draws;  // in drawing order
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
};

struct RenderFrame {
    std::uint64_t frameNumber = 0;
    glm::vec2 screenSize{0.0f};
    std::vector<CameraPass> cameras;  // by camera depth, lowest first
    std::vector<GuiDraw> gui;         // by GUI depth, lowest (drawn first) first

    const GuiDraw* findGuiText(const std::string& text) const;
    const GuiDraw* findGui(const std::string& objectName) const;
    // The topmost GUI element whose rectangle contains the point.
    const GuiDraw* guiAt(const glm::vec2& point) const;
};

}  // namespace engine
