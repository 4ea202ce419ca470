#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
