/*
 * Turns the text of one level block into the LevelData record. LoadDataFromLocal picks the level
 * text, with a fallback when it is missing, and ProcessGameDataFromString finds the block, feeds
 * its lines to a BlockReader and then derives the sequence order, fruit size and offsets. The
 * reader writes straight into the record, so nothing is rolled back when a later line is refused.
 * Line order matters: "MOVE" decides whether "SIZE" makes a sequence table, and "SIZE" makes the
 * tables that "SQ" and grid lines fill. A refusal travels up as the text of what was expected, and
 * Refused adds resource and line number.
 */
#include "link/LevelData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "profile/Config.h"

namespace orchard {

namespace {

constexpr std::string_view kFallbackResource = "Maps/Easy1";
constexpr std::string_view kSizeForm = "\"SIZE <columns>X<rows>\"";

// Compares plain chars, so it depends on no locale and copes with negative char values, which
// std::isspace does not accept.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's characters, so their owner must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view TrimChar(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// One left-to-right pass, like a plain string replace: what the deletion joins is not rescanned.
std::string DeleteAll(std::string_view s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    std::size_t at = 0;
    while (true) {
        // `what` must not be empty: an empty needle is found at `at` itself, and the loop would
        // never advance.
        std::size_t found = s.find(what, at);
        if (found == std::string_view::npos) break;
        out.append(s.substr(at, found - at));
        at = found + what.size();
    }
    out.append(s.substr(at));
    return out;
}

// Only the space character separates, and a run of spaces yields no empty piece: "1  0" gives "1"
// and "0". A tab stays inside its piece.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < s.size()) {
        std::size_t end = s.find(' ', at);
        if (end == std::string_view::npos) end = s.size();
        if (end > at) pieces.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return pieces;
}

// Decimal int32 with optional sign and surrounding white space; anything else, or a value out
// of range, is refused.
std::optional<std::int32_t> ParseInt32(std::string_view s) {
    s = Trim(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A sign alone is no number. Nor is "- 5", because the blank after the sign fails the digit
    // test below.
    if (s.empty()) return std::nullopt;
    // The largest magnitude allowed: 2147483648 after a minus, 2147483647 otherwise. The minimum
    // is widened before it is negated, since its negative does not fit in 32 bits.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after every digit keeps the value near the 32-bit range, so the 64-bit
        // multiplication cannot overflow however long the digits run.
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// substr clamps the length, so a line shorter than the prefix just compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The line as it may be quoted in a message: no line end, and not endless.
std::string Quoted(std::string_view line) {
    line = Trim(line);
    constexpr std::size_t kMax = 60;
    std::string text(line.substr(0, kMax));
    if (line.size() > kMax) text += "...";
    return "\"" + text + "\"";
}

// A view into the level text, valid only while that text lives.
struct TextLine {
    std::string_view text;
    int number;  // from 1, counted in the original text
};

std::vector<TextLine> SplitLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at) lines.push_back({text.substr(at, end - at), number});
        ++number;
        at = end + 1;
    }
    return lines;
}

// Reads the lines of one block into the record. Each Read* returns what was expected when the
// line is refused.
class BlockReader {
public:
    explicit BlockReader(LevelData& data) : data_(data) {}

    std::optional<std::string> Read(std::string_view line);

    // How many "SQ" numbers were stored, over all "SQ" lines of the block.
    int SequenceCount() const { return sequenceCount_; }
    // True once a "code:data" cell was stored; without one the data table is dropped after the
    // block.
    bool HasData() const { return hasData_; }

private:
    std::optional<std::string> ReadValue(std::string_view line, std::string_view keyword, std::int32_t& target);
    std::optional<std::string> ReadValue(std::string_view line, std::string_view keyword, float& target);
    std::optional<std::string> ReadMove(std::string_view line);
    std::optional<std::string> ReadSize(std::string_view line);
    std::optional<std::string> ReadSequence(std::string_view line);
    std::optional<std::string> ReadGridLine(std::string_view line);
    std::optional<std::string> ReadCell(std::string_view piece, std::size_t index);

