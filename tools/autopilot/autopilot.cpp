// Proves levels by flying them headless with the player's input only.
//   autopilot [--data DIR] [--content DIR] [--replays DIR] (--all | --level W L)...
//   autopilot [--data DIR] [--content DIR] [--seed N] --session FILE
// For each level it plans a flight (a flick, then fingers held in the steering zones), plays
// the replay it wrote again in a fresh run, prints how it ended, and writes the replay to
// DIR/w<W>-l<L>.json when --replays is given. Exits 1 when a level cannot be completed with gold.
// --session plays a new player's first session from the start-up scene instead (see
// SessionRecorder) and writes its touches to FILE, for `tarnwick --headless --input FILE`.
#include "LevelProof.h"
#include "SessionRecorder.h"

#include "engine/Log.h"
#include "engine/LogLevel.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

int recordSession(const pilot::LevelProof::Folders& folders, std::uint64_t seed, const std::string& file) {
    engine::Log::setConsoleLevel(engine::LogLevel::Error);
    const pilot::SessionRecorder::Result r = pilot::SessionRecorder::record(folders, seed);
    for (const std::string& step : r.steps) std::printf("%s\n", step.c_str());
    if (!r.ok) {
        std::fprintf(stderr, "autopilot: the session could not be played: %s\n", r.reason.c_str());
        return 1;
    }
    std::string error;
    if (!r.input.save(file, error)) {
        std::fprintf(stderr, "autopilot: cannot write %s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("session: %llu frames, %zu input events, medal %d, disc %d bought for %d coins (%d -> %d)\n",
                static_cast<unsigned long long>(r.frames), r.input.events.size(), r.medal, r.disc, r.price,
                r.coinsBefore, r.coinsAfter);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    pilot::LevelProof::Folders folders{TARNWICK_DEFAULT_DATA_DIR, TARNWICK_DEFAULT_CONTENT_DIR};
    std::string replays;
    std::vector<std::pair<int, int>> levels;
    bool all = false;
    std::string session;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) folders.data = argv[++i];
        else if (a == "--content" && i + 1 < argc) folders.content = argv[++i];
        else if (a == "--replays" && i + 1 < argc) replays = argv[++i];
        else if (a == "--all") all = true;
        else if (a == "--session" && i + 1 < argc) session = argv[++i];
        else if (a == "--seed" && i + 1 < argc) seed = std::stoull(argv[++i]);
        else if (a == "--level" && i + 2 < argc) {
            levels.emplace_back(std::stoi(argv[i + 1]), std::stoi(argv[i + 2]));
            i += 2;
        } else {
            std::cerr << "usage: autopilot [--data DIR] [--content DIR] [--replays DIR] (--all | --level W L)...\n"
                         "       autopilot [--data DIR] [--content DIR] [--seed N] --session FILE\n";
            return 2;
        }
    }
    if (!session.empty()) return recordSession(folders, seed, session);
    if (all) levels = pilot::LevelProof::catalogueLevels(folders);
    if (levels.empty()) {
        std::cerr << "autopilot: no level given (--all or --level W L)\n";
        return 2;
    }
    engine::Log::setConsoleLevel(engine::LogLevel::Error);
    int failed = 0;
    for (const auto& [w, l] : levels) {
        const pilot::LevelProof proof = pilot::LevelProof::prove(folders, w, l);
        const pilot::RunOutcome& o = proof.outcome;
        std::printf("world %2d level %2d  %-13s %-8s  %-13s %3d/%-3d stars  %-6s %5.1f s  unsteered %2d  %s\n", w, l,
                    proof.scene.c_str(), proof.root.c_str(), o.endName().c_str(), o.stars, o.starsForGold,
                    std::string(game::medalName(o.medal)).c_str(), o.flightSeconds, proof.straightThrow.stars,
                    proof.proven ? "proven" : ("FAILED: " + proof.reason).c_str());
        std::fflush(stdout);
        if (!proof.proven) ++failed;
        if (!replays.empty() && !proof.replay.events.empty() && proof.proven) {
            std::string error;
            const std::string file = replays + "/w" + std::to_string(w) + "-l" + std::to_string(l) + ".json";
            if (!proof.replay.save(file, error)) {
                std::cerr << "autopilot: cannot write " << file << ": " << error << "\n";
                ++failed;
            }
        }
    }
    std::printf("%zu levels, %d proven, %d failed\n", levels.size(), static_cast<int>(levels.size()) - failed, failed);
    return failed ? 1 : 0;
}
