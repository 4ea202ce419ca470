#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "Outlines.h"
#include "link/MoveType.h"
#include "link/ShiftWalks.h"
#include "scenes/art/Pictures.h"

namespace levels_tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGenerateUsage =
    "usage: orchard-levels generate [CURVE] [DIR]\n"
    "\n"
    "Writes the level texts of the game from the difficulty curve CURVE (default\n"
    "tools/levelgen/curve.txt) into DIR (default assets/): DIR/Maps/Easy1.txt to\n"
    "DIR/MapsHD/Challenge10.txt, ten levels each. The same curve always writes the same texts.\n"
    "The curve file explains its own format.\n"
    "\n"
    "Exit status: 0 when the texts were written, 2 on a usage error, a bad curve or a file that\n"
    "could not be written.\n";

constexpr int kLevelsPerMode = kTextsPerMode * kLevelsPerText;
// Kinds a level may deal; the pictures hold a few more, kept for variety between levels.
constexpr int kMaxKinds = 30;
// The most fruits of each kind a board deals to keep to the fruit pictures.
constexpr int kFruitOnlyMostOfAKind = 6;
// Star times leave each pace this share of its own time to spare.
constexpr double kPaceMargin = 1.04;
// The clock runs while the board drops in (1 s) and the player takes a first look.
constexpr double kStartAllowance = 3;
// Phone cells are never drawn smaller than this pitch, so they stay easy to tap.
constexpr int kMinPhonePitch = 100;

struct Board {
    int x = 0, y = 0;
};

struct Range {
    int from = 1, to = kLevelsPerMode;
    std::vector<std::string> values;
};

struct ModeCurve {
    std::string name;
    int modeValue = 0;
    std::vector<Board> ladder;
    std::map<std::string, std::vector<Range>, std::less<>> keys;
};

struct CurveError {
    std::string message;
};

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<Board> ParseBoard(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto columns = ParseInt(text.substr(0, x));
    auto rows = ParseInt(text.substr(x + 1));
    if (!columns || !rows || *columns < 2 || *rows < 2) return std::nullopt;
    return Board{*columns, *rows};
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

const std::vector<std::string> kNumberKeys = {"size", "wave", "fn", "stake", "ice", "hide", "add"};
const std::vector<std::string> kListKeys = {"moves", "seq", "shape"};

bool IsNumber(std::string_view word) {
    const std::size_t dots = word.find("..");
    if (dots == std::string_view::npos) return ParseDouble(word).has_value();
    return ParseDouble(word.substr(0, dots)) && ParseDouble(word.substr(dots + 2));
}

std::vector<ModeCurve> ReadCurve(const std::string& text, const std::string& name) {
    std::vector<ModeCurve> modes;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            throw CurveError{name + ":" + std::to_string(lineNumber) + ": " + why};
        };
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words[0] == "mode") {
            if (words.size() != 3 || !ParseInt(words[2])) fail("expected \"mode NAME VALUE\"");
            modes.push_back(ModeCurve{words[1], *ParseInt(words[2]), {}, {}});
            continue;
        }
        if (modes.empty()) fail("expected \"mode NAME VALUE\" first");
        ModeCurve& mode = modes.back();
        if (words[0] == "ladder") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                auto board = ParseBoard(words[i]);
                if (!board) fail("a board is written COLUMNSxROWS, found \"" + words[i] + "\"");
                mode.ladder.push_back(*board);
            }
            continue;
        }
        const std::size_t dash = words[0].find('-');
        const auto from =
            dash == std::string::npos ? std::nullopt : ParseInt(std::string_view(words[0]).substr(0, dash));
        const auto to =
            dash == std::string::npos ? std::nullopt : ParseInt(std::string_view(words[0]).substr(dash + 1));
        if (!from || !to || *from < 1 || *to > kLevelsPerMode || *from > *to) fail("expected a level range FROM-TO");
        if (words.size() < 3) fail("expected a key and its values after the range");
        const std::string& key = words[1];
        Range range{*from, *to, {words.begin() + 2, words.end()}};
        const bool number = std::find(kNumberKeys.begin(), kNumberKeys.end(), key) != kNumberKeys.end();
        const bool list = std::find(kListKeys.begin(), kListKeys.end(), key) != kListKeys.end();
        if (key == "clock") {
            if (range.values.size() != 3) fail("clock takes three numbers: three stars, two stars, limit");
        } else if (number) {
            if (range.values.size() != 1) fail(key + " takes one number");
        } else if (!list) {
            fail("unknown key \"" + key + "\"");
        }
        for (const std::string& v : range.values) {
            if ((number || key == "clock") && !IsNumber(v)) fail("\"" + v + "\" is not a number or a..b");
            if (key == "moves" && !orchard::MoveTypeFromName(v)) fail("\"" + v + "\" is no movement pattern");
            if (key == "shape" && std::find(kShapes.begin(), kShapes.end(), v) == kShapes.end())
                fail("unknown shape \"" + v + "\"");
            if (key == "seq" && std::find(kDrawings.begin(), kDrawings.end(), v) == kDrawings.end())
                fail("unknown drawing \"" + v + "\"");
        }
        mode.keys[key].push_back(std::move(range));
    }
    for (const ModeCurve& mode : modes) {
        if (mode.ladder.empty()) throw CurveError{name + ": mode " + mode.name + " has no ladder"};
        for (int level = 1; level <= kLevelsPerMode; ++level)
            for (const char* key : {"size", "moves", "fn", "clock"}) {
                const auto found = mode.keys.find(key);
                const bool covered = found != mode.keys.end() &&
                                     std::any_of(found->second.begin(), found->second.end(),
                                                 [level](const Range& r) { return r.from <= level && level <= r.to; });
                if (!covered)
                    throw CurveError{name + ": mode " + mode.name + " sets no " + key + " for level " +
                                     std::to_string(level)};
            }
    }
    return modes;
}

