#pragma once

#include "engine/AudioBackend.h"
#include "engine/ComponentList.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class AudioSource;
class Engine;

// The audio of headless runs and of machines without a sound device: nothing is heard, but
// every source's state runs as it would (a sound that does not loop ends after its length in
// real time), and what was started is kept for tests to read.
class NullAudio : public AudioBackend {
public:
    static constexpr std::size_t HISTORY = 256;

    struct Played {
        std::string clip;
        std::string source;  // the object's name
        float volume = 1.0f; // with the master volume
        bool oneShot = false;
    };

    explicit NullAudio(Engine& engine);

    void update(Engine& engine) override;

    // The latest sounds started, oldest first.
    const std::deque<Played>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }

private:
    void remember(Played played);

    ComponentList<AudioSource> sources_;
    std::unordered_map<std::uint64_t, std::uint64_t> seenPlays_;
    // The sources seen this frame, kept to spare an allocation each frame.
    std::unordered_set<std::uint64_t> live_;
    std::deque<Played> played_;
};

}  // namespace engine
