#pragma once

#include "engine/InputBackend.h"
#include "engine/input/InputChange.h"
#include "engine/input/InputTimeline.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Engine;
class Input;

// Plays an input timeline into an Input, for headless runs and replays: each poll hands in the
// events due by the engine's frame number or real time, then begins the input's frame. The same
// timeline with the same frame times gives the same input in every run. An event that does not
// fit (a finger put down twice, moved or lifted while up) is logged with its file and line and
// skipped.
class ScriptedInput final : public InputBackend {
public:
    ScriptedInput(Engine& engine, Input& input, InputTimeline timeline);

    void poll() override;
    // True once every event has been handed in.
    bool finished() const;

private:
    struct Scheduled {
        std::uint64_t frame;
        InputChange change;
        int line;
    };

    void fire(const InputEvent& event, std::uint64_t frame);
    void hand(const InputChange& change, int line);

    Engine& engine_;
    Input& input_;
    InputTimeline timeline_;
    std::vector<bool> fired_;
    std::size_t firstPending_ = 0;
    std::vector<Scheduled> scheduled_;
};

}  // namespace engine
