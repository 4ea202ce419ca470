// The PopStar saved game as the store hands it over: lines "key=value" for "PopStarGameState",
// "PopStarLevel", "PopStarScore" (integers) and "PopStarSlots" (text). A key that is absent,
// or an integer key whose value is no integer (an entry of the other type), is not there.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "popstar/SavedGamePopStar.h"

using namespace orchard::popstar;

namespace {

using orchard::fuzzing::Check;
using orchard::fuzzing::IntOf;

StoredValuesPopStar EntriesOf(std::string_view text) {
    StoredValuesPopStar stored;
    orchard::fuzzing::ForEachEntry(text, [&](std::string_view key, std::string_view value) {
        if (key == kStateKey) stored.state = IntOf(value);
        if (key == kLevelKey) stored.level = IntOf(value);
        if (key == kScoreKey) stored.score = IntOf(value);
        if (key == kSlotsKey) stored.slots = std::string(value);
    });
    return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReadPopStar read = ReadSavedGamePopStar(EntriesOf(text));
    Check(!(read.game && !read.error.empty()), "a game and an error at once");
    if (read) {
        Check(read.game->level >= 1, "a level below 1 was taken");
        Check(read.game->score >= 0, "a negative score was taken");
        for (int colour : read.game->board) Check(colour >= 0 && colour <= kColours, "a colour outside 0 to 5");
        // The level's target and the running score must not overflow on their way through play.
        Check(TargetScore(read.game->level) > 0, "a target of 0 or below");
        const ReadPopStar again = ReadSavedGamePopStar(WriteSavedGamePopStar(*read.game));
        Check(again && *again.game == *read.game, "parse(write(x)) != x");
    }
    if (const auto board = FromSlots(text)) Check(ToSlots(*board) == text, "ToSlots(FromSlots(s)) != s");
    return 0;
}