    // Also true for a grid kept from an earlier load, so a block without "SIZE" can refill that
    // grid.
    bool GridReady() const {
        return data_.XMax > 0 && data_.YMax > 0 &&
               data_.MapType.size() == static_cast<std::size_t>(data_.XMax) * static_cast<std::size_t>(data_.YMax);
    }

    LevelData& data_;
    int sequenceCount_ = 0;
    // The row the next grid line fills. Keyword lines between grid lines do not move it.
    int gridRow_ = 0;
    bool hasData_ = false;
};

// Keywords are case-sensitive and must start the line. Whatever matches none of them, an indented
// keyword included, is read as a grid row.
std::optional<std::string> BlockReader::Read(std::string_view line) {
    // The keyword order matters: the first keyword the line begins with decides.
    if (StartsWith(line, "Mode")) {
        std::int32_t mode = 0;
        if (auto error = ReadValue(line, "Mode", mode)) return error;
        // The enum has a fixed underlying type, so a number without a name can be kept too.
        data_.GameMode = static_cast<GameMode>(mode);
        return std::nullopt;
    }
    if (StartsWith(line, "FS")) return ReadValue(line, "FS", data_.FruitSize);
    if (StartsWith(line, "FN")) return ReadValue(line, "FN", data_.RepeatNumber);
    if (StartsWith(line, "MOVE")) return ReadMove(line);
    if (StartsWith(line, "ADD")) return ReadValue(line, "ADD", data_.AddNumber);
    if (StartsWith(line, "STAR1")) return ReadValue(line, "STAR1", data_.Time1);
    if (StartsWith(line, "STAR2")) return ReadValue(line, "STAR2", data_.Time2);
    if (StartsWith(line, "STAR3")) return ReadValue(line, "STAR3", data_.Time3);
    if (StartsWith(line, "STAKE")) return ReadValue(line, "STAKE", data_.StakeNumber);
    if (StartsWith(line, "SIZE")) return ReadSize(line);
    if (StartsWith(line, "SQ")) return ReadSequence(line);
    if (StartsWith(line, "HIDE")) return ReadValue(line, "HIDE", data_.HideNumber);
    if (StartsWith(line, "ICE")) return ReadValue(line, "ICE", data_.IceNumber);
    return ReadGridLine(line);
}

// The keyword is deleted and the rest must be one integer: "FN 6" leaves " 6" and gives 6. On a
// refusal the target keeps its value.
std::optional<std::string> BlockReader::ReadValue(std::string_view line, std::string_view keyword,
                                                  std::int32_t& target) {
    auto value = ParseInt32(DeleteAll(line, keyword));
    if (!value) return "\"" + std::string(keyword) + " <integer>\", found " + Quoted(line);
    target = *value;
    return std::nullopt;
}

std::optional<std::string> BlockReader::ReadValue(std::string_view line, std::string_view keyword, float& target) {
    // The int32 local selects the integer overload below, so this is no recursion. Only whole
    // numbers pass: "STAR1 2.5" is refused.
    std::int32_t value = 0;
    if (auto error = ReadValue(line, keyword, value)) return error;
    target = static_cast<float>(value);
    return std::nullopt;
}

std::optional<std::string> BlockReader::ReadMove(std::string_view line) {
    // Held in a named string because Trim returns a view into it.
    std::string rest = DeleteAll(line, "MOVE");
    auto type = MoveTypeFromName(Trim(rest));
    if (!type) return "\"MOVE <movement name>\" with a known movement name, found " + Quoted(line);
    data_.MoveType = *type;
    return std::nullopt;
}

