/*
 * Creates a child object under the owner and gives it a mesh filter and a mesh renderer.
 */
#include "level/scenery/MeshChild.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

namespace level {

engine::SceneObject& addMeshChild(engine::Component& owner, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material) {
    engine::SceneObject& object = owner.engine().createObject(name, &owner.transform());
    object.setLayer(owner.sceneObject().layer());
    // Position zero, identity rotation and unit scale make the child's space equal the owner's, so
    // vertices need no conversion.
    object.transform().setLocalPosition(glm::vec3(0.0f));
    object.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.transform().setLocalScale(glm::vec3(1.0f));
    object.addComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
    // Set as the shared material, so several children can be given the same one.
    object.addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
    return object;
}

}  // namespace level
