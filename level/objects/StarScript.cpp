#include "level/objects/StarScript.h"

#include "level/FlightMath.h"
#include "level/controller/GameSceneController.h"
#include "level/volisk/VoliskBehaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace level {

void StarScript::registerFields(engine::FieldList<StarScript>& f) { f.field("starModel", &StarScript::starModel).field("fixedCoin", &StarScript::fixedCoin); }

void StarScript::init() {
    hit = false;
    hitAniFactor = 0.0f;
    gameSceneCont = GameSceneController::findController();
    voliskObject = nullptr;
    if (gameSceneCont) {
        if (VoliskBehaviour* disc = gameSceneCont->getVolisk()) voliskObject = &disc->sceneObject();
    }
    if (!starModel) return;
    starModel->sceneObject().setActive(true);
    if (hasSetInitialTransform) {
        starModel->setPosition(initialPosition);
        starModel->setRotation(initialRotation);
        starModel->setLocalScale(initialScale);
        return;
    }
    initialPosition = starModel->position();
    initialRotation = starModel->rotation();
    initialScale = starModel->localScale();
    if (auto* filter = starModel->sceneObject().getComponent<engine::MeshFilter>()) initialMesh = filter->sharedMesh();
    if (auto* renderer = starModel->sceneObject().getComponent<engine::MeshRenderer>()) {
        initialMaterial = renderer->sharedMaterial();
    }
    hasSetInitialTransform = true;
    if (fixedCoin && gameSceneCont) setToCoin(gameSceneCont->coinMesh.shared(), gameSceneCont->coinMaterial.shared());
    // Once per scene, so retries do not widen the reach again.
    if (auto* sphere = getComponent<engine::SphereCollider>(); sphere && gameSceneCont) {
        sphere->setRadius(sphere->radius() * gameSceneCont->getStarMagnetColliderSizeMultiplier());
    }
}

void StarScript::setToCoin(std::shared_ptr<engine::Mesh> coinMesh, std::shared_ptr<engine::Material> coinMaterial) {
    if (starModel) {
        if (auto* filter = starModel->sceneObject().getComponent<engine::MeshFilter>()) filter->setMesh(std::move(coinMesh));
        if (auto* renderer = starModel->sceneObject().getComponent<engine::MeshRenderer>()) {
            renderer->setSharedMaterial(std::move(coinMaterial));
        }
    }
    isCoin = true;
}

void StarScript::setToStar() {
    if (!isCoin) {
        engine::Log::error("Star is not set to coin");
        return;
    }
    if (starModel) {
        if (auto* filter = starModel->sceneObject().getComponent<engine::MeshFilter>()) filter->setMesh(initialMesh);
        if (auto* renderer = starModel->sceneObject().getComponent<engine::MeshRenderer>()) {
            renderer->setSharedMaterial(initialMaterial);
        }
    }
    isCoin = false;
}

void StarScript::update() {
    if (!starModel || !starModel->sceneObject().activeSelf()) return;
    const float dt = engine().time().deltaTime();
    if (!hit) {
        starModel->rotate(glm::vec3(0.0f, 1.0f, 0.0f), STAR_ROTATION_SPEED_Z * dt, engine::Space::Self);
        return;
    }
    hitAniFactor = flight::clamp01(hitAniFactor + HIT_ANI_SPEED * dt);
    if (hitAniFactor >= 1.0f) {
        starModel->sceneObject().setActive(false);
        return;
    }
    starModel->rotate(glm::vec3(390.0f, 330.0f, 270.0f) * dt, engine::Space::Self);
    starModel->setLocalScale(initialScale * (1.0f - hitAniFactor));
    glm::vec3 discPosition = voliskObject ? voliskObject->transform().position() : initialPosition;
    starModel->setPosition(flight::lerp(initialPosition, discPosition, HIT_POSITION_BASE_LERP + hitAniFactor));
}

void StarScript::onTriggerEnter(const engine::TriggerEvent& event) {
    if (hit || !isDisc(event)) return;
    hit = true;
    if (!gameSceneCont) gameSceneCont = GameSceneController::findController();
    if (!gameSceneCont) return;
    if (isCoin) {
        gameSceneCont->coinPickedUp();
    } else {
        gameSceneCont->starPickedUp();
    }
}

}  // namespace level