std::optional<std::string> BlockReader::ReadSize(std::string_view line) {
    std::string rest = DeleteAll(line, "SIZE");
    std::string_view size = Trim(rest);
    std::size_t x = size.find('X');
    // Exactly one capital X: "8X6" is 8 columns by 6 rows, while "8X6X2" and "8x6" are refused.
    if (x == std::string_view::npos || size.find('X', x + 1) != std::string_view::npos)
        return std::string(kSizeForm) + ", found " + Quoted(line);
    auto columns = ParseInt32(size.substr(0, x));
    auto rows = ParseInt32(size.substr(x + 1));
    if (!columns || !rows) return std::string(kSizeForm) + ", found " + Quoted(line);
    constexpr auto kMax = LevelData::kMaxGridSide;
    if (*columns < 1 || *columns > kMax || *rows < 1 || *rows > kMax)
        return std::string(kSizeForm) + " with 1 to " + std::to_string(kMax) + " columns and rows, found " +
               Quoted(line);
    // All checks come before the first write, so a refused "SIZE" leaves the old sides and tables
    // in agreement. At most 64 * 64 = 4096 cells.
    const auto cells = static_cast<std::size_t>(*columns) * static_cast<std::size_t>(*rows);
    // Both sequence patterns read the table, so both get a fresh one here.
    const bool sequenceLevel = data_.MoveType == MoveType::SequenceAdd || data_.MoveType == MoveType::Sequence;
    // Keeps the count of stored numbers within the new table: after 10 numbers, a size of 3X3 with
    // its 9 cells is refused.
    if (sequenceLevel && static_cast<std::size_t>(sequenceCount_) > cells)
        return "the \"SIZE\" line before the \"SQ\" lines (" + std::to_string(sequenceCount_) +
               " numbers do not fit " + std::to_string(cells) + " cells)";
    data_.XMax = *columns;
    data_.YMax = *rows;
    // Every cell starts as 1, so cells that short or absent grid lines leave out still take a
    // fruit or stake.
    data_.MapType.assign(cells, 1);
    data_.MapData.emplace(cells, 0);
    if (sequenceLevel) data_.Sequence.emplace(cells, 0);
    return std::nullopt;
}

std::optional<std::string> BlockReader::ReadSequence(std::string_view line) {
    if (!data_.Sequence)
        return "\"MOVE Sequence\" or \"MOVE SequenceAdd\" and then a \"SIZE\" line before the \"SQ\" lines";
    std::string rest(Trim(DeleteAll(line, "SQ ")));
    // Blanks separate the numbers, commas do not: "3, 5" is two numbers, "3,5" reads as 35.
    rest = DeleteAll(rest, ",");
    for (std::string_view piece : SplitBlanks(TrimChar(rest, '\r'))) {
        auto number = ParseInt32(piece);
        if (!number) return "\"SQ <numbers separated by blanks>\", found " + Quoted(line);
        auto& sequence = *data_.Sequence;
        if (static_cast<std::size_t>(sequenceCount_) >= sequence.size())
            return "at most " + std::to_string(sequence.size()) + " \"SQ\" numbers, one per cell";
        // The count runs on from line to line, so a long sequence may be spread over several "SQ"
        // lines.
        sequence[static_cast<std::size_t>(sequenceCount_++)] = *number;
    }
    return std::nullopt;
}

std::optional<std::string> BlockReader::ReadGridLine(std::string_view line) {
    if (!GridReady()) return std::string(kSizeForm) + " before the grid lines";
    if (gridRow_ >= data_.YMax)
        return "at most " + std::to_string(data_.YMax) + " grid lines, as the \"SIZE\" line declares";
    // The carriage return goes first because it hides a trailing comma: "1 0 1," plus a return
    // would otherwise keep its comma.
    auto pieces = SplitBlanks(TrimChar(TrimChar(line, '\r'), ','));
    if (pieces.size() > static_cast<std::size_t>(data_.XMax))
        return "at most " + std::to_string(data_.XMax) + " cells in a grid line, as the \"SIZE\" line declares, found " +
               std::to_string(pieces.size());
    // Cells are stored row by row: with 8 columns the second grid line starts at index 8.
    const auto rowStart = static_cast<std::size_t>(gridRow_) * static_cast<std::size_t>(data_.XMax);
    for (std::size_t j = 0; j < pieces.size(); ++j)
        if (auto error = ReadCell(Trim(pieces[j]), rowStart + j)) return error;
    ++gridRow_;
    return std::nullopt;
}

