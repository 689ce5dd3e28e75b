#pragma once

#include "engine/Component.h"

namespace engine {

// The master volume every source is heard at (0..1), and the listener component that a
// camera carries in scene files.
class AudioListener : public Component {
public:
    static float volume();
    // Clamped to 0..1.
    static void setVolume(float volume);
};

}  // namespace engine
