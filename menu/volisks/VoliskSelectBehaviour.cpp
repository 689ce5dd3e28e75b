/*
 * Runs a sideways row of discs as a state machine that update steps once per frame.
 * showAtLevelSelectMenu starts the slide-in; after that update turns finger movement into a speed,
 * the speed into the row's x, and that x into the selected position. setSelectedIndex moves a
 * window of reused disc and shadow objects along the unlocked list, and updateVoliskAnimations
 * poses them by their distance from the centre. Taps only set a target or start hiding, and update
 * carries the movement out over the next frames.
 */
#include "menu/volisks/VoliskSelectBehaviour.h"

#include "menu/framework/MenuInput.h"
#include "menu/gui/Globals.h"
#include "menu/worlds/LevelSelectMenuBehaviour.h"

#include "game/GameController.h"
#include "game/volisk/VoliskData.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/gui/Text3D.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace menu {

namespace {

// The shadows fall away from a light above, to the left and in front.
const glm::vec3 SHADOW_CAST = glm::normalize(glm::vec3(1.0f, -1.0f, 2.0f));

int roundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

const char* voliskSelectStateName(VoliskSelectState state) {
    switch (state) {
        case VoliskSelectState::Hidden: return "Hidden";
        case VoliskSelectState::AnimatingIn: return "AnimatingIn";
        case VoliskSelectState::AnimatingOut: return "AnimatingOut";
        case VoliskSelectState::Idle: return "Idle";
        case VoliskSelectState::Touched: return "Touched";
        case VoliskSelectState::Decellerating: return "Decellerating";
        case VoliskSelectState::SnappingBack: return "SnappingBack";
    }
    return "?";
}

void VoliskSelectBehaviour::registerFields(engine::FieldList<VoliskSelectBehaviour>& f) {
    f.field("voliskName", &VoliskSelectBehaviour::voliskName)
        .field("voliskSelectCollider", &VoliskSelectBehaviour::voliskSelectCollider)
        .field("previousVoliskSelectCollider", &VoliskSelectBehaviour::previousVoliskSelectCollider)
        .field("nextVoliskSelectCollider", &VoliskSelectBehaviour::nextVoliskSelectCollider)
        .field("voliskShadowMaterial", &VoliskSelectBehaviour::voliskShadowMaterial)
        .field("baseTilt", &VoliskSelectBehaviour::baseTilt);
}

// Looks the holder up again once the cached component is destroyed. A failed lookup is retried on
// the next call, so callers must handle null.
game::VoliskData* VoliskSelectBehaviour::findVoliskData() {
    if (voliskData && !voliskData->isDestroyed()) return voliskData;
    engine::SceneObject* holder = engine().find("VoliskData");
    voliskData = holder ? holder->getComponent<game::VoliskData>() : nullptr;
    return voliskData;
}

// The carousel's object starts switched on so that this runs when the scene is made; it
// switches itself off until a level select shows it.
void VoliskSelectBehaviour::awake() {
    if (!findVoliskData()) engine::Log::error("The disc carousel finds no VoliskData object");
    // The parent must exist before updateVolisks runs, because newly made discs and shadows are
    // attached to it.
    volisksParent = &engine().createObject("VolisksParent", &transform());
    volisksParent->transform().setLocalPosition(VOLISK_PARENT_OFFSET);
    updateVolisks();
    aniFactor = 0.0f;
    state = VoliskSelectState::Hidden;
    if (currentInstance && currentInstance != this) engine::Log::warning("A second disc carousel replaces the first");
    currentInstance = this;
    sceneObject().setActive(false);
}

void VoliskSelectBehaviour::onDestroy() {
    // A carousel that has been replaced must not clear the pointer to its successor.
    if (currentInstance == this) currentInstance = nullptr;
}

// The list is read first, the buffer is sized from it, and only then are the slots filled. The
// row's x is not touched; showAtLevelSelectMenu lines it up.
void VoliskSelectBehaviour::updateVolisks() {
    game::VoliskData* data = findVoliskData();
    unlockedVoliskIndexes = data ? game::GameController::getInstance().getUnlockedVoliskIndexes(*data) : std::vector<int>{};
    initVoliskBuffer(std::min(static_cast<int>(unlockedVoliskIndexes.size()), VOLISK_BUFFER_MAX_SIZE));
    setSelectedIndex(0);
}

void VoliskSelectBehaviour::initVoliskBuffer(int size) {
    const auto newSize = static_cast<std::size_t>(std::max(size, 0));
    if (newSize != voliskBuffer.size()) {
        for (std::size_t i = newSize; i < voliskBuffer.size(); ++i) {
            if (voliskBuffer[i]) voliskBuffer[i]->destroy();
            if (voliskShadowBuffer[i]) voliskShadowBuffer[i]->destroy();
        }
        voliskBuffer.resize(newSize, nullptr);
        voliskShadowBuffer.resize(newSize, nullptr);
    }
    // A start of -size overlaps no real window, so the next setSelectedIndex refills every slot:
    // with size 5 and index 0, shift is -5 and the loop runs from 0 to 4.
    bufferStartUnlockedIndex = -size;
    voliskBufferOffset = 0;
}

// Centres the window on the index, as far as the ends of the list allow, and refills only the
// slots that come into view. With 10 discs and 5 slots, going from 4 to 5 moves start from 2 to 3:
// shift is -1, the offset grows by one, and only logical slot 4 is refilled, with position 7,
// reusing the objects that showed position 2.
void VoliskSelectBehaviour::setSelectedIndex(int index) {
    selectedIndex = index;
    const int size = static_cast<int>(voliskBuffer.size());
    const int count = static_cast<int>(unlockedVoliskIndexes.size());
    if (size == 0) return;
    // updateVolisks keeps the buffer no larger than the list, so the upper bound is not negative,
    // as std::clamp requires.
    const int start = std::clamp(index - size / 2, 0, count - size);
    const int shift = bufferStartUnlockedIndex - start;
    bufferStartUnlockedIndex = start;
    // The second remainder keeps the offset from going negative: offset 0 with shift 1 and size 5
    // gives -1, then 4.
    voliskBufferOffset = ((voliskBufferOffset - shift) % size + size) % size;
    if (shift < 0) {
        for (int i = std::max(size + shift, 0); i < size; ++i) updateVoliskInBuffer(i, i + start);
    } else if (shift > 0) {
        for (int i = 0; i <= std::min(shift - 1, size - 1); ++i) updateVoliskInBuffer(i, i + start);
    }
}

// index is a logical slot counted from the start of the window; voliskBufferOffset maps it to the
// physical slot, which keeps its objects while the window moves.
void VoliskSelectBehaviour::updateVoliskInBuffer(int index, int unlockedIndex) {
    const int size = static_cast<int>(voliskBuffer.size());
    if (size == 0 || unlockedIndex < 0 || unlockedIndex >= static_cast<int>(unlockedVoliskIndexes.size())) return;
    game::VoliskData* data = findVoliskData();
    if (!data) return;
    const auto slot = static_cast<std::size_t>((index + voliskBufferOffset) % size);
    const int disc = unlockedVoliskIndexes[static_cast<std::size_t>(unlockedIndex)];
    engine::SceneObject*& volisk = voliskBuffer[slot];
    engine::SceneObject*& shadow = voliskShadowBuffer[slot];
    if (!volisk) {
        volisk = data->instantiateDummyVolisk(disc);
        shadow = data->instantiateDummyVolisk(disc, voliskShadowMaterial.shared(), nullptr, true);
        if (!volisk || !shadow) return;
        volisk->transform().setParent(&volisksParent->transform(), false);
        volisk->transform().setLocalScale(glm::vec3(VOLISK_SCALE));
        volisk->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
        shadow->transform().setParent(&volisksParent->transform(), false);
        // Flattened onto the backdrop behind the row, facing the camera.
        shadow->transform().setLocalScale({VOLISK_SHADOW_SCALE, 0.05f, VOLISK_SHADOW_SCALE});
        shadow->transform().setLocalEulerAngles({-90.0f, 180.0f, 0.0f});
    } else {
        data->updateDummyVolisk(*volisk, disc);
        data->updateDummyVolisk(*shadow, disc, voliskShadowMaterial.shared(), nullptr, true);
    }
    ++refills;
    // Drawn after the scene: the shadow first, then the disc over it.
    if (auto* r = volisk->getComponent<engine::MeshRenderer>(); r && r->material()) r->material()->setRenderQueue(4120);
    if (auto* r = shadow->getComponent<engine::MeshRenderer>(); r && r->material()) r->material()->setRenderQueue(4110);
    // x depends on the position in the list, not on the slot, since the parent does the scrolling:
    // position 3 sits at 75.
    const float x = static_cast<float>(unlockedIndex) * VOLISK_SPACING_X;
    volisk->transform().setLocalPosition({x, 0.0f, VOLISK_OFFSET_Z});
    // The shadow stays in the parent's z = 0 plane, shifted by the disc's distance from it: at z =
    // -3 that is about 1.22 along x and 1.22 down.
    shadow->transform().setLocalPosition({x - SHADOW_CAST.x * VOLISK_OFFSET_Z, -SHADOW_CAST.y * VOLISK_OFFSET_Z, 0.0f});
}

std::vector<int> VoliskSelectBehaviour::shownPositions() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < voliskBuffer.size(); ++i) out.push_back(bufferStartUnlockedIndex + static_cast<int>(i));
    return out;
}

