#include "engine/render/FrameBuilder.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/Text3D.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace engine {

namespace {

struct Gathered {
    std::vector<Camera*> cameras;
    std::vector<SceneDraw> scene;  // camera-independent part of each scene draw
    std::vector<GuiDraw> gui;
};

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

enum class Kind { Other, Camera, MeshRenderer, Text3D, GuiText, GuiTexture };

// What a component is, found by dynamic_cast once per concrete type in a frame: a failing cast
// walks the class tree comparing type names, and most components are not render components.
class KindCache {
public:
    Kind of(Component& c) {
        const std::type_info* type = &typeid(c);
        for (const auto& [known, kind] : known_) {
            if (known == type) {
                return kind;
            }
        }
        const Kind kind = dynamic_cast<Camera*>(&c)         ? Kind::Camera
                          : dynamic_cast<MeshRenderer*>(&c) ? Kind::MeshRenderer
                          : dynamic_cast<Text3D*>(&c)       ? Kind::Text3D
                          : dynamic_cast<GuiText*>(&c)      ? Kind::GuiText
                          : dynamic_cast<GuiTexture*>(&c)   ? Kind::GuiTexture
                                                            : Kind::Other;
        known_.emplace_back(type, kind);
        return kind;
    }

private:
    std::vector<std::pair<const std::type_info*, Kind>> known_;
};

Gathered gather(Engine& engine, const glm::vec2& screenSize) {
    Gathered g;
    KindCache kinds;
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
            case Kind::Other: break;
        }
    }
    return g;
}

CameraPass cameraPass(const Camera& camera, const std::vector<SceneDraw>& scene, const glm::vec2& screenSize) {
    CameraPass pass;
    pass.cameraName = camera.sceneObject().name();
    pass.depth = camera.depth();
    pass.clearFlags = camera.clearFlags();
    pass.backgroundColor = camera.backgroundColor();
    pass.cullingMask = camera.cullingMask();
    pass.projection = camera.projection(screenSize);

    std::vector<const SceneDraw*> seen;
    std::vector<DrawKey> keys;
    seen.reserve(scene.size());
    keys.reserve(scene.size());
    for (const SceneDraw& draw : scene) {
        if (camera.seesLayer(draw.layer) && pass.projection.canSee(draw.worldBounds)) {
            seen.push_back(&draw);
            keys.push_back({draw.queue, glm::distance(pass.projection.position, draw.worldBounds.center)});
        }
    }
    pass.draws.reserve(seen.size());
    for (std::size_t index : computeDrawOrder(keys)) {
        pass.draws.push_back(*seen[index]);
        pass.draws.back().distance = keys[index].distance;
    }
    return pass;
}

}  // namespace

RenderFrame buildRenderFrame(Engine& engine, const glm::vec2& screenSize) {
    RenderFrame frame;
    frame.frameNumber = engine.time().frameCount();
    frame.screenSize = screenSize;
    Gathered g = gather(engine, screenSize);

    std::stable_sort(g.cameras.begin(), g.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    for (const Camera* camera : g.cameras) {
        frame.cameras.push_back(cameraPass(*camera, g.scene, screenSize));
    }
    std::stable_sort(g.gui.begin(), g.gui.end(), [](const GuiDraw& a, const GuiDraw& b) { return a.depth < b.depth; });
    frame.gui = std::move(g.gui);
    return frame;
}

}  // namespace engine
