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
    d.text = text.text();
    d.font = text.font();
    d.fontSize = text.fontSize();
    d.fontStyle = text.fontStyle();
    d.alignment = text.alignment();
    d.unitsPerPixel = text.unitsPerPixel();
    d.localRect = text.localRect();
    d.metrics = text.metrics();
    d.color = text.color();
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
    d.texture = texture.texture();
    const GuiBorder b = texture.border();
    d.borderLeft = b.left;
    d.borderRight = b.right;
    d.borderTop = b.top;
    d.borderBottom = b.bottom;
    return d;
}

Gathered gather(Engine& engine, const glm::vec2& screenSize) {
    Gathered g;
    // One pass in creation order, so equal GUI depths keep the order the elements were made in.
    for (Component* c : engine.findObjectsOfType<Component>()) {
        if (!c->enabled()) {
            continue;
        }
        if (auto* camera = dynamic_cast<Camera*>(c)) {
            g.cameras.push_back(camera);
        } else if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
            const MeshFilter* filter = renderer->getComponent<MeshFilter>();
            if (filter != nullptr && filter->mesh() != nullptr && filter->mesh()->triangleCount() > 0) {
                g.scene.push_back(meshDraw(*renderer));
            }
        } else if (auto* text3d = dynamic_cast<Text3D*>(c)) {
            if (!text3d->text().empty()) {
                g.scene.push_back(textDraw(*text3d));
            }
        } else if (auto* text = dynamic_cast<GuiText*>(c)) {
            g.gui.push_back(guiTextDraw(*text, screenSize));
        } else if (auto* texture = dynamic_cast<GuiTexture*>(c)) {
            g.gui.push_back(guiTextureDraw(*texture, screenSize));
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
    for (const SceneDraw& draw : scene) {
        if (camera.seesLayer(draw.layer)) {
            seen.push_back(&draw);
            keys.push_back({draw.queue, glm::distance(pass.projection.position, draw.worldBounds.center)});
        }
    }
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
