#include <cstdio>
#include <string>

#include "Commands.h"
#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Map.h"

namespace levels_tool {
namespace {

constexpr const char* kPlayUsage =
    "usage: orchard-levels play FILE LEVEL [--mode N] [--seed N] [--think SECONDS]\n"
    "\n"
    "Deals the board of block \"Level LEVEL\" of the level text FILE and lets a bot play it on\n"
    "the board's own rules: it links the pair the board's pair search finds, as a tap would,\n"
    "shifts the board after every link, and thaws ice as play does. Prints one JSON object:\n"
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

// Owns the shift routines, as the play controller does.
class Host : public engine::Behaviour {};

// A board never needs more links than fruits can enter it; past this the bot is looping.
constexpr int kMaxLinks = 10000;

void Play(engine::GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

// What the tap of the second fruit of a pair does to the board.
void Link(orchard::Map& map, engine::Engine& engine, orchard::Slot& tapped, orchard::Slot& selected) {
    for (orchard::Slot* s : {&selected, &tapped}) {
        if (orchard::FruitItem* fruit = s->Fruit.get()) {
            Play(&fruit->gameObject(), "Vanish");
            engine.Destroy(fruit->gameObject(), 1.0);
        }
        if (engine::GameObject* seg = s->Seg.get()) engine.Destroy(*seg, 0.2);
        s->status = orchard::Slot::kEmpty;
    }
    map.remainingBlocks -= 2;
}

// The first frozen fruit, column by column, thaws.
bool IceBreak(orchard::Map& map) {
    for (int x = 0; x < map.XMax(); ++x)
        for (int y = 0; y < map.YMax(); ++y) {
            orchard::Slot& s = *map.GetSlot(x, y);
            if (s.occupied() && s.isSpecial == orchard::Slot::kIce) {
                if (orchard::FruitItem* fruit = s.Fruit.get()) Play(&fruit->gameObject(), "IceBreak");
                s.isSpecial = orchard::Slot::kPlain;
                return true;
            }
        }
    return false;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

}  // namespace

PlayResult PlayLevel(orchard::Map& map, engine::Engine& engine, double think) {
    const orchard::LevelData& data = map.data();
    auto& host = engine.CreateObject("Playground").AddComponent<Host>();
    PlayResult result;
    int nIce = data.IceNumber;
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
        const bool recorded = tapped && selected && tapped != selected && tapped->occupied() && selected->occupied() &&
                              map.canLink(*tapped, *selected);
        // The two-fruits answer names no pair: the two fruits left are it.
        if (!recorded && !map.FindLastTwo(selected, tapped)) {
            result.stopped = "the pair search answered yes but named no pair";
            break;
        }
        if (!map.canLink(*tapped, *selected)) {
            result.stopped = "the last two fruits do not link";
            break;
        }
        Link(map, engine, *tapped, *selected);
        ++result.links;
        if (nIce > static_cast<double>(data.IceNumber) * map.remainingBlocks / map.TotalBlocks && IceBreak(map)) --nIce;
        if (map.remainingBlocks == 0) break;
        host.StartRoutine(map.Move());
        ++result.shifts;
        engine.Step(0.4);
        for (int frame = 0; frame < 10 && engine.routines().Count() > 0; ++frame) engine.Step(0.001);
        result.shuffles += map.lastShuffles;
        if (!map.lastShiftError.empty()) {
            result.stopped = "shift failed: " + map.lastShiftError;
            break;
        }
        engine.Step(think);
    }
    result.cleared = map.remainingBlocks == 0;
    if (result.cleared) result.stopped.clear();
    result.seconds = result.links * think + result.shifts * 0.4;
    return result;
}

int Play(Args args) {
    double think = 1.5;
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
