/*
 * Blends a full-screen white rectangle, tinted with the current colour, from one colour to
 * another. Starting a fade records the start, the target and the duration; lateUpdate() counts the
 * remaining time down and passes each blend to setCurrentColor(), which also switches the overlay
 * object on or off. The overlay is made on demand, so a fade can begin even after its object was
 * destroyed.
 */
#include "menu/widgets/ScreenFader.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Texture.h"

#include <glm/common.hpp>

#include <memory>

namespace menu {

void ScreenFader::awake() { ensureOverlay(); }

void ScreenFader::ensureOverlay() {
    // A destroyed overlay is made anew, and the new one starts fully clear.
    if (overlay && targetObject && !targetObject->isDestroyed()) return;
    targetObject = &engine().createObject("ScreenFader obj");
    // The whole screen, whatever its size: a unit rectangle grown by a scale of one screen.
    targetObject->transform().setLocalPosition({0.5f, 0.5f, 100.0f});
    targetObject->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    overlay = targetObject->addComponent<engine::GuiTexture>();
    auto white = std::make_shared<engine::Texture>("ScreenFader white", 1, 1);
    white->setPixels({255, 255, 255, 255});
    overlay->setTexture(std::move(white));
    setCurrentColor(glm::vec4(0.0f));
}

void ScreenFader::onDestroy() {
    if (targetObject && !targetObject->isDestroyed()) targetObject->destroy();
    targetObject = nullptr;
    overlay = nullptr;
}

// Does not stop a running fade: the next lateUpdate() overwrites a colour set here.
void ScreenFader::setCurrentColor(const glm::vec4& c) {
    currentColor = c;
    if (!overlay) return;
    if (c.a == 0.0f) {
        targetObject->setActive(false);
        return;
    }
    targetObject->setActive(true);
    // GUI colours are doubled when drawn: half is the colour as it is.
    overlay->setColor(c * 0.5f);
}

void ScreenFader::fadeToColor(const glm::vec4& color, float seconds, bool realtime, int guiTextureZ) {
    ensureOverlay();
    glm::vec3 p = targetObject->transform().localPosition();
    if (fading && p.z != static_cast<float>(guiTextureZ)) {
        engine::Log::warning("Changing z value of screenfader while it is currently showing. This is probably no intended and may look wrong if GUI elements are shown");
    }
    p.z = static_cast<float>(guiTextureZ);
    targetObject->transform().setLocalPosition(p);
    fadeToColor(color, seconds, realtime);
}

void ScreenFader::fadeToColor(const glm::vec4& color, float seconds, bool realtime) {
    ensureOverlay();
    // Applies the colour at once and ends a running fade. It also keeps a zero duration away from
    // the division in lateUpdate().
    if (seconds <= 0.0f) {
        fading = false;
        targetColor = color;
        setCurrentColor(color);
        return;
    }
    targetColor = color;
    fadeTime = fadeTimeRemaining = seconds;
    // Starting from the colour on screen lets a new fade take over from an unfinished one without
    // a jump.
    startColor = currentColor;
    fading = true;
    useRealtime = realtime;
    // Without a fresh starting time the first step would count all the time since the last
    // realtime fade.
    if (useRealtime) lastRealtime = engine().time().realtimeSinceStartup();
}

void ScreenFader::fadeToClear(float seconds) {
    // Keeps red, green and blue so that only the opacity changes, and runs on the same clock as
    // the previous fade.
    fadeToColor(glm::vec4(currentColor.r, currentColor.g, currentColor.b, 0.0f), seconds, useRealtime);
}

void ScreenFader::lateUpdate() {
    if (!fading) return;
    if (useRealtime) {
        const double now = engine().time().realtimeSinceStartup();
        fadeTimeRemaining -= static_cast<float>(now - lastRealtime);
        lastRealtime = now;
    } else {
        fadeTimeRemaining -= engine().time().deltaTime();
    }
    if (fadeTimeRemaining > 0.0f) {
        // The remaining share is the weight of the start colour: with 0.5 of 2 seconds left, the
        // result is a quarter start and three quarters target.
        setCurrentColor(glm::mix(targetColor, startColor, fadeTimeRemaining / fadeTime));
    } else {
        // Sets the exact target, so a fade to clear ends on an alpha of exactly 0 and the overlay
        // is switched off.
        setCurrentColor(targetColor);
        fading = false;
    }
}

}  // namespace menu
