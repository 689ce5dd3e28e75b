#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Routine.h"

namespace engine {
class GuiText;
}

namespace level {

// The level-start banner: world name, level name and then the throw hint, faded in and out one
// after the other on the first attempt; on a retry only the hint, after a while.
class GUILevelStartBehaviour : public engine::Component {
public:
    engine::GuiText* levelName = nullptr;
    engine::GuiText* worldName = nullptr;
    engine::GuiText* throwText = nullptr;

    static void registerFields(engine::FieldList<GUILevelStartBehaviour>& f);

    void init();
    // Runs on the level controller; the fades run on the banner and are not waited for.
    engine::Routine show(bool throwTextOnly);
    void hide();
    engine::Routine animateGUIText(engine::GuiText* text, float time, float endAlpha);
    bool isVisible() const { return visible; }

protected:
    void awake() override;

private:
    void fade(engine::GuiText* text, float time, float endAlpha);

    bool visible = false;
};

}  // namespace level
