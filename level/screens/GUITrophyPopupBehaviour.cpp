/*
 * Shows queued trophies one at a time by sliding a panel in, holding it while a glow sweeps
 * across, and sliding it out. Callers push indices into a ring buffer, and update pops one when
 * the panel is hidden, then steps through the states. One factor from 0 to 1 holds the slide's
 * progress in both directions. Trophies pushed during a popup wait until the panel is hidden
 * again.
 */
#include "level/screens/GUITrophyPopupBehaviour.h"

#include "game/trophy/TrophyData.h"
#include "menu/gui/Globals.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace level {

void GUITrophyPopupBehaviour::registerFields(engine::FieldList<GUITrophyPopupBehaviour>& f) {
    f.field("trophyNameText", &GUITrophyPopupBehaviour::trophyNameText)
        .field("trophyTexture", &GUITrophyPopupBehaviour::trophyTexture)
        .field("overlayGlow", &GUITrophyPopupBehaviour::overlayGlow)
        .field("glowAniSpeed", &GUITrophyPopupBehaviour::glowAniSpeed)
        .field("glowAniStartPosX", &GUITrophyPopupBehaviour::glowAniStartPosX)
        .field("glowAniEndPosX", &GUITrophyPopupBehaviour::glowAniEndPosX);
}

void GUITrophyPopupBehaviour::awake() {
    if (engine::SceneObject* object = engine().find("TrophyData")) {
        trophyData = object->getComponent<game::TrophyData>();
        if (!trophyData) engine::Log::error("trophyData component not found");
    } else {
        engine::Log::error("Trophy popup: no scene object named 'TrophyData'; trophies show without their names");
    }
    // The glow's authored alpha is its peak later on, so it has to be read before update first
    // sets it to 0.
    if (overlayGlow) glowAlphaMax = overlayGlow->alpha();
    // The panel is authored in its shown place. This has to be read before init moves it to the
    // hidden one.
    shownPos = transform().localPosition();
    hiddenPos = shownPos + HIDDEN_OFFSET;
    init();
}

// Cuts short a popup in progress and drops the trophies still waiting.
void GUITrophyPopupBehaviour::init() {
    emptyQueue();
    aniFactor = 0.0f;
    gui::Globals::setChildrenActive(transform(), false);
    transform().setLocalPosition(hiddenPos);
    state = TrophyPopupState::Hidden;
}

// Resetting the indices is enough; old entries stay in the array until they are overwritten.
void GUITrophyPopupBehaviour::emptyQueue() { queueFront = queueBack = queueSize = 0; }

void GUITrophyPopupBehaviour::push(int trophyIndex) {
    engine::Log::info("push(" + std::to_string(trophyIndex) + ") queueSize before: " + std::to_string(queueSize));
    // A full queue drops the new trophy and keeps those already waiting.
    if (queueSize >= QUEUE_SIZE_MAX) {
        engine::Log::error("Queue is full");
        return;
    }
    queue[static_cast<std::size_t>(queueBack)] = trophyIndex;
    // The index wraps to 0 after the last slot, so freed slots are used again. Front and back are
    // equal both when empty and when full, which is why the size is kept separately.
    queueBack = (queueBack + 1) % QUEUE_SIZE_MAX;
    ++queueSize;
}

// Returns the oldest index, or -1 on an empty queue; update checks the size first and so does not
// meet that case.
int GUITrophyPopupBehaviour::pop() {
    engine::Log::info("pop() queueSize before: " + std::to_string(queueSize));
    if (queueSize == 0) {
        engine::Log::error("Queue is empty");
        return -1;
    }
    const int index = queue[static_cast<std::size_t>(queueFront)];
    queueFront = (queueFront + 1) % QUEUE_SIZE_MAX;
    --queueSize;
    return index;
}

void GUITrophyPopupBehaviour::place() {
    // A quarter sine starts fast and settles gently: at a factor of 0.5 the panel is already about
    // 71% of the way. Sliding out runs the same curve backwards, so it leaves slowly and speeds
    // up.
    const float eased = std::sin(aniFactor * std::numbers::pi_v<float> / 2.0f);
    transform().setLocalPosition(glm::mix(hiddenPos, shownPos, eased));
}

void GUITrophyPopupBehaviour::update() {
    const float dt = engine().time().deltaTime();
    switch (state) {
        case TrophyPopupState::Hidden: {
            if (queueSize == 0) return;
            const int index = pop();
            gui::Globals::setChildrenActive(transform(), true);
            if (trophyData) {
                if (trophyNameText) trophyNameText->setText(trophyData->getTrophyName(index));
                // Trophies without a picture of their own keep the template's.
                if (engine::TextureAsset picture = trophyData->getTrophyTexture(index); picture && trophyTexture) {
                    trophyTexture->setTexture(picture.shared());
                }
            }
            // The glow stays invisible during the slide in and is first lit in the showing state.
            if (overlayGlow) overlayGlow->setAlpha(0.0f);
            state = TrophyPopupState::AnimatingIn;
            break;
        }
        case TrophyPopupState::AnimatingIn:
            if (aniFactor < 1.0f) {
                aniFactor = std::clamp(aniFactor + ANI_SPEED * dt, 0.0f, 1.0f);
                place();
            } else {
                // Reached one update after the factor hits 1, so the panel has been placed at its
                // final position before the sound and the countdown start.
                showTimeLeft = SHOW_TIME;
                if (auto* source = getComponent<engine::AudioSource>()) source->play();
                state = TrophyPopupState::Showing;
            }
            break;
        case TrophyPopupState::Showing:
            if (showTimeLeft > 0.0f) {
                showTimeLeft -= dt;
                // The sweep's progress runs from 0 to 1 over the show time, divided by
                // glowAniSpeed: at a speed of 2 it ends halfway through. The clamp then holds it
                // at the end, also when the last frame takes the time left below 0.
                const float t = std::clamp(glowAniSpeed * (1.0f - showTimeLeft / SHOW_TIME), 0.0f, 1.0f);
                if (overlayGlow) {
                    glm::vec3 p = overlayGlow->transform().position();
                    // x is set in world space while y and z are kept, so the glow crosses the
                    // panel on a level line.
                    p.x = glowAniStartPosX + (glowAniEndPosX - glowAniStartPosX) * t;
                    overlayGlow->transform().setPosition(p);
                    // The glow is dark at both ends of the sweep and reaches its authored alpha in
                    // the middle, at a progress of 0.5.
                    overlayGlow->setAlpha(std::sin(t * std::numbers::pi_v<float>) * glowAlphaMax);
                }
            } else {
                state = TrophyPopupState::AnimatingOut;
            }
            break;
        case TrophyPopupState::AnimatingOut:
            if (aniFactor > 0.0f) {
                aniFactor = std::clamp(aniFactor - ANI_SPEED * dt, 0.0f, 1.0f);
                place();
            } else {
                gui::Globals::setChildrenActive(transform(), false);
                // The next waiting trophy is taken on the following update, with the factor back
                // at 0 for a full slide in.
                state = TrophyPopupState::Hidden;
            }
            break;
    }
}

}  // namespace level
