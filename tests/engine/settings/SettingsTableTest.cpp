/*
 * Checks the settings table against a standard map that receives the same changes, and the
 * in-memory store built for the same kinds of value. A long run of random sets and erases is
 * applied to both table and map, and ExpectSame compares them at intervals, at the end and after a
 * clear. The second test looks at keys and values passed as views into a longer string.
 */
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <variant>

namespace {

using engine::SettingsTable;
using Model = std::unordered_map<std::string, std::variant<int, float, std::string>>;

// Looks up every key, including those the model lacks, so an erased key that can still be found is
// caught. The walk with forEach must then visit as many entries as the model has, each with a key
// the model knows.
void ExpectSame(const SettingsTable& table, const Model& model, const std::vector<std::string>& keys) {
    ASSERT_EQ(table.size(), model.size());
    for (const std::string& key : keys) {
        SettingsTable::Item item;
        const auto it = model.find(key);
        ASSERT_EQ(table.find(key, item), it != model.end()) << key;
        if (it == model.end()) continue;
        if (const int* i = std::get_if<int>(&it->second)) {
            ASSERT_EQ(item.kind, SettingsTable::Kind::Int) << key;
            ASSERT_EQ(item.intValue, *i) << key;
        } else if (const float* f = std::get_if<float>(&it->second)) {
            ASSERT_EQ(item.kind, SettingsTable::Kind::Float) << key;
            ASSERT_EQ(item.floatValue, *f) << key;
        } else {
            ASSERT_EQ(item.kind, SettingsTable::Kind::String) << key;
            ASSERT_EQ(*item.text, std::get<std::string>(it->second)) << key;
        }
    }
    std::size_t seen = 0;
    table.forEach([&](std::string_view key, const SettingsTable::Item&) {
        ++seen;
        EXPECT_TRUE(model.count(std::string(key))) << key;
    });
    EXPECT_EQ(seen, model.size());
}

TEST(SettingsTable, FollowsAPlainMapThroughGrowthDeletesAndReclaiming) {
    // Keys short and long, empty, with a NUL inside, and sharing long prefixes.
    std::vector<std::string> keys = {"", std::string("a\0b", 3), std::string("a\0c", 3)};
    for (int i = 0; i < 3000; ++i) {
        // Every third key is short: 3 gives "k3", while 4 gives "lvl.leisure04.Level4.medal".
        keys.push_back(i % 3 == 0 ? "k" + std::to_string(i)
                                  : "lvl.leisure0" + std::to_string(i % 10) + ".Level" + std::to_string(i) + ".medal");
    }
    // A fixed seed repeats the same steps in each run, so a failure can be reproduced.
    std::mt19937 rng(4);
    SettingsTable table;
    Model model;
    for (int step = 0; step < 60'000; ++step) {
        // The first 20000 steps draw from all 3003 keys to make the table grow; the rest use the
        // first 200, so the same keys are set and erased again and again.
        const std::string& key = keys[rng() % (step < 20'000 ? keys.size() : 200)];
        switch (rng() % 8) {
            case 0:
            case 1:
                table.setInt(key, step);
                model[key] = step;
                break;
            case 2:
                table.setFloat(key, step * 0.5f);
                model[key] = step * 0.5f;
                break;
            case 3: {
                const std::string text(rng() % 40, char('a' + step % 26));
                table.setString(key, text);
                model[key] = text;
                break;
            }
            // Values 4 to 7 land here, so about half of the steps erase, often a key that is not
            // there.
            default:
                table.erase(key);
                model.erase(key);
                break;
        }
        if (step % 9973 == 0) ExpectSame(table, model, keys);
    }
    ExpectSame(table, model, keys);
    table.clear();
    model.clear();
    ExpectSame(table, model, keys);
    table.setString("x", "y");
    model["x"] = std::string("y");
    ExpectSame(table, model, keys);
}

TEST(SettingsTable, StoreLooksUpAViewWithoutReadingPastIt) {
    engine::MemorySettingsStore store;
    const std::string text = "volume.music.extra";
    // The view has no NUL at its end: reading on would give "volume.music.extra", a different key.
    const std::string_view music = std::string_view(text).substr(0, 12);  // "volume.music"
    store.setFloat(music, 0.25f);
    EXPECT_EQ(store.getFloat("volume.music"), 0.25f);
    EXPECT_FALSE(store.hasKey(text));
    EXPECT_EQ(store.getInt(music, -1), -1);  // stored as a float
    // Skips the 7 characters of "volume." and replaces the float, so a single entry is left.
    store.setString(music, std::string_view(text).substr(7));
    EXPECT_EQ(store.getString("volume.music"), "music.extra");
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");
    const auto values = store.values();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(std::get<std::string>(values.at("volume.music")), "music.extra");
}

}  // namespace
