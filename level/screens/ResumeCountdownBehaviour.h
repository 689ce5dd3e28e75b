#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class GuiText;
}

namespace level {

// "3", "2", "1" and "GO!" in the middle of the screen when play resumes after a pause. It runs
// on real time, because the game stands still until it ends.
class ResumeCountdownBehaviour : public engine::Component {
public:
    static constexpr float ANI_TIME = 0.6f;
    static constexpr float ANI_TIME_GO = 1.0f;

    // Runs on the level controller, which resumes the game when it ends ("GO!" is still fading).
    engine::Routine show();
    engine::Routine ani(float aniTime, float scaleFactor, bool deactivateWhenDone);
    const std::string& shownText() const;
    bool isShowing() const;

protected:
    void awake() override;

private:
    engine::GuiText* theGuiText = nullptr;
    int baseFontSize = 0;
};

}  // namespace level
