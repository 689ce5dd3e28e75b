#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Ref.h"

namespace engine {
class Animation;
}

namespace level {

// Changes how the object's animation plays without touching its clips, which other objects
// share: with forceLoop a clip that ends starts again, with modifySpeed every clip plays at
// newSpeed.
class AnimationModifier : public engine::Component {
public:
    bool forceLoop = false;
    bool modifySpeed = false;
    float newSpeed = 1.0f;

    static void registerFields(engine::FieldList<AnimationModifier>& f);

protected:
    void awake() override;
    void update() override;

private:
    engine::Ref<engine::Animation> animation;
};

}  // namespace level
