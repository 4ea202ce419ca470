// The 1010 saved game as the store hands it over: lines "key=value" for "Serializable",
// "prefabSerializable" and "timesSerializable" (texts); an absent key is not there. The piece
// templates are the game's own, in the scene's order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "blocks1010/SavedGame1010.h"

using namespace orchard::blocks1010;

namespace {

using orchard::fuzzing::Check;

// Each matching entry assigns over the field, so of a key passed more than once the value passed
// last stays; a key that is never passed leaves its field unset.
StoredTexts EntriesOf(std::string_view text) {
    StoredTexts stored;
    orchard::fuzzing::ForEachEntry(text, [&](std::string_view key, std::string_view value) {
        if (key == kGridKey) stored.grid = std::string(value);
        if (key == kSlotsKey) stored.slots = std::string(value);
        if (key == kCountsKey) stored.counts = std::string(value);
    });
    return stored;
}

// Built on the first call and kept for the whole process, so later inputs reuse it. The position
// in this list is the template number that a slot's prefabRandom refers to.
const std::vector<std::vector<CellPos>>& TemplateCells() {
    static const std::vector<std::vector<CellPos>> cells = [] {
        std::vector<std::vector<CellPos>> all;
        for (const Shape& shape : Shapes()) all.push_back(shape.cells);
        return all;
    }();
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto& templates = TemplateCells();
    const auto read = ReadStoredGame(EntriesOf(text), templates);
    // Having neither a game nor an error passes; only both together is refused.
    Check(!(read.value && !read.error.empty()), "a game and an error at once");
    if (read) {
        const StoredGame& game = *read.value;
        bool waiting = false;
        for (const SlotSave& slot : game.slots) {
            // A used slot's template and colour are not checked; only a waiting piece must name a
            // real template and a colour in range.
            if (slot.used()) continue;
            waiting = true;
            Check(slot.prefabRandom < static_cast<int>(templates.size()), "a template that does not exist");
            Check(slot.colour >= 1 && slot.colour <= kColourCount, "a colour outside 1 to 6");
        }
        // Still false when every slot is used, so the reader must have refused such a game.
        Check(waiting, "a game in which no piece waits");
        if (game.counts) Check(game.counts->Score >= 0 && game.counts->RestartTime >= 0, "a negative count");
        StoredTexts written{GridToText(game.grid), SlotsToText(game.slots), std::nullopt};
        // Counts are written only if they were read, so a game without them must come back without
        // them to compare equal.
        if (game.counts) written.counts = CountsToText(*game.counts);
        const auto again = ReadStoredGame(written, templates);
        Check(again && again.value->grid == game.grid && again.value->slots == game.slots && again.value->counts == game.counts,
              "parse(write(x)) != x");
    }
    // Each text alone.
    if (const auto grid = GridFromText(text)) Check(GridFromText(GridToText(*grid.value)).value == grid.value, "grid round trip");
    // The raw input goes to each parser without the "key=" framing. Values are compared, not
    // texts, so an input spelt differently from the writer's own form may still pass.
    if (const auto slots = SlotsFromText(text, static_cast<int>(templates.size())))
        Check(SlotsFromText(SlotsToText(*slots.value), static_cast<int>(templates.size())).value == slots.value, "slots round trip");
    if (const auto counts = CountsFromText(text)) Check(CountsFromText(CountsToText(*counts.value)).value == counts.value, "counts round trip");
    return 0;
}
