#pragma once

#include <memory>
#include <string>

namespace engine {
class Component;
class Material;
class Mesh;
class SceneObject;
}  // namespace engine

namespace level {

// A new child of the owner's object that draws `mesh` with `material`, placed at the owner's own
// origin (so a mesh built in the owner's space shows where it was built) and on its layer.
engine::SceneObject& addMeshChild(engine::Component& owner, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material);

}  // namespace level
