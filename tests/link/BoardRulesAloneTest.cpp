// Rule tests' guard: the board's rules and the games' rule tests stay clear of the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The board's rules are plain C++: what they include of the engine is its maths, its seeded
// random source and, on a Slot, the handles of the objects that show the cell (which the rules
// only carry along). An include of anything else would let the rules reach the scene again.
TEST(BoardRulesAlone, IncludeNoEngineSceneOrPicture) {
    const std::filesystem::path link = std::filesystem::path(ORCHARD_SOURCE_ASSETS).parent_path() / "src" / "link";
    const char* const rules[] = {"Map.h",        "MapSetup.cpp",   "MapLink.cpp", "MapShift.cpp", "BoardView.h",
                                 "ShiftWalks.h", "ShiftWalks.cpp", "PlayRules.h", "MoveType.h",   "MoveType.cpp",
                                 "Slot.h"};
    for (const char* file : rules) {
        std::ifstream in(link / file);
        ASSERT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#include \"", 0) != 0) continue;
            const std::string header = line.substr(10, line.find('"', 10) - 10);
            const bool allowed = header.rfind("link/", 0) == 0 || header == "engine/Math.h" ||
                                 header == "engine/Random.h" ||
                                 (std::string(file) == "Slot.h" && header == "engine/GameObject.h");
            EXPECT_TRUE(allowed) << file << " includes " << header;
            EXPECT_NE(header, "link/FruitItem.h") << file;
            EXPECT_NE(header, "link/SceneBoardView.h") << file;
        }
    }
}

// The headers a file includes by quotes, found beside it, under tests/ or under src/; every
// one of them read in turn, so that a fixture cannot bring the engine in behind the test.
void ReadWithIncludes(const std::filesystem::path& file, const std::filesystem::path& root,
                      std::set<std::filesystem::path>& seen, std::vector<std::pair<std::string, std::string>>& found) {
    if (!seen.insert(std::filesystem::weakly_canonical(file)).second) return;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        found.emplace_back(std::filesystem::relative(file, root).string(), line);
        if (line.rfind("#include \"", 0) != 0) continue;
        const std::string header = line.substr(10, line.find('"', 10) - 10);
        for (const auto& dir : {file.parent_path(), root / "tests", root / "src"})
            if (std::filesystem::exists(dir / header)) {
                ReadWithIncludes(dir / header, root, seen, found);
                break;
            }
    }
}

// The rule tests of every game run on the model alone: nothing they include makes an engine
// or a scene. The view tests and the model-against-scene tests live in files of their own.
TEST(BoardRulesAlone, RuleTestsMakeNoEngineAndUseNoSceneFixture) {
    const std::filesystem::path root = std::filesystem::path(ORCHARD_SOURCE_ASSETS).parent_path();
    const char* const ruleTests[] = {
        "tests/link/MapLinkTest.cpp",    "tests/link/MapShiftTest.cpp",     "tests/link/MapSetupTest.cpp",
        "tests/link/ShiftWalksTest.cpp", "tests/link/LevelDataTest.cpp",    "tests/game2048/RulesTest.cpp",
        "tests/game2048/ModelTest.cpp",  "tests/popstar/RulesTest.cpp",     "tests/popstar/ModelTest.cpp",
        "tests/blocks1010/RulesTest.cpp", "tests/blocks1010/GameTest.cpp",
    };
    for (const char* test : ruleTests) {
        ASSERT_TRUE(std::filesystem::exists(root / test)) << test;
        std::set<std::filesystem::path> seen;
        std::vector<std::pair<std::string, std::string>> lines;
        ReadWithIncludes(root / test, root, seen, lines);
        for (const auto& [file, line] : lines) {
            // The game's own headers may name the engine they are handed (LevelData::Of); a test
            // or a fixture that names it makes one.
            if (file.rfind("tests/", 0) == 0) {
                EXPECT_EQ(line.find("engine::Engine"), std::string::npos) << test << " through " << file << ": " << line;
            }
            if (line.rfind("#include \"", 0) != 0) continue;
            const std::string header = line.substr(10, line.find('"', 10) - 10);
            const std::string name = std::filesystem::path(header).filename().string();
            EXPECT_NE(header, "engine/Engine.h") << test << " through " << file;
            // SceneBoardFixture.h, SceneFixture.h, SceneBoardView.h, scenes/Scenes.h, PlayFixture.h
            EXPECT_TRUE(name.find("Scene") == std::string::npos && name != "PlayFixture.h")
                << test << " through " << file << " includes " << header;
        }
    }
}

}  // namespace