float VoliskSelectBehaviour::getRowX() const { return volisksParent ? volisksParent->transform().localPosition().x : 0.0f; }

// Poses each disc by its distance from the centre. A centred disc has f = 0, z = -18 and a tilt of
// baseTilt - 45; at 12.5 away f is 0.5, z is -10.5 and the tilt baseTilt - 22.5; from 25 on only
// the resting z and baseTilt remain. It must run after a refill, which puts a disc back at its
// resting z.
void VoliskSelectBehaviour::updateVoliskAnimations() {
    const float rowX = getRowX();
    for (std::size_t i = 0; i < voliskBuffer.size(); ++i) {
        engine::SceneObject* volisk = voliskBuffer[i];
        engine::SceneObject* shadow = voliskShadowBuffer[i];
        if (!volisk || !shadow) continue;
        glm::vec3 p = volisk->transform().localPosition();
        const float f = std::clamp(std::fabs(p.x + rowX) / VOLISK_SPACING_X, 0.0f, 1.0f);
        p.z = VOLISK_OFFSET_Z + (1.0f - f) * -15.0f;
        volisk->transform().setLocalPosition(p);
        const float tilt = baseTilt + (1.0f - f) * -45.0f;
        volisk->transform().setLocalEulerAngles({tilt, 180.0f, 0.0f});
        shadow->transform().setLocalPosition({p.x - SHADOW_CAST.x * p.z, p.y - SHADOW_CAST.y * p.z, 0.0f});
    }
}

