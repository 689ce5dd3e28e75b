#pragma once

#include "level/scenery/MaterialTexture.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <string>

namespace level {

// A wave washing up a beach: the texture slides up by half its height and fades in and out
// with it, once every π of animation time. sineOffsetInDegrees sets neighbouring waves apart.
class WaveTextureBehaviour : public engine::Component {
public:
    static constexpr const char* TINT = "_TintColor";

    int materialIndex = 0;
    std::string textureName = MaterialTexture::MAIN_TEXTURE;
    float sineOffsetInDegrees = 0.0f;
    float ANIM_SPEED = 0.5f;

    static void registerFields(engine::FieldList<WaveTextureBehaviour>& f);

protected:
    void awake() override;
    void update() override;

private:
    MaterialTexture target;
    float a = 0.0f;
};

}  // namespace level