// Takes "code:data", as in "1:5" for code 1 with data 5, or a bare code, which leaves the data
// table alone.
std::optional<std::string> BlockReader::ReadCell(std::string_view piece, std::size_t index) {
    if (std::size_t colon = piece.find(':'); colon != std::string_view::npos) {
        auto code = ParseInt32(piece.substr(0, colon));
        auto value = ParseInt32(piece.substr(colon + 1));
        if (!code || !value) return "a cell \"<code>:<data>\" of two integers, found " + Quoted(piece);
        // A block without its own "SIZE" line may follow one whose data table was dropped.
        if (!data_.MapData || data_.MapData->size() != data_.MapType.size())
            return std::string(kSizeForm) + " before a grid line with \"<code>:<data>\" cells";
        data_.MapType[index] = *code;
        (*data_.MapData)[index] = *value;
        hasData_ = true;
        return std::nullopt;
    }
    // Trailing dots and underscores are padding: "1__" is code 1, and a piece made only of them is
    // refused.
    std::string_view code = piece;
    while (!code.empty() && (code.back() == '.' || code.back() == '_')) code.remove_suffix(1);
    if (code.empty()) return "a cell code (a digit or a letter), found " + Quoted(piece);
    const auto first = static_cast<unsigned char>(code.front());
    // Only the first character counts. Digits give 0 to 9 and capitals go on from there: 'A' is 65
    // - 55 = 10.
    data_.MapType[index] = first >= '0' && first <= '9' ? first - '0' : first - 55;
    return std::nullopt;
}

ParseResult Refused(std::string_view resource, int lineNumber, const std::string& expected) {
    ParseResult result;
    result.ok = false;
    result.blockFound = true;
    result.error = std::string(resource) + ":" + std::to_string(lineNumber) + ": expected " + expected;
    return result;
}

}  // namespace

std::string GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "Normal";
        case GameMode::easy: return "easy";
        case GameMode::Quick: return "Quick";
        case GameMode::Midnight: return "Midnight";
    }
    // Reached for values without a name: "Mode 7" yields "7".
    return std::to_string(static_cast<std::int32_t>(mode));
}

LevelData& LevelData::Of(engine::Engine& engine) { return engine.Shared<LevelData>(); }

