#pragma once

#include "level/scenery/MaterialTexture.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"

#include <glm/vec2.hpp>

#include <string>

namespace level {

// Film grain: the texture jitters sideways and runs downwards a little every frame.
class GrainTest : public engine::Component {
public:
    int materialIndex = 0;
    std::string textureName = MaterialTexture::MAIN_TEXTURE;

    static void registerFields(engine::FieldList<GrainTest>& f);
    const glm::vec2& getOffset() const { return offset; }

protected:
    void awake() override;
    void update() override;

private:
    MaterialTexture target;
    engine::Random random;
    glm::vec2 offset{0.0f};
};

}  // namespace level