// The range of `key` that governs `level`: the last one listed that covers it.
const Range* RangeAt(const ModeCurve& mode, std::string_view key, int level) {
    const auto found = mode.keys.find(key);
    if (found == mode.keys.end()) return nullptr;
    const Range* at = nullptr;
    for (const Range& r : found->second)
        if (r.from <= level && level <= r.to) at = &r;
    return at;
}

double Interpolate(const std::string& value, const Range& range, int level) {
    const std::size_t dots = value.find("..");
    if (dots == std::string::npos) return *ParseDouble(value);
    const double a = *ParseDouble(std::string_view(value).substr(0, dots));
    const double b = *ParseDouble(std::string_view(value).substr(dots + 2));
    if (range.to == range.from) return a;
    return a + (b - a) * (level - range.from) / static_cast<double>(range.to - range.from);
}

double Number(const ModeCurve& mode, std::string_view key, int level, int index = 0) {
    const Range* r = RangeAt(mode, key, level);
    return r ? Interpolate(r->values[static_cast<std::size_t>(index)], *r, level) : 0.0;
}

// The value of a list key for `level`, `turn` places further on in its list.
std::string InTurn(const ModeCurve& mode, std::string_view key, int level, const std::string& fallback, int turn = 0) {
    const Range* r = RangeAt(mode, key, level);
    if (!r) return fallback;
    return r->values[static_cast<std::size_t>(level - r->from + turn) % r->values.size()];
}

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

bool AddsFruits(orchard::MoveType type) {
    using orchard::MoveType;
    return type == MoveType::DownAdd || type == MoveType::NoneAdd1 || type == MoveType::NoneAdd2 ||
           type == MoveType::DownAdd2 || type == MoveType::ZigzagAdd || type == MoveType::RollInAdd ||
           type == MoveType::SequenceAdd;
}

