#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// The stretchable bar of the level-complete screen's XP count, on a GUI texture whose texture
// has a left cap, a middle and a right cap side by side (its border marks the caps). A bar too
// short for both caps squeezes them, so it keeps its rounded ends.
class LevelBar : public engine::Component {
public:
    // Any progress shows at least this much of the bar.
    float fillFactorOffset = 0.07f;

    static void registerFields(engine::FieldList<LevelBar>& f);

    void setBarFillSize(float fillFactor);
    float getShownWidth() const { return shownWidth; }
    float getFullWidth() const { return width; }

protected:
    void awake() override;

private:
    float width = 0.0f;       // pixels, the texture's width in the template
    int barEndWidth = 0;      // texture pixels of each cap
    float shownWidth = 0.0f;
};

}  // namespace level
