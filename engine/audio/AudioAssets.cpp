/*
 * Connects audio to the engine: clips load through one SoundClipLoader, which the registered
 * function keeps alive by shared ownership, and the two components get their scene names.
 */
#include "engine/audio/AudioAssets.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"

namespace engine {

void registerAudioAssets(Engine& engine) {
    auto loader = std::make_shared<SoundClipLoader>(engine.dataFolder());
    engine.resources().setLoader<SoundClip>([loader](const std::string& path) { return loader->load(path); });
}

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    registry.add<AudioListener>("AudioListener");
}

}  // namespace engine