// The spiral covers only some boards: the nearest in size that a phone shows at a tappable pitch.
Board RollInBoard(Board wanted) {
    Board best{};
    int bestGap = 1 << 30;
    const int maxX = static_cast<int>(kLevelSets[0].maxWide * 100 / kMinPhonePitch);
    const int maxY = static_cast<int>(kLevelSets[0].maxHigh * 100 / kMinPhonePitch);
    for (int y = 2; y <= maxY; ++y)
        for (int x = 2; x <= maxX && x <= y; ++x) {
            if (!orchard::IsRollInSize(x, y)) continue;
            const int gap = std::abs(x * y - wanted.x * wanted.y) * 4 + std::abs(x - wanted.x) + std::abs(y - wanted.y);
            if (gap < bestGap) {
                bestGap = gap;
                best = {x, y};
            }
        }
    return best;
}

struct Level {
    int number = 0;
    int modeValue = 0;
    Board board;
    std::vector<int> cells;  // code per cell, index = column + row * columns
    orchard::MoveType move = orchard::MoveType::None;
    std::vector<int> sequence;  // as listed in the text: fruits gather toward the last
    int fn = 4, add = 0, stakes = 0, ice = 0, hide = 0;
    int time1 = 0, time2 = 0, time3 = 0;
};

// How a level may be varied when its plain design repeats an earlier level of the mode or
// falls too far below the one before.
struct Variant {
    int stepUp = 0;     // boards higher on the ladder
    int moveTurn = 0;   // patterns further on in the list
    int shapeTurn = 0;  // outlines further on in the list
    int fnStep = 0;     // two more or fewer fruits of each kind
    int iceStep = 0;    // frozen fruits more, on a level that has them
};

int CellCount(const Level& level) {
    return static_cast<int>(std::count(level.cells.begin(), level.cells.end(), 1));
}

// What a player meets on the board; two levels alike in all of it are the same level.
std::string Record(const Level& level) {
    std::string r = std::to_string(level.board.x) + "x" + std::to_string(level.board.y) + " " +
                    std::string(orchard::MoveTypeName(level.move));
    for (int c : level.cells) r += static_cast<char>('0' + c);
    for (int q : level.sequence) r += "," + std::to_string(q);
    for (int n : {level.fn, level.add, level.stakes, level.ice, level.hide}) r += " " + std::to_string(n);
    return r;
}

Level Design(const ModeCurve& mode, int number, Variant variant = {}) {
    Level level;
    level.number = number;
    level.modeValue = mode.modeValue;
    const int inFile = (number - 1) % kLevelsPerText;
    const double step = Number(mode, "size", number) + Number(mode, "wave", number) * (inFile / 9.0 - 0.5);
    const int top = static_cast<int>(mode.ladder.size()) - 1;
    level.board = mode.ladder[static_cast<std::size_t>(std::clamp(Round(step) + variant.stepUp, 0, top))];
    level.move = *orchard::MoveTypeFromName(InTurn(mode, "moves", number, "None", variant.moveTurn));
    if (level.move == orchard::MoveType::RollIn || level.move == orchard::MoveType::RollInAdd)
        level.board = RollInBoard(level.board);
    level.cells = Shape(InTurn(mode, "shape", number, "rect", variant.shapeTurn), level.board.x, level.board.y);
    if (level.move == orchard::MoveType::Sequence || level.move == orchard::MoveType::SequenceAdd)
        level.sequence = Drawing(InTurn(mode, "seq", number, "ring"), level.board.x, level.board.y);

    level.stakes = std::max(0, Round(Number(mode, "stake", number)));
    level.ice = std::max(0, Round(Number(mode, "ice", number)));
    if (level.ice > 0) level.ice += variant.iceStep;
    level.hide = std::max(0, Round(Number(mode, "hide", number)));
    level.add = AddsFruits(level.move) ? std::max(0, Round(Number(mode, "add", number))) : 0;
    int cells = CellCount(level);
    // Every kind is dealt in even numbers only when the fruits are even in number.
    if ((cells + level.add - level.stakes) % 2 != 0) {
        if (level.stakes > 0)
            ++level.stakes;
        else if (level.add > 0)
            ++level.add;
        else
            level.cells.back() = 0, --cells;
    }
    const int fruits = cells + level.add - level.stakes;
    level.fn = std::max(2, Round(Number(mode, "fn", number)));
    level.fn += level.fn % 2;
    level.fn = std::max(2, level.fn + 2 * variant.fnStep);
    // Kinds past the fruit pictures are vegetables and nuts: a board deals fruits in sixes
    // rather than show them, and only the boards too large even for that go on to them.
    auto kinds = [fruits](int fn) { return (fruits + fn - 1) / fn; };
    while (level.fn < kFruitOnlyMostOfAKind && kinds(level.fn) > orchard::art::kFruitOnlyKinds) level.fn += 2;
    while (kinds(level.fn) > kMaxKinds) level.fn += 2;

    // Each star time gives its player the start allowance beyond the bot's own time, and never
    // asks less of a player than the curve's pace per link.
    const int links = fruits / 2;
    const BotPaces paces = PacesOf(mode.name);
    auto clock = [&](int which, double pace) {
        const double asked = links * Number(mode, "clock", number, which);
        return kStartAllowance + std::max(asked, BotSeconds(links, pace) * kPaceMargin);
    };
    level.time3 = static_cast<int>(std::ceil(clock(0, paces.three)));
    level.time2 = std::max(level.time3 + 1, static_cast<int>(std::ceil(clock(1, paces.two))));
    level.time1 = std::max(level.time2 + 1, static_cast<int>(std::ceil(clock(2, paces.limit))));
    return level;
}

