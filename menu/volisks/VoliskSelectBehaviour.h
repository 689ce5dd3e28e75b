#pragma once

#include "engine/Asset.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
class Text3D;
}  // namespace engine

namespace game {
class VoliskData;
}

namespace menu {

class LevelSelectMenuBehaviour;

enum class VoliskSelectState : std::int32_t {
    Hidden = 0,
    AnimatingIn = 1,
    AnimatingOut = 2,
    Idle = 3,
    Touched = 4,
    Decellerating = 5,
    SnappingBack = 6
};

const char* voliskSelectStateName(VoliskSelectState state);

// The disc carousel of the level select: the unlocked discs in a row that the finger drags or
// flicks, snapping to the nearest; the centred disc comes forward, and a tap on it makes it the
// one to fly. At most five disc objects exist; they are re-skinned as the row scrolls.
class VoliskSelectBehaviour : public engine::Component {
public:
    static constexpr glm::vec3 VOLISK_PARENT_OFFSET{0.0f, 2.0f, 0.0f};
    static constexpr float VOLISK_SPACING_X = 25.0f;
    static constexpr float VOLISK_SCALE = 6.0f;
    static constexpr float VOLISK_OFFSET_Z = -3.0f;
    static constexpr glm::vec3 STARTPOS_HIDDEN_OFFSET{0.0f, -60.0f, 0.0f};
    static constexpr float STARTPOS_ANI_SPEED = 5.0f;
    static constexpr float MOVE_SPEED = 55.0f;
    static constexpr float INITIAL_DECELLERATION_AFTER_TOUCH_ENDED = 50.0f;
    static constexpr float TOUCH_DELTA_X_UNTIL_VOLISK_TAP_IS_DISABLED = 10.0f;
    static constexpr float VOLISK_SHADOW_SCALE = 6.0f;
    static constexpr int VOLISK_BUFFER_MAX_SIZE = 5;

    engine::Text3D* voliskName = nullptr;
    engine::Collider* voliskSelectCollider = nullptr;
    engine::Collider* previousVoliskSelectCollider = nullptr;
    engine::Collider* nextVoliskSelectCollider = nullptr;
    engine::MaterialAsset voliskShadowMaterial;
    // Degrees every disc leans towards the camera on top of the centred disc's tilt, so that
    // the discs beside it are seen from above rather than edge-on.
    float baseTilt = 0.0f;

    static void registerFields(engine::FieldList<VoliskSelectBehaviour>& f);

    // The one carousel of the scene, or null.
    static VoliskSelectBehaviour* current() { return currentInstance; }

    virtual void updateVolisks();
    virtual void showAtLevelSelectMenu(LevelSelectMenuBehaviour* levelSelectMenu, const glm::vec3& pos,
                                       const glm::quat& rotation);
    // Back: the disc that was current when the carousel opened is current again.
    virtual void cancelAndHide();
    virtual bool onColliderTapped(engine::Collider* collider);
    void hide();

    VoliskSelectState getState() const { return state; }
    int getSelectedIndex() const { return selectedIndex; }
    const std::vector<int>& getUnlockedVoliskIndexes() const { return unlockedVoliskIndexes; }
    int getBufferSize() const { return static_cast<int>(voliskBuffer.size()); }
    // The unlocked position each logical slot shows, in order.
    std::vector<int> shownPositions() const;
    float getRowX() const;
    // How many times a slot was skinned since the carousel was made.
    int getRefillCount() const { return refills; }

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void initVoliskBuffer(int size);
    void setSelectedIndex(int index);
    void updateVoliskInBuffer(int index, int unlockedIndex);
    void updateVoliskAnimations();
    void showName();
    void startHiding();
    game::VoliskData* findVoliskData();

    static inline VoliskSelectBehaviour* currentInstance = nullptr;

    VoliskSelectState state = VoliskSelectState::Hidden;
    LevelSelectMenuBehaviour* currentLevelSelectMenu = nullptr;
    game::VoliskData* voliskData = nullptr;
    engine::SceneObject* volisksParent = nullptr;
    std::vector<int> unlockedVoliskIndexes;
    int selectedIndex = 0;
    int selectedVoliskWhenShown = 0;
    float aniFactor = 0.0f;
    glm::vec3 shownPos{0.0f};
    glm::vec3 hiddenPos{0.0f};
    float speedPerSecond = 0.0f;
    float decellerationPerSecond = INITIAL_DECELLERATION_AFTER_TOUCH_ENDED;
    int decellerateAndSnapToIndex = 0;
    bool allowVoliskTapDuringTouch = false;
    glm::vec2 touchStartPos{0.0f};
    std::vector<engine::SceneObject*> voliskBuffer;
    std::vector<engine::SceneObject*> voliskShadowBuffer;
    int bufferStartUnlockedIndex = 0;
    int voliskBufferOffset = 0;
    int refills = 0;
};

}  // namespace menu
