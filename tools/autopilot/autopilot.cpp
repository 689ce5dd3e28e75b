// Proves levels by flying them headless with the player's input only.
//   autopilot [--data DIR] [--content DIR] [--replays DIR] (--all | --level W L)...
// For each level it plans a flight (a flick, then fingers held in the steering zones), plays
// the replay it wrote again in a fresh run, prints how it ended, and writes the replay to
// DIR/w<W>-l<L>.json when --replays is given. Exits 1 when a level cannot be completed with gold.
#include "LevelProof.h"

#include "engine/Log.h"
#include "engine/LogLevel.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    pilot::LevelProof::Folders folders{TARNWICK_DEFAULT_DATA_DIR, TARNWICK_DEFAULT_CONTENT_DIR};
    std::string replays;
    std::vector<std::pair<int, int>> levels;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) folders.data = argv[++i];
        else if (a == "--content" && i + 1 < argc) folders.content = argv[++i];
        else if (a == "--replays" && i + 1 < argc) replays = argv[++i];
        else if (a == "--all") all = true;
        else if (a == "--level" && i + 2 < argc) {
            levels.emplace_back(std::stoi(argv[i + 1]), std::stoi(argv[i + 2]));
            i += 2;
        } else {
            std::cerr << "usage: autopilot [--data DIR] [--content DIR] [--replays DIR] (--all | --level W L)...\n";
            return 2;
        }
    }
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
