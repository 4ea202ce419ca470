// The 2048 saved game as the store hands it over: lines "key=value" for "Game2048State",
// "Game2048Score" (integers) and "Game2048Slots" (text). A key that is absent, or an integer
// key whose value is no integer (an entry of the other type), is not there.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game2048/SavedGame2048.h"

using namespace orchard::game2048;

namespace {

std::optional<int> IntOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

StoredValues2048 EntriesOf(std::string_view text) {
    StoredValues2048 stored;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == kStateKey) stored.state = IntOf(value);
        if (key == kScoreKey) stored.score = IntOf(value);
        if (key == kSlotsKey) stored.slots = std::string(value);
    }
    return stored;
}

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "SavedGame2048Fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Read2048 read = ReadSavedGame2048(EntriesOf(text));
    Check(!(read.game && !read.error.empty()), "a game and an error at once");
    if (read) {
        Check(read.game->score >= 0, "a negative score was taken");
        Check(read.game->board.EmptyCells().size() < kSize * kSize, "a board without a tile was taken");
        const Read2048 again = ReadSavedGame2048(WriteSavedGame2048(*read.game));
        Check(again && *again.game == *read.game, "parse(write(x)) != x");
    }
    // The board text alone: whatever it takes, it writes back the same.
    if (const auto board = Board2048::FromSlots(text)) {
        Check(board->ToSlots() == text, "ToSlots(FromSlots(s)) != s");
        for (const auto& row : board->cells)
            for (int n : row) Check(n == 0 || StyleIndexOf(n) >= 0, "a number without a style");
    }
    return 0;
}
