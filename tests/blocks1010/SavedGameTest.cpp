/*
 * Checks how a block game is turned into three stored texts (grid, slots and counts) and read
 * back. The single formats come first, with exact texts and the reasons given for refusal; then
 * ReadStoredGame, which combines the three and also judges whether the game can go on. A last test
 * feeds it thousands of randomly damaged saves. A refusal carries an error text, while an empty
 * store yields neither a game nor an error, and the tests rely on that difference.
 */
#include <gtest/gtest.h>

#include "blocks1010/GridPicture.h"

#include <random>
#include <string>
#include <vector>

#include "blocks1010/Rules1010.h"
#include "blocks1010/SavedGame1010.h"

using namespace orchard::blocks1010;

namespace {

// The position in this list is the index stored for a slot, so the order of Shapes() must be kept.
// ReadStoredGame gets the cells to find out whether a waiting piece still fits.
std::vector<std::vector<CellPos>> TemplateCells() {
    std::vector<std::vector<CellPos>> cells;
    for (const Shape& s : Shapes()) cells.push_back(s.cells);
    return cells;
}

// Holds all six block types and no full line, as the bottom row stops at nine. That row also makes
// the picture unsymmetrical, so a writer and a reader that disagree about rows and columns would
// not give the same grid back.
const Grid1010 kSomeGrid = GridOf(R"(
    1.........
    .2........
    ..3.......
    ...4......
    ....5.....
    .....6....
    ..........
    ..........
    ..........
    666666666.)");

}  // namespace

TEST(Blocks1010SavedGame, TheFormatsReadAndWriteAsStored) {
    // A default SlotSave is a slot whose piece is already placed, and it is written as index -1
    // with colour 0.
    const SlotsSave slots{SlotSave{4, 2}, SlotSave{}, SlotSave{12, 6}};
    EXPECT_EQ(SlotsToText(slots), "@4&2@-1&0@12&6");
    const auto readSlots = SlotsFromText("@4&2@-1&0@12&6", 19);
    ASSERT_TRUE(readSlots) << readSlots.error;
    EXPECT_EQ(*readSlots.value, slots);

    const Counts counts{1, 2, 2, 2, 130};
    EXPECT_EQ(CountsToText(counts), "1@2@2@2@130");
    EXPECT_EQ(CountsToText(Counts{}), "1@2@2@2@0");  // a new game's counts
    // Zeros are accepted among the counts; the last entry is the score.
    const auto readCounts = CountsFromText("0@1@2@0@4520");
    ASSERT_TRUE(readCounts) << readCounts.error;
    EXPECT_EQ(*readCounts.value, (Counts{0, 1, 2, 0, 4520}));

    const std::string gridText = GridToText(kSomeGrid);
    // Twelve entries of two characters: the 2 is at index 11, which is row 1, column 1 (1 * 10 +
    // 1).
    EXPECT_EQ(gridText.substr(0, 24), "@1@0@0@0@0@0@0@0@0@0@0@2");
    // 100 cells, each an @ and one digit.
    EXPECT_EQ(gridText.size(), 200u);
    const auto readGrid = GridFromText(gridText);
    ASSERT_TRUE(readGrid) << readGrid.error;
    EXPECT_EQ(*readGrid.value, kSomeGrid);
}

