#pragma once

#include "game/catalogue/Medal.h"

#include "engine/ComponentRegistry.h"
#include "engine/input/InputChange.h"
#include "engine/input/InputTimeline.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioBackend;
class Engine;
class RenderBackend;
class Input;
class PhysicsWorld;
class ScriptedInput;
}

namespace level {
class GameSceneController;
class VoliskBehaviour;
}

namespace pilot {

// How an attempt ended.
struct RunOutcome {
    enum class End { Goal, Crash, Water, OutOfBounds, Time, NotThrown };
    End end = End::NotThrown;
    int stars = 0;
    int starsForGold = 0;
    game::Medal medal = game::Medal::None;
    double flightSeconds = 0.0;
    std::uint64_t frames = 0;

    bool goal() const { return end == End::Goal; }
    bool gold() const { return goal() && medal == game::Medal::Gold; }
    std::string endName() const;
};

// One level of the catalogue played headless, as `tarnwick --headless --level W L` plays it: the
// shipped data and the generated content, a fresh in-memory save, a fixed seed and 1/60 s frames.
// Input comes either from a script (a replay) or from a pilot asked before every frame, whose
// touches are written down as a replay.
class LevelRun {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int SCREEN_WIDTH = 1136;
    static constexpr int SCREEN_HEIGHT = 640;
    static constexpr std::uint64_t SEED = 7;

    using Pilot = std::function<void(LevelRun&, std::uint64_t frame)>;

    LevelRun(const std::filesystem::path& data, const std::filesystem::path& content, int world, int level);
    // The whole game, as `tarnwick --headless --seed SEED --settings FILE` plays it: the desktop
    // services, the worker pump and a settings file of its own; startScene() opens it.
    struct Boot {
        std::uint64_t seed = SEED;
        std::filesystem::path settings;
    };
    LevelRun(const std::filesystem::path& data, const std::filesystem::path& content, const Boot& boot);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    void usePilot(Pilot pilot);
    void useReplay(engine::InputTimeline timeline);

    // Starts the level through the catalogue; false with the reason.
    bool start(std::string& error);
    // Opens a scene directly, as the program does without --level; false with the reason.
    bool startScene(const std::string& scene, std::string& error);
    // Runs frames until the attempt has ended (or maxFrames have run).
    RunOutcome play(std::uint64_t maxFrames);

    // For the pilot: hands a touch in this frame and writes it into the replay.
    void touch(const engine::InputChange& change);
    const engine::InputTimeline& recorded() const { return recorded_; }

    engine::Engine& engine() { return *engine_; }
    level::VoliskBehaviour* disc() const;
    level::GameSceneController* controller() const;
    int world() const { return world_; }
    int level() const { return level_; }

private:
    class PilotInput;

    void boot(const std::filesystem::path& data, const std::filesystem::path& content, std::uint64_t seed);

    int world_, level_;
    engine::ComponentRegistry registry_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderBackend> renderer_;
    std::unique_ptr<engine::AudioBackend> audio_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<PilotInput> pilotInput_;
    std::unique_ptr<engine::ScriptedInput> scripted_;
    Pilot pilot_;
    engine::InputTimeline recorded_;
    std::uint64_t currentFrame_ = 0;
};

}  // namespace pilot
