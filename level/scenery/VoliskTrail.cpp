/*
 * Builds a four-vertex mesh on an object of its own and reshapes it on each update. Two vertices
 * are set to the component's position and the other two ease towards it, then the whole array is
 * copied into the mesh. Enabling, disabling and destroying the component are passed on to that
 * separate object, since it is not a child.
 */
#include "level/scenery/VoliskTrail.h"

#include "level/FlightMath.h"

#include "engine/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void VoliskTrail::registerFields(engine::FieldList<VoliskTrail>& f) { f.field("material", &VoliskTrail::material); }

void VoliskTrail::awake() {
    engine::SceneObject& object = engine().createObject("Trail");
    mesh = std::make_shared<engine::Mesh>("Trail");
    // All four corners start at one point, so the quad has no area until the first update. They
    // are world positions, so the trail object's own transform has to stay neutral.
    vertices.fill(transform().position());
    mesh->setVertices({vertices.begin(), vertices.end()});
    mesh->setUvs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}});
    // Corners 0 and 1 are the front right and left, 2 and 3 the back ones; both triangles share
    // the edge 1-2 and wind the same way.
    mesh->setTriangles({0, 1, 2, 1, 3, 2});
    object.addComponent<engine::MeshFilter>()->setMesh(mesh);
    object.addComponent<engine::MeshRenderer>()->setSharedMaterial(material.shared());
    trail = &object;
}

void VoliskTrail::onEnable() {
    if (trail) trail->setActive(true);
}

void VoliskTrail::onDisable() {
    if (trail) trail->setActive(false);
}

void VoliskTrail::update() {
    const glm::vec3 p = transform().position();
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    // The share of the remaining gap closed this frame: at 0.02 seconds it is 0.2, so the back
    // edge moves a fifth of the way.
    const float t = FOLLOW_SPEED * engine().time().deltaTime();
    vertices[0] = p + right;
    vertices[1] = p - right;
    vertices[2] = flight::lerp(vertices[2], p + right, t);
    vertices[3] = flight::lerp(vertices[3], p - right, t);
    rebuild();
}

void VoliskTrail::rebuild() {
    if (!mesh) return;
    mesh->setVertices({vertices.begin(), vertices.end()});
    // Bounds kept from an earlier shape would no longer enclose the moved quad.
    mesh->recalculateBounds();
}

void VoliskTrail::onDestroy() {
    if (engine::SceneObject* object = trail.get()) object->destroy();
    trail = nullptr;
}

}  // namespace level
