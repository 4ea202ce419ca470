/*
 * Runs a bot over one dealt board and prints how it went as a single JSON object. The shared
 * command helper reads the arguments and deals the board, then calls back with the map; the game
 * loop works on that map in place and returns a result record, which the command turns into text.
 * Each turn searches for a pair, links it, thaws and shifts, in that order, until no fruits are
 * left or a reason to stop is recorded.
 */
#include <cstdio>
#include <string>

#include "Commands.h"
#include "link/Map.h"

namespace levels_tool {
namespace {

constexpr const char* kPlayUsage =
    "usage: orchard-levels play FILE LEVEL [--mode N] [--seed N] [--think SECONDS]\n"
    "\n"
    "Deals the board of block \"Level LEVEL\" of the level text FILE and lets a bot play it\n"
    "on the game's own board rules: it links the two fruits of the pair the board's pair search\n"
    "finds; the board thaws ice and shifts as in the game (no clock runs: the bot's time is\n"
    "counted below). Prints one JSON object:\n"
    "  cleared    whether the board was emptied\n"
    "  links      pairs linked\n"
    "  shuffles   shuffles during the shifts\n"
    "  seconds    simulated time: SECONDS per link plus the 0.4 s wait of each shift\n"
    "  timeLimit  the level's time limit (STAR1)\n"
    "  stopped    why the bot stopped without clearing, or null\n"
    "\n"
    "  --mode N          the profile's current mode (default 1)\n"
    "  --seed N          seed of the random source (default 1)\n"
    "  --think SECONDS   the bot's time per link (default 1.5)\n"
    "\n"
    "Exit status: 0 when the bot played (cleared or not), 2 on a usage error or a level that\n"
    "cannot be played safely.\n";

// A board never needs more links than fruits can enter it; past this the bot is looping.
constexpr int kMaxLinks = 10000;

// Two decimals always leave a point in the text of a finite value, so stripping zeros stops there
// at the latest: 18.60 becomes 18.6, and 100.00 becomes "100." and then 100, keeping its own
// zeros.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

}  // namespace

PlayResult PlayLevel(orchard::Map& map, double think) {
    // The board plays alone, as the game's controller drives it: the bot taps the pair the
    // pair search found, the board links it, thaws ice when due and shifts. The clock stands.
    PlayResult result;
    // A board that starts with no fruits skips the loop and counts as cleared with zero links.
    while (map.remainingBlocks > 0) {
        if (result.links >= kMaxLinks) {
            result.stopped = "gave up after " + std::to_string(kMaxLinks) + " links";
            break;
        }
        if (!map.FindCanLink()) {
            result.stopped = "no linkable pair after " + std::to_string(orchard::Map::kMaxShuffles) + " shuffles";
            break;
        }
        orchard::Slot* tapped = map.lastLink1;
        orchard::Slot* selected = map.lastLink2;
        // The search can answer yes while its two recorded slots are null, equal, emptied or no
        // longer linkable, so the pair is tested again before it is used.
        const bool recorded = tapped && selected && tapped != selected && tapped->occupied() && selected->occupied() &&
                              map.canLink(*tapped, *selected);
        // The two-fruits answer names no pair: the two fruits left are it.
        if (!recorded && !map.FindLastTwo(selected, tapped)) {
            result.stopped = "the pair search answered yes but named no pair";
            break;
        }
        // For a recorded pair this repeats the test above; for a pair filled in by FindLastTwo it
        // is the first test.
        if (!map.canLink(*tapped, *selected)) {
            result.stopped = "the last two fruits do not link";
            break;
        }
        map.Link(*tapped, *selected);
        map.ThawIfDue();
        ++result.links;
        // Leaving here means the last link is followed by no shift, so a cleared board has one
        // shift fewer than links.
        if (map.remainingBlocks == 0) break;
        ++result.shifts;
        map.DoMove();
        result.shuffles += map.lastShuffles;
        if (!map.lastShiftError.empty()) {
            result.stopped = "shift failed: " + map.lastShiftError;
            break;
        }
    }
    result.cleared = map.remainingBlocks == 0;
    if (result.cleared) result.stopped.clear();
    // With 10 links, 9 shifts and 1.5 s per link this gives 15 + 3.6 = 18.6 s.
    result.seconds = result.links * think + result.shifts * 0.4;
    return result;
}

int Play(Args args) {
    double think = 1.5;
    // The lambda holds think by reference, so it sees the value the helper stored through the
    // pointer; 1.5 stays when no option replaces it.
    return WithDealtBoard("play", kPlayUsage, args, &think, [&think](orchard::Map& map) {
        const PlayResult result = PlayLevel(map, think);
        std::string json =
            "{\"cleared\": " + std::string(result.cleared ? "true" : "false") +
            ", \"links\": " + std::to_string(result.links) + ", \"shuffles\": " + std::to_string(result.shuffles) +
            ", \"seconds\": " + Number(result.seconds) + ", \"timeLimit\": " + Number(map.data().Time1) +
            ", \"stopped\": " + (result.cleared ? std::string("null") : "\"" + result.stopped + "\"") + "}\n";
        std::fputs(json.c_str(), stdout);
        return kExitOk;
    });
}

}  // namespace levels_tool
