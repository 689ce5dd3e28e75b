#include "engine/render/FrameBuilder.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/effects/Glow.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SceneLighting.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

struct Gathered {
    std::vector<Camera*> cameras;
    std::vector<SceneDraw> scene;  // camera-independent part of each scene draw
    std::vector<TrailDraw> trails;
    std::vector<ParticleDraw> particles;
    std::vector<GlowDraw> glows;
    const SceneLighting* lighting = nullptr;  // the first enabled one
    std::vector<GuiDraw> gui;
};

FrameLighting lightingOf(const SceneLighting* s) {
    static const SceneLighting defaults;
    const SceneLighting& l = s != nullptr ? *s : defaults;
    FrameLighting out;
    glm::vec3 dir = l.sunDirection;
    if (glm::length(dir) < 1e-6f) dir = {0.0f, -1.0f, 0.0f};
    out.toSun = -glm::normalize(dir);
    out.sunColor = glm::vec3(l.sunColor.toVec4()) * l.sunIntensity;
    out.ambient = glm::vec3(l.ambientColor.toVec4());
    out.fog = l.fog;
    out.fogColor = glm::vec3(l.fogColor.toVec4());
    out.fogRange = {l.fogStart, l.fogEnd};
    out.skyTop = glm::vec3(l.skyTopColor.toVec4());
    out.skyHorizon = glm::vec3(l.skyHorizonColor.toVec4());
    out.skyBottom = glm::vec3(l.skyBottomColor.toVec4());
    return out;
}

TrailDraw trailDraw(const TrailRenderer& trail, double now) {
    TrailDraw d;
    d.objectName = trail.sceneObject().name();
    d.layer = trail.sceneObject().layer();
    d.additive = trail.additive;
    d.points.reserve(trail.points().size());
    for (const TrailPoint& p : trail.points()) {
        const float f = trail.ageFraction(p, now);
        d.points.push_back({p.position, trail.startWidth + (trail.endWidth - trail.startWidth) * f,
                            glm::mix(trail.startColor.toVec4(), trail.endColor.toVec4(), f)});
    }
    return d;
}

ParticleDraw particleDraw(const ParticleEmitter& emitter) {
    ParticleDraw d;
    d.objectName = emitter.sceneObject().name();
    d.layer = emitter.sceneObject().layer();
    d.additive = emitter.additive;
    d.texture = emitter.texture;
    d.particles.reserve(emitter.particles().size());
    for (const Particle& p : emitter.particles()) d.particles.push_back({p.position, emitter.sizeOf(p), emitter.colorOf(p)});
    return d;
}

GlowDraw glowDraw(const Glow& glow) {
    GlowDraw d;
    d.objectName = glow.sceneObject().name();
    d.layer = glow.sceneObject().layer();
    d.position = glow.transform().position();
    d.size = glow.size;
    d.color = glow.color.toVec4();
    d.color.a *= glow.intensity;
    return d;
}

SceneDraw meshDraw(MeshRenderer& renderer) {
    SceneDraw d;
    d.kind = SceneDraw::Kind::Mesh;
    const SceneObject& object = renderer.sceneObject();
    d.objectName = object.name();
    d.layer = object.layer();
    d.mesh = renderer.getComponent<MeshFilter>()->sharedMesh();
    d.material = renderer.sharedMaterial();
    d.queue = d.material ? d.material->renderQueue() : RenderQueue::GEOMETRY;
    d.model = renderer.transform().localToWorldMatrix();
    d.worldBounds = renderer.bounds();
    return d;
}

SceneDraw textDraw(Text3D& text) {
    SceneDraw d;
    d.kind = SceneDraw::Kind::Text3D;
    const SceneObject& object = text.sceneObject();
    d.objectName = object.name();
    d.layer = object.layer();
    d.material = text.material();
    d.queue = d.material ? d.material->renderQueue() : RenderQueue::TRANSPARENT;
    d.model = text.transform().localToWorldMatrix();
    d.worldBounds = text.worldBounds();
    auto layout = std::make_shared<TextLayout3D>();
    layout->text = text.text();
    layout->font = text.font();
    layout->fontSize = text.fontSize();
    layout->fontStyle = text.fontStyle();
    layout->alignment = text.alignment();
    layout->unitsPerPixel = text.unitsPerPixel();
    layout->localRect = text.localRect();
    layout->metrics = text.metrics();
    layout->color = text.color();
    d.text = std::move(layout);
    return d;
}