void VoliskSelectBehaviour::showName() {
    game::VoliskData* data = findVoliskData();
    if (!voliskName || !data || selectedIndex < 0 || selectedIndex >= static_cast<int>(unlockedVoliskIndexes.size())) return;
    voliskName->setText(data->getVoliskName(unlockedVoliskIndexes[static_cast<std::size_t>(selectedIndex)]));
}

void VoliskSelectBehaviour::showAtLevelSelectMenu(LevelSelectMenuBehaviour* levelSelectMenu, const glm::vec3& pos,
                                                  const glm::quat& rotation) {
    if (state != VoliskSelectState::Hidden) {
        engine::Log::error(std::string("Trying to show in non-hidden state: ") + voliskSelectStateName(state));
        return;
    }
    currentLevelSelectMenu = levelSelectMenu;
    state = VoliskSelectState::AnimatingIn;
    selectedVoliskWhenShown = game::GameController::getInstance().getCurrentVolisk();
    hiddenPos = pos + STARTPOS_HIDDEN_OFFSET;
    shownPos = pos;
    speedPerSecond = 0.0f;
    transform().setPositionAndRotation(hiddenPos, rotation);
    // If the current disc is not in the list, the row opens at position 0.
    const auto found = std::find(unlockedVoliskIndexes.begin(), unlockedVoliskIndexes.end(), selectedVoliskWhenShown);
    setSelectedIndex(found == unlockedVoliskIndexes.end() ? 0 : static_cast<int>(found - unlockedVoliskIndexes.begin()));
    showName();
    if (volisksParent) {
        glm::vec3 p = volisksParent->transform().localPosition();
        p.x = -static_cast<float>(selectedIndex) * VOLISK_SPACING_X;
        volisksParent->transform().setLocalPosition(p);
    }
    updateVoliskAnimations();
}

