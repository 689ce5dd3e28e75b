#pragma once

#include "level/scenery/MaterialTexture.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

#include <glm/vec2.hpp>

#include <string>

namespace level {

// Scrolls a material's texture steadily (rivers, conveyor stripes), after the frame's updates.
class UVScroll : public engine::Component {
public:
    int materialIndex = 0;
    glm::vec2 uvAnimationRate{0.0f, 1.0f};
    std::string textureName = MaterialTexture::MAIN_TEXTURE;

    static void registerFields(engine::FieldList<UVScroll>& f);
    const glm::vec2& getOffset() const { return uvOffset; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    MaterialTexture target;
    glm::vec2 uvOffset{0.0f};
};

}  // namespace level
