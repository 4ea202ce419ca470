/*
 * Reads one level block from a text file and prints the parsed record as JSON. The command turns
 * its arguments into a profile configuration and a screen size, seeds an empty level record with
 * the level number and tablet flag, and lets that record parse the text. Small helpers then render
 * each field as JSON text. Only the record or the requested help goes to standard output; errors
 * and warnings go to standard error, so the output can be piped.
 */
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "link/LevelData.h"
#include "profile/Config.h"

namespace levels_tool {
namespace {

using orchard::Config;
using orchard::LevelData;

constexpr const char* kUsage =
    "usage: orchard-levels show FILE LEVEL [--mode N] [--pad|--long|--full]\n"
    "\n"
    "Reads the block \"Level LEVEL\" of the level text FILE as the game does and prints the\n"
    "level record as one JSON object.\n"
    "\n"
    "  --mode N   the profile's current mode (1 Easy, 2 Classic, 3 Challenge; default 1), by\n"
    "             which the game picks its level text; show reads FILE whatever the mode\n"
    "  --pad      tablet screen, 768x1024 (IsPad, the profile's isPad)\n"
    "  --long     long phone screen, 720x1560 (the profile's isLongScreen: cells x 0.8)\n"
    "  --full     full-screen phone, 720x1440 (the profile's isFullScreen: cells x 0.85)\n"
    "The default screen is a phone of 720x1280.\n"
    "\n"
    "Exit status: 0 when the level was read, 2 on a usage error or a refused level text.\n";

// Returns the failure status so that a caller can report and leave in one return statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "orchard-levels show: %s\n\n%s", message.c_str(), kUsage);
    return kExitFailure;
}

// Shortest text that reads back as the same float, so 100 prints as 100 and 0.1 as 0.1.
std::string JsonNumber(float value) {
    // JSON has no spelling for infinity or NaN, so both become null.
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "null";
    // to_chars writes no terminating zero, so the string is built from the range up to ptr.
    return std::string(buffer, ptr);
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters and the terminating zero fit in these eight bytes. The unsigned cast
            // in the test above matters where char is signed: bytes of 0x80 and up would be
            // negative there and count as control characters, breaking UTF-8 text that now passes
            // through unchanged.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string JsonArray(const std::vector<std::int32_t>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Keeps an absent list apart from an empty one: the first prints as null, the second as [].
std::string JsonArray(const std::optional<std::vector<std::int32_t>>& values) {
    return values ? JsonArray(*values) : "null";
}

std::string LevelJson(const LevelData& data) {
    // Each second member is already finished JSON text, since the loop below adds no quotes or
    // escapes to it. A new text field must go through JsonString. The order here is the order
    // printed.
    const std::pair<const char*, std::string> fields[] = {
        {"XMax", std::to_string(data.XMax)},
        {"YMax", std::to_string(data.YMax)},
        {"MapType", JsonArray(data.MapType)},
        {"MapData", JsonArray(data.MapData)},
        {"Sequence", JsonArray(data.Sequence)},
        {"SequenceLength", std::to_string(data.SequenceLength)},
        {"MoveType", JsonString(orchard::MoveTypeName(data.MoveType))},
        {"XOffset", JsonNumber(data.XOffset)},
        {"YOffset", JsonNumber(data.YOffset)},
        {"FruitSize", JsonNumber(data.FruitSize)},
        {"RepeatNumber", std::to_string(data.RepeatNumber)},
        {"AddNumber", std::to_string(data.AddNumber)},
        {"StakeNumber", std::to_string(data.StakeNumber)},
        {"IceNumber", std::to_string(data.IceNumber)},
        {"HideNumber", std::to_string(data.HideNumber)},
        {"Time1", JsonNumber(data.Time1)},
        {"Time2", JsonNumber(data.Time2)},
        {"Time3", JsonNumber(data.Time3)},
        {"CurrentLevel", std::to_string(data.CurrentLevel)},
        {"GameMode", JsonString(orchard::GameModeName(data.GameMode))},
        {"IsPad", data.IsPad ? "true" : "false"},
    };
    std::string out = "{\n";
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        out += "  \"" + std::string(fields[i].first) + "\": " + fields[i].second;
        // The last field gets no comma, which JSON would reject.
        out += i + 1 < std::size(fields) ? ",\n" : "\n";
    }
    return out + "}\n";
}

struct ShowOptions {
    std::string file;
    std::int32_t level = 0;
    std::optional<std::int32_t> mode;
    // A view into the argument text, so it must not outlive the arguments given to Show.
    std::string_view screen;  // "", "--pad", "--long" or "--full"
};

}  // namespace

int Show(Args args) {
    ShowOptions options;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Arguments are handled from left to right, so help wins over later mistakes but not over
        // one already reported.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        if (arg == "--mode") {
            if (i + 1 == args.size()) return UsageError("--mode needs a number");
            // The increment consumes the number, so the loop does not take it for FILE or LEVEL.
            options.mode = ParseNumber<std::int32_t>(args[++i]);
            if (!options.mode) return UsageError("--mode needs a number, found \"" + std::string(args[i]) + "\"");
        } else if (arg == "--pad" || arg == "--long" || arg == "--full") {
            // Repeating the same screen option is accepted; only two different ones clash.
            if (!options.screen.empty() && options.screen != arg) return UsageError("choose one of --pad, --long, --full");
            options.screen = arg;
        } else if (arg.size() > 1 && arg.front() == '-' && !ParseNumber<std::int32_t>(arg)) {
            return UsageError("unknown option \"" + std::string(arg) + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return UsageError("expected FILE and LEVEL");
    options.file = positional[0];
    auto level = ParseNumber<std::int32_t>(positional[1]);
    if (!level) return UsageError("LEVEL must be a whole number, found \"" + std::string(positional[1]) + "\"");
    options.level = *level;

    auto text = ReadFile(options.file);
    if (!text) {
        std::fprintf(stderr, "orchard-levels show: cannot read \"%s\"\n", options.file.c_str());
        return kExitFailure;
    }

    Config config;
    // Without --mode the configuration keeps the mode it was constructed with.
    if (options.mode) config.SetCurrentMode(*options.mode);
    float width = 720;
    float height = 1280;
    // The screen choice travels by two routes: the profile flag goes to the parser in config,
    // while width and height only feed the IsPadScreen test below. A new screen option has to set
    // both.
    if (options.screen == "--pad") {
        config.isPad = true;
        width = 768;
        height = 1024;
    } else if (options.screen == "--long") {
        config.isLongScreen = true;
        height = 1560;
    } else if (options.screen == "--full") {
        config.isFullScreen = true;
        height = 1440;
    }

    // What the level load does before it parses, with the file in place of a resource.
    LevelData data;
    // The parse call takes no level number, so the record must carry it beforehand to say which
    // block is wanted.
    data.CurrentLevel = options.level;
    data.IsPad = orchard::IsPadScreen(width, height);
    orchard::ParseResult result = data.ProcessGameDataFromString(*text, config, options.file);
    // A refused text prints the parser's own message without the usage text, as the command line
    // itself was fine.
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return kExitFailure;
    }
    // A missing block is not a failure: the warning is printed, the record still follows and the
    // status is kExitOk. A script that must know whether the level exists cannot rely on the exit
    // status alone.
    if (!result.blockFound)
        std::fprintf(stderr, "%s: warning: no line begins with \"Level %d\"; the record shows no level of the file\n",
                     options.file.c_str(), static_cast<int>(options.level));
    std::fputs(LevelJson(data).c_str(), stdout);
    return kExitOk;
}

}  // namespace levels_tool
