/*
 * Spins a star until the disc touches it, then shrinks it into the disc and hides it. The first
 * init records the model's transform, mesh and material; later ones put the transform back, and
 * setToStar uses the recorded look to undo setToCoin. The trigger event reports the pick-up to the
 * level controller at once, while update plays the animation afterwards.
 */
#include "level/objects/StarScript.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/effects/Glow.h"
#include "game/GameController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void StarScript::registerFields(engine::FieldList<StarScript>& f) { f.field("starModel", &StarScript::starModel).field("fixedCoin", &StarScript::fixedCoin); }

void StarScript::awake() {
    halo = nullptr;
    if (!starModel) return;
    engine::Transform* haloObject = starModel->find("Halo");
    engine::Glow* glow = haloObject ? haloObject->sceneObject().getComponent<engine::Glow>() : nullptr;
    if (!glow) return;
    // On slow devices the glow is switched off and halo stays null, so setHaloOn in a later init
    // cannot bring it back.
    if (game::GameController::getInstance().isSlowDevice()) {
        glow->setEnabled(false);
        return;
    }
    glow->setEnabled(true);
    halo = glow;
}

void StarScript::setHaloOn(bool on) {
    if (engine::Glow* glow = halo.get()) glow->setEnabled(on);
}

engine::MeshFilter* StarScript::lookFilter() const {
    return starModel ? starModel->sceneObject().getComponentInChildren<engine::MeshFilter>(true) : nullptr;
}

engine::MeshRenderer* StarScript::lookRenderer() const {
    return starModel ? starModel->sceneObject().getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

void StarScript::init() {
    setHaloOn(true);
    hit = false;
    hitAniFactor = 0.0f;
    gameSceneCont = GameSceneController::findController();
    voliskObject = nullptr;
    if (gameSceneCont) {
        if (VoliskBehaviour* disc = gameSceneCont->getVolisk()) voliskObject = &disc->sceneObject();
    }
    if (!starModel) return;
    starModel->sceneObject().setActive(true);
    // Later attempts only restore the pose. Whether the star is a coin is left as it was, so a
    // fixed coin stays one without being set again.
    if (hasSetInitialTransform) {
        starModel->setPosition(initialPosition);
        starModel->setRotation(initialRotation);
        starModel->setLocalScale(initialScale);
        return;
    }
    initialPosition = starModel->position();
    initialRotation = starModel->rotation();
    initialScale = starModel->localScale();
    // The original look has to be recorded before the fixedCoin step below replaces it, or
    // setToStar would restore the coin's look.
    if (auto* filter = lookFilter()) initialMesh = filter->sharedMesh();
    if (auto* renderer = lookRenderer()) initialMaterial = renderer->sharedMaterial();
    hasSetInitialTransform = true;
    if (fixedCoin && gameSceneCont) setToCoin(gameSceneCont->coinMesh.shared(), gameSceneCont->coinMaterial.shared());
    // Once per scene, so retries do not widen the reach again.
    if (auto* sphere = getComponent<engine::SphereCollider>(); sphere && gameSceneCont) {
        sphere->setRadius(sphere->radius() * gameSceneCont->getStarMagnetColliderSizeMultiplier());
    }
}

void StarScript::setToCoin(std::shared_ptr<engine::Mesh> coinMesh, std::shared_ptr<engine::Material> coinMaterial) {
    // Without a coin look from the level (none set, or a designer's coin that already has its
    // own), the model keeps what it shows rather than going blank.
    if (coinMesh) {
        if (auto* filter = lookFilter()) filter->setMesh(std::move(coinMesh));
    }
    if (coinMaterial) {
        if (auto* renderer = lookRenderer()) renderer->setSharedMaterial(std::move(coinMaterial));
    }
    isCoin = true;
}

// Undoes setToCoin. A mesh or material that was not recorded is skipped, leaving that part of the
// look unchanged.
void StarScript::setToStar() {
    if (!isCoin) {
        engine::Log::error("Star is not set to coin");
        return;
    }
    if (initialMesh) {
        if (auto* filter = lookFilter()) filter->setMesh(initialMesh);
    }
    if (initialMaterial) {
        if (auto* renderer = lookRenderer()) renderer->setSharedMaterial(initialMaterial);
    }
    isCoin = false;
}

void StarScript::update() {
    // A collected star has its model switched off, which ends its animation until init switches it
    // on again.
    if (!starModel || !starModel->sceneObject().activeSelf()) return;
    const float dt = engine().time().deltaTime();
    if (!hit) {
        starModel->rotate(glm::vec3(0.0f, 1.0f, 0.0f), STAR_ROTATION_SPEED_Z * dt, engine::Space::Self);
        return;
    }
    // At 4 per second the whole pick-up animation lasts a quarter of a second.
    hitAniFactor = flight::clamp01(hitAniFactor + HIT_ANI_SPEED * dt);
    if (hitAniFactor >= 1.0f) {
        starModel->sceneObject().setActive(false);
        return;
    }
    starModel->rotate(glm::vec3(390.0f, 330.0f, 270.0f) * dt, engine::Space::Self);
    starModel->setLocalScale(initialScale * (1.0f - hitAniFactor));
    // Read anew each frame so that the star follows the moving disc; without a disc it shrinks on
    // the spot.
    glm::vec3 discPosition = voliskObject ? voliskObject->transform().position() : initialPosition;
    // The weight starts above one half, so the star jumps at least half way to the disc on the
    // first frame. It reaches 1 at factor 0.5, an eighth of a second after the hit, when the star
    // is at half size.
    starModel->setPosition(flight::lerp(initialPosition, discPosition, HIT_POSITION_BASE_LERP + hitAniFactor));
}

void StarScript::onTriggerEnter(const engine::TriggerEvent& event) {
    // A disc that enters again during the animation must not be counted twice.
    if (hit || !isDisc(event)) return;
    hit = true;
    setHaloOn(false);
    // Covers an init that found no controller. If there is still none, the star vanishes as usual
    // but nothing is counted.
    if (!gameSceneCont) gameSceneCont = GameSceneController::findController();
    if (!gameSceneCont) return;
    if (isCoin) {
        gameSceneCont->coinPickedUp();
    } else {
        gameSceneCont->starPickedUp();
    }
}

}  // namespace level
