// The 2048 saved game as the store hands it over: lines "key=value" for "Game2048State",
// "Game2048Score" (integers) and "Game2048Slots" (text). A key that is absent, or an integer
// key whose value is no integer (an entry of the other type), is not there.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game2048/SavedGame2048.h"

using namespace orchard::game2048;

namespace {

using orchard::fuzzing::Check;
using orchard::fuzzing::IntOf;

StoredValues2048 EntriesOf(std::string_view text) {
    StoredValues2048 stored;
    orchard::fuzzing::ForEachEntry(text, [&](std::string_view key, std::string_view value) {
        if (key == kStateKey) stored.state = IntOf(value);
        if (key == kScoreKey) stored.score = IntOf(value);
        if (key == kSlotsKey) stored.slots = std::string(value);
    });
    return stored;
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
