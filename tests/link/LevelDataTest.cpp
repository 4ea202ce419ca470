// Rule tests: the level texts and their parser.
#include "link/LevelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "profile/Config.h"

namespace orchard {
namespace {

namespace fs = std::filesystem;

using Codes = std::vector<std::int32_t>;

// CurrentLevel must be set before the call, as it picks the block to read. The record comes in by
// reference, so a test can parse several texts into one and see what a load leaves behind. The
// name "fixture" starts each error text.
ParseResult Parse(LevelData& data, std::string_view text, std::int32_t level = 1, const Config& config = {}) {
    data.CurrentLevel = level;
    return data.ProcessGameDataFromString(text, config, "fixture");
}

// A fresh assets folder per test, holding the given level texts.
class AssetsFolder {
public:
    // The folder is named after the suite and the test, so tests running side by side do not share
    // one. An AssetsFolder must be made inside a running test, because current_test_info is null
    // outside one.
    AssetsFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("orchard-leveldata-" + std::string(test->test_suite_name()) + "-" + test->name());
        // Clears what an interrupted earlier run may have left, which could otherwise supply a
        // text this test expects to be missing.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // The folder goes with this object, so it is declared before the Resources that reads from it
    // and outlives it.
    ~AssetsFolder() { fs::remove_all(root_); }

