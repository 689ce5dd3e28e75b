// Reading and writing a scene-sized JSON text with our lenient reader beside nlohmann-json and RapidJSON.
#include "common/serialization/ZanvoJson.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <random>
#include <string>

namespace {

using Zanvo::Common::Serialization::Parsing::ZanvoJson;

// About 2 MB of objects shaped like a level scene: transforms, components with fields, children.
const std::string& SceneText() {
    static const std::string text = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> coord(-500.0, 500.0);
        std::uniform_int_distribution<int> pick(0, 9);
        static const char* types[] = {"MeshRenderer", "BoxCollider", "StarBehaviour", "BoostRing", "Fan", "SpeedZone"};
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        int id = 0;
        auto makeObject = [&](const std::string& name) {
            nlohmann::ordered_json o;
            o["name"] = name + "_" + std::to_string(id++);
            o["tag"] = pick(rng) < 3 ? "tunnelEntry" : "Untagged";
            o["layer"] = pick(rng);
            o["active"] = pick(rng) != 0;
            o["transform"] = {{"position", {coord(rng), coord(rng), coord(rng)}},
                              {"rotation", {coord(rng) / 500, coord(rng) / 500, coord(rng) / 500, 1.0}},
                              {"scale", {1.0, 1.0, 1.0}}};
            nlohmann::ordered_json components = nlohmann::ordered_json::array();
            for (int c = 0; c < 2; ++c) {
                components.push_back({{"type", types[pick(rng) % 6]},
                                      {"fields",
                                       {{"strength", coord(rng)},
                                        {"count", pick(rng) * 17},
                                        {"mesh", "Meshes/Level/piece_" + std::to_string(pick(rng))},
                                        {"color", {0.5, 0.25, 1.0, 1.0}},
                                        {"target", {{"ref", "object_" + std::to_string(pick(rng))}}}}}});
            }
            o["components"] = components;
            return o;
        };
        std::string out;
        while (out.size() < 2'000'000) {
            for (int batch = 0; batch < 50; ++batch) {
                nlohmann::ordered_json parent = makeObject("group");
                nlohmann::ordered_json children = nlohmann::ordered_json::array();
                for (int k = 0; k < 3; ++k) children.push_back(makeObject("child"));
                parent["children"] = children;
                objects.push_back(parent);
            }
            out = nlohmann::ordered_json{{"name", "level_1"}, {"objects", objects}}.dump(2);
        }
        return out;
    }();
    return text;
}

void BM_Parse_Zanvo(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) benchmark::DoNotOptimize(ZanvoJson::Deserialize(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_Nlohmann(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_RapidJson(benchmark::State& state) {
    const std::string& text = SceneText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Write_Zanvo(benchmark::State& state) {
    const auto tree = ZanvoJson::Deserialize(SceneText());
    for (auto _ : state) benchmark::DoNotOptimize(ZanvoJson::Serialize(tree));
}

void BM_Write_Nlohmann(benchmark::State& state) {
    const auto tree = nlohmann::json::parse(SceneText());
    for (auto _ : state) benchmark::DoNotOptimize(tree.dump());
}

void BM_Write_RapidJson(benchmark::State& state) {
    rapidjson::Document doc;
    doc.Parse(SceneText().c_str());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
}

BENCHMARK(BM_Parse_Zanvo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Zanvo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_RapidJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