// This can interrupt the slide-in: aniFactor keeps its value, so the carousel turns back from
// where it is. The menu is told now, and again from update when the slide ends.
void VoliskSelectBehaviour::startHiding() {
    state = VoliskSelectState::AnimatingOut;
    if (currentLevelSelectMenu) currentLevelSelectMenu->voliskSelectPopupWillHide();
}

// The earlier disc is restored before startHiding, so it is already current when the menu is
// notified.
void VoliskSelectBehaviour::cancelAndHide() {
    if (game::VoliskData* data = findVoliskData()) game::GameController::getInstance().setCurrentVolisk(*data, selectedVoliskWhenShown);
    startHiding();
}

void VoliskSelectBehaviour::hide() { startHiding(); }

// A tap on the centred disc commits it and hides the carousel. The previous and next colliders
// only set a target beside selectedIndex, which itself changes once the row passes halfway, so a
// quick second tap before then aims at the same disc.
bool VoliskSelectBehaviour::onColliderTapped(engine::Collider* collider) {
    const bool open = state == VoliskSelectState::Idle || state == VoliskSelectState::Decellerating ||
                      state == VoliskSelectState::SnappingBack ||
                      (state == VoliskSelectState::Touched && allowVoliskTapDuringTouch);
    if (!open || !collider) return false;
    const int count = static_cast<int>(unlockedVoliskIndexes.size());
    if (collider == voliskSelectCollider && selectedIndex >= 0 && selectedIndex < count) {
        if (game::VoliskData* data = findVoliskData()) {
            game::GameController::getInstance().setCurrentVolisk(*data, unlockedVoliskIndexes[static_cast<std::size_t>(selectedIndex)]);
        }
        startHiding();
    } else if (collider == previousVoliskSelectCollider && selectedIndex > 0) {
        decellerateAndSnapToIndex = selectedIndex - 1;
        state = VoliskSelectState::SnappingBack;
    } else if (collider == nextVoliskSelectCollider && selectedIndex < count - 1) {
        decellerateAndSnapToIndex = selectedIndex + 1;
        state = VoliskSelectState::SnappingBack;
    }
    return false;
}

