/*
 * Declares a menu that plugs into the menu framework through MenuBehaviour's overrides: taps,
 * gestures and generic buttons arrive in the on... handlers, and the camera reads its pose through
 * two getters. Scene objects, materials and sounds are public members, while unlock flags, the
 * current disc and the camera pose are private run-time state. WorldMenuBehaviour moves the camera
 * here when its own world is unlocked.
 */
#pragma once

#include "menu/framework/MenuBehaviour.h"

#include "engine/Asset.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
class SceneObject;
class Text3D;
}  // namespace engine

namespace game {
class VoliskData;
}

namespace menu {

// The numbers are written out and the width is fixed at 32 bits, so renaming an entry leaves its
// stored value the same.
enum class LevelSelectMenuState : std::int32_t { LevelButtons = 0, VoliskSelect = 1 };

// A world's level select: one button per level with its number and best medal, and a button
// with the chosen disc. A tap on an unlocked level starts it; Back or a downward swipe returns
// to the world's sign.
class LevelSelectMenuBehaviour : public MenuBehaviour {
public:
    // Same numbers as WorldMenuBehaviour's offset but a separate constant, so changing one leaves
    // the other as it was.
    static constexpr glm::vec3 CAMERA_OFFSET_TO_SIGN{0.0f, -96.0f, 22.0f};
    static constexpr glm::vec3 SELECTED_VOLISK_SCALE{2.7f, 2.7f, 2.7f};
    static constexpr glm::vec3 SELECTED_VOLISK_OFFSET{20.5f, 1.9f, 7.4f};
    static constexpr float SELECTED_VOLISK_TILT = 15.0f;
    static constexpr float SELECTED_ROTATION_SPEED = 90.0f;

    // Starts at -1, which is no valid world; 0 is the first one.
    int worldIndex = -1;
    MenuBehaviour* topMenu = nullptr;
    engine::Collider* voliskSelectButton = nullptr;
    engine::Text3D* voliskSelectButtonVoliskName = nullptr;
    engine::SceneObject* voliskSelectBadge = nullptr;
    engine::Text3D* voliskSelectBadgeText = nullptr;
    std::vector<engine::Collider*> levelButtons;
    std::vector<engine::Text3D*> levelButtonNumbers;
    std::vector<engine::MeshRenderer*> levelButtonMedals;
    engine::MaterialAsset levelButtonLockedMaterial, levelButtonUnlockedMaterial;
    engine::MaterialAsset medalBronzeMaterial, medalSilverMaterial, medalGoldMaterial;
    engine::SoundClipAsset worldButtonSound, worldGestureSound, voliskSelectToggleSound, levelSelectButtonSound;

    static void registerFields(engine::FieldList<LevelSelectMenuBehaviour>& f);

    bool onColliderTapped(engine::Collider* collider) override;
    bool onGesture(Gesture gesture) override;
    bool onGenericButtonTapped(GenericMenuButton button) override;
    void cameraWillMoveToMenu() override;
    void cameraDidMoveToMenu() override;
    // Both pose getters return stored values, so a moved marker has no effect until the fields are
    // written again.
    glm::vec3 getCameraPosition() const override { return actualCameraPos; }
    glm::quat getCameraRotation() const override { return actualCameraRot; }
    bool needsGenericButton(GenericMenuButton button) const override;

    void updateLevelButtons();
    void updateVoliskBadge();
    void updateCurrentVolisk();

    bool isLevelUnlocked(int level) const;
    LevelSelectMenuState getState() const { return state; }

protected:
    void awake() override;
    void update() override;

private:
    game::VoliskData* findVoliskData();

    // vector<bool> packs its flags into bits, so an element can't be bound to a bool&.
    std::vector<bool> levelUnlocked;
    engine::SceneObject* selectedVoliskObject = nullptr;
    // -1 goes with the null object above: index 0 would already mean a real entry.
    int selectedVoliskObjectIndex = -1;
    game::VoliskData* voliskData = nullptr;
    LevelSelectMenuState state = LevelSelectMenuState::LevelButtons;
    glm::vec3 actualCameraPos{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat actualCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace menu