    // Takes the name the way a load asks for it, such as "Maps/Easy1", and adds the extension.
    // Writing a name again replaces the text. Binary mode keeps line ends as given on every
    // platform.
    void Write(const std::string& resource, std::string_view text) {
        fs::path file = root_ / (resource + ".txt");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

TEST(MoveType, NamesAndNumbersAreTheLevelTextFormat) {
    // The position in this list is the enum's number, so inserting or reordering a value in
    // MoveType fails here. A new type goes at the end, with its name added.
    const std::vector<std::string_view> names = {
        "None", "Down", "Up", "Left", "Right", "UpDown", "LeftRight", "Up1Down2", "Left1Right2",
        "UpperLeftlowerRight", "UpperRightlowerLeft", "LeftDownRightUp", "Triangle", "Zigzag", "Zigzag2",
        "RollIn", "RollOut", "Sequence", "DownAdd", "NoneAdd1", "NoneAdd2", "DownAdd2", "ZigzagAdd",
        "RollInAdd", "SequenceAdd", "Round", "leftRightCombine"};
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kMoveTypeCount));
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto type = static_cast<MoveType>(i);
        EXPECT_EQ(MoveTypeName(type), names[i]);
        EXPECT_EQ(MoveTypeFromName(names[i]), type);
    }
    // Lookup ignores case but is otherwise exact: a number is refused even where it is a valid
    // type (24 is SequenceAdd), and a trailing blank is not trimmed.
    EXPECT_EQ(MoveTypeFromName("zigzagadd"), MoveType::ZigzagAdd);
    EXPECT_EQ(MoveTypeFromName("LEFTRIGHTCOMBINE"), MoveType::leftRightCombine);
    EXPECT_EQ(MoveTypeFromName("24"), std::nullopt);
    EXPECT_EQ(MoveTypeFromName("Zigzag "), std::nullopt);
    EXPECT_EQ(MoveTypeFromName(""), std::nullopt);
    // 27 is one past the last type and gives an empty name, whereas an unknown game mode is
    // written as its number.
    EXPECT_EQ(MoveTypeName(static_cast<MoveType>(27)), "");
    EXPECT_EQ(GameModeName(GameMode::easy), "easy");
    EXPECT_EQ(GameModeName(static_cast<GameMode>(7)), "7");
}

TEST(LevelData, ReadsAFullBlock) {
    LevelData data;
    auto result = Parse(data,
                        "Level 1\n"
                        "Mode 2\n"
                        "FS 100\n"
                        "FN 2\n"
                        "MOVE Down\n"
                        "ADD 3\n"
                        "STAR1 90\n"
                        "STAR2 -60\n"
                        "STAR3 +30\n"
                        "STAKE 2\n"
                        "HIDE 1\n"
                        "ICE 4\n"
                        "SIZE 8 X 10\n"
                        "0 1 1 1 1 1 1 0\n"
                        "1 1 1 1 1 1 1 1\n"
                        "Level 2\n"
                        "FN 6\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.blockFound);
    EXPECT_EQ(data.GameMode, GameMode::Quick);
    // The "FN 6" under "Level 2" must not reach this record: reading stops at the next level
    // header.
    EXPECT_EQ(data.RepeatNumber, 2);
    EXPECT_EQ(data.MoveType, MoveType::Down);
    EXPECT_EQ(data.AddNumber, 3);
    EXPECT_EQ(data.StakeNumber, 2);
    EXPECT_EQ(data.HideNumber, 1);
    EXPECT_EQ(data.IceNumber, 4);
    EXPECT_EQ(data.Time1, 90);
    EXPECT_EQ(data.Time2, -60);
    EXPECT_EQ(data.Time3, 30);
    EXPECT_EQ(data.XMax, 8);
    EXPECT_EQ(data.YMax, 10);
    // 8 columns by 10 rows. The two grid lines fill the first 16 entries and the other 64 keep the
    // default code 1.
    ASSERT_EQ(data.MapType.size(), 80u);
    EXPECT_EQ(data.MapType[0], 0);  // row 0 is the first grid line
    EXPECT_EQ(data.MapType[7], 0);
    EXPECT_EQ(data.MapType[8], 1);
    EXPECT_EQ(data.MapType[79], 1);  // rows no line reaches stay cells
    // The table of cell data exists only when some cell is written as code:data.
    EXPECT_FALSE(data.MapData.has_value());
    EXPECT_EQ(data.SequenceLength, 0);
    EXPECT_EQ(data.FruitSize, 100);
    EXPECT_EQ(data.XOffset, -350);  // column 0 at x = -3.5, column 7 at +3.5
    // Half a cell, less half the grid's height, plus a fixed 40: 100 / 2 - 10 * 100 / 2 + 40 =
    // -410.
    EXPECT_EQ(data.YOffset, 50 - 500 + 40);
}

TEST(LevelData, HeaderIsAPrefixTest) {
    LevelData data;
    const char* text =
        "Level 10\nSIZE 3X1\n"
        "Level 1\nSIZE 2X1\n";
    // The first line that begins with "Level 1" wins, and "Level 10" does, so level 1 gets the
    // width 3 of the wrong-looking block. A text must therefore list level 1 before level 10.
    ASSERT_TRUE(Parse(data, text, 1).ok);
    EXPECT_EQ(data.XMax, 3);
    // In rising order both are found: "Level 1" does not begin with "Level 10", so the search goes
    // on to the second block. Lines before the first header are ignored.
    ASSERT_TRUE(Parse(data, "# notes before\nLevel 1\nSIZE 2X1\nLevel 10\nSIZE 3X1\n", 10).ok);
    EXPECT_EQ(data.XMax, 3);
}

TEST(LevelData, BlockWithoutGridLinesIsAFullRectangle) {
    LevelData data;
    ASSERT_TRUE(Parse(data, "Level 1\nSIZE 3X2\n").ok);
    EXPECT_EQ(data.MapType, Codes(6, 1));
    EXPECT_FALSE(data.MapData.has_value());
}

TEST(LevelData, GridPieceForms) {
    LevelData data;
    // Blanks alone separate pieces. Commas, dots and underscores around a code are dropped, and a
    // tab does not split, so the second line is one piece that sets one cell and leaves the other
    // seven at 1.
    ASSERT_TRUE(Parse(data, "Level 1\nSIZE 8X2\n,1 1. 1_ B 2:7 0 1._ a,\r\n\t1\tZ\n").ok);
    // A letter's code is its character value less 55: B is 66 - 55 = 11 and a is 97 - 55 = 42.
    // Lower case is not folded to upper case.
    EXPECT_EQ(data.MapType, (Codes{1, 1, 1, 11, 2, 0, 1, 97 - 55,  //
                                   1, 1, 1, 1, 1, 1, 1, 1}));       // "\t1\tZ" is one piece
    ASSERT_TRUE(data.MapData.has_value());
    // The data table is as long as MapType. The 7 of "2:7" lands at the index of its cell, 4, and
    // cells without data hold 0.
    EXPECT_EQ(*data.MapData, (Codes{0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LevelData, SequenceNumbers) {
    struct Case {
        const char* lines;
        Codes first;  // leading entries of Sequence
        std::int32_t length;
    };
    // Numbers are stored last first, across lines too: "1 2 3" then "4 5" gives 5 4 3 2 1. A comma
    // is dropped and does not separate, so "12,13" is the single number 1213. An SQ line without
    // numbers is accepted and leaves the length 0.
    const Case cases[] = {
        {"SQ 12, 13\n", {13, 12}, 2},
        {"SQ 12,13\n", {1213}, 1},
        {"SQ 1 2 3\nSQ  4 5 \r\n", {5, 4, 3, 2, 1}, 5},
        {"SQ -7\n", {-7}, 1},
        {"SQ   \n", {0}, 0},
    };
    for (const auto& c : cases) {
        LevelData data;
        // The SQ lines come after MOVE and SIZE, because the table is sized from the grid.
        std::string text = std::string("Level 1\nMOVE SequenceAdd\nSIZE 2X3\n") + c.lines;
        auto result = Parse(data, text);
        ASSERT_TRUE(result.ok) << c.lines << result.error;
        ASSERT_TRUE(data.Sequence.has_value());
        // The table has one entry for each of the 2 * 3 cells however few numbers are given;
        // SequenceLength tells how many count.
        EXPECT_EQ(data.Sequence->size(), 6u);
        EXPECT_EQ(Codes(data.Sequence->begin(), data.Sequence->begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first)
            << c.lines;
        EXPECT_EQ(data.SequenceLength, c.length) << c.lines;
    }
}

TEST(LevelData, SequenceLevelGetsItsOwnTable) {
    LevelData data;
    auto result = Parse(data, "Level 1\nMOVE Sequence\nSIZE 3X1\nSQ 0 1 2\n");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(data.Sequence.has_value());
    // Here the numbers fill the table exactly, so the whole of it can be compared: 0 1 2 is stored
    // as 2 1 0.
    EXPECT_EQ(*data.Sequence, (Codes{2, 1, 0}));
    EXPECT_EQ(data.SequenceLength, 3);
}

TEST(LevelData, DefaultsAndKeptFieldsAcrossLoads) {
    LevelData data;
    // The first load gives each field a value unlike its default, so the second load shows which
    // fields are reset and which are kept.
    ASSERT_TRUE(Parse(data, "Level 1\nMode 3\nFN 2\nADD 3\nSTAKE 2\nICE 1\nHIDE 1\nSTAR2 50\nFS 100\n"
                            "MOVE zigzagadd\nSIZE 2X2\n2:5\n").ok);
    EXPECT_EQ(data.MoveType, MoveType::ZigzagAdd);
    ASSERT_TRUE(data.MapData.has_value());

    // This block sets STAR1 alone. The repeat number returns to 4 and the four counts to 0, while
    // the other times, the mode, the move, the size and the cell codes stay from the load before.
    ASSERT_TRUE(Parse(data, "Level 2\nSTAR1 70\n", 2).ok);
    EXPECT_EQ(data.RepeatNumber, 4);
    EXPECT_EQ(data.AddNumber, 0);
    EXPECT_EQ(data.StakeNumber, 0);
    EXPECT_EQ(data.IceNumber, 0);
    EXPECT_EQ(data.HideNumber, 0);
    EXPECT_EQ(data.Time1, 70);
    EXPECT_EQ(data.Time2, 50);
    EXPECT_EQ(data.GameMode, GameMode::Midnight);
    EXPECT_EQ(data.MoveType, MoveType::ZigzagAdd);
    EXPECT_EQ(data.MapType, (Codes{2, 1, 1, 1}));
    EXPECT_FALSE(data.MapData.has_value()) << "the block wrote no code:data cell";

    // No block at all: nothing read, derived fields worked out again.
    auto result = Parse(data, "Level 1\nSIZE 5X5\n", 3);
    // A text without the wanted level is not an error, so a caller has to look at blockFound as
    // well as ok. The size stays 2, not the 5 of level 1's block.
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.blockFound);
    EXPECT_EQ(data.XMax, 2);
}

TEST(LevelData, ScreenShapeScalesTheCells) {
    struct Case {
        bool longScreen, fullScreen, pad;
        float fruitSize, yOffset;
    };
    // A long screen shrinks cells to 0.8 and a full screen to 0.85; with both set, the long
    // screen's factor is used alone. A pad keeps the size and raises the fixed part of the offset
    // from 40 to 60.
    const Case cases[] = {
        {false, false, false, 100, 50 - 100 + 40},
        {true, false, false, 80, 40 - 80 + 40},
        {false, true, false, 85, 42.5f - 85 + 40},
        {true, true, false, 80, 40 - 80 + 40},
        {false, false, true, 100, 50 - 100 + 60},
    };
    for (const auto& c : cases) {
        Config config;
        config.isLongScreen = c.longScreen;
        config.isFullScreen = c.fullScreen;
        LevelData data;
        data.IsPad = c.pad;
        ASSERT_TRUE(Parse(data, "Level 1\nFS 100\nSIZE 3X2\n", 1, config).ok);
        EXPECT_FLOAT_EQ(data.FruitSize, c.fruitSize);
        // Three columns put the first one two half-cells left of centre: -(3 - 1) / 2 * size,
        // which is -size.
        EXPECT_FLOAT_EQ(data.XOffset, -c.fruitSize);
        EXPECT_FLOAT_EQ(data.YOffset, c.yOffset);
    }
}

TEST(LevelData, WindowsLineEnds) {
    LevelData data;
    // The blank lines and the line of two spaces must be skipped: counted as grid lines, they
    // would exceed the two rows of SIZE 2X2 and the text would be refused.
    auto result = Parse(data, "Level 1\r\nFS 100\r\nMOVE RollIn\r\n\r\nSIZE 2X2\r\n1 0,\r\n0 1\r\n\r\n  \r\nLevel 2\r\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(data.MoveType, MoveType::RollIn);
    EXPECT_EQ(data.MapType, (Codes{1, 0, 0, 1}));
}

TEST(LevelData, RefusedLinesNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* expected;
    };
    // Lines count from 1 over the whole text, with the header and blank lines included. The
    // numbers sit just past their limits: 2147483648 is one more than a 32-bit integer holds, and
    // 65 is one over the largest side. The last cases hold the order of lines: SIZE before the
    // grid, MOVE and SIZE before SQ, and no new SIZE once SQ has filled its table.
    const Case cases[] = {
        {"Level 1\nFS abc\n", 2, "\"FS <integer>\", found \"FS abc\""},
        {"Level 1\n\nFN 12x\n", 3, "\"FN <integer>\""},
        {"Level 1\r\n\r\nSTAR1 99999999999\r\n", 3, "\"STAR1 <integer>\""},
        {"Level 1\nSTAR3 2147483648\n", 2, "\"STAR3 <integer>\""},
        {"Level 1\nADD +-1\n", 2, "\"ADD <integer>\""},
        {"Level 1\nMode\n", 2, "\"Mode <integer>\""},
        {"Level 1\nSTAKE 1 2\n", 2, "\"STAKE <integer>\""},
        {"Level 1\nHIDE 0x10\n", 2, "\"HIDE <integer>\""},
        {"Level 1\nICE 1.5\n", 2, "\"ICE <integer>\""},
        {"Level 1\nMOVE Sideways\n", 2, "known movement name"},
        {"Level 1\nMOVE 3\n", 2, "known movement name"},
        {"Level 1\nSIZE 8x10\n", 2, "\"SIZE <columns>X<rows>\", found \"SIZE 8x10\""},
        {"Level 1\nSIZE 8X\n", 2, "\"SIZE <columns>X<rows>\""},
        {"Level 1\nSIZE 2X3X4\n", 2, "\"SIZE <columns>X<rows>\""},
        {"Level 1\nSIZE 0X5\n", 2, "1 to 64 columns and rows"},
        {"Level 1\nSIZE 4X-2\n", 2, "1 to 64 columns and rows"},
        {"Level 1\nSIZE 65X2\n", 2, "1 to 64 columns and rows"},
        {"Level 1\nSIZE 2X1\n1 1\n1 1\n", 4, "at most 1 grid lines"},
        {"Level 1\nSIZE 2X1\n1 1 1\n", 3, "at most 2 cells in a grid line"},
        {"Level 1\nSIZE 2X1\n1 ._\n", 3, "a cell code (a digit or a letter), found \"._\""},
        {"Level 1\nSIZE 2X1\n1 2:x\n", 3, "\"<code>:<data>\""},
        {"Level 1\nSIZE 2X1\n1 :\n", 3, "\"<code>:<data>\""},
        {"Level 1\n1 1\nSIZE 2X1\n", 2, "\"SIZE <columns>X<rows>\" before the grid lines"},
        {"Level 1\nMOVE SequenceAdd\nSIZE 1X2\nSQ 1 2 3\n", 4, "at most 2 \"SQ\" numbers"},
        {"Level 1\nMOVE Sequence\nSIZE 2X2\nSQ 1\nSQ 2 x\n", 5, "\"SQ <numbers separated by blanks>\""},
        {"Level 1\nSIZE 2X2\nSQ 1\n", 3, "before the \"SQ\" lines"},
        {"Level 1\nMOVE SequenceAdd\nSIZE 2X2\nSQ 1 2 3 4\nSIZE 1X2\n", 5, "before the \"SQ\" lines"},
    };
    for (const auto& c : cases) {
        // A fresh record for each case, since a size or a sequence kept from another case could
        // change which rule refuses the line.
        LevelData data;
        auto result = Parse(data, c.text);
        EXPECT_FALSE(result.ok) << c.text;
        const std::string prefix = "fixture:" + std::to_string(c.line) + ": expected ";
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // error begins with the source name, the line and "expected".
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << c.text << "\n" << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.text << "\n" << result.error;
    }
}

TEST(LevelData, RefusedLoadKeepsWhatEarlierLinesSet) {
    LevelData data;
    // Lines write straight into the record and a refusal does not undo them: FS, FN and SIZE stay,
    // while STAR2 after the bad line is not read. A record from a refused load is half filled.
    ASSERT_FALSE(Parse(data, "Level 1\nFS 120\nFN 6\nSIZE 3X3\nSTAR1 x\nSTAR2 80\n", 1).ok);
    EXPECT_EQ(data.FruitSize, 120);  // not yet scaled, no offsets worked out
    EXPECT_EQ(data.RepeatNumber, 6);
    EXPECT_EQ(data.XMax, 3);
    EXPECT_EQ(data.Time2, 0);
    EXPECT_EQ(data.XOffset, 0);
}

TEST(LevelData, GridLineWithDataNeedsItsOwnSize) {
    // The previous load dropped its data table; a block that relies on its grid cannot add data.
    LevelData data;
    ASSERT_TRUE(Parse(data, "Level 1\nSIZE 2X1\n").ok);
    auto result = Parse(data, "Level 2\n1 3:4\n", 2);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("fixture:2: expected \"SIZE <columns>X<rows>\" before"), std::string::npos)
        << result.error;
    // Plain codes may rely on the grid kept from the earlier load: the 2 by 1 size still holds, so
    // "0 1" fills it.
    ASSERT_TRUE(Parse(data, "Level 2\n0 1\n", 2).ok);
    EXPECT_EQ(data.MapType, (Codes{0, 1}));
}

TEST(LevelData, LoadChoosesTheLevelText) {
    AssetsFolder assets;
    // Each text gives its level its own width, so XMax tells which text was read.
    assets.Write("Maps/Easy1", "Level 1\nSIZE 1X1\nLevel 10\nSIZE 10X1\n");
    // Each text covers ten levels: 1 to 10 are in the first, 11 to 20 in the second, so 23 is in
    // the third and 45 in the fifth. The mode chooses the name before the number, and mode 0 has
    // none.
    assets.Write("Maps/Easy2", "Level 11\nSIZE 11X1\n");
    assets.Write("Maps/Classic3", "Level 23\nSIZE 23X1\n");
    assets.Write("Maps/5", "Level 45\nSIZE 45X1\n");
    assets.Write("MapsHD/Easy1", "Level 7\nSIZE 7X1\n");
    engine::Resources resources(assets.Root());
    struct Case {
        int mode;
        bool pad;
        std::int32_t level;
        std::int32_t xMax, currentLevel;
    };
    // The first five cases find their own text. The others ask for a level of zero or for a text
    // that is not there, and end at level 1 of Maps/Easy1, with CurrentLevel changed to match. The
    // largest integer checks that working out the text's number copes with it.
    const Case cases[] = {
        {1, false, 10, 10, 10}, {1, false, 11, 11, 11}, {2, false, 23, 23, 23}, {0, false, 45, 45, 45},
        {1, true, 7, 7, 7},     {1, false, 0, 1, 1},    {2, false, 95, 1, 1},   {3, true, 2, 1, 1},
        {1, false, 2147483647, 1, 1},
    };
    for (const auto& c : cases) {
        Config config;
        config.SetCurrentMode(c.mode);
        config.isPad = c.pad;
        LevelData data;
        engine::Log log;
        auto result = data.LoadDataFromLocal(c.level, resources, config, 720, 1280, &log);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(data.XMax, c.xMax) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(data.CurrentLevel, c.currentLevel) << "mode " << c.mode << " level " << c.level;
    }
}

TEST(LevelData, LoadWorksOutIsPadFromTheScreen) {
    AssetsFolder assets;
    assets.Write("Maps/Easy1", "Level 1\nFS 100\nSIZE 1X1\n");
    engine::Resources resources(assets.Root());
    struct Case {
        float width, height;
        bool pad;
    };
    // A screen is a pad when its height is less than 1.5 times its width: 1499 / 1000 is, 1500 /
    // 1000 is not. A width of zero counts as no pad, which avoids dividing by it.
    for (const Case& c : {Case{720, 1280, false}, Case{768, 1024, true}, Case{1000, 1500, false},
                          Case{1000, 1499, true}, Case{0, 1280, false}}) {
        LevelData data;
        // The config is the same in each case, so a change in IsPad can come from the screen's
        // size alone.
        ASSERT_TRUE(data.LoadDataFromLocal(1, resources, Config{}, c.width, c.height).ok);
        EXPECT_EQ(data.IsPad, c.pad) << c.width << "x" << c.height;
        // With one row of size 100 the grid part cancels, 50 - 50, and leaves the bare 60 or 40.
        EXPECT_EQ(data.YOffset, c.pad ? 60 : 40);
    }
}

TEST(LevelData, LoadReportsAndLogsErrors) {
    AssetsFolder assets;
    engine::Resources resources(assets.Root());
    LevelData data;
    engine::Log log;
    // The folder is still empty, so the fallback text is missing as well and the load has to fail.
    // The log gets the same words as the result.
    auto missing = data.LoadDataFromLocal(3, resources, Config{}, 720, 1280, &log);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("Maps/Easy1"), std::string::npos) << missing.error;
    EXPECT_TRUE(log.Contains(missing.error));

    assets.Write("Maps/Easy2", "Level 12\nFS 100\nSIZE 3x3\n");
    // Cleared so that the next check cannot be met by a message from the load before.
    log.Clear();
    auto refused = data.LoadDataFromLocal(12, resources, Config{}, 720, 1280, &log);
    EXPECT_FALSE(refused.ok);
    // A loaded text's errors start with its resource name, where the parser tests see "fixture".
    EXPECT_EQ(refused.error.rfind("Maps/Easy2:3: expected \"SIZE <columns>X<rows>\"", 0), 0u) << refused.error;
    EXPECT_TRUE(log.Contains(refused.error));

    assets.Write("Maps/Easy2", "Level 11\nSIZE 3X3\n");
    log.Clear();
    // The same Resources serves the three loads, so it has to return the rewritten text. Level 12
    // belongs to this text but has no block in it, which is logged although the load succeeds.
    auto absent = data.LoadDataFromLocal(12, resources, Config{}, 720, 1280, &log);
    EXPECT_TRUE(absent.ok);
    EXPECT_FALSE(absent.blockFound);
    EXPECT_TRUE(log.Contains("Maps/Easy2: no line begins with \"Level 12\""));
}

TEST(LevelData, PlaceholderLevelsAreWellFormed) {
    engine::Resources resources(ORCHARD_SOURCE_ASSETS);
    // Both folders are checked, each with a screen of its own shape, because IsPad follows the
    // screen while the folder follows the config.
    for (bool pad : {false, true}) {
        Config config;
        config.SetCurrentMode(1);
        config.isPad = pad;
        for (std::int32_t level = 1; level <= 10; ++level) {
            SCOPED_TRACE((pad ? "MapsHD level " : "Maps level ") + std::to_string(level));
            LevelData data;
            auto result = data.LoadDataFromLocal(level, resources, config, pad ? 768 : 720, pad ? 1024 : 1280);
            ASSERT_TRUE(result.ok) << result.error;
            ASSERT_TRUE(result.blockFound);
            EXPECT_EQ(data.CurrentLevel, level);
            std::int32_t cells = 0;
            for (auto code : data.MapType) {
                EXPECT_TRUE(code == 0 || code == 1);
                cells += code == 1;
            }
            // Every kind dealt an even number of times, so every fruit can be linked.
            EXPECT_EQ(data.RepeatNumber % 2, 0);
            // Each kind is dealt RepeatNumber times, so the cells must divide evenly: with a
            // repeat of 4, 48 cells make 12 groups and 50 would leave two over.
            EXPECT_EQ(cells % data.RepeatNumber, 0);
            EXPECT_LT(data.Time3, data.Time2);
            EXPECT_LT(data.Time2, data.Time1);
            EXPECT_GT(data.Time3, 0);
            // FruitSize is in hundredths of a world unit, so eight columns of size 120 are 9.6
            // units wide and pass the narrower limit.
            EXPECT_LE(static_cast<float>(data.XMax) * data.FruitSize / 100, pad ? 14.0f : 10.8f);
            EXPECT_LE(static_cast<float>(data.YMax) * data.FruitSize / 100, 14.0f);
        }
    }
}

// Mutated level texts, fed one after another into the same record so that state left by a
// refused or odd text meets the next one.
TEST(LevelData, FuzzedTextsNeverBreakTheRecord) {
    // The starting texts cover both kinds of line end, data cells, both sequence moves, the
    // largest grid, and a "Level 10" ahead of "Level 1" for the prefix match.
    const std::vector<std::string> seeds = {
        "Level 1\nMode 1\nFS 100\nFN 4\nMOVE Down\nSTAR1 90\nSTAR2 60\nSTAR3 30\nSIZE 4X3\n1 1 0 1\n1 B. 1_ 1\n2:7 1 1 1\n",
        "Level 2\r\nMOVE SequenceAdd\r\nSIZE 3X3\r\nSQ 0 1, 2\r\nSQ 10 11\r\nADD 2\r\n1 1 1\r\n\r\nLevel 3\r\n",
        "Level 3\nMOVE Sequence\nSIZE 2X2\nSQ 1 0\nICE 1\nHIDE 1\nSTAKE 1\n1 1\n1 1\nLevel 1\nSIZE 1X2\n",
        "Level 10\nSIZE 64X64\nFS 20\nLevel 1\nSIZE 1X1\n0\n",
    };
    // Besides keywords, the pieces include numbers at and past the limits, half-written cells and
    // a byte that is not ASCII.
    const std::vector<std::string> tokens = {
        "Level 1\n", "Level 2\n", "Level 3\n", "SIZE ", "SQ ", "SQ", "X", "x", "MOVE Sequence\n",
        "MOVE SequenceAdd\n", "MOVE ", ":", ",", "\r\n", "\n", "\r", "-", "+", "99999999999", "2147483647",
        "64", "65", "0", "._", ".", "_", " ", "\t", "FS ", "FN ", "STAR1 ", "Mode ", "ICE ", "\xff", "Z"};
    // A fixed seed repeats the same texts on each run. The distribution's results are left to the
    // standard library, so another library may produce other texts.
    std::mt19937 random(20240611);
    // Gives 0 to n - 1. Here n must be at least 1, since 0 - 1 would wrap round to the largest
    // size; that is why positions are drawn from text.size() + 1.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    LevelData data;
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[pick(seeds.size())];
        const std::size_t mutations = 1 + pick(4);
        for (std::size_t m = 0; m < mutations; ++m) {
            // The position may equal the length, which insert, erase and substr accept as the end
            // of the text. Overwriting a character does not, so case 2 checks first.
            const std::size_t at = pick(text.size() + 1);
            switch (pick(4)) {
                case 0: text.insert(at, tokens[pick(tokens.size())]); break;
                case 1: text.erase(at, pick(8)); break;
                case 2:
                    if (at < text.size()) text[at] = static_cast<char>(pick(256));
                    break;
                default: {
                    // Copies up to 23 characters from one place to another, which repeats or
                    // misplaces whole lines such as SIZE and SQ.
                    const std::size_t from = pick(text.size() + 1);
                    text.insert(at, text.substr(from, pick(24)));
                }
            }
        }
        Config config;
        config.isLongScreen = pick(4) == 0;
        config.isFullScreen = pick(4) == 0;
        data.IsPad = pick(2) == 0;
        auto result = Parse(data, text, static_cast<std::int32_t>(1 + pick(3)), config);

        // This must hold after a refused text too, because a refusal can come just after SIZE
        // changed the grid and the next round starts from that record.
        ASSERT_EQ(data.MapType.size(), static_cast<std::size_t>(data.XMax) * static_cast<std::size_t>(data.YMax))
            << text;
        ASSERT_LE(data.XMax, LevelData::kMaxGridSide);
        ASSERT_LE(data.YMax, LevelData::kMaxGridSide);
        ++(result.ok ? accepted : refused);
        // The side tables are checked after accepted texts alone: a refusal may stop before they
        // have been brought in line with a new size.
        if (result.ok) {
            if (data.MapData) {
                ASSERT_EQ(data.MapData->size(), data.MapType.size()) << text;
            }
            ASSERT_GE(data.SequenceLength, 0);
            // A length of 0 may go with no table at all, so the table is required only when some
            // numbers count.
            if (data.SequenceLength > 0) {
                ASSERT_TRUE(data.Sequence.has_value()) << text;
                ASSERT_LE(static_cast<std::size_t>(data.SequenceLength), data.Sequence->size()) << text;
            }
            ASSERT_TRUE(std::isfinite(data.XOffset) && std::isfinite(data.YOffset)) << text;
        } else {
            ASSERT_EQ(result.error.rfind("fixture:", 0), 0u) << result.error;
        }
    }
    // Both roads must be well travelled for the run to mean anything.
    EXPECT_GT(accepted, 2000);
    EXPECT_GT(refused, 2000);
}

}  // namespace
}  // namespace orchard