void VoliskSelectBehaviour::update() {
    const float dt = engine().time().deltaTime();
    // At a speed of 5 a full slide takes 0.2 seconds, and the early return leaves touches unread
    // until it ends.
    if (state == VoliskSelectState::AnimatingIn || state == VoliskSelectState::AnimatingOut) {
        const float dir = state == VoliskSelectState::AnimatingIn ? 1.0f : -1.0f;
        aniFactor = std::clamp(aniFactor + dir * STARTPOS_ANI_SPEED * dt, 0.0f, 1.0f);
        transform().setPosition(glm::mix(hiddenPos, shownPos, aniFactor));
        if (state == VoliskSelectState::AnimatingIn && aniFactor >= 1.0f) state = VoliskSelectState::Idle;
        if (state == VoliskSelectState::AnimatingOut && aniFactor <= 0.0f) {
            state = VoliskSelectState::Hidden;
            if (currentLevelSelectMenu) currentLevelSelectMenu->voliskSelectPopupDidHide();
        }
        return;
    }
    if (state == VoliskSelectState::Hidden || !volisksParent) return;
    const int count = static_cast<int>(unlockedVoliskIndexes.size());
    float rowX = getRowX();

    if (const engine::Touch* touch = MenuInput::firstTouch()) {
        if (touch->phase == engine::TouchPhase::Began) {
            touchStartPos = touch->position;
            speedPerSecond = 0.0f;
            decellerationPerSecond = INITIAL_DECELLERATION_AFTER_TOUCH_ENDED;
            state = VoliskSelectState::Touched;
            allowVoliskTapDuringTouch = true;
        } else if (state == VoliskSelectState::Touched &&
                   (touch->phase == engine::TouchPhase::Moved || touch->phase == engine::TouchPhase::Stationary)) {
            // Once the finger has strayed 10 or more sideways the flag stays false until the next
            // touch, even if it comes back.
            if (allowVoliskTapDuringTouch && touch->phase == engine::TouchPhase::Moved) {
                allowVoliskTapDuringTouch = std::fabs(touch->position.x - touchStartPos.x) < TOUCH_DELTA_X_UNTIL_VOLISK_TAP_IS_DISABLED;
            }
            // Averaging with the last speed smooths the drag and halves the speed on each frame
            // the finger rests. From rest, a tenth of the screen width in 0.1 seconds is 55 per
            // second and gives 27.5. The check avoids dividing by zero.
            if (dt > 0.0f) {
                speedPerSecond = (speedPerSecond + touch->deltaPosition.x / static_cast<float>(engine::Screen::width()) * MOVE_SPEED / dt) * 0.5f;
            }
        } else if (state == VoliskSelectState::Touched &&
                   (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled)) {
            // A finger the system took away ends the drag like a lifted one, or the row would
            // keep sliding with nothing to stop it.
            const float d = speedPerSecond == 0.0f ? 0.0f : gui::Globals::calcStoppingDistance(speedPerSecond, decellerationPerSecond);
            const float travel = speedPerSecond < 0.0f ? -d : d;
            // Aims at the disc nearest to where the row would come to rest: x at -25 with a travel
            // of -30 gives 55 / 25 = 2.2, so position 2. The clamp brings a row dragged past an
            // end back, and std::max keeps the range valid for an empty list.
            decellerateAndSnapToIndex = std::clamp(roundHalfEven(-(rowX + travel) / VOLISK_SPACING_X), 0, std::max(count - 1, 0));
            state = decellerateAndSnapToIndex == selectedIndex ? VoliskSelectState::SnappingBack : VoliskSelectState::Decellerating;
        }
    } else if (state == VoliskSelectState::Touched) {
        // The touch vanished without an end phase, so the row settles on the nearest disc.
        decellerateAndSnapToIndex = std::clamp(roundHalfEven(-rowX / VOLISK_SPACING_X), 0, std::max(count - 1, 0));
        state = VoliskSelectState::SnappingBack;
    }

    if (state == VoliskSelectState::Decellerating || state == VoliskSelectState::SnappingBack) {
        const float e = -static_cast<float>(decellerateAndSnapToIndex) * VOLISK_SPACING_X - rowX;
        if (std::fabs(e) < 0.001f) {
            rowX = -static_cast<float>(decellerateAndSnapToIndex) * VOLISK_SPACING_X;
            speedPerSecond = 0.0f;
            state = VoliskSelectState::Idle;
        } else if (state == VoliskSelectState::SnappingBack) {
            // The speed moves halfway towards ten times the remaining distance, so the row slows
            // as it closes in: with 25 to go from rest it becomes 125.
            speedPerSecond += (e * 10.0f - speedPerSecond) * 0.5f;
        } else {
            // Worked out afresh each frame from the distance left, replacing the fixed value that
            // was used to choose the target.
            decellerationPerSecond = gui::Globals::calcDecelleration(speedPerSecond, std::fabs(e));
            if (decellerationPerSecond < 0.0f) engine::Log::error("assumes decellerationPerSecond > 0");
            // Heading away from the target (a flick against the snap): turn towards it instead.
            if ((e > 0.0f) != (speedPerSecond > 0.0f)) {
                state = VoliskSelectState::SnappingBack;
            } else if (speedPerSecond > 0.0f) {
                speedPerSecond = std::max(0.0f, speedPerSecond - decellerationPerSecond * dt);
            } else {
                speedPerSecond = std::min(0.0f, speedPerSecond + decellerationPerSecond * dt);
            }
            // Braking has used up the speed short of the target, so snapping covers the rest.
            if (speedPerSecond == 0.0f && std::fabs(e) >= 0.001f) state = VoliskSelectState::SnappingBack;
        }
    }
    if (speedPerSecond != 0.0f) {
        rowX += speedPerSecond * dt;
        // The selection follows the nearest disc while the row is still moving: x = -13 gives
        // 0.52, which already selects position 1.
        const int n = std::clamp(roundHalfEven(-rowX / VOLISK_SPACING_X), 0, std::max(count - 1, 0));
        if (n != selectedIndex) {
            setSelectedIndex(n);
            showName();
        }
    }
    glm::vec3 p = volisksParent->transform().localPosition();
    p.x = rowX;
    volisksParent->transform().setLocalPosition(p);
    updateVoliskAnimations();
}

}  // namespace menu
