#pragma once

#include "level/scenery/MaterialTexture.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

#include <string>

namespace level {

// Rippling water: the texture wanders round its place on a mix of sines that never quite
// repeats.
class WaterTextureAnimator : public engine::Component {
public:
    int materialIndex = 0;
    std::string textureName = MaterialTexture::MAIN_TEXTURE;
    float OFFSET = 0.2f;
    float animSpeed = 0.03f;

    static void registerFields(engine::FieldList<WaterTextureAnimator>& f);
    // The offset at animation time a.
    glm::vec2 offsetAt(float a) const;
    float getTime() const { return a; }

protected:
    void awake() override;
    void update() override;

private:
    MaterialTexture target;
    float a = 0.0f;
};

}  // namespace level
