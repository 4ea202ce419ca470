/*
 * Plays a dealt board with a bot that asks the map for a linkable pair and taps it into the play
 * controller, then prints the outcome as one JSON object. Play hands its arguments and a callback
 * to WithDealtBoard; the callback runs PlayLevel on the board and formats what it returns.
 * PlayLevel repeats search, two touches and engine steps until the map holds no fruits or a check
 * fills `stopped`. The steps between links matter, because the shift runs on engine time.
 */
#include <cstdio>
#include <string>

#include "Commands.h"
#include "engine/Engine.h"
#include "link/Map.h"
#include "link/Playground.h"

namespace levels_tool {
namespace {

constexpr const char* kPlayUsage =
    "usage: orchard-levels play FILE LEVEL [--mode N] [--seed N] [--think SECONDS]\n"
    "\n"
    "Deals the board of block \"Level LEVEL\" of the level text FILE and lets a bot play it\n"
    "through the game's own play controller: it taps the two fruits of the pair the board's\n"
    "pair search finds; the controller links them, thaws ice, shifts the board and ends the\n"
    "level as in the game (its clock stands: the bot's time is counted below). Prints one JSON\n"
    "object:\n"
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

// Two decimals with the trailing zeros cut: 1.50 gives "1.5". For 90 the text is "90.00"; the loop
// stops at the point, which is then cut too, so the zero of "90" survives.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

}  // namespace

// Expects a board already dealt into `map`. A reason in `stopped` means the loop was left early.
PlayResult PlayLevel(orchard::Map& map, engine::Engine& engine, double think) {
    // The game's own controller plays: the bot only chooses the pairs and taps them.
    auto& play = engine.CreateObject("Playground").AddComponent<orchard::Playground>();
    play.PlayDealtBoard(map);
    PlayResult result;
    while (map.remainingBlocks > 0) {
        if (play.State != orchard::GameState::Playing) {
            result.stopped = "the level ended after " + std::to_string(result.links) + " links with fruits left";
            break;
        }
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
        // The slots may be unset or left from an earlier search, so the pair counts as named only
        // if both still hold fruits and link now.
        const bool recorded = tapped && selected && tapped != selected && tapped->occupied() && selected->occupied() &&
                              map.canLink(*tapped, *selected);
        // The two-fruits answer names no pair: the two fruits left are it.
        if (!recorded && !map.FindLastTwo(selected, tapped)) {
            result.stopped = "the pair search answered yes but named no pair";
            break;
        }
        // A recorded pair has passed this test already; one from FindLastTwo has not.
        if (!map.canLink(*tapped, *selected)) {
            result.stopped = "the last two fruits do not link";
            break;
        }
        play.TouchBegun(selected->Position);
        play.TouchBegun(tapped->Position);
        // A link empties both slots. Without this check a refused pair would be counted and then
        // tapped again.
        if (tapped->occupied() || selected->occupied()) {
            result.stopped = "the play controller did not link the pair it was shown";
            break;
        }
        ++result.links;
        // The last link is followed by no shift, so a cleared board has one shift fewer than
        // links.
        if (map.remainingBlocks == 0) break;
        // The shift waits 0.4 s after the link; a moment more lets its routine run.
        ++result.shifts;
        engine.Step(0.4);
        engine.Step(0.001);
        result.shuffles += map.lastShuffles;
        if (!map.lastShiftError.empty()) {
            result.stopped = "shift failed: " + map.lastShiftError;
            break;
        }
        engine.Step(think);
    }
    // The board outlives this controller's game: it keeps no selection of it.
    map.selection = nullptr;
    // The board decides, not the way the loop ended.
    result.cleared = map.remainingBlocks == 0;
    if (result.cleared) result.stopped.clear();
    // With 30 links, 29 shifts and 1.5 s of thinking this is 45 + 11.6 = 56.6 s. The extra 0.001 s
    // steps are not counted.
    result.seconds = result.links * think + result.shifts * 0.4;
    return result;
}

int Play(Args args) {
    double think = 1.5;
    // `think` is passed by address and captured by reference, so the callback sees the value that
    // holds when it runs, not the 1.5 set here.
    return WithDealtBoard("play", kPlayUsage, args, &think, [&think](orchard::Map& map, engine::Engine& engine) {
        const PlayResult result = PlayLevel(map, engine, think);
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
