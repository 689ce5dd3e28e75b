// Loading a generated scene of 5000 objects with two components each, beside nlohmann-json
// parsing the same text alone.
#include "engine/ComponentRegistry.h"
#include "engine/DataFile.h"
#include "engine/Engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class Spinner : public engine::Component {
public:
    float speed = 0;
    glm::vec3 axis{0, 1, 0};
    std::string label;
    // The names given here have to match the keys under "fields" in the text that Fixture writes.
    static void registerFields(engine::FieldList<Spinner>& f) {
        f.field("speed", &Spinner::speed).field("axis", &Spinner::axis).field("label", &Spinner::label);
    }
};

class Pickup : public engine::Component {
public:
    int value = 0;
    bool coin = false;
    engine::Colour tint;
    // Given in the text as the id of another object, such as "s1", not as a nested object.
    engine::SceneObject* next = nullptr;
    static void registerFields(engine::FieldList<Pickup>& f) {
        f.field("value", &Pickup::value).field("coin", &Pickup::coin).field("tint", &Pickup::tint).field("next", &Pickup::next);
    }
};

constexpr int OBJECT_COUNT = 5000;

struct Fixture {
    std::filesystem::path folder;
    std::string text;

    Fixture() {
        // Both types are registered before any benchmark body can load the scene that names them.
        engine::ComponentRegistry::global().add<Spinner>("Spinner");
        engine::ComponentRegistry::global().add<Pickup>("Pickup");
        folder = std::filesystem::temp_directory_path() / "tarnwick-bench-scene";
        std::filesystem::create_directories(folder / "scenes");
        std::ostringstream out;
        out << "{\"objects\": [\n";
        for (int i = 0; i < OBJECT_COUNT; ++i) {
            // Object 8 gets position [4, 1.25, -2], speed 11.5, value 3 and coin false. The
            // largest coordinates, 2499.5 and 1249.75, still fit the stream's default six digits,
            // so none is rounded. Each "next" names the following object, which comes later in the
            // text, and the last one wraps round to "s0". The last object also goes without a
            // comma, which JSON would reject.
            out << "  {\"name\": \"Star" << i << "\", \"id\": \"s" << i << "\", \"tag\": \"star\", \"layer\": 8, "
                << "\"position\": [" << i * 0.5 << ", 1.25, " << -i * 0.25 << "], \"rotation\": [0, " << i % 360
                << ", 0], \"components\": [\n"
                << "    {\"type\": \"Spinner\", \"fields\": {\"speed\": " << 10 + i % 7 << ".5, \"axis\": [0, 1, 0], "
                << "\"label\": \"star number " << i << "\"}},\n"
                << "    {\"type\": \"Pickup\", \"fields\": {\"value\": " << i % 5 << ", \"coin\": "
                << (i % 3 == 0 ? "true" : "false") << ", \"tint\": [1, 0.8, 0.2, 1], \"next\": \"s"
                << (i + 1) % OBJECT_COUNT << "\"}}]}" << (i + 1 < OBJECT_COUNT ? "," : "") << "\n";
        }
        out << "]}\n";
        text = out.str();
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before a benchmark reads it. Binary mode keeps its length equal to text.size(), which
        // the byte rates use.
        std::ofstream(folder / "scenes" / "big.json", std::ios::binary) << text;
    }
    ~Fixture() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

Fixture& fixture() {
    // Built on the first call and shared by all three benchmarks. They call it ahead of their
    // loops, so generating the text is not timed.
    static Fixture f;
    return f;
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) {
        // The tree is destroyed at the end of each iteration, so the time includes freeing it.
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_DataFileParse(benchmark::State& state) {
    const std::string& text = fixture().text;
    for (auto _ : state) {
        engine::DataError error;
        auto file = engine::DataFile::parse("scenes/big.json", text, error);
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DataFileParse)->Unit(benchmark::kMillisecond);

// Read, check, create the 5000 objects with their 10000 components, bind and run their
// creation hooks: everything a scene switch costs except destroying the old scene.
void BM_SceneLoad(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Building the engine is left out of the time. The inner block makes its destructor run
        // while the clock is stopped again, and the clock is restarted before the iteration ends.
        state.PauseTiming();
        {
            auto engine = std::make_unique<engine::Engine>(engine::EngineDef{f.folder});
            state.ResumeTiming();
            engine->loadScene("big");
            engine->runFrame(0.0);
            benchmark::DoNotOptimize(engine->objectCount());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // Based on the text size, as in the two parse benchmarks, so the three rates can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
