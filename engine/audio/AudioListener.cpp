/*
 * Holds one master volume for the whole process, starting at full; NaN and infinities set it to
 * silence.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float masterVolume = 1.0f;
}  // namespace

float AudioListener::volume() { return masterVolume; }

void AudioListener::setVolume(float volume) {
    masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine
