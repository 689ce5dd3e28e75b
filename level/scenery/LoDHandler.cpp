/*
 * Picks one entry by squared distance to the camera, so no square root is needed, and switches the
 * entries' objects to match. On a slow device awake settles the choice and disables the component,
 * so update does no work there.
 */
#include "level/scenery/LoDHandler.h"

#include "game/GameController.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace level {

void LoDHandler::registerFields(engine::FieldList<LoDHandler>& f) { f.field("lodEntries", &LoDHandler::lodEntries); }

void LoDHandler::awake() {
    for (LoDEntry& entry : lodEntries) entry.computeSquares();
    slowDevice = game::GameController::getInstance().isSlowDevice();
    if (slowDevice) {
        // With no entries this passes -1, the same as NONE, and nothing is shown.
        showOnly(static_cast<int>(lodEntries.size()) - 1);
        setEnabled(false);
        return;
    }
    position = transform().position();
    if (engine::Camera* main = engine::Camera::main()) camera = &main->sceneObject();
    current = NONE;
}

void LoDHandler::init() {
    if (slowDevice) {
        showOnly(static_cast<int>(lodEntries.size()) - 1);
        return;
    }
    // Forgetting the current entry gets choose past its early return, so the active flags are
    // written again.
    current = NONE;
    choose();
}

void LoDHandler::update() { choose(); }

void LoDHandler::choose() {
    if (!camera) {
        if (engine::Camera* main = engine::Camera::main()) camera = &main->sceneObject();
    }
    if (!camera) return;
    const glm::vec3 d = camera->transform().position() - position;
    const float q = d.x * d.x + d.y * d.y + d.z * d.z;
    // Ranges include both ends: with 0 to 150 and 150 to 400, a camera at exactly 150 keeps the
    // entry already shown.
    if (current != NONE && lodEntries[static_cast<std::size_t>(current)].holds(q)) return;
    int found = NONE;
    for (std::size_t i = 0; i < lodEntries.size(); ++i) {
        if (lodEntries[i].holds(q)) {
            found = static_cast<int>(i);
            break;
        }
    }
    showOnly(found);
}

void LoDHandler::showOnly(int index) {
    current = index;
    for (std::size_t i = 0; i < lodEntries.size(); ++i) {
        if (lodEntries[i].object) lodEntries[i].object->setActive(static_cast<int>(i) == index);
    }
}

}  // namespace level
