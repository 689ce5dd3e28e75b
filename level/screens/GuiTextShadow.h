#pragma once

#include "engine/Colour.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace level {

// A dark copy of its parent's GUI text, a little below and to the right, so a text over the sky
// or the grass stays readable. It follows the parent's text, size and fades every frame.
class GuiTextShadow : public engine::Component {
public:
    engine::Colour color{0.05f, 0.08f, 0.15f, 0.75f};
    // Reference-screen pixels, grown with the screen's height.
    float drop = 1.5f;

    static void registerFields(engine::FieldList<GuiTextShadow>& f);

protected:
    void lateUpdate() override;
};

}  // namespace level
