/*
 * Plays the resume countdown on a single GUI text by growing and fading each word in turn. show()
 * waits for the three digits one after another, then starts the "GO!" animation as a separate
 * routine and ends without waiting for it. Without a GUI text show() ends at once.
 */
#include "level/screens/ResumeCountdownBehaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/gui/GuiText.h"

#include <algorithm>
#include <cmath>

namespace level {

void ResumeCountdownBehaviour::awake() {
    theGuiText = getComponent<engine::GuiText>();
    if (!theGuiText) {
        engine::Log::error("Resume countdown '" + sceneObject().name() + "' needs a GUI text; play resumes at once");
        return;
    }
    // The size before any animation; ani() scales from it, so repeated countdowns do not drift.
    baseFontSize = theGuiText->fontSize();
    theGuiText->setEnabled(false);
}

// Returns a reference, so the empty answer has to be a static string that outlives the call.
const std::string& ResumeCountdownBehaviour::shownText() const {
    static const std::string none;
    return theGuiText && theGuiText->enabled() ? theGuiText->text() : none;
}

bool ResumeCountdownBehaviour::isShowing() const { return theGuiText && theGuiText->enabled(); }

engine::Routine ResumeCountdownBehaviour::show() {
    if (!theGuiText) co_return;
    // The start and end of the "GO!" fade run on this object; a new countdown takes over.
    stopAllRoutines();
    theGuiText->setEnabled(true);
    for (const char* digit : {"3", "2", "1"}) {
        theGuiText->setText(digit);
        co_await ani(ANI_TIME, 0.25f, false);
    }
    theGuiText->setText("GO!");
    // Not awaited, so show() ends after about 3 x 0.6 = 1.8 seconds.
    startRoutine(ani(ANI_TIME_GO, 1.0f, true));
}

// Scales the font from 0.75 to 0.75 + scaleFactor of its base size while the alpha falls from 1 to
// 0. With a base size of 40, a digit (0.25) grows from 30 to 40 and "GO!" (1.0) from 30 to 70.
// aniTime must be above zero, because it is the divisor.
engine::Routine ResumeCountdownBehaviour::ani(float aniTime, float scaleFactor, bool deactivateWhenDone) {
    const double start = engine().time().realtimeSinceStartup();
    const double end = start + aniTime;
    for (;;) {
        const double now = engine().time().realtimeSinceStartup();
        const float f = static_cast<float>(std::clamp((now - start) / (end - start), 0.0, 1.0));
        const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(baseFontSize) * (0.75f + f * scaleFactor))));
        theGuiText->setFontSize(size);
        theGuiText->setAlpha(1.0f - f);
        co_await engine::nextFrame();
        // Tested after the wait, so the end state with f at 1 stays up for one frame.
        if (f >= 1.0f) break;
    }
    if (deactivateWhenDone) theGuiText->setEnabled(false);
}

}  // namespace level