TEST(Blocks1010SavedGame, MalformedTextsAreRefusedWithTheReason) {
    std::string grid99, grid101, grid7, gridWord;
    // With 99 good entries in front, whatever is appended becomes entry 100, the last one the grid
    // needs.
    for (int k = 0; k < 99; ++k) grid99 += "@0";
    grid101 = grid99 + "@0@0";
    grid7 = grid99 + "@7";
    gridWord = grid99 + "@x";
    struct Case {
        std::string what;
        std::string text;
        int kind;  // 0 grid, 1 slots, 2 counts
        // Only a part of the message needs to match, so a case can name just the piece it is
        // about.
        std::string error;
    };
    // Grid and count messages number their entries from 1, slot messages number the slots from 0.
    // An empty piece between two separators still counts as an entry: "1@2@@2@130" has the right
    // five and fails on the third. Three placed pieces are refused too, since a new deal follows
    // the last placement and a real save has a piece waiting.
    const Case cases[] = {
        {"99 cells", grid99, 0, "Serializable: 99 entries, expected 100"},
        {"101 cells", grid101, 0, "Serializable: 101 entries, expected 100"},
        {"a type of 7", grid7, 0, "Serializable: entry 100 is \"7\", expected a type from 0 to 6"},
        {"a word", gridWord, 0, "entry 100 is \"x\""},
        {"a negative type", grid99 + "@-1", 0, "expected a type from 0 to 6"},
        {"a spaced type", grid99 + "@ 1", 0, "expected a type"},
        {"two slots", "@4&2@12&6", 1, "prefabSerializable: 2 entries, expected 3"},
        {"four slots", "@4&2@1&1@12&6@1&1", 1, "4 entries, expected 3"},
        {"an index past the list", "@19&2@-1&0@12&6", 1, "slot 0 \"19&2\", expected an index from -1 to 18"},
        {"an index below -1", "@4&2@-2&1@12&6", 1, "slot 1 \"-2&1\", expected an index"},
        {"no colour", "@4&2@-1&0@12", 1, "slot 2 \"12\", expected index&colour"},
        {"a colour of 7", "@4&7@-1&0@12&6", 1, "expected a colour from 1 to 6"},
        {"a colour of 0", "@4&0@-1&0@12&6", 1, "expected a colour from 1 to 6"},
        {"every piece placed", "@-1&0@-1&0@-1&0", 1, "no piece waits"},
        {"four counts", "1@2@2@130", 2, "timesSerializable: 4 entries, expected 5"},
        {"an empty count", "1@2@@2@130", 2, "entry 3 is \"\""},
        {"a negative score", "1@2@2@2@-5", 2, "entry 5 is \"-5\", expected a whole number from 0"},
        {"a score too big", "1@2@2@2@99999999999", 2, "entry 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        bool read = false;
        if (c.kind == 0) {
            auto r = GridFromText(c.text);
            read = r.value.has_value(), error = r.error;
        } else if (c.kind == 1) {
            // The number of shapes sets the index range: 19 allows -1 to 18.
            auto r = SlotsFromText(c.text, 19);
            read = r.value.has_value(), error = r.error;
        } else {
            auto r = CountsFromText(c.text);
            read = r.value.has_value(), error = r.error;
        }
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Blocks1010SavedGame, AStoredGameIsTakenWholeOrNotAtAll) {
    const auto templates = TemplateCells();
    const std::string grid = GridToText(kSomeGrid);
    StoredTexts texts{grid, "@4&2@-1&0@12&6", "1@2@2@2@130"};

    auto whole = ReadStoredGame(texts, templates);
    ASSERT_TRUE(whole) << whole.error;
    EXPECT_EQ(whole.value->grid, kSomeGrid);
    EXPECT_EQ(whole.value->slots[2], (SlotSave{12, 6}));
    EXPECT_EQ(whole.value->counts, (Counts{1, 2, 2, 2, 130}));

    // Nothing stored is a new game, not a fault.
    auto nothing = ReadStoredGame({}, templates);
    EXPECT_FALSE(nothing);
    // The empty error is what tells a new game from a refused one.
    EXPECT_TRUE(nothing.error.empty());

    // Counts missing: the board and pieces come back with the counts of a new game.
    auto noCounts = ReadStoredGame({grid, "@4&2@-1&0@12&6", std::nullopt}, templates);
    ASSERT_TRUE(noCounts);
    // The missing counts are left as an empty optional, not filled in, so the caller has to supply
    // the starting values.
    EXPECT_FALSE(noCounts.value->counts);

    struct Case {
        const char* what;
        StoredTexts texts;
        const char* error;
    };
    // Each case spoils one part and keeps the others good, so the error must come from that part.
    // In the lost game every text is well formed; it is refused because neither waiting piece, 1
    // or 18, fits on the checkerboard.
    const Case refused[] = {
        {"pieces missing", {grid, std::nullopt, "1@2@2@2@130"}, "prefabSerializable is missing"},
        {"a bad grid", {"@1@2", "@4&2@-1&0@12&6", "1@2@2@2@130"}, "Serializable: 2 entries"},
        {"bad pieces", {grid, "@44&2@-1&0@12&6", "1@2@2@2@130"}, "expected an index"},
        {"bad counts", {grid, "@4&2@-1&0@12&6", "1@2@2@2@x"}, "timesSerializable"},
        {"a lost game", {GridToText(GridOf(R"(
            1.1.1.1.1.
            .1.1.1.1.1
            1.1.1.1.1.
            .1.1.1.1.1
            1.1.1.1.1.
            .1.1.1.1.1
            1.1.1.1.1.
            .1.1.1.1.1
            1.1.1.1.1.
            .1.1.1.1.1)")),
                         "@1&2@-1&0@18&6", "1@2@2@2@130"},
         "the stored game is lost"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto r = ReadStoredGame(c.texts, templates);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// Mutated saves: whatever a damaged store holds, reading it never fails badly, and what it
// accepts is a game that can be played.
TEST(Blocks1010SavedGame, FuzzedSavesAreReadSafely) {
    const auto templates = TemplateCells();
    const std::vector<std::string> seeds = {GridToText(kSomeGrid), "@4&2@-1&0@12&6", "1@2@2@2@130", "@0@0@0&1@-1"};
    // Separators and numbers on either side of the limits: 6 and 7 for types and colours, 18 and
    // 19 for indices, and 2147483648, one more than a 32-bit int holds.
    const std::vector<std::string> tokens = {"@", "&", "-", "-1", "0", "6", "7", "18", "19", "2147483648", "+1", " ", "\n", "\xff"};
    // The fixed seed makes a failing round come up again on the next run with the same standard
    // library.
    std::mt19937 random(1010);
    // The upper bound is inclusive, so n must be at least 1; a position is therefore drawn from
    // size + 1, which also works for an emptied text.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto mutate = [&](std::string text) {
        // One to three changes; n is drawn once, when the loop starts.
        for (std::size_t m = 0, n = 1 + pick(3); m < n; ++m) {
            const std::size_t at = pick(text.size() + 1);
            switch (pick(3)) {
                case 0: text.insert(at, tokens[pick(tokens.size())]); break;
                case 1: text.erase(at, pick(6)); break;
                default:
                    // A position at the very end is valid for insert and erase, but there is no
                    // character to overwrite.
                    if (at < text.size()) text[at] = static_cast<char>(pick(256));
            }
        }
        return text;
    };
    int accepted = 0;
    for (int round = 0; round < 5000; ++round) {
        // Braces evaluate their items from left to right, which keeps the order of random draws
        // fixed. Counts are absent in about one round in four.
        StoredTexts texts{mutate(seeds[0]), mutate(seeds[1]), pick(4) ? std::optional(mutate(seeds[2])) : std::nullopt};
        // About one round in eight starts from a text with the wrong number of slots.
        if (pick(8) == 0) texts.slots = mutate(seeds[3]);
        const auto r = ReadStoredGame(texts, templates);
        if (!r) {
            // Grid and slots are present in every round, so a silent "nothing stored" answer would
            // be wrong here.
            ASSERT_FALSE(r.error.empty());
            continue;
        }
        ++accepted;
        bool waiting = false;
        for (const SlotSave& s : r.value->slots) {
            // A placed piece has index -1 and no valid colour, so the range checks apply to
            // waiting pieces only.
            if (s.used()) continue;
            waiting = true;
            ASSERT_LT(s.prefabRandom, 19);
            ASSERT_TRUE(s.colour >= 1 && s.colour <= 6);
        }
        ASSERT_TRUE(waiting);
        for (const auto& row : r.value->grid.cells)
            for (BoxType t : row) ASSERT_TRUE(static_cast<int>(t) >= 0 && static_cast<int>(t) <= 6);
        if (r.value->counts) {
            ASSERT_GE(r.value->counts->Score, 0);
        }
    }
    // Without this the test would pass even if every mutated save were refused and the checks
    // above never ran.
    EXPECT_GT(accepted, 0);
}
