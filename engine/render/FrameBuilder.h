#pragma once

#include "engine/render/RenderFrame.h"

#include <glm/vec2.hpp>

namespace engine {

class Engine;

// Works out what the engine's scene shows this frame: the scene's lighting; every enabled camera
// on an active object (by depth) with the meshes and 3D texts of the layers it sees that are in
// its view volume, in drawing order, and the trails, particles and glows of those layers; and
// the GUI elements from the lowest depth up (equal depths in creation order). Nothing is drawn.
RenderFrame buildRenderFrame(Engine& engine, const glm::vec2& screenSize);

}  // namespace engine
