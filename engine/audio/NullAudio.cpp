/*
 * Runs each live source's state in unscaled time without a device and records what starts. Each
 * update drains a source's one-shots, then compares its play count with the last one seen to spot
 * a new play. A source that has just started is recorded and not advanced until the next update.
 */
#include "engine/audio/NullAudio.h"

#include "engine/Engine.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

#include <unordered_set>

namespace engine {

NullAudio::NullAudio(Engine& engine) { registerAudioAssets(engine); }

void NullAudio::remember(Played played) {
    played_.push_back(std::move(played));
    if (played_.size() > HISTORY) played_.pop_front();
}

void NullAudio::update(Engine& engine) {
    const double seconds = engine.time().unscaledDeltaTime();
    const float master = AudioListener::volume();
    std::unordered_set<std::uint64_t>& live = live_;
    live.clear();
    for (AudioSource* source : sources_.live(engine)) {
        live.insert(source->serial());
        for (const AudioSource::OneShot& shot : source->takeOneShots()) {
            remember({shot.clip->path(), source->sceneObject().name(),
                      source->effectiveVolume() * shot.volumeScale * master, true});
        }
        // A serial met for the first time reads 0 here, so a source first seen with a play count
        // of 1 is recorded.
        std::uint64_t& seen = seenPlays_[source->serial()];
        if (seen != source->playCount()) {
            seen = source->playCount();
            if (source->isPlaying()) {
                remember({source->clip()->path(), source->sceneObject().name(), source->effectiveVolume() * master, false});
                // A sound starts where the frame that asked for it ends.
                continue;
            }
        }
        source->advance(seconds);
    }
    std::erase_if(seenPlays_, [&live](const auto& entry) { return live.count(entry.first) == 0; });
}

}  // namespace engine