// The mode's levels in order. A level that repeats an earlier one, or whose cells fall by more
// than a third from the level before, takes the first variant that avoids both.
std::vector<Level> DesignMode(const ModeCurve& mode) {
    std::vector<Level> levels;
    std::vector<std::string> seen;
    for (int number = 1; number <= kLevelsPerMode; ++number) {
        const int before = levels.empty() ? 0 : CellCount(levels.back());
        auto fits = [&](const Level& l) {
            return 3 * CellCount(l) >= 2 * before && std::find(seen.begin(), seen.end(), Record(l)) == seen.end();
        };
        // The gentlest change first: another pattern or outline, then fruits dealt in other
        // numbers (only where every kind still gets as many), then one more frozen fruit, and
        // only then a higher board.
        Level chosen = Design(mode, number);
        for (int up = 0; up <= 3 && !fits(chosen); ++up)
            for (int ice = 0; ice <= 1 && !fits(chosen); ++ice)
                for (int fn : {0, 1, -1})
                    for (int turn = 0; turn < 12 && !fits(chosen); ++turn) {
                        const Level tried = Design(mode, number, Variant{up, turn % 4, turn / 4, fn, ice});
                        if (fn == 0 || (CellCount(tried) + tried.add - tried.stakes) % tried.fn == 0) chosen = tried;
                    }
        levels.push_back(chosen);
        seen.push_back(Record(chosen));
    }
    return levels;
}

// The largest pitch at which the grid fits the set's screen.
int Pitch(const Level& level, const LevelSet& set) {
    const double wide = set.maxWide * 100.0 / level.board.x;
    const double high = set.maxHigh * 100.0 / level.board.y;
    return std::min(set.maxPitch, static_cast<int>(std::floor(std::min(wide, high) + 1e-6)));
}

