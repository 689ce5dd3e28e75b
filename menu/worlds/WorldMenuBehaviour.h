#pragma once

#include "menu/framework/MenuBehaviour.h"

#include "engine/Asset.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine {
class Collider;
class MeshRenderer;
class SceneObject;
class Text3D;
class Texture;
}  // namespace engine

namespace menu {

class LevelSelectMenuBehaviour;

// A world's sign: its picture and name, and while it is locked its price and the player level
// it needs. Arrows and sideways swipes go to the neighbouring worlds, a tap on the sign or an
// upward swipe to its level select, or, while locked, to the popup that offers to buy it.
class WorldMenuBehaviour : public MenuBehaviour {
public:
    static constexpr glm::vec3 CAMERA_OFFSET_TO_SIGN{0.0f, -96.0f, 22.0f};

    int worldIndex = -1;
    engine::Text3D* worldNameText = nullptr;
    engine::Text3D* costText = nullptr;
    engine::Text3D* levelText = nullptr;
    engine::SceneObject* superStarIcon = nullptr;
    engine::SceneObject* lockIcon = nullptr;
    engine::MeshRenderer* worldPicture = nullptr;
    std::string pictureTextureName;
    std::string popupHeader;
    std::string popupMessage;
    std::string popupShowOnceId;
    WorldMenuBehaviour* prevWorldMenu = nullptr;
    WorldMenuBehaviour* nextWorldMenu = nullptr;
    LevelSelectMenuBehaviour* levelSelectMenu = nullptr;
    engine::Collider* levelSelectCollider = nullptr;
    engine::SoundClipAsset nextWorldButtonSound, prevWorldButtonSound, homeButtonSound, nextWorldGestureSound,
        prevWorldGestureSound, levelLockedButtonSound, levelUnlockedButtonSound, levelUnlockedGestureSound,
        popupCloseSound, popupBuyWorldSound;

    static void registerFields(engine::FieldList<WorldMenuBehaviour>& f);

    bool onColliderTapped(engine::Collider* collider) override;
    bool onGesture(Gesture gesture) override;
    bool onGenericButtonTapped(GenericMenuButton button) override;
    void cameraWillMoveToMenu() override;
    void cameraDidMoveToMenu() override;
    glm::vec3 getCameraPosition() const override { return actualCameraPos; }
    glm::quat getCameraRotation() const override { return actualCameraRot; }
    int getPageDotsCount() const override;
    int getPageDotsCurrent() const override { return worldIndex; }
    bool needsGenericButton(GenericMenuButton button) const override;
    virtual void worldPopupDidTapOk();
    virtual void worldPopupDidClose();

    // "Textures/LevelSelect/" (+ "big/" on high-resolution screens) + name (+ "_locked").
    static std::shared_ptr<engine::Texture> getPictureTexture(const std::string& name, bool locked);
    void updateWorldUnlocked();
    void levelMenuClicked(const std::shared_ptr<engine::SoundClip>& soundIfUnlocked);

    bool isWorldUnlocked() const { return worldUnlocked; }

protected:
    void awake() override;

private:
    bool worldUnlocked = false;
    bool playerHasEnoughCoins = false;
    bool playerHasEnoughLevel = false;
    glm::vec3 actualCameraPos{0.0f};
    glm::quat actualCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace menu
