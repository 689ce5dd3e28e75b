#pragma once

#include "engine/render/DrawOrder.h"
#include "engine/render/RenderFrame.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Component;
class Engine;
class GuiText;
class GuiTexture;
class Glow;
class MeshFilter;
class MeshRenderer;
class ParticleEmitter;
class SceneLighting;
class Text3D;
class TrailRenderer;

// Works out what the engine's scene shows this frame: the scene's lighting; every enabled camera
// on an active object (by depth) with the meshes and 3D texts of the layers it sees that are in
// its view volume, in drawing order, and the trails, particles and glows of those layers; and
// the GUI elements from the lowest depth up (equal depths in creation order). Nothing is drawn.
//
// A builder keeps what it can from one frame to the next: the list of the scene's render
// components (gathered again only when components come or go), the 3D text layouts while
// their text stands still, and the storage of the frame it fills, so a steady scene is brought
// up to date without allocating.
class FrameBuilder {
public:
    // Brings frame up to date, reusing its storage: give it the frame this builder filled last
    // time (or a new one). What it holds afterwards equals what buildRenderFrame makes.
    void build(Engine& engine, const glm::vec2& screenSize, RenderFrame& frame);

private:
    enum class Kind { Camera, MeshRenderer, Text3D, GuiText, GuiTexture, Trail, Particles, Glow, Lighting };

    struct Entry {
        Component* component = nullptr;
        Kind kind = Kind::Camera;
        // Kind::MeshRenderer: the MeshFilter beside it when gathered.
        const MeshFilter* filter = nullptr;
        // Kind::Text3D: the layout last handed out, reused while the text is unchanged.
        std::shared_ptr<const TextLayout3D> layout;
    };

    // A mesh or 3D text that passed the frame's checks, with what every camera needs of it.
    struct SceneItem {
        Entry* entry = nullptr;
        const MeshFilter* filter = nullptr;  // a mesh's
        int layer = 0;
        int queue = 0;
        Bounds worldBounds;
    };

    struct GuiItem {
        Entry* entry = nullptr;
        float depth = 0.0f;
    };

    void gatherEntries(Engine& engine);
    void gather(Engine& engine);
    void fillPass(const Camera& camera, const glm::vec2& screenSize, CameraPass& pass, double now);
    void fillSceneDraw(const SceneItem& item, SceneDraw& draw);
    void fillGui(const glm::vec2& screenSize, std::vector<GuiDraw>& gui);
    const std::shared_ptr<const TextLayout3D>& layoutOf(Entry& entry);

    std::uint64_t entriesVersion_ = 0;  // no engine's
    std::vector<Entry> entries_;

    // This frame's gathering, kept for its storage.
    std::vector<Camera*> cameras_;
    std::vector<SceneItem> scene_;
    std::vector<const TrailRenderer*> trails_;
    std::vector<const ParticleEmitter*> particles_;
    std::vector<const Glow*> glows_;
    std::vector<GuiItem> gui_;
    const SceneLighting* lighting_ = nullptr;
    std::vector<const SceneItem*> seen_;
    std::vector<DrawKey> keys_;
    std::vector<std::size_t> order_;
};

// A frame worked out from scratch, as a new builder makes it.
RenderFrame buildRenderFrame(Engine& engine, const glm::vec2& screenSize);

}  // namespace engine