GuiDraw guiTextDraw(GuiText& text, const glm::vec2& screenSize) {
    GuiDraw d;
    d.kind = GuiDraw::Kind::Text;
    d.objectName = text.sceneObject().name();
    const glm::vec3 position = text.transform().position();
    d.depth = position.z;
    d.rect = text.screenRect(position, screenSize);
    d.color = text.color();
    d.opacity = std::clamp(d.color.a, 0.0f, 1.0f);
    d.text = text.text();
    d.font = text.font();
    d.fontSize = text.fontSize();
    d.fontStyle = text.fontStyle();
    d.alignment = text.alignment();
    d.metrics = text.metrics();
    d.lineOrigins = GuiLayout::lineOrigins(d.rect, d.alignment, d.metrics);
    d.material = text.material();
    return d;
}

GuiDraw guiTextureDraw(GuiTexture& texture, const glm::vec2& screenSize) {
    GuiDraw d;
    d.kind = GuiDraw::Kind::Texture;
    d.objectName = texture.sceneObject().name();
    const Transform& t = texture.transform();
    const glm::vec3 position = t.position();
    d.depth = position.z;
    d.rect = texture.screenRect(position, t.localScale(), screenSize);
    d.color = texture.color();
    d.opacity = std::clamp(d.color.a * 2.0f, 0.0f, 1.0f);
    d.texture = texture.texture();
    const GuiBorder b = texture.border();
    d.borderLeft = b.left;
    d.borderRight = b.right;
    d.borderTop = b.top;
    d.borderBottom = b.bottom;
    return d;
}

enum class Kind { Other, Camera, MeshRenderer, Text3D, GuiText, GuiTexture, Trail, Particles, Glow, Lighting };

// What a component is, found by dynamic_cast once per concrete type in a frame: a failing cast
// walks the class tree comparing type names, and most components are not render components.
class KindCache {
public:
    Kind of(Component& c) {
        const std::type_info* type = &typeid(c);
        if (const auto found = known_.find(type); found != known_.end()) return found->second;
        const Kind kind = dynamic_cast<Camera*>(&c)         ? Kind::Camera
                          : dynamic_cast<MeshRenderer*>(&c) ? Kind::MeshRenderer
                          : dynamic_cast<Text3D*>(&c)       ? Kind::Text3D
                          : dynamic_cast<GuiText*>(&c)      ? Kind::GuiText
                          : dynamic_cast<GuiTexture*>(&c)   ? Kind::GuiTexture
                          : dynamic_cast<TrailRenderer*>(&c)   ? Kind::Trail
                          : dynamic_cast<ParticleEmitter*>(&c) ? Kind::Particles
                          : dynamic_cast<Glow*>(&c)            ? Kind::Glow
                          : dynamic_cast<SceneLighting*>(&c)   ? Kind::Lighting
                                                               : Kind::Other;
        known_.emplace(type, kind);
        return kind;
    }

private:
    std::unordered_map<const std::type_info*, Kind> known_;
};

Gathered gather(Engine& engine, const glm::vec2& screenSize) {
    Gathered g;
    const double now = engine.time().gameTime();
    // Kept from frame to frame: a type's kind never changes, and finding it takes up to nine
    // dynamic casts.
    thread_local KindCache kinds;
    const std::vector<Component*> components = engine.findObjectsOfType<Component>();
    g.scene.reserve(components.size() / 2);
    // One pass in creation order, so equal GUI depths keep the order the elements were made in.
    for (Component* c : components) {
        if (!c->enabled()) {
            continue;
        }
        switch (kinds.of(*c)) {
            case Kind::Camera: g.cameras.push_back(static_cast<Camera*>(c)); break;
            case Kind::MeshRenderer: {
                auto* renderer = static_cast<MeshRenderer*>(c);
                const MeshFilter* filter = renderer->getComponent<MeshFilter>();
                if (filter != nullptr && filter->mesh() != nullptr && filter->mesh()->triangleCount() > 0) {
                    g.scene.push_back(meshDraw(*renderer));
                }
                break;
            }
            case Kind::Text3D: {
                auto* text = static_cast<Text3D*>(c);
                if (!text->text().empty()) {
                    g.scene.push_back(textDraw(*text));
                }
                break;
            }
            case Kind::GuiText: g.gui.push_back(guiTextDraw(*static_cast<GuiText*>(c), screenSize)); break;
            case Kind::GuiTexture: g.gui.push_back(guiTextureDraw(*static_cast<GuiTexture*>(c), screenSize)); break;
            case Kind::Trail: {
                const auto* trail = static_cast<TrailRenderer*>(c);
                if (trail->points().size() >= 2) g.trails.push_back(trailDraw(*trail, now));
                break;
            }
            case Kind::Particles: {
                const auto* emitter = static_cast<ParticleEmitter*>(c);
                if (!emitter->particles().empty()) g.particles.push_back(particleDraw(*emitter));
                break;
            }
            case Kind::Glow: g.glows.push_back(glowDraw(*static_cast<Glow*>(c))); break;
            case Kind::Lighting:
                if (g.lighting == nullptr) g.lighting = static_cast<SceneLighting*>(c);
                break;
            case Kind::Other: break;
        }
    }
    return g;
}

