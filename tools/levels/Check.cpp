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
#include <vector>

#include "Commands.h"
#include "engine/Engine.h"
#include "link/LevelCheck.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "link/MoveType.h"
#include "link/ShiftWalks.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"

namespace levels_tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCheckUsage =
    "usage: orchard-levels check [DIR] [--seeds N] [--play-every K]\n"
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
    "  - be cleared by the bot of \"play\" within Time2 at 1.5 s per link, under every seed.\n"
    "Prints a table per set and mode, then every failure with its reason.\n"
    "\n"
    "  --seeds N        deals played per level, seeds 1 to N (default 3)\n"
    "  --play-every K   let the bot play only every K-th level (1, 1+K, ...; default 1)\n"
    "\n"
    "Exit status: 0 when every level passes, 1 when some fail, 2 on a usage error.\n";

constexpr int kExitLevelsFail = 1;
constexpr double kThink = 1.5;

using Screen = LevelSet;
constexpr int kFilesPerMode = kTextsPerMode;
constexpr int kLevelsPerFile = kLevelsPerText;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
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
    if (i == lines.size()) return {"no block"};
    if (Trim(lines[i]) != header) problems.push_back("opened by the header \"" + std::string(Trim(lines[i])) + "\"");
    std::map<std::string_view, int> at;
    int row = 0;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const std::string_view k = Keyword(lines[j]);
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
        levels.push_back(ec == std::errc{} && ptr == number.data() + number.size() ? value : -1);
    }
    return levels;
}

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

bool IsSequencePattern(orchard::MoveType type) {
    return type == orchard::MoveType::Sequence || type == orchard::MoveType::SequenceAdd;
}

std::string Fixed(double value, int decimals = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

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
    bool played = false;
    double worst = 0;  // the bot's slowest clear
    float time1 = 0, time2 = 0, time3 = 0;
    std::vector<std::string> problems;
};

// Rules of the parsed level beyond the board's own soundness checks.
void ContentProblems(const orchard::LevelData& data, const Screen& screen, std::string_view blockText,
                     std::vector<std::string>& problems) {
    int B = 0;
    for (std::int32_t code : data.MapType) B += code == 1;
    const std::int64_t fruits = static_cast<std::int64_t>(B) + data.AddNumber - data.StakeNumber;
    const std::int64_t fn = data.RepeatNumber;
    if (fn >= 1 && fruits > 0) {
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
        int moveAt = -1, sizeAt = -1;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const std::string_view k = Keyword(lines[static_cast<std::size_t>(i)]);
            if (k == "MOVE" && moveAt < 0) moveAt = i;
            if (k == "SIZE" && sizeAt < 0) sizeAt = i;
        }
        if (sizeAt >= 0 && moveAt >= 0 && sizeAt < moveAt) problems.push_back("SIZE comes before MOVE");
    }
    const float wide = static_cast<float>(data.XMax) * data.FruitSize / 100.0f;
    const float high = static_cast<float>(data.YMax) * data.FruitSize / 100.0f;
    if (wide > screen.maxWide + 1e-4f || high > screen.maxHigh + 1e-4f)
        problems.push_back("the grid is " + Fixed(wide, 2) + " x " + Fixed(high, 2) + " world units, more than " +
                           Fixed(screen.maxWide, 1) + " x " + Fixed(screen.maxHigh, 1));
    if (!(data.Time3 > 0 && data.Time3 < data.Time2 && data.Time2 < data.Time1))
        problems.push_back("star times must rise: STAR3 " + Fixed(data.Time3, 0) + " < STAR2 " + Fixed(data.Time2, 0) +
                           " < STAR1 " + Fixed(data.Time1, 0));
}

// The text of the level's block, header excluded, for the line-order tests.
std::string BlockText(std::string_view text, int level) {
    const std::vector<std::string_view> lines = Lines(text);
    const std::string header = "Level " + std::to_string(level);
    std::size_t i = 0;
    while (i < lines.size() && !StartsWith(lines[i], header)) ++i;
    std::string block;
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
    if (mode == "Easy" && (data.StakeNumber > 0 || data.IceNumber > 0 || data.HideNumber > 0))
        problems.push_back("Easy levels have no stakes, ice or hidden fruits");
    if (mode == "Classic" && level <= 10 && data.StakeNumber < 1)
        problems.push_back("Classic levels 1 to 10 show the stake note, so they need stakes");
    if (mode == "Classic" && level <= 10 && data.IceNumber > 0) problems.push_back("ice arrives at Classic level 11");
    if (mode == "Classic" && level > 10 && level <= 20 && data.IceNumber < 1)
        problems.push_back("Classic levels 11 to 20 show the ice note, so they need ice");
}

int ModeNumber(std::string_view word) {
    for (int m = 0; m < 3; ++m)
        if (word == kModeWords[m]) return m + 1;
    return 0;
}

