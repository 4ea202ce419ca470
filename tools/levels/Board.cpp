/*
 * Turns a level text file and a level number into a dealt board, and prints it for the board
 * command. WithDealtBoard does the shared work: it reads the arguments, parses and checks the
 * level, deals, then hands the map to a callback whose result becomes the exit status. Board is a
 * thin caller whose callback writes the map as text. Each failure on the way goes to stderr and
 * returns before the callback runs, so a callback sees only a fully dealt board.
 */
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "engine/Random.h"
#include "link/BoardText.h"
#include "link/LevelCheck.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "profile/Config.h"

namespace levels_tool {
namespace {

constexpr const char* kBoardUsage =
    "usage: orchard-levels board FILE LEVEL [--mode N] [--seed N]\n"
    "\n"
    "Deals the board of block \"Level LEVEL\" of the level text FILE as the game does and prints\n"
    "it, top row first, one cell per column:\n"
    "  .   no cell, or an empty one        S   a stake\n"
    "  7   a fruit of kind 7, marked g (grass), i (ice) or h (hidden): 7g, 7i, 7h\n"
    "The last line lists the waiting fruits in the order they enter.\n"
    "\n"
    "  --mode N   the profile's current mode (1 Easy, 2 Classic, 3 Challenge; default 1)\n"
    "  --seed N   seed of the random source (default 1): the same seed deals the same board\n"
    "\n"
    "Exit status: 0 when the board was dealt, 2 on a usage error or a level that cannot be\n"
    "played safely.\n";

}  // namespace

// A null think means the command has no --think option; otherwise *think keeps the caller's value
// unless a valid one is given, and may already be changed when a later argument fails. The map
// lives on this call's stack, so use must not keep the reference.
int WithDealtBoard(std::string_view command, std::string_view usage, Args args, double* think,
                   const std::function<int(orchard::Map&)>& use) {
    const std::string name(command);
    auto usageError = [&](const std::string& message) {
        // A string_view need not end in a null character, so the usage text is printed with an
        // explicit length.
        std::fprintf(stderr, "orchard-levels %s: %s\n\n%.*s", name.c_str(), message.c_str(),
                     static_cast<int>(usage.size()), usage.data());
        return kExitFailure;
    };
    std::optional<std::int32_t> mode;
    std::uint64_t seed = 1;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Arguments are read left to right, so help wins over what follows it but not over an
        // earlier bad option: "--mode x --help" reports the mode.
        if (arg == "--help" || arg == "-h") {
            std::fwrite(usage.data(), 1, usage.size(), stdout);
            return kExitOk;
        }
        // Without a think target, --think is not taken as valued and ends up as an unknown option.
        const bool valued = arg == "--mode" || arg == "--seed" || (think && arg == "--think");
        if (valued) {
            if (i + 1 == args.size()) return usageError(std::string(arg) + " needs a number");
            const std::string_view value = args[++i];
            bool good = false;
            if (arg == "--mode") {
                mode = ParseNumber<std::int32_t>(value);
                good = mode.has_value();
            } else if (arg == "--seed") {
                auto s = ParseNumber<std::uint64_t>(value);
                good = s.has_value();
                if (s) seed = *s;
            } else {
                auto t = ParseNumber<double>(value);
                // The comparisons also turn down NaN, which is neither at least 0 nor at most
                // 3600.
                good = t && *t >= 0 && *t <= 3600;
                if (good) *think = *t;
            }
            if (!good) return usageError(std::string(arg) + " needs a number, found \"" + std::string(value) + "\"");
        } else if (arg.size() > 1 && arg.front() == '-' && !ParseNumber<std::int32_t>(arg)) {
            // Only a dash argument that is no number gets here: "-5" stays positional and can be a
            // LEVEL, "-x" is refused.
            return usageError("unknown option \"" + std::string(arg) + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return usageError("expected FILE and LEVEL");
    const std::string file(positional[0]);
    const auto level = ParseNumber<std::int32_t>(positional[1]);
    if (!level) return usageError("LEVEL must be a whole number, found \"" + std::string(positional[1]) + "\"");

    const auto text = ReadFile(file);
    if (!text) {
        std::fprintf(stderr, "orchard-levels %s: cannot read \"%s\"\n", name.c_str(), file.c_str());
        return kExitFailure;
    }
    // A profile and a level record of this run alone: the tool has no engine to hold them.
    orchard::Config config;
    if (mode) config.SetCurrentMode(*mode);
    orchard::LevelData data;
    data.CurrentLevel = *level;
    data.IsPad = orchard::IsPadScreen(720, 1280);
    const orchard::ParseResult parsed = data.ProcessGameDataFromString(*text, config, file);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return kExitFailure;
    }
    // A text can parse without error and still lack the requested level, so this is checked apart
    // from parsed.ok.
    if (!parsed.blockFound) {
        std::fprintf(stderr, "%s: no line begins with \"Level %d\"\n", file.c_str(), static_cast<int>(*level));
        return kExitFailure;
    }
    // The level is checked before any Map exists, and every problem is listed, not just the first.
    const std::vector<std::string> problems = orchard::LevelProblems(data);
    if (!problems.empty()) {
        for (const auto& problem : problems)
            std::fprintf(stderr, "%s: level %d: %s\n", file.c_str(), static_cast<int>(*level), problem.c_str());
        return kExitFailure;
    }

    // The board alone deals: no engine, no scene, the game's seeded random source.
    engine::Random random(seed);
    orchard::Map map(random, data);
    map.InitMap();
    map.InitSeg();
    map.InitFruits();
    return use(map);
}

int Board(Args args) {
    return WithDealtBoard("board", kBoardUsage, args, nullptr, [](orchard::Map& map) {
        std::fputs(orchard::BoardText(map).c_str(), stdout);
        return kExitOk;
    });
}

}  // namespace levels_tool
