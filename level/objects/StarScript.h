#pragma once

#include "level/objects/Resettable.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Glow;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}

namespace level {

class GameSceneController;

// A star the disc collects (a Star Coin when the random-spawn upgrade made it one). Its own
// sphere trigger is its pick-up reach, widened once per scene by the star magnet. A Glow on the
// model's "Halo" child shines round it until it is collected (not on slow devices).
class StarScript : public engine::Component, public Resettable {
public:
    static constexpr float HIT_ANI_SPEED = 4.0f;
    static constexpr float HIT_POSITION_BASE_LERP = 0.5f;
    static constexpr float STAR_ROTATION_SPEED_Z = 200.0f;

    engine::Transform* starModel = nullptr;
    // A coin placed by the level's designer: shown as a coin from the start, whatever the
    // random spawn does with the other stars.
    bool fixedCoin = false;

    static void registerFields(engine::FieldList<StarScript>& f);

    void init() override;
    void setToCoin(std::shared_ptr<engine::Mesh> coinMesh, std::shared_ptr<engine::Material> coinMaterial);
    void setToStar();
    bool isSetToCoin() const { return isCoin; }
    bool isHit() const { return hit; }
    // The glow round the model, kept on fast devices only.
    engine::Glow* getHalo() const { return halo.get(); }

protected:
    void awake() override;
    void update() override;
    void onTriggerEnter(const engine::TriggerEvent& event) override;

private:
    // The model's look sits on the model or below it.
    engine::MeshFilter* lookFilter() const;
    engine::MeshRenderer* lookRenderer() const;
    void setHaloOn(bool on);

    engine::Ref<engine::Glow> halo;
    bool isCoin = false;
    bool hit = false;
    float hitAniFactor = 0.0f;
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 initialScale{1.0f};
    std::shared_ptr<engine::Mesh> initialMesh;
    std::shared_ptr<engine::Material> initialMaterial;
    bool hasSetInitialTransform = false;
    engine::Ref<GameSceneController> gameSceneCont;
    engine::Ref<engine::SceneObject> voliskObject;
};

}  // namespace level
