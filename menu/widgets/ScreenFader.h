#pragma once

#include "engine/Component.h"

#include <glm/vec4.hpp>

namespace engine {
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {

// Covers the whole screen with a colour and fades it, for scene changes and level starts.
// The overlay is an object of its own, switched off while it is fully clear.
class ScreenFader : public engine::Component {
public:
    virtual void fadeToColor(const glm::vec4& color, float seconds, bool useRealtime, int guiTextureZ);
    virtual void fadeToClear(float seconds);
    virtual bool isFading() const { return fading; }
    void setCurrentColor(const glm::vec4& c);
    void fadeToColor(const glm::vec4& color, float seconds, bool useRealtime);

    const glm::vec4& getCurrentColor() const { return currentColor; }
    engine::SceneObject* getTargetObject() const { return targetObject; }

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void ensureOverlay();

    engine::SceneObject* targetObject = nullptr;
    engine::GuiTexture* overlay = nullptr;
    glm::vec4 startColor{0.0f};
    glm::vec4 targetColor{0.0f};
    glm::vec4 currentColor{0.0f};
    float fadeTime = 0.0f;
    float fadeTimeRemaining = 0.0f;
    bool fading = false;
    bool useRealtime = false;
    double lastRealtime = 0.0;
};

}  // namespace menu