LevelReport CheckLevel(std::string_view text, const std::string& name, std::string_view mode, int level,
                       const Screen& screen, int seeds, bool play) {
    LevelReport report;
    report.problems = BlockLineProblems(text, level);
    if (!report.problems.empty() && report.problems.front() == "no block") return report;

    orchard::Config config;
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

    for (std::string& problem : orchard::LevelProblems(data)) report.problems.push_back(std::move(problem));
    ContentProblems(data, screen, BlockText(text, level), report.problems);
    ModeProblems(data, mode, level, report.problems);
    if (!report.problems.empty() || !play) return report;

    report.played = true;
    for (int seed = 1; seed <= seeds; ++seed) {
        engine::Engine::Options options;
        options.seed = static_cast<std::uint64_t>(seed);
        engine::Engine engine(std::move(options));
        orchard::Config::Of(engine).SetCurrentMode(ModeNumber(mode));
        // The board's templates as the game registers them; their pictures drawn once and then read
        // back from the cache, as the game does, rather than drawn again for every engine.
        engine.resources().SetDiskCache(SharedArtCache());
        orchard::RegisterGame(engine);
        engine.CreateObject("FruitBack");
        orchard::LevelData dealt = data;
        orchard::Map map(engine, dealt);
        map.InitMap();
        map.InitSeg();
        map.InitFruits();
        if (map.missingSpecials > 0) {
            report.problems.push_back("seed " + std::to_string(seed) + ": the deal could not place " +
                                      std::to_string(map.missingSpecials) + " special cells");
            break;
        }
        const PlayResult result = PlayLevel(map, engine, kThink);
        report.worst = std::max(report.worst, result.seconds);
        if (!result.cleared) {
            report.problems.push_back("seed " + std::to_string(seed) +
                                      ": the bot did not clear the board: " + result.stopped);
            break;
        }
        if (result.seconds > data.Time2) {
            report.problems.push_back("seed " + std::to_string(seed) + ": the bot needed " + Fixed(result.seconds) +
                                      " s, more than STAR2 " + Fixed(data.Time2, 0));
            break;
        }
    }
    return report;
}

void PrintTable(const std::string& title, const std::vector<LevelReport>& reports) {
    std::printf("\n%s\n", title.c_str());
    std::printf("%5s %-6s %5s %3s %5s %4s %5s %4s %4s %-20s %-9s %6s %5s %5s %5s  %s\n", "level", "board", "cells",
                "FN", "kinds", "ADD", "STAKE", "ICE", "HIDE", "MOVE", "units", "bot s", "STAR3", "STAR2", "STAR1",
                "result");
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const LevelReport& r = reports[i];
        const std::string bot = r.played ? Fixed(r.worst) : "-";
        std::printf("%5zu %-6s %5d %3d %5d %4d %5d %4d %4d %-20s %-9s %6s %5.0f %5.0f %5.0f  %s\n", i + 1,
                    r.board.c_str(), r.cells, r.fn, r.kinds, r.add, r.stakes, r.ice, r.hide, r.move.c_str(),
                    r.size.c_str(), bot.c_str(), static_cast<double>(r.time3), static_cast<double>(r.time2),
                    static_cast<double>(r.time1), r.problems.empty() ? "ok" : "FAIL");
    }
}

}  // namespace

int Check(Args args) {
    auto usageError = [](const std::string& message) {
        std::fprintf(stderr, "orchard-levels check: %s\n\n%s", message.c_str(), kCheckUsage);
        return kExitFailure;
    };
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kCheckUsage, stdout);
            return kExitOk;
        }
        if (arg == "--seeds" || arg == "--play-every") {
            if (i + 1 == args.size()) return usageError(std::string(arg) + " needs a number");
            const auto value = number(args[++i]);
            if (!value) return usageError(std::string(arg) + " needs a whole number of 1 or more");
            (arg == "--seeds" ? seeds : playEvery) = *value;
        } else if (arg.size() > 1 && arg.front() == '-') {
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

    std::vector<std::string> failures;
    int levelsChecked = 0;
    int played = 0;
    for (const Screen& screen : kLevelSets) {
        for (const char* mode : kModeWords) {
            std::vector<LevelReport> reports;
            for (int file = 1; file <= kFilesPerMode; ++file) {
                const std::string name = std::string(screen.folder) + "/" + mode + std::to_string(file);
                const fs::path path = fs::path(dir) / (name + ".txt");
                const auto text = ReadFile(path);
                const int first = (file - 1) * kLevelsPerFile + 1;
                if (!text) {
                    for (int level = first; level < first + kLevelsPerFile; ++level) {
                        LevelReport missing;
                        missing.problems.push_back("cannot read " + name + ".txt");
                        reports.push_back(missing);
                        failures.push_back(name + " level " + std::to_string(level) + ": cannot read " + path.string());
                    }
                    continue;
                }
                std::vector<int> seen;
                for (int level : Headers(*text)) {
                    if (level < first || level >= first + kLevelsPerFile)
                        failures.push_back(name + ": holds a block \"Level " + std::to_string(level) +
                                           "\" that the game never reads from this text");
                    else if (std::find(seen.begin(), seen.end(), level) != seen.end())
                        failures.push_back(name + ": holds two blocks \"Level " + std::to_string(level) +
                                           "\"; the game reads the first");
                    seen.push_back(level);
                }
                for (int level = first; level < first + kLevelsPerFile; ++level) {
                    const bool play = (level - 1) % playEvery == 0;
                    LevelReport report = CheckLevel(*text, name, mode, level, screen, seeds, play);
                    ++levelsChecked;
                    played += report.played;
                    for (const std::string& problem : report.problems)
                        failures.push_back(name + " level " + std::to_string(level) + ": " + problem);
                    reports.push_back(std::move(report));
                }
            }
            PrintTable(std::string(screen.folder) + "/ " + mode, reports);
        }
    }
    std::printf("\n%d levels checked, %d played by the bot under %d seeds each, %zu problems\n", levelsChecked, played,
                seeds, failures.size());
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    std::fflush(stdout);
    return failures.empty() ? kExitOk : kExitLevelsFail;
}

}  // namespace levels_tool