std::string LevelText(const Level& level, const LevelSet& set) {
    std::string t = "Level " + std::to_string(level.number) + "\n";
    t += "Mode " + std::to_string(level.modeValue) + "\n";
    t += "FS " + std::to_string(Pitch(level, set)) + "\n";
    t += "FN " + std::to_string(level.fn) + "\n";
    t += "MOVE " + std::string(orchard::MoveTypeName(level.move)) + "\n";
    if (level.add > 0) t += "ADD " + std::to_string(level.add) + "\n";
    if (level.stakes > 0) t += "STAKE " + std::to_string(level.stakes) + "\n";
    if (level.ice > 0) t += "ICE " + std::to_string(level.ice) + "\n";
    if (level.hide > 0) t += "HIDE " + std::to_string(level.hide) + "\n";
    t += "STAR1 " + std::to_string(level.time1) + "\n";
    t += "STAR2 " + std::to_string(level.time2) + "\n";
    t += "STAR3 " + std::to_string(level.time3) + "\n";
    // After MOVE: a sequence level's table is made by its SIZE line.
    t += "SIZE " + std::to_string(level.board.x) + "X" + std::to_string(level.board.y) + "\n";
    for (int y = 0; y < level.board.y; ++y) {
        for (int x = 0; x < level.board.x; ++x) {
            if (x > 0) t += ' ';
            t += std::to_string(level.cells[static_cast<std::size_t>(x + y * level.board.x)]);
        }
        t += '\n';
    }
    constexpr std::size_t kPerLine = 16;
    for (std::size_t i = 0; i < level.sequence.size(); i += kPerLine) {
        t += "SQ";
        for (std::size_t j = i; j < std::min(level.sequence.size(), i + kPerLine); ++j)
            t += " " + std::to_string(level.sequence[j]);
        t += '\n';
    }
    return t;
}

}  // namespace

int Generate(Args args) {
    std::vector<std::string> positional;
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kGenerateUsage, stdout);
            return kExitOk;
        }
        if (arg.size() > 1 && arg.front() == '-') {
            std::fprintf(stderr, "orchard-levels generate: unknown option \"%.*s\"\n\n%s", static_cast<int>(arg.size()),
                         arg.data(), kGenerateUsage);
            return kExitFailure;
        }
        positional.emplace_back(arg);
    }
    if (positional.size() > 2) {
        std::fprintf(stderr, "orchard-levels generate: expected CURVE and DIR at most\n\n%s", kGenerateUsage);
        return kExitFailure;
    }
    const std::string curvePath = positional.size() > 0 ? positional[0] : "tools/levelgen/curve.txt";
    const fs::path dir = positional.size() > 1 ? positional[1] : "assets";

    std::ifstream in(curvePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orchard-levels generate: cannot read \"%s\"\n", curvePath.c_str());
        return kExitFailure;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<ModeCurve> modes;
    try {
        modes = ReadCurve(text.str(), curvePath);
    } catch (const CurveError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return kExitFailure;
    }
    for (const char* word : kModeWords)
        if (std::none_of(modes.begin(), modes.end(), [word](const ModeCurve& m) { return m.name == word; })) {
            std::fprintf(stderr, "%s: no mode %s\n", curvePath.c_str(), word);
            return kExitFailure;
        }

    int written = 0;
    for (const LevelSet& set : kLevelSets) {
        std::error_code ec;
        fs::create_directories(dir / set.folder, ec);
        for (const ModeCurve& mode : modes) {
            const std::vector<Level> levels = DesignMode(mode);
            for (int file = 1; file <= kTextsPerMode; ++file) {
                std::string out =
                    "# Written by \"orchard-levels generate\" from tools/levelgen/curve.txt: edit the curve.\n";
                for (int number = (file - 1) * kLevelsPerText + 1; number <= file * kLevelsPerText; ++number)
                    out += "\n" + LevelText(levels[static_cast<std::size_t>(number - 1)], set);
                const fs::path path = dir / set.folder / (mode.name + std::to_string(file) + ".txt");
                std::ofstream o(path, std::ios::binary | std::ios::trunc);
                o << out;
                if (!o) {
                    std::fprintf(stderr, "orchard-levels generate: cannot write \"%s\"\n", path.string().c_str());
                    return kExitFailure;
                }
                ++written;
            }
        }
    }
    std::printf("wrote %d level texts under %s\n", written, dir.string().c_str());
    return kExitOk;
}

}  // namespace levels_tool