ParseResult LevelData::ProcessGameDataFromString(std::string_view mapText, const Config& config,
                                                 std::string_view resourceName) {
    // These five counts start afresh on every load, unlike the other level settings, which a block
    // without their line inherits.
    RepeatNumber = 4;
    AddNumber = 0;
    StakeNumber = 0;
    IceNumber = 0;
    HideNumber = 0;

    const auto lines = SplitLines(mapText);
    // A prefix test: "Level 1" also opens the block "Level 10" when that one comes first.
    const std::string header = "Level " + std::to_string(CurrentLevel);
    auto line = std::find_if(lines.begin(), lines.end(), [&](const TextLine& l) { return StartsWith(l.text, header); });

    ParseResult result;
    result.blockFound = line != lines.end();
    BlockReader reader(*this);
    if (result.blockFound) {
        // The first step skips the header, which would itself end the loop. The block runs to the
        // next line beginning with "Level " or to the end of the text.
        for (++line; line != lines.end() && !StartsWith(line->text, "Level "); ++line) {
            // Blank lines are no grid rows, whichever line ends the text uses.
            if (IsBlank(line->text)) continue;
            // A refusal leaves at once, so the sequence, fruit size and offsets below are not
            // worked out.
            if (auto expected = reader.Read(line->text)) return Refused(resourceName, line->number, *expected);
        }
    }

    if (!reader.HasData()) MapData.reset();
    SequenceLength = reader.SequenceCount();
    // Only the filled part is reversed: "SQ 1 2 3" on nine cells becomes 3 2 1 followed by six
    // zeros.
    if (SequenceLength > 1 && Sequence && Sequence->size() >= static_cast<std::size_t>(SequenceLength))
        std::reverse(Sequence->begin(), Sequence->begin() + SequenceLength);

    if (config.isLongScreen)
        FruitSize *= 0.8f;
    else if (config.isFullScreen)
        FruitSize *= 0.85f;
    // Centres the columns around 0, using the fruit size after scaling: 8 columns of size 80 start
    // at 40 - 320 = -280 and end at 280. The rows do the same, then move up by 60 or 40.
    XOffset = FruitSize * 0.5f - FruitSize * (static_cast<float>(XMax) * 0.5f);
    YOffset = FruitSize * 0.5f - FruitSize * (static_cast<float>(YMax) * 0.5f) + (IsPad ? 60.0f : 40.0f);
    return result;
}

ParseResult LevelData::LoadDataFromLocal(std::int32_t currentLevel, const engine::Resources& resources,
                                         const Config& config, float screenWidth, float screenHeight,
                                         engine::Log* log) {
    // Both fields must be set before parsing: the block header is built from CurrentLevel, and
    // YOffset depends on IsPad.
    CurrentLevel = currentLevel;
    IsPad = IsPadScreen(screenWidth, screenHeight);
    std::string name = LevelResourceName(currentLevel, config);
    auto text = resources.Text(name);
    if (!text) {
        if (log) log->Debug("level text " + name + " not found, playing " + std::string(kFallbackResource) + " level 1");
        // The fallback plays the block "Level 1", so the record no longer holds the number asked
        // for.
        CurrentLevel = 1;
        text = resources.Text(kFallbackResource);
        if (!text) {
            ParseResult result;
            result.ok = false;
            result.error = std::string(kFallbackResource) + ": expected a level text, found none";
            if (name != kFallbackResource) result.error += " (nor " + name + ")";
            if (log) log->Error(result.error);
            return result;
        }
        // Error messages then name the text that was really read.
        name = kFallbackResource;
    }
    ParseResult result = ProcessGameDataFromString(*text, config, name);
    if (!log) return result;
    // A missing block is only a warning and `ok` stays true, so callers must test blockFound as
    // well, as LevelRefusal does.
    if (!result.ok)
        log->Error(result.error);
    else if (!result.blockFound)
        log->Warning(name + ": no line begins with \"Level " + std::to_string(CurrentLevel) +
                     "\", the level keeps the grid of the previous one");
    return result;
}

bool IsPadScreen(float screenWidth, float screenHeight) {
    // The width test comes first, so a zero width gives false without a division. 1536 by 2048 is
    // about 1.33 and counts as a tablet, 1080 by 1920 is about 1.78 and does not.
    return screenWidth > 0 && screenHeight / screenWidth < 1.5f;
}

// The folder follows the profile's isPad flag, not the record's IsPad, which comes from the screen
// shape. A mode other than 1 to 3 leaves the word empty.
std::string LevelResourceName(std::int32_t level, const Config& config) {
    std::string_view word;
    switch (config.CurrentMode()) {
        case 1: word = "Easy"; break;
        case 2: word = "Classic"; break;
        case 3: word = "Challenge"; break;
        default: break;
    }
    // Widened so that the largest levels do not overflow.
    const std::int64_t number = (static_cast<std::int64_t>(level) + 9) / 10;
    return std::string(config.isPad ? "MapsHD/" : "Maps/") + std::string(word) + std::to_string(number);
}

}  // namespace orchard
