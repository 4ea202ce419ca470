/*
 * Judges the level texts of every set and mode in three passes: each level alone, then by a bot
 * that plays the levels without problems, then the levels of a mode against one another. Check
 * drives the run: CheckLevel fills one LevelReport per level, PlayAll runs the games of the
 * reports marked as played, and their outcomes are folded back into those reports before ModeRules
 * and PrintTable read them. Problems are gathered as strings instead of ending the run. Games name
 * their level by position in the units and reports, so neither list may be reordered once the
 * games are listed.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "Commands.h"
#include "Outlines.h"
#include "link/LevelCheck.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "link/MoveType.h"
#include "link/ShiftWalks.h"
#include "profile/Config.h"
#include "scenes/art/Pictures.h"

namespace levels_tool {
namespace {

namespace fs = std::filesystem;

// Printed to stdout for --help and to stderr after a usage error. The limits and defaults in it
// are plain text, so a change to kMaxQuiet, kCrowdWindow, kMaxCrowd or an option's default has to
// be repeated here by hand.
constexpr const char* kCheckUsage =
    "usage: orchard-levels check [DIR] [--seeds N] [--play-every K] [--jobs N]\n"
    "\n"
    "Checks every level of the game in the level texts under DIR (default \"assets/\"): the\n"
    "phone set Maps/ and the tablet set MapsHD/, Easy, Classic and Challenge, levels 1 to 100,\n"
    "ten per text (Easy1.txt holds levels 1 to 10). Each level is read as the game reads it,\n"
    "from a fresh record, and must:\n"
    "  - have its own block, opened by exactly \"Level N\", writing SIZE, FS, FN, MOVE and the\n"
    "    three STAR lines itself, and SIZE after MOVE for the sequence patterns;\n"
    "  - be sound for the board: deal and shuffle tables, pickable special cells, cell codes 0\n"
    "    and 1, a pattern that suits the board (RollIn sizes, RollOut on two columns or more,\n"
    "    sequence cells on the grid), waiting fruits only with a pattern that adds them;\n"
    "  - deal an even number of every fruit kind, and no more kinds than there are pictures;\n"
    "  - fit the screen: phone grids at most 10.8 x 14 world units on a 720x1280 screen, tablet\n"
    "    grids at most 14.4 x 13.6 on 1536x2048, leaving room for the tool bar and the tools;\n"
    "  - have star times Time3 < Time2 < Time1;\n"
    "  - keep the mode's promises: no stakes, ice or hidden fruits in Easy; stakes in Classic 1\n"
    "    to 10 and ice in Classic 11 to 20, where the play screen's notes explain them;\n"
    "  - be played by the bot of \"play\" under every seed at three paces: at 1.0 s a link it\n"
    "    earns three stars (done in less than Time3), at 1.5 s two (less than Time2), and at\n"
    "    2.5 s (Challenge: 2.0 s) it clears the board within Time1.\n"
    "And the levels of each mode, in order, must:\n"
    "  - differ: no two alike in board, outline, pattern, sequence and fruits dealt;\n"
    "  - bring something new (a board, a pattern, an outline, a sequence drawing, stakes, ice,\n"
    "    hidden or waiting fruits, each the first time the mode shows it) at least every 8\n"
    "    levels after level 1, up to level 100, and no more than two new ideas in any 5 levels;\n"
    "  - fall by at most a third in cells from one level to the next.\n"
    "Prints a table per set and mode (its last line sums the mode up), then every failure with\n"
    "its level and the rule it breaks.\n"
    "\n"
    "  --seeds N        deals played per level and pace, seeds 1 to N (default 3)\n"
    "  --play-every K   let the bot play only every K-th level (1, 1+K, ...; default 1)\n"
    "  --jobs N         bot games in N processes at once (default: the cores, at most 4)\n"
    "\n"
    "Exit status: 0 when every level passes, 1 when some fail, 2 on a usage error.\n";

// Returned when the check ran to its end and found failures; kExitFailure is kept for bad
// arguments and for a DIR that is no folder.
constexpr int kExitLevelsFail = 1;

using Screen = LevelSet;
// With kLevelsPerFile this fixes the numbering: text n starts at level (n - 1) * kLevelsPerFile +
// 1, so at ten levels per text the third text starts at level 21.
constexpr int kFilesPerMode = kTextsPerMode;
constexpr int kLevelsPerFile = kLevelsPerText;

// substr cuts the count to what is there, so a text shorter than the prefix compares unequal
// instead of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Carriage returns count as blanks, so a header in a text with CRLF line ends still equals the
// expected one. The result is a view into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Empty lines are dropped, so a position in the result counts non-empty lines and not lines of the
// text. The views point into the text, which has to outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // start may equal the size, after a final line end; that round finds nothing to add and moves
    // start past the size, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The keyword a block line starts with, tested in the parser's order; empty for a grid line.
std::string_view Keyword(std::string_view line) {
    // A keyword matches by prefix and case, so "STAR2 90" gives STAR2. The view handed back points
    // at this static table and not at the line, so it can serve as a map key after the line is
    // gone.
    static constexpr std::string_view kKeywords[] = {"Level ", "Mode",  "FS",    "FN",   "MOVE", "ADD",  "STAR1",
                                                     "STAR2",  "STAR3", "STAKE", "SIZE", "SQ",   "HIDE", "ICE"};
    for (std::string_view k : kKeywords)
        if (StartsWith(line, k)) return k;
    return {};
}

// Problems with the lines of a level's block that the parser accepts but a sound level text
// avoids: a header that belongs to another level, lines the block leaves to the previous load.
std::vector<std::string> BlockLineProblems(std::string_view text, int level) {
    std::vector<std::string> problems;
    const std::vector<std::string_view> lines = Lines(text);
    const std::string header = "Level " + std::to_string(level);
    std::size_t i = 0;
    while (i < lines.size() && !StartsWith(lines[i], header)) ++i;
    // CheckLevel compares the first problem with this exact wording to leave early, so the two
    // strings have to change together.
    if (i == lines.size()) return {"no block"};
    // The search above goes by prefix: with no block for level 1, it stops at "Level 10".
    // Comparing the whole trimmed line turns that into a problem that names the header found.
    if (Trim(lines[i]) != header) problems.push_back("opened by the header \"" + std::string(Trim(lines[i])) + "\"");
    std::map<std::string_view, int> at;
    int row = 0;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const std::string_view k = Keyword(lines[j]);
        // Any header ends the block, whatever its number, so a line of the next level cannot fill
        // in for one that this level lacks.
        if (k == "Level ") break;
        if (!k.empty() && !at.count(k)) at[k] = row;
        ++row;
    }
    std::string missing;
    for (std::string_view k : {"SIZE", "FS", "FN", "MOVE", "STAR1", "STAR2", "STAR3"})
        if (!at.count(k)) missing += (missing.empty() ? "" : ", ") + std::string(k);
    if (!missing.empty()) problems.push_back("lacks " + missing + ", kept from the level loaded before");
    return problems;
}

// The level numbers whose headers a text holds, in order.
std::vector<int> Headers(std::string_view text) {
    std::vector<int> levels;
    for (std::string_view line : Lines(text)) {
        if (!StartsWith(line, "Level ")) continue;
        const std::string_view number = Trim(line.substr(6));
        int value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // A number that does not parse to its last character, such as "4b", or that overflows an
        // int becomes -1. That lies outside the range of every text, so Check reports the header
        // as a block the game never reads.
        levels.push_back(ec == std::errc{} && ptr == number.data() + number.size() ? value : -1);
    }
    return levels;
}

// A pattern that is not listed falls to the default and counts as one that adds nothing, and
// ContentProblems then rejects any ADD above 0 with it. A new pattern that adds fruits therefore
// needs its case here.
bool AddsWaitingFruits(orchard::MoveType type) {
    using orchard::MoveType;
    switch (type) {
        case MoveType::DownAdd:
        case MoveType::NoneAdd1:
        case MoveType::NoneAdd2:
        case MoveType::DownAdd2:
        case MoveType::ZigzagAdd:
        case MoveType::RollInAdd:
        case MoveType::SequenceAdd:
            return true;
        default:
            return false;
    }
}

// Decides both whether ContentProblems asks for an SQ list and a SIZE after MOVE, and whether
// FeaturesOf names a drawing.
bool IsSequencePattern(orchard::MoveType type) {
    return type == orchard::MoveType::Sequence || type == orchard::MoveType::SequenceAdd;
}

std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// How the bot did at one pace over all the seeds played.
struct PaceResult {
    // Folded with max, as stars is with min, so the starting values 0 and 3 give way to the first
    // game. Only cleared games count towards the time: a pace at which none was cleared shows 0
    // seconds and 0 stars.
    double worst = 0;  // the slowest game, in seconds
    int stars = 3;     // the fewest stars earned; 0 when a game was lost or not cleared
};

// The defaults are what the table shows for a level that could not be read: dashes and zeros. An
// empty data member is what marks such a level for ModeRules.
struct LevelReport {
    std::string board = "-";
    int cells = 0;
    int fn = 0;
    int kinds = 0;
    int add = 0;
    int stakes = 0;
    int ice = 0;
    int hide = 0;
    std::string move = "-";
    std::string size = "-";  // world units
    // Set before any game is run, so it means chosen for play and not won. It stays true when the
    // games add problems later.
    bool played = false;
    PaceResult paces[3];  // three stars, two stars, the time limit
    float time1 = 0, time2 = 0, time3 = 0;
    std::vector<std::string> problems;
    // Read from the text; the mode's rules compare these between levels.
    std::optional<orchard::LevelData> data;
    std::string record;
    std::vector<std::string> features;  // what the level shows a player: board, pattern, outline, ...
    std::vector<std::string> ideas;     // the features no earlier level of the mode showed
    // Also 0 when the level has more cells than the one before, or when the one before could not
    // be read.
    int fall = 0;                       // percent fewer cells than the level before
};

// Rules of the parsed level beyond the board's own soundness checks.
void ContentProblems(const orchard::LevelData& data, const Screen& screen, std::string_view blockText,
                     std::vector<std::string>& problems) {
    int B = 0;
    for (std::int32_t code : data.MapType) B += code == 1;
    // Waiting fruits add to the open cells and stakes take from them: 36 cells, ADD 12 and 4
    // stakes make 44 fruits. The sum is widened to 64 bits first, so that a huge ADD in a text
    // cannot overflow it.
    const std::int64_t fruits = static_cast<std::int64_t>(B) + data.AddNumber - data.StakeNumber;
    const std::int64_t fn = data.RepeatNumber;
    // An FN below 1 would divide by zero, and a board without fruits has no kinds to count.
    if (fn >= 1 && fruits > 0) {
        // Rounds up, since a last kind with fewer fruits than FN still needs its picture: 44
        // fruits at FN 6 give 49 / 6, so 8 kinds, seven full ones and one of two fruits.
        const std::int64_t kinds = (fruits + fn - 1) / fn;
        if (kinds > orchard::art::kFruitKinds)
            problems.push_back("deals " + std::to_string(kinds) + " fruit kinds, more than the " +
                               std::to_string(orchard::art::kFruitKinds) + " fruit pictures");
    }
    if (data.AddNumber > 0 && !AddsWaitingFruits(data.MoveType))
        problems.push_back("ADD " + std::to_string(data.AddNumber) + " but " +
                           std::string(orchard::MoveTypeName(data.MoveType)) + " never adds waiting fruits");
    const orchard::MoveType move = data.MoveType;
    if ((move == orchard::MoveType::RollIn || move == orchard::MoveType::RollInAdd) &&
        !orchard::IsRollInSize(data.XMax, data.YMax))
        problems.push_back(std::string(orchard::MoveTypeName(move)) + " does not cover a " + std::to_string(data.XMax) +
                           "x" + std::to_string(data.YMax) + " board");
    if (move == orchard::MoveType::RollOut && !orchard::IsRollOutSize(data.XMax, data.YMax))
        problems.push_back("RollOut needs two columns or more");
    if (IsSequencePattern(move)) {
        if (data.SequenceLength < 2) problems.push_back("a sequence pattern with fewer than two SQ cells");
        // The table exists only when SIZE came after MOVE in this block.
        const std::vector<std::string_view> lines = Lines(blockText);
        // -1 stands for a keyword not met. Only the first line of each keyword counts, and the
        // order is judged only when both are there; a missing one has been reported by
        // BlockLineProblems already.
        int moveAt = -1, sizeAt = -1;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const std::string_view k = Keyword(lines[static_cast<std::size_t>(i)]);
            if (k == "MOVE" && moveAt < 0) moveAt = i;
            if (k == "SIZE" && sizeAt < 0) sizeAt = i;
        }
        if (sizeAt >= 0 && moveAt >= 0 && sizeAt < moveAt) problems.push_back("SIZE comes before MOVE");
    }
    // FruitSize is in hundredths of a world unit: 9 columns of size 120 are 10.8 units wide, the
    // most the usage text allows on a phone.
    const float wide = static_cast<float>(data.XMax) * data.FruitSize / 100.0f;
    const float high = static_cast<float>(data.YMax) * data.FruitSize / 100.0f;
    // The small slack keeps a grid that is exactly at the limit from failing through float
    // rounding.
    if (wide > screen.maxWide + 1e-4f || high > screen.maxHigh + 1e-4f)
        problems.push_back("the grid is " + Fixed(wide, 2) + " x " + Fixed(high, 2) + " world units, more than " +
                           Fixed(screen.maxWide, 1) + " x " + Fixed(screen.maxHigh, 1));
    // Time3 above 0 together with the rising order makes all three times positive. Written as a
    // negated whole, the test also reports a time that is not a number, since every comparison
    // with one is false.
    if (!(data.Time3 > 0 && data.Time3 < data.Time2 && data.Time2 < data.Time1))
        problems.push_back("star times must rise: STAR3 " + Fixed(data.Time3, 0) + " < STAR2 " + Fixed(data.Time2, 0) +
                           " < STAR1 " + Fixed(data.Time1, 0));
}

// The text of the level's block, header excluded, for the line-order tests.
std::string BlockText(std::string_view text, int level) {
    // Finds the header by prefix just as BlockLineProblems does, so both judge the same block.
    const std::vector<std::string_view> lines = Lines(text);
    const std::string header = "Level " + std::to_string(level);
    std::size_t i = 0;
    while (i < lines.size() && !StartsWith(lines[i], header)) ++i;
    std::string block;
    // Without a header i is already the number of lines, so the loop does not run and the block
    // comes back empty.
    for (std::size_t j = i + 1; j < lines.size() && !StartsWith(lines[j], "Level "); ++j) {
        block += lines[j];
        block += '\n';
    }
    return block;
}

// What each mode promises its players: Easy has none of the obstacles; Classic brings stakes
// from its first level and ice from its eleventh, while the play screen's notes explain them.
void ModeProblems(const orchard::LevelData& data, std::string_view mode, int level,
                  std::vector<std::string>& problems) {
    // Challenge has no rule here. The mode is compared by its word, so the words tested have to
    // stay the ones in kModeWords.
    if (mode == "Easy" && (data.StakeNumber > 0 || data.IceNumber > 0 || data.HideNumber > 0))
        problems.push_back("Easy levels have no stakes, ice or hidden fruits");
    if (mode == "Classic" && level <= 10 && data.StakeNumber < 1)
        problems.push_back("Classic levels 1 to 10 show the stake note, so they need stakes");
    // Ice in Classic is barred up to level 10, required from 11 to 20 and free from 21 on. Stakes
    // are required up to 10 and free afterwards.
    if (mode == "Classic" && level <= 10 && data.IceNumber > 0) problems.push_back("ice arrives at Classic level 11");
    if (mode == "Classic" && level > 10 && level <= 20 && data.IceNumber < 1)
        problems.push_back("Classic levels 11 to 20 show the ice note, so they need ice");
}

// Numbers the modes from 1 in the order of kModeWords, and gives 0 for a word that is none of
// them.
int ModeNumber(std::string_view word) {
    for (int m = 0; m < 3; ++m)
        if (word == kModeWords[m]) return m + 1;
    return 0;
}

// What a player meets on the board; two levels alike in all of it are the same level, whatever
// their clocks.
std::string RecordOf(const orchard::LevelData& data) {
    // Star times and FruitSize are left out, so a copy of a level with only those changed still
    // counts as the same level. The comma after each cell code keeps 1,11 apart from 11,1.
    std::string r = std::to_string(data.XMax) + "x" + std::to_string(data.YMax) + " " +
                    std::string(orchard::MoveTypeName(data.MoveType)) + " ";
    for (std::int32_t code : data.MapType) r += std::to_string(code) + ",";
    // Bounded by both the stated length and the real size of the list, so the shorter one decides.
    // The q keeps sequence cells from running into the cell codes before them.
    if (data.Sequence)
        for (int i = 0; i < data.SequenceLength && i < static_cast<int>(data.Sequence->size()); ++i)
            r += "q" + std::to_string((*data.Sequence)[static_cast<std::size_t>(i)]);
    for (int n : {data.RepeatNumber, data.AddNumber, data.StakeNumber, data.IceNumber, data.HideNumber})
        r += " " + std::to_string(n);
    return r;
}

// The ideas a level shows: its board, pattern, outline and sequence drawing, and whether it has
// stakes, ice, hidden or waiting fruits.
std::vector<std::string> FeaturesOf(const orchard::LevelData& data) {
    // ModeRules tells new from known by comparing these strings, so their wording decides what
    // counts as an idea. Numbers left out of a string do not count: a first level with 3 stakes
    // brings "stakes", and a later one with 9 brings nothing new. Boards of 6x8 and 8x6 are two
    // ideas.
    std::vector<std::string> f;
    f.push_back("board " + std::to_string(data.XMax) + "x" + std::to_string(data.YMax));
    f.push_back("pattern " + std::string(orchard::MoveTypeName(data.MoveType)));
    const std::vector<int> cells(data.MapType.begin(), data.MapType.end());
    f.push_back("outline " + OutlineName(cells, data.XMax, data.YMax));
    if (IsSequencePattern(data.MoveType) && data.Sequence) {
        // The smaller of the stated length and the list's size, so that the copy below does not
        // run past the end of the list.
        const int n = std::min<int>(data.SequenceLength, static_cast<int>(data.Sequence->size()));
        std::vector<int> listed((*data.Sequence).begin(), (*data.Sequence).begin() + n);
        std::reverse(listed.begin(), listed.end());  // the record holds the list last-listed first
        f.push_back("drawing " + DrawingName(listed, data.XMax, data.YMax));
    }
    if (data.StakeNumber > 0) f.push_back("stakes");
    if (data.IceNumber > 0) f.push_back("ice");
    if (data.HideNumber > 0) f.push_back("hidden fruits");
    if (data.AddNumber > 0) f.push_back("waiting fruits");
    return f;
}

// A level leaves early when it has no block or does not parse; its report then has no data and is
// not played. Past the parse, every rule runs even if an earlier one failed, so a single run names
// all the level's problems.
LevelReport CheckLevel(std::string_view text, const std::string& name, std::string_view mode, int level,
                       const Screen& screen, bool play) {
    LevelReport report;
    report.problems = BlockLineProblems(text, level);
    // Only a missing block stops here. A wrong header or missing lines stay in the report while
    // the parse goes on, so that the table can still show the level's figures.
    if (!report.problems.empty() && report.problems.front() == "no block") return report;

    orchard::Config config;
    // The screen class and IsPad are set ahead of the parse, which is given this config and fills
    // this record.
    config.SetScreenClass(screen.width, screen.height);
    orchard::LevelData data;  // fresh: a level must not lean on the one loaded before it
    data.CurrentLevel = level;
    data.IsPad = orchard::IsPadScreen(screen.width, screen.height);
    const orchard::ParseResult parsed = data.ProcessGameDataFromString(text, config, name);
    if (!parsed.ok) {
        report.problems.push_back(parsed.error);
        return report;
    }
    int B = 0;
    for (std::int32_t code : data.MapType) B += code == 1;
    report.board = std::to_string(data.XMax) + "x" + std::to_string(data.YMax);
    report.cells = B;
    report.fn = data.RepeatNumber;
    const std::int64_t fruits = static_cast<std::int64_t>(B) + data.AddNumber - data.StakeNumber;
    // Rounded up as in ContentProblems, but clamped for the table: more stakes than fruits would
    // give a negative count, and a huge one would not fit an int. An FN of 0 or less shows 0 kinds
    // instead of dividing.
    report.kinds = data.RepeatNumber > 0
                       ? static_cast<int>(std::clamp<std::int64_t>((fruits + data.RepeatNumber - 1) / data.RepeatNumber, 0,
                                                                   std::numeric_limits<int>::max()))
                       : 0;
    report.add = data.AddNumber;
    report.stakes = data.StakeNumber;
    report.ice = data.IceNumber;
    report.hide = data.HideNumber;
    report.move = std::string(orchard::MoveTypeName(data.MoveType));
    report.size = Fixed(data.XMax * data.FruitSize / 100.0, 1) + "x" + Fixed(data.YMax * data.FruitSize / 100.0, 1);
    report.time1 = data.Time1;
    report.time2 = data.Time2;
    report.time3 = data.Time3;
    report.record = RecordOf(data);
    report.features = FeaturesOf(data);
    // Reached only after a good parse. The bot's games and the star rules later read this copy.
    report.data = data;

    for (std::string& problem : orchard::LevelProblems(data)) report.problems.push_back(std::move(problem));
    ContentProblems(data, screen, BlockText(text, level), report.problems);
    ModeProblems(data, mode, level, report.problems);
    // Has to come after all the rules, because only a level without a problem so far is given to
    // the bot. It also ensures that a played report has data, which Check relies on when it reads
    // the record without a test.
    report.played = play && report.problems.empty();
    return report;
}

// One game of the bot: a level dealt under a seed and played at a pace.
struct Game {
    // Refers to the level by position and not by pointer or copy. The same positions hold in a
    // forked worker, whose memory starts as a copy of the parent's.
    std::size_t unit = 0, level = 0;  // which table, which level of it
    int seed = 1;
    int pace = 0;  // 0 three stars, 1 two stars, 2 the time limit
};

struct GameResult {
    // When missingSpecials is above 0 no game was played, so cleared stays false and seconds stays
    // 0; Check therefore tests missingSpecials first.
    bool cleared = false;
    double seconds = 0;
    int missingSpecials = 0;
    std::string stopped;
};

GameResult PlayGame(const orchard::LevelData& data, int modeNumber, int seed, double think) {
    // The board alone plays: the mode only chose the level's numbers, which `data` holds.
    (void)modeNumber;
    engine::Random random(static_cast<std::uint64_t>(seed));
    // The game runs on a copy, so whatever it changes in its level data leaves the report's record
    // as it was parsed for the other seeds and paces.
    orchard::LevelData dealt = data;
    orchard::Map map(random, dealt);
    map.InitMap();
    map.InitSeg();
    map.InitFruits();
    GameResult game;
    game.missingSpecials = map.missingSpecials;
    // A deal that left special cells unplaced ends here, before the bot starts, so the caller can
    // blame the deal and not the bot.
    if (game.missingSpecials > 0) return game;
    const PlayResult result = PlayLevel(map, think);
    game.cleared = result.cleared;
    game.seconds = result.seconds;
    game.stopped = result.stopped;
    return game;
}

std::string Serialise(std::size_t index, const GameResult& r) {
    std::string stopped = r.stopped;
    // The line end closes a record in the pipe, so one inside the message would cut the record in
    // two. Blanks in it do no harm, as the message is the last field.
    std::replace(stopped.begin(), stopped.end(), '\n', ' ');
    // Seconds in full, so that a worker's game compares with the star times as one played here.
    char seconds[40];
    // Seventeen significant digits bring a double back unchanged. With six, 59.99999999 would
    // arrive as 60 and miss a limit of 60 that the game had met.
    std::snprintf(seconds, sizeof seconds, "%.17g", r.seconds);
    return std::to_string(index) + " " + (r.cleared ? "1" : "0") + " " + seconds + " " +
           std::to_string(r.missingSpecials) + " " + stopped + "\n";
}

// Reads what Serialise writes: "12 1 48.5 0 " is game 12, cleared in 48.5 seconds with nothing
// missing and no message. On false, index and r may be partly filled and must not be used.
bool Deserialise(const std::string& line, std::size_t& index, GameResult& r) {
    std::istringstream in(line);
    int cleared = 0;
    if (!(in >> index >> cleared >> r.seconds >> r.missingSpecials)) return false;
    r.cleared = cleared != 0;
    std::getline(in, r.stopped);
    // Drops only the blank that Serialise puts before the message; an empty message arrives as
    // that blank alone.
    if (!r.stopped.empty() && r.stopped.front() == ' ') r.stopped.erase(0, 1);
    return true;
}

// Plays every game, spread over `jobs` worker processes (each with engines of its own: the
// game's controllers keep class-wide state, so threads would share it). Results come back in
// the order of `games`; a worker that dies leaves its games unplayed, which the caller reports.
std::vector<std::optional<GameResult>> PlayAll(const std::vector<Game>& games,
                                               const std::function<GameResult(const Game&)>& play, int jobs) {
    // Each entry starts empty and stays so until its game reports, which is how the caller learns
    // of a lost game.
    std::vector<std::optional<GameResult>> results(games.size());
    // No more workers than games, and at least one even with no games, in which case the plain
    // loop below simply has nothing to do.
    jobs = std::max(1, std::min<int>(jobs, static_cast<int>(games.size())));
    if (jobs == 1) {
        for (std::size_t i = 0; i < games.size(); ++i) results[i] = play(games[i]);
        return results;
    }
    // Emptied before the forks, so that no worker starts with a copy of text still buffered here,
    // which could then be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    struct Worker {
        // fd is the reading end of the worker's pipe, and pending holds the bytes that came after
        // its last complete line.
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        // Running out of pipes or processes is no error: the loop stops, and the shares of the
        // workers not started are played further down.
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The fork copied the parent's reading ends of the earlier pipes. If they stayed open
            // here, those workers could go on writing unnoticed after the parent had gone.
            for (const Worker& other : workers) ::close(other.fd);
            // Worker w takes every jobs-th game from w on: with 3 jobs and 10 games, worker 1
            // plays games 1, 4 and 7. The shares never overlap, and they stay the same when fewer
            // workers start than planned.
            for (std::size_t i = static_cast<std::size_t>(w); i < games.size(); i += static_cast<std::size_t>(jobs)) {
                const std::string line = Serialise(i, play(games[i]));
                // write may take only part of the line, so the loop goes on from the bytes already
                // sent.
                for (std::size_t done = 0; done < line.size();) {
                    const ssize_t n = ::write(fds[1], line.data() + done, line.size() - done);
                    // _exit leaves without running the exit handlers or flushing the stdio buffers
                    // inherited from the parent. The games this worker has not sent stay empty in
                    // the results.
                    if (n <= 0) ::_exit(3);
                    done += static_cast<std::size_t>(n);
                }
            }
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the writing end. Otherwise read would never see
        // the end of this pipe, and workers forked later would inherit the open copy too.
        workers.push_back(Worker{pid, fds[0], {}});
    }
    // Games of workers that could not be started are played here.
    const int started = static_cast<int>(workers.size());
    // Same stride as in the workers, so exactly the shares without a process are played. Workers
    // whose pipes fill up meanwhile wait in write until the loop below reads them.
    for (int w = started; w < jobs; ++w)
        for (std::size_t i = static_cast<std::size_t>(w); i < games.size(); i += static_cast<std::size_t>(jobs))
            results[i] = play(games[i]);
    std::vector<pollfd> open;
    for (const Worker& worker : workers) open.push_back(pollfd{worker.fd, POLLIN, 0});
    // A closed pipe has its fd set to -1, which poll skips, so the entries keep their places
    // beside workers and the loop ends when all are closed.
    while (std::any_of(open.begin(), open.end(), [](const pollfd& p) { return p.fd >= 0; })) {
        if (::poll(open.data(), open.size(), -1) < 0) {
            // A signal that interrupts the wait is no failure, so the wait is simply taken up
            // again.
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t w = 0; w < open.size(); ++w) {
            // Any event leads to a read, not just POLLIN: a worker that has gone may raise only a
            // hang-up, and it takes the read that returns 0 to close its pipe.
            if (open[w].fd < 0 || open[w].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(open[w].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(open[w].fd);
                open[w].fd = -1;
                continue;
            }
            std::string& pending = workers[w].pending;
            pending.append(buffer, static_cast<std::size_t>(n));
            // A read can end in the middle of a line: "7 1 30.5" may come first and " 0 " with the
            // line end in the next round. Only complete lines are taken, so the torn last line of
            // a worker that died is never parsed.
            for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos;) {
                std::size_t index = 0;
                GameResult r;
                // The index comes through the pipe, so it is checked against the results before it
                // is used to store.
                if (Deserialise(pending.substr(0, eol), index, r) && index < results.size()) results[index] = r;
                pending.erase(0, eol + 1);
            }
        }
    }
    // Waiting comes after the pipes are drained; the other way round, a worker blocked on a full
    // pipe would never end. The status is not used, since empty results already show which games
    // are missing.
    for (const Worker& worker : workers) {
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
    }
    return results;
}

// The limits are strict: with times 40, 60 and 90, a game of exactly 40 seconds earns two stars.
// The order of the tests needs Time3 < Time2 < Time1, which ContentProblems has required of every
// level that is played.
int StarsFor(double seconds, const orchard::LevelData& data) {
    if (seconds < data.Time3) return 3;
    if (seconds < data.Time2) return 2;
    if (seconds < data.Time1) return 1;
    return 0;
}

// Seven quiet levels are allowed, so the eighth has to bring something: the "every 8 levels" of
// the usage text.
constexpr int kMaxQuiet = 7;     // levels in a row without a new idea
constexpr int kCrowdWindow = 5;  // levels ...
constexpr int kMaxCrowd = 2;     // ... that bring at most this many new ideas

struct ModeSummary {
    int distinct = 0, levels = 0;
    int ideas = 0, longestQuiet = 0, mostCrowded = 0;
    int steepestFall = 0, steepestAt = 0;
    // When false, longestQuiet and mostCrowded were not worked out, and PrintTable leaves them
    // out.
    bool ideasJudged = true;
};

// The rules between the levels of one mode: every level its own, something new at least
// every eight levels but no more than two new ideas in any five, and no level with more than a
// third fewer cells than the one before. Problems go to `failures` under `name`.
ModeSummary ModeRules(std::vector<LevelReport>& reports, const std::string& name, std::vector<std::string>& failures) {
    // Also writes ideas and fall into the reports, so it has to run before PrintTable, and once
    // per list, as a second run would add the ideas again.
    ModeSummary summary;
    // Builds the start of a message from the level alone: level 37 gives 36 / 10 + 1, so text 4.
    auto at = [&name](int level) {
        return name + std::to_string((level - 1) / kLevelsPerFile + 1) + " level " + std::to_string(level) + ": ";
    };
    std::map<std::string, int> firstWith;
    std::vector<std::string> seen;
    const LevelReport* before = nullptr;
    std::vector<int> ideaLevels;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        LevelReport& r = reports[i];
        const int level = static_cast<int>(i) + 1;
        if (!r.data) {
            // Without this, the next level would be compared with one from before the gap, and its
            // fall would be blamed on the wrong neighbour.
            before = nullptr;
            continue;
        }
        ++summary.levels;
        // emplace keeps the entry that is already there, so every later copy is reported against
        // the first level with that record and not against the latest copy.
        const auto [first, fresh] = firstWith.emplace(r.record, level);
        if (fresh)
            ++summary.distinct;
        else
            failures.push_back(at(level) + "the same board, pattern and fruits as level " +
                               std::to_string(first->second) + " (every level of a mode its own)");
        for (const std::string& f : r.features)
            if (std::find(seen.begin(), seen.end(), f) == seen.end()) {
                // Level 1 only fills the list of known features: everything in it is new, so it
                // would say nothing.
                if (level > 1) r.ideas.push_back(f);
                seen.push_back(f);
            }
        if (!r.ideas.empty()) ideaLevels.push_back(level);
        summary.ideas += static_cast<int>(r.ideas.size());
        if (before && before->cells > 0) {
            // Whole percent, rounded down, and 0 when the board grew. From 48 cells to 30 it is 18
            // * 100 / 48, so 37.
            r.fall = std::max(0, (before->cells - r.cells) * 100 / before->cells);
            if (r.fall > summary.steepestFall) summary.steepestFall = r.fall, summary.steepestAt = level;
            // Compares in whole numbers instead of the rounded percentage: from 300 cells to 199
            // the fall shows as 33 % and yet is more than a third. Exactly a third passes, as 36
            // to 24 gives 72 against 72.
            if (3 * r.cells < 2 * before->cells)
                failures.push_back(at(level) + std::to_string(r.cells) +
                                   " cells after " + std::to_string(before->cells) + " at level " +
                                   std::to_string(level - 1) + ", a fall of " + std::to_string(r.fall) +
                                   " % (at most a third)");
        }
        before = &r;
    }
    const int last = static_cast<int>(reports.size());
    // What is new cannot be told past a level that could not be read: that level fails already.
    summary.ideasJudged = summary.levels == last;
    if (!summary.ideasJudged) return summary;
    int previous = 1;
    // An end mark just past the last level, so that the stretch after the final idea is measured
    // like the others.
    ideaLevels.push_back(last + 1);
    for (int level : ideaLevels) {
        // Counts the levels strictly between two ideas: ideas at 5 and 14 leave 8 quiet levels, 6
        // to 13. That is over the limit, and the failure is placed at level 13, the first that was
        // overdue.
        const int quiet = level - previous - 1;
        summary.longestQuiet = std::max(summary.longestQuiet, quiet);
        if (quiet > kMaxQuiet)
            failures.push_back(at(previous + kMaxQuiet + 1) + "nothing new in levels " +
                               std::to_string(previous + 1) + " to " + std::to_string(level - 1) + " (" +
                               std::to_string(quiet) + " levels; something new at least every " +
                               std::to_string(kMaxQuiet + 1) + " levels)");
        previous = level;
    }
    // Starts at 2 because level 1 never holds ideas, and looks only at windows that lie wholly
    // within the mode.
    for (int from = 2; from + kCrowdWindow - 1 <= last; ++from) {
        int count = 0;
        std::string list;
        for (int level = from; level < from + kCrowdWindow; ++level)
            for (const std::string& idea : reports[static_cast<std::size_t>(level - 1)].ideas) {
                ++count;
                list += (list.empty() ? "" : ", ") + idea + " (" + std::to_string(level) + ")";
            }
        summary.mostCrowded = std::max(summary.mostCrowded, count);
        if (count > kMaxCrowd) {
            failures.push_back(at(from + kCrowdWindow - 1) + std::to_string(count) + " new ideas in levels " + std::to_string(from) + " to " +
                               std::to_string(from + kCrowdWindow - 1) + ", at most " + std::to_string(kMaxCrowd) +
                               ": " + list);
            // Jumps past the reported window, so that overlapping windows do not report the same
            // crowd again: after levels 10 to 14 the next window starts at 15, counting the loop's
            // own step.
            from += kCrowdWindow - 1;
        }
    }
    return summary;
}

void PrintTable(const std::string& title, const std::vector<LevelReport>& reports, const BotPaces& paces,
                const ModeSummary& summary) {
    std::printf("\n%s\n", title.c_str());
    // Only the third pace's heading follows the paces, as that pace differs between modes; the
    // headings bot1.0 and bot1.5 below are fixed text.
    const std::string slow = "bot" + Fixed(paces.limit);
    // The column widths here and in the row format below have to change together, or the headings
    // drift from their figures.
    std::printf("%5s %-6s %5s %4s %3s %5s %4s %5s %4s %4s %-20s %-9s %6s %5s %6s %5s %6s %5s %5s  %-6s %s\n", "level",
                "board", "cells", "fall", "FN", "kinds", "ADD", "STAKE", "ICE", "HIDE", "MOVE", "units", "bot1.0",
                "STAR3", "bot1.5", "STAR2", slow.c_str(), "STAR1", "stars", "result", "new");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        auto bot = [&](int p) { return r.played ? Fixed(r.paces[p].worst) : std::string("-"); };
        const std::string stars = r.played ? std::to_string(r.paces[0].stars) + "/" + std::to_string(r.paces[1].stars) +
                                                 "/" + std::to_string(r.paces[2].stars)
                                           : "-";
        std::string ideas;
        for (const std::string& idea : r.ideas) ideas += (ideas.empty() ? "" : ", ") + idea;
        // The strings returned by bot are temporaries that live until this call ends, so their
        // c_str pointers may be used as arguments here but not stored.
        std::printf("%5zu %-6s %5d %3d%% %3d %5d %4d %5d %4d %4d %-20s %-9s %6s %5.0f %6s %5.0f %6s %5.0f %5s  %-6s %s\n",
                    i + 1, r.board.c_str(), r.cells, r.fall, r.fn, r.kinds, r.add, r.stakes, r.ice, r.hide,
                    r.move.c_str(), r.size.c_str(), bot(0).c_str(), static_cast<double>(r.time3), bot(1).c_str(),
                    static_cast<double>(r.time2), bot(2).c_str(), static_cast<double>(r.time1), stars.c_str(),
                    r.problems.empty() ? "ok" : "FAIL", ideas.c_str());
    }
    // Starts at the most stars possible and only falls. Levels that were not played are left out,
    // as their untouched 3 stars would mean nothing.
    int fewest[3] = {3, 3, 3};
    bool anyPlayed = false;
    for (const LevelReport& r : reports)
        if (r.played) {
            anyPlayed = true;
            for (int p = 0; p < 3; ++p) fewest[p] = std::min(fewest[p], r.paces[p].stars);
        }
    std::printf("%s: %d distinct levels of %d; ", title.c_str(), summary.distinct, summary.levels);
    if (summary.ideasJudged)
        std::printf("%d new ideas, at most %d levels in a row without one, at most %d in any %d levels; ", summary.ideas,
                    summary.longestQuiet, summary.mostCrowded, kCrowdWindow);
    else
        std::printf("new ideas not judged past the levels that could not be read; ");
    std::printf("steepest fall in cells %d %%", summary.steepestFall);
    if (summary.steepestAt > 0) std::printf(" (level %d)", summary.steepestAt);
    const auto vegetables = std::count_if(reports.begin(), reports.end(),
                                          [](const LevelReport& r) { return r.kinds > orchard::art::kFruitOnlyKinds; });
    std::printf("; vegetables and nuts (more than %d kinds) on %d levels", orchard::art::kFruitOnlyKinds,
                static_cast<int>(vegetables));
    if (anyPlayed)
        std::printf("; fewest stars of the bot at %s, %s and %s s a link: %d, %d, %d", Fixed(paces.three).c_str(),
                    Fixed(paces.two).c_str(), Fixed(paces.limit).c_str(), fewest[0], fewest[1], fewest[2]);
    std::printf("\n");
}

}  // namespace

int Check(Args args) {
    auto usageError = [](const std::string& message) {
        std::fprintf(stderr, "orchard-levels check: %s\n\n%s", message.c_str(), kCheckUsage);
        return kExitFailure;
    };
    // Takes only a text that is a number to its last character and at least 1: "3x", "0", "-2" and
    // an empty text all give nothing, as does a number too big for an int.
    auto number = [](std::string_view text) -> std::optional<int> {
        int value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size() || value < 1) return std::nullopt;
        return value;
    };
    std::string dir = "assets/";
    bool dirGiven = false;
    int seeds = 3;
    int playEvery = 1;
    // hardware_concurrency may return 0 when the count is not known, and the clamp makes that one
    // job.
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kCheckUsage, stdout);
            return kExitOk;
        }
        if (arg == "--seeds" || arg == "--play-every" || arg == "--jobs") {
            if (i + 1 == args.size()) return usageError(std::string(arg) + " needs a number");
            // Steps past the value as well, so that it is not taken for the DIR in the next round.
            const auto value = number(args[++i]);
            if (!value) return usageError(std::string(arg) + " needs a whole number of 1 or more");
            (arg == "--seeds" ? seeds : arg == "--jobs" ? jobs : playEvery) = *value;
        } else if (arg.size() > 1 && arg.front() == '-') {
            // A lone "-" is too short for this branch and is taken as the DIR instead.
            return usageError("unknown option \"" + std::string(arg) + "\"");
        } else if (dirGiven) {
            return usageError("expected one DIR");
        } else {
            dir = std::string(arg);
            dirGiven = true;
        }
    }
    if (!fs::is_directory(dir)) {
        std::fprintf(stderr, "orchard-levels check: \"%s\" is not a folder\n", dir.c_str());
        return kExitFailure;
    }

    // One unit per set and mode. The screen and the mode point into kLevelSets and kModeWords and
    // are not owned.
    struct Unit {
        const Screen* screen;
        const char* mode;
        std::vector<LevelReport> reports;
        std::vector<std::string> failures;  // text-level problems, before the levels' own
    };
    std::vector<Unit> units;
    int levelsChecked = 0;
    for (const Screen& screen : kLevelSets) {
        for (const char* mode : kModeWords) {
            Unit unit{&screen, mode, {}, {}};
            for (int file = 1; file <= kFilesPerMode; ++file) {
                const std::string name = std::string(screen.folder) + "/" + mode + std::to_string(file);
                const fs::path path = fs::path(dir) / (name + ".txt");
                const auto text = ReadFile(path);
                const int first = (file - 1) * kLevelsPerFile + 1;
                if (!text) {
                    // A text that cannot be read still adds a report for each of its levels,
                    // because report l has to be level l + 1 for the messages, the table and
                    // ModeRules. These levels are not counted in levelsChecked.
                    for (int level = first; level < first + kLevelsPerFile; ++level) {
                        LevelReport missing;
                        missing.problems.push_back("cannot read " + path.string());
                        unit.reports.push_back(missing);
                    }
                    continue;
                }
                std::vector<int> seen;
                for (int level : Headers(*text)) {
                    // Also catches the -1 that Headers gives for a number it could not read.
                    if (level < first || level >= first + kLevelsPerFile)
                        unit.failures.push_back(name + ": holds a block \"Level " + std::to_string(level) +
                                                "\" that the game never reads from this text");
                    else if (std::find(seen.begin(), seen.end(), level) != seen.end())
                        unit.failures.push_back(name + ": holds two blocks \"Level " + std::to_string(level) +
                                                "\"; the game reads the first");
                    seen.push_back(level);
                }
                for (int level = first; level < first + kLevelsPerFile; ++level) {
                    // Counts from level 1: with --play-every 10 the bot plays levels 1, 11, 21 and
                    // so on, the first of each text at ten levels per text.
                    const bool play = (level - 1) % playEvery == 0;
                    unit.reports.push_back(CheckLevel(*text, name, mode, level, screen, play));
                    ++levelsChecked;
                }
            }
            units.push_back(std::move(unit));
        }
    }

    // Listed with the seeds outside and the paces inside, so for one level and pace the lower seed
    // comes first; the report of the first failing seed below depends on this. Three seeds make 9
    // games per level.
    std::vector<Game> games;
    for (std::size_t u = 0; u < units.size(); ++u)
        for (std::size_t l = 0; l < units[u].reports.size(); ++l)
            if (units[u].reports[l].played)
                for (int seed = 1; seed <= seeds; ++seed)
                    for (int pace = 0; pace < 3; ++pace) games.push_back(Game{u, l, seed, pace});
    // Used both to play a game and to word its problem, so the pace in a message is the one that
    // was played.
    auto think = [&units](const Game& g) {
        const BotPaces paces = PacesOf(units[g.unit].mode);
        return g.pace == 0 ? paces.three : g.pace == 1 ? paces.two : paces.limit;
    };
    // Workers find the level data in their own copy of units, made by the fork, so only the
    // outcomes travel through the pipes. units has to be complete by now.
    const auto results = PlayAll(
        games,
        [&](const Game& g) {
            return PlayGame(*units[g.unit].reports[g.level].data, ModeNumber(units[g.unit].mode), g.seed, think(g));
        },
        jobs);

    // The message below cuts these by position: the first five characters are the line's keyword
    // and the words from the eighth on explain it. A new text has to keep a five-letter keyword, a
    // comma and a blank.
    static constexpr const char* kPaceRule[] = {"STAR3, three stars", "STAR2, two stars", "STAR1, the time limit"};
    // One problem per level and pace: the first seed that breaks it.
    std::map<std::tuple<std::size_t, std::size_t, int>, bool> told;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        LevelReport& report = units[g.unit].reports[g.level];
        const orchard::LevelData& data = *report.data;
        PaceResult& pace = report.paces[g.pace];
        const std::string at = "seed " + std::to_string(g.seed) + " at " + Fixed(think(g)) + " s a link: ";
        std::string problem;
        // A lost game, a failed deal and an uncleared board each set the stars to 0, and the min
        // further down keeps them there whatever the other seeds earn. worst is left alone, as
        // there is no finishing time to compare.
        if (!results[i]) {
            pace.stars = 0;
            problem = at + "the bot's game was lost with its worker";
        } else if (results[i]->missingSpecials > 0) {
            pace.stars = 0;
            problem = "seed " + std::to_string(g.seed) + ": the deal could not place " +
                      std::to_string(results[i]->missingSpecials) + " special cells";
        } else if (!results[i]->cleared) {
            pace.stars = 0;
            problem = at + "the bot did not clear the board: " + results[i]->stopped;
        } else {
            const double seconds = results[i]->seconds;
            pace.worst = std::max(pace.worst, seconds);
            pace.stars = std::min(pace.stars, StarsFor(seconds, data));
            const float limit = g.pace == 0 ? data.Time3 : g.pace == 1 ? data.Time2 : data.Time1;
            // Strict, as in StarsFor, so a game that takes exactly the limit fails the pace.
            if (!(seconds < limit))
                problem = at + "the bot needed " + Fixed(seconds) + " s, not less than " +
                          std::string(kPaceRule[g.pace]).substr(0, 5) + " " + Fixed(limit, 0) + " (" +
                          std::string(kPaceRule[g.pace]).substr(7) + ")";
        }
        // Only the message is held back for later seeds; their times and stars have gone into the
        // pace above. Looking up a missing key creates it as false, so the first problem always
        // passes.
        if (!problem.empty() && !told[{g.unit, g.level, g.pace}]) {
            told[{g.unit, g.level, g.pace}] = true;
            report.problems.push_back(problem);
        }
    }

    std::vector<std::string> failures;
    int played = 0;
    for (Unit& unit : units) {
        const std::string title = std::string(unit.screen->folder) + "/ " + unit.mode;
        const std::string name = std::string(unit.screen->folder) + "/" + unit.mode;
        std::vector<std::string> modeFailures;
        const ModeSummary summary = ModeRules(unit.reports, name, modeFailures);
        // Failures are listed per mode in this order: problems of whole texts, then those of each
        // level, then the rules between levels.
        failures.insert(failures.end(), unit.failures.begin(), unit.failures.end());
        for (std::size_t l = 0; l < unit.reports.size(); ++l) {
            const LevelReport& report = unit.reports[l];
            played += report.played;
            const int level = static_cast<int>(l) + 1;
            const std::string file = name + std::to_string((level - 1) / kLevelsPerFile + 1);
            for (const std::string& problem : report.problems)
                failures.push_back(file + " level " + std::to_string(level) + ": " + problem);
        }
        failures.insert(failures.end(), modeFailures.begin(), modeFailures.end());
        PrintTable(title, unit.reports, PacesOf(unit.mode), summary);
    }
    std::printf("\n%d levels checked, %d played by the bot under %d seeds at three paces each, %zu problems\n",
                levelsChecked, played, seeds, failures.size());
    // Failures go to stderr and the tables to stdout, so the two can be sent to different places.
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stdout);
    return failures.empty() ? kExitOk : kExitLevelsFail;
}

}  // namespace levels_tool
