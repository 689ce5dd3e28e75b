#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/TemplateRef.h"

#include <array>
#include <string>

namespace engine {
class GuiText;
}

namespace game {

// The "loading" scene between two scenes: frees what the old scene no longer uses, shows the
// load-screen template with the next tip and loads the scene GameController asked for.
class LoadScreenBehaviour : public engine::Component {
public:
    static constexpr int TIP_COUNT = 7;
    static const std::array<const char*, TIP_COUNT> TIPS;

    engine::TemplateRef loadScreenTemplate;
    engine::GuiText* tipText = nullptr;
    float tipTextWrapWidth = 300.0f;  // pixels on the reference screen

    static void registerFields(engine::FieldList<LoadScreenBehaviour>& f);

    // -1 until the first load screen of the run has shown a tip.
    static int getCurrentTip() { return currentTip; }
    static void setCurrentTip(int tip) { currentTip = tip; }
    // The tip after `current`: a random one (from `random`, 0..6) for the first of a run, then
    // the next in order, wrapping from the last to the first.
    static int nextTip(int current, int random);

protected:
    void awake() override;

private:
    engine::Routine showTipAndLoad();

    static int currentTip;
};

}  // namespace game
