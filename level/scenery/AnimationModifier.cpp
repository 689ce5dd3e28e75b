/*
 * Sets the animation's speed once on awake and, when looping is forced, restarts playback whenever
 * a frame finds it stopped.
 */
#include "level/scenery/AnimationModifier.h"

#include "engine/animation/Animation.h"

namespace level {

void AnimationModifier::registerFields(engine::FieldList<AnimationModifier>& f) {
    f.field("forceLoop", &AnimationModifier::forceLoop)
        .field("modifySpeed", &AnimationModifier::modifySpeed)
        .field("newSpeed", &AnimationModifier::newSpeed);
}

void AnimationModifier::awake() {
    animation = getComponent<engine::Animation>();
    if (animation && modifySpeed) animation->setSpeed(newSpeed);
    // Only the restart needs update; the speed set above stays in force.
    if (!forceLoop) setEnabled(false);
}

void AnimationModifier::update() {
    engine::Animation* a = animation.get();
    if (a && a->clipCount() > 0 && !a->isPlaying()) a->play();
}

}  // namespace level
