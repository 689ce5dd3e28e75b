#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class GuiText;
class GuiTexture;
class SceneObject;
}  // namespace engine

namespace menu {

// The game's one modal message box: a header, a wrapped text and OK and/or Cancel. The menu
// camera makes it once; callers put the camera into its popup state, show it and hear back
// through a message sent by name to the listener object when a button is tapped.
class PopupBehaviour : public engine::Component {
public:
    engine::SceneObject* background = nullptr;
    engine::SceneObject* backgroundLeft = nullptr;
    engine::SceneObject* backgroundRight = nullptr;
    engine::SceneObject* backgroundOverlay = nullptr;
    engine::GuiText* headerText = nullptr;
    engine::GuiText* mainText = nullptr;
    engine::GuiTexture* okButton = nullptr;
    engine::GuiTexture* okLargeButton = nullptr;
    engine::GuiText* okLargeButtonText = nullptr;
    engine::GuiTexture* cancelButton = nullptr;
    // Reference-screen pixels; scaled to the screen when the popup is made.
    float mainTextWrapWidth = 100.0f;
    float okLargeButtonWidth = 120.0f;
    float cancelOkSpacingX = 16.0f;

    static void registerFields(engine::FieldList<PopupBehaviour>& f);

    // An empty okButtonText shows the plain OK button, else the wide one with that label. Shown
    // again while visible, the content is replaced.
    void show(const std::string& header, const std::string& text, bool showOkButton, const std::string& okButtonText,
              bool showCancelButton, engine::SceneObject* listener, const std::string& okCallbackName,
              const std::string& cancelCallbackName);
    void hide();
    bool isVisible() const { return visible; }

protected:
    void awake() override;
    void update() override;

private:
    void setShown(engine::SceneObject* object, bool shown);
    bool onButton(const engine::GuiTexture* button, const glm::vec2& end) const;

    bool visible = false;
    glm::vec2 touchStartPos{-1.0e9f};
    engine::SceneObject* listener = nullptr;
    std::string okCallbackName;
    std::string cancelCallbackName;
};

}  // namespace menu
