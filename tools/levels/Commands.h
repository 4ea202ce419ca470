#pragma once

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>


namespace orchard {
class Map;
}

namespace levels_tool {

using Args = std::span<const std::string_view>;

inline constexpr int kExitOk = 0;
// Usage errors and refused level texts alike.
inline constexpr int kExitFailure = 2;

// A whole decimal number (or a float for floating types) and nothing else.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments after the command's name
    std::string_view summary;
    int (*run)(Args args);  // `args` excludes the command's name
};

int Show(Args args);
int Board(Args args);
int Play(Args args);
int Check(Args args);
int Generate(Args args);

// The two level sets and the screens they are made for. The world is 20 units high on every
// screen; the grid may take maxWide x maxHigh of it, leaving room for the tool bar above and
// the tool buttons below (phone 9:16: 11.25 x 20, tablet 3:4: 15 x 20).
struct LevelSet {
    const char* folder;
    float width, height;  // pixels
    float maxWide, maxHigh;
    int maxPitch;  // the art's own cell pitch is 192; tablets may draw it a little larger
};
inline constexpr LevelSet kLevelSets[] = {
    {"Maps", 720, 1280, 10.8f, 14.0f, 190},
    {"MapsHD", 1536, 2048, 14.4f, 13.6f, 240},
};
inline constexpr const char* kModeWords[] = {"Easy", "Classic", "Challenge"};
inline constexpr int kTextsPerMode = 10;
inline constexpr int kLevelsPerText = 10;

// The players every level is made for, as seconds per link of the bot of "play" (each shift
// adds its 0.4 s wait): a quick one earns three stars, a steady one two, and a slow one still
// clears the level within its time limit (Challenge asks a little more of the slow player).
struct BotPaces {
    double three, two, limit;
};
inline constexpr double kShiftWait = 0.4;
inline constexpr BotPaces PacesOf(std::string_view modeWord) {
    return modeWord == "Challenge" ? BotPaces{1.0, 1.5, 2.0} : BotPaces{1.0, 1.5, 2.5};
}
// Seconds the bot at `think` a link needs for `links` links, a shift after each but the last.
inline constexpr double BotSeconds(int links, double think) {
    return links * think + (links > 0 ? links - 1 : 0) * kShiftWait;
}

// Reads "FILE LEVEL [--mode N] [--seed N]" (and "--think SECONDS" when `think` is given),
// refuses a level that cannot be played safely, deals its board headless on a seeded engine
// and hands it to `use`, whose result is the exit status.
int WithDealtBoard(std::string_view command, std::string_view usage, Args args, double* think,
                   const std::function<int(orchard::Map&)>& use);

// How the bot's game of one dealt board went.
struct PlayResult {
    bool cleared = false;
    int links = 0;
    int shuffles = 0;
    int shifts = 0;
    // `think` seconds per link plus the 0.4 s wait of each shift.
    double seconds = 0;
    // Why the bot stopped without clearing; empty when it cleared.
    std::string stopped;
};

// Plays the dealt board to the end as the bot of "play" does: it links the two fruits of the
// pair the board's pair search finds, and the board does the rest as in the game (the thaw,
// the shift). No engine or scene runs; the bot's time is counted, not played out.
PlayResult PlayLevel(orchard::Map& map, double think);

}  // namespace levels_tool