// Moved out of draws when take is set (the last camera's pass).
template <class Draw> std::vector<Draw> seenBy(const Camera& camera, std::vector<Draw>& draws, bool take) {
    std::vector<Draw> out;
    for (Draw& draw : draws) {
        if (!camera.seesLayer(draw.layer)) continue;
        if (take) {
            out.push_back(std::move(draw));
        } else {
            out.push_back(draw);
        }
    }
    return out;
}

// The last camera's pass takes the gathered draws instead of copying them (each one's mesh and
// material are shared pointers, and counting them up and down is most of a copy's cost).
CameraPass cameraPass(const Camera& camera, Gathered& g, const glm::vec2& screenSize, bool last) {
    std::vector<SceneDraw>& scene = g.scene;
    CameraPass pass;
    pass.cameraName = camera.sceneObject().name();
    pass.depth = camera.depth();
    pass.clearFlags = camera.clearFlags();
    pass.backgroundColor = camera.backgroundColor();
    pass.cullingMask = camera.cullingMask();
    pass.projection = camera.projection(screenSize);

    std::vector<SceneDraw*> seen;
    std::vector<DrawKey> keys;
    seen.reserve(scene.size());
    keys.reserve(scene.size());
    const glm::vec2 half = pass.projection.viewHalfExtents();
    for (SceneDraw& draw : scene) {
        if (camera.seesLayer(draw.layer) && pass.projection.canSee(draw.worldBounds, half)) {
            seen.push_back(&draw);
            keys.push_back({draw.queue, glm::distance(pass.projection.position, draw.worldBounds.center)});
        }
    }
    pass.draws.reserve(seen.size());
    for (std::size_t index : computeDrawOrder(keys)) {
        if (last) {
            pass.draws.push_back(std::move(*seen[index]));
        } else {
            pass.draws.push_back(*seen[index]);
        }
        pass.draws.back().distance = keys[index].distance;
    }
    // Effects are not culled to the view volume: a trail or a particle cloud has no bounds kept.
    pass.trails = seenBy(camera, g.trails, last);
    pass.particles = seenBy(camera, g.particles, last);
    pass.glows = seenBy(camera, g.glows, last);
    return pass;
}

}  // namespace

RenderFrame buildRenderFrame(Engine& engine, const glm::vec2& screenSize) {
    RenderFrame frame;
    frame.frameNumber = engine.time().frameCount();
    frame.screenSize = screenSize;
    Gathered g = gather(engine, screenSize);
    frame.lighting = lightingOf(g.lighting);

    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    for (std::size_t i = 0; i < g.cameras.size(); ++i) {
        frame.cameras.push_back(cameraPass(*g.cameras[i], g, screenSize, i + 1 == g.cameras.size()));
    }
    // Usually already in order: the GUI's depths seldom change.
    const auto byDepth = [](const GuiDraw& a, const GuiDraw& b) { return a.depth < b.depth; };
    if (!std::is_sorted(g.gui.begin(), g.gui.end(), byDepth)) std::stable_sort(g.gui.begin(), g.gui.end(), byDepth);
    frame.gui = std::move(g.gui);
    return frame;
}

}  // namespace engine
