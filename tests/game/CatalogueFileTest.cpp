/*
 * Writes small scene and catalogue files into a temporary data folder and checks how many discs a
 * VoliskData component holds once a real engine has loaded them. The test writes a catalogue and
 * names it in the fields given to discsAfterLoading(), which builds the scene around them, runs
 * one frame and returns the count. The log is compared too, because a count of zero does not tell
 * why a file was refused.
 */
#include "game/GameComponents.h"
#include "game/volisk/VoliskData.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"
#include "engine/render/RenderAssets.h"
#include "menu/gui/GuiComponents.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace game_test {

// Catalogue files are read as strictly as scenes: a bad one is refused with its place and the
// component keeps no discs.
class CatalogueFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders have to exist before the tests write files into them.
        std::filesystem::create_directories(folder_ / "scenes");
        std::filesystem::create_directories(folder_ / "catalogue");
        engine::registerRenderComponents(registry_);
        gui::registerGuiComponents(registry_);
        game::registerGameComponents(registry_);
    }

    void write(const std::string& path, const std::string& text) { folder_.write(path, text); }

    // Loads a scene with one "VoliskData" object whose fields are given; returns its disc count.
    int discsAfterLoading(const std::string& fields) {
        write("scenes/discs.json",
              R"({"objects": [{"name": "VoliskData", "components": [{"type": "VoliskData", "fields": )" + fields +
                  "}]}]}");
        engine::EngineDef def;
        def.dataFolder = folder_.path();
        def.registry = &registry_;
        engine::Engine engine(def);
        EXPECT_TRUE(engine.loadScene("discs"));
        // The count is read after a full frame, so that the component has had its start and first
        // update.
        engine.runFrame(1.0 / 60.0);
        engine::SceneObject* object = engine.find("VoliskData");
        // A missing object gives -1, which keeps a scene that failed to build apart from a refused
        // catalogue, which gives 0.
        const int count = object ? object->getComponent<game::VoliskData>()->getCount() : -1;
        engine.clear();
        return count;
    }

    static std::string disc(const char* id, int category) {
        // The id serves as the name too, so the messages show it in brackets, as in "index
        // 0(Volisk001)".
        return std::string(R"({"name": ")") + id + R"(", "id": ")" + id + R"(", "priceCategory": )" +
               std::to_string(category) + "}";
    }

    static std::string tenBonusDiscs() {
        std::string out;
        // Each entry brings its own leading comma, so the result must follow at least one disc
        // inside the array.
        for (int n = 1; n <= 10; ++n) out += ", " + disc(("BonusLevel" + std::to_string(n)).c_str(), 1);
        return out;
    }

    test_support::TempFolder folder_{"tarnwick-data"};
    engine::ComponentRegistry registry_;
};

TEST_F(CatalogueFileTest, SoundFileIsTakenAndBrokenOnesAreRefusedWithTheirPlace) {
    // Category 0 costs 0 and category 1 has the price -1. The bonus discs use category 1, as a
    // bonus disc must not have a price that can be paid.
    const std::string prices = R"("voliskPrices": [0, -1], "voliskRequiredLevels": [1, 0])";
    write("catalogue/good.json", "{" + prices + R"(, "volisks": [)" + disc("Volisk001", 0) + tenBonusDiscs() + "]}");
    // One ordinary disc and ten bonus discs make 11.
    EXPECT_EQ(discsAfterLoading(R"({"catalogue": "catalogue/good.json"})"), 11);

    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    // A place is line:column, counted from 1, and points at the value. In the first file two
    // spaces, the 14 characters of the quoted key, a colon and a space come before the bracket,
    // which gives 2:19.
    const Case cases[] = {
        {"unknown field", "{\n  \"voliskPricez\": [0]\n}", "catalogue/bad.json:2:19: unknown field 'voliskPricez'"},
        {"bad id", R"({"volisks": [{"id": "Volisk105"}]})", "catalogue/bad.json:1:21: \"Volisk105\" is not a volisk reference id"},
        {"unknown entry field", R"({"volisks": [{"colour": 1}]})", "\"colour\" is not a field of a volisk entry"},
        {"trailing comma", R"({"voliskPrices": [0],})", "catalogue/bad.json:1:"},
        {"duplicate disc",
         "{" + prices + R"(, "volisks": [)" + disc("Volisk001", 0) + ", " + disc("Volisk001", 0) + tenBonusDiscs() + "]}",
         "Volisk at index 0(Volisk001) has the same reference ID as volisk at index 1(Volisk001)"},
        {"bonus disc missing", "{" + prices + R"(, "volisks": [)" + disc("Volisk001", 0) + "]}",
         "The bonus volisk BonusLevel1 is missing"},
    };
    for (const Case& c : cases) {
        write("catalogue/bad.json", c.file);
        engine::LogCapture log;
        EXPECT_EQ(discsAfterLoading(R"({"catalogue": "catalogue/bad.json"})"), 0) << c.what;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.message)) << c.what;
    }

    engine::LogCapture log;
    EXPECT_EQ(discsAfterLoading(R"({"catalogue": "catalogue/none.json"})"), 0);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "VoliskData refused: catalogue/none.json could not be read"));
    EXPECT_EQ(discsAfterLoading(R"({"catalogue": "../outside.json"})"), 0);
}

}  // namespace game_test
