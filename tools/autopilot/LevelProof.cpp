/*
 * Searches for an input recording that wins a level with gold and checks that it can be trusted as
 * a replay. prove() reads the level's scene and root from the catalogue, builds the racing line
 * from the level description, then flies one attempt per flying style, keeping the best outcome
 * with its recording. The best recording is then parsed back from its JSON and flown again.
 * Attempts, probes and replays use a LevelRun of their own, and these must not overlap:
 * constructing or destroying one destroys the GameController instance and replaces the current
 * settings store.
 */
#include "LevelProof.h"

#include "LevelBuilder.h"
#include "SceneWriter.h"

#include "game/GameController.h"

#include <fstream>
#include <sstream>

namespace pilot {

namespace {

RunOutcome replayTimeline(const LevelProof::Folders& folders, int world, int level, engine::InputTimeline timeline,
                          std::string& error) {
    // The replay is installed before the start, so it feeds the level from its first frame. A
    // failed start gives a default outcome, NotThrown with 0 frames, and the reason in error.
    LevelRun run(folders.data, folders.content, world, level);
    run.useReplay(std::move(timeline));
    if (!run.start(error)) return {};
    return run.play(LevelProof::MAX_FRAMES);
}

}  // namespace

RunOutcome LevelProof::replayFile(const Folders& folders, int world, int level, const std::filesystem::path& file,
                                  std::string& error) {
    engine::DataError dataError;
    auto timeline = engine::InputTimeline::load(file, dataError);
    if (!timeline) {
        error = dataError.message();
        return {};
    }
    return replayTimeline(folders, world, level, std::move(*timeline), error);
}

std::vector<std::pair<int, int>> LevelProof::catalogueLevels(const Folders& folders) {
    // The probe is never started, but it has to live as long as gc is used: its destructor
    // destroys the GameController instance.
    LevelRun probe(folders.data, folders.content, 0, 0);
    game::GameController& gc = game::GameController::getInstance();
    std::vector<std::pair<int, int>> out;
    for (int w = 0; w < gc.getWorldCount(); ++w) {
        for (int l = 0; l < gc.getLevelCount(w); ++l) out.emplace_back(w, l);
    }
    return out;
}

std::vector<Autopilot::Settings> LevelProof::flyingStyles() {
    // The order matters: prove() and the session's planning both stop at the first style that wins
    // gold.
    return {
        {0.45, 35.0, 1.5, 20, true}, {0.35, 30.0, 1.0, 20, true}, {0.6, 45.0, 2.0, 20, true}, {0.28, 25.0, 0.8, 20, true},
        {0.8, 60.0, 2.5, 20, true},  {0.22, 20.0, 0.6, 20, true}, {0.5, 40.0, 0.5, 20, true},
    };
}

bool LevelProof::racingLine(const Folders& folders, const std::string& scene, const std::string& root,
                            std::vector<glm::vec3>& line, std::string& error) {
    const std::filesystem::path description = folders.data / "levels" / scene / (root + ".json");
    try {
        std::ifstream in(description);
        if (!in) throw levelgen::LevelDescriptionError("no description " + description.string());
        std::stringstream text;
        text << in.rdbuf();
        const levelgen::LevelDescription d = levelgen::LevelDescription::parse(text.str(), description.string());
        const auto info = levelgen::SceneWriter::sceneInfo(d.scene);
        // A scene without scene info is built as a day scene.
        const levelgen::BuiltLevel built = levelgen::LevelBuilder::build(d, info && info->night);
        // Points are appended, so the caller passes an empty line.
        for (const levelgen::Vec3& p : built.racingLine) line.emplace_back(p.x, p.y, p.z);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

LevelProof LevelProof::prove(const Folders& folders, int world, int level) {
    LevelProof proof;
    proof.world = world;
    proof.level = level;
    std::vector<glm::vec3> line;
    {
        // The probe's scope ends before the first attempt boots; what is needed from the catalogue
        // is copied into proof until then.
        LevelRun probe(folders.data, folders.content, world, level);
        game::GameController& gc = game::GameController::getInstance();
        if (world < 0 || world >= gc.getWorldCount() || level < 0 || level >= gc.getLevelCount(world)) {
            proof.reason = "no such level in the catalogue";
            return proof;
        }
        proof.scene = gc.getSceneNameForLevel(world, level);
        proof.root = gc.getLevelData(world, level).sceneLevelRootObjectName;
    }
    if (!racingLine(folders, proof.scene, proof.root, line, proof.reason)) return proof;

    RunOutcome best;
    engine::InputTimeline bestReplay;
    for (const Autopilot::Settings& settings : flyingStyles()) {
        LevelRun run(folders.data, folders.content, world, level);
        Autopilot pilot(line, settings);
        run.usePilot(std::ref(pilot));
        std::string error;
        if (!run.start(error)) {
            proof.reason = error;
            return proof;
        }
        const RunOutcome outcome = run.play(MAX_FRAMES);
        // Reaching the goal outranks stars: a goal with 2 stars beats a crash with 5. Between two
        // goals, or two misses, more stars win, and a tie keeps the earlier attempt.
        const bool better = (outcome.goal() && !best.goal()) || (outcome.goal() == best.goal() && outcome.stars > best.stars);
        // The empty recording lets the first attempt in even when it is no better than the default
        // outcome.
        if (better || bestReplay.events.empty()) {
            best = outcome;
            bestReplay = run.recorded();
        }
        if (outcome.gold()) break;
    }
    proof.outcome = best;
    proof.replay = bestReplay;
    if (!best.goal()) {
        proof.reason = "the goal was not reached: " + best.endName();
        return proof;
    }
    if (!best.gold()) {
        proof.reason = "no gold: " + std::to_string(best.stars) + " of " + std::to_string(best.starsForGold) + " stars";
        return proof;
    }
    {
        LevelRun run(folders.data, folders.content, world, level);
        Autopilot pilot(line, {0.45, 35.0, 1.5, 20, false});
        run.usePilot(std::ref(pilot));
        std::string error;
        if (run.start(error)) proof.straightThrow = run.play(MAX_FRAMES);
    }
    // With a limit of 3, a level asking 3 stars may be won by the flick alone, while one asking 4
    // may not.
    if (proof.straightThrow.gold() && best.starsForGold > GOLD_WITHOUT_STEERING_ALLOWED_UP_TO) {
        proof.reason = "a throw without steering wins gold (" + std::to_string(proof.straightThrow.stars) + " stars)";
        return proof;
    }
    // The replay, read back as a file would be, must fly the same flight.
    engine::DataError dataError;
    auto again = engine::InputTimeline::parse("replay", bestReplay.toJson(), dataError);
    std::string error;
    const RunOutcome replayed = again ? replayTimeline(folders, world, level, std::move(*again), error) : RunOutcome{};
    // The frame count must match exactly, so even a flight ending one frame later is refused. An
    // unreadable replay fails here too, since its default outcome is not a goal.
    if (replayed.end != best.end || replayed.stars != best.stars || replayed.frames != best.frames) {
        proof.reason = "the replay flies differently (" + replayed.endName() + ", " + std::to_string(replayed.stars) + " stars)" +
                       (error.empty() ? std::string() : ": " + error) + (again ? "" : ": " + dataError.message());
        return proof;
    }
    proof.proven = true;
    return proof;
}

}  // namespace pilot
