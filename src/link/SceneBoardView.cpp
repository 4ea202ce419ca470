/*
 * Shows in the scene what happens on the board: it builds the objects for tiles and fruits and
 * animates links, shuffles, moves, thaws and bombs. TilesDealt and FruitsDealt store the objects
 * in each slot's Seg and Fruit, and the other methods reach them through the slot. The slots hold
 * the truth and objects travel towards Slot::Position, so an animation cut short or replaced does
 * not change the board. ShuffleBegins and ShuffleEnded work as a pair through before_.
 * ShiftAfterWait stands apart from the view: it delays the board's own move and then puts the
 * selection marker right.
 */
#include "link/SceneBoardView.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Map.h"
#include "link/PlayRules.h"
#include "kit/SoundEffect.h"

namespace orchard {

namespace {

// Fruits of SlotsAdd are parked here until Entering gives them a starting place.
constexpr engine::Vec2 kWaitingPosition{-10, 12};

// For example "fruit", 3 and 4 give "fruit(3,4)"; the callers append their own ending.
std::string CellName(const char* what, int x, int y) {
    return std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

// A missing object or one without an Animator is passed over silently, so callers need not check.
void PlayState(engine::GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

void PlayOnFruit(const Slot& slot, const char* state) {
    if (FruitItem* fruit = slot.Fruit.get()) PlayState(&fruit->gameObject(), state);
}

}  // namespace

// Pads to at least two digits: kind 7 gives "Prefabs/FruitItem07" and kind 12 gives
// "Prefabs/FruitItem12".
std::string FruitTemplateName(int kind) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", kind);
    return std::string("Prefabs/FruitItem") + digits;
}

engine::Routine ShiftAfterWait(Map& board) {
    // Taken before the wait, because board is only a reference and may be gone afterwards. The
    // shared flag outlives it and must be read before board is touched again.
    const std::shared_ptr<const bool> alive = board.Alive();
    co_await engine::Seconds(0.4);
    if (!*alive) co_return;  // the level ended or restarted while the shift waited
    board.DoMove();
    // Asked anew after the move: the player may have selected another fruit during the wait, and
    // the move may have changed the cell of the selected one.
    if (board.selection)
        if (Slot* selected = board.selection->Selected()) board.selection->PlaceMarker(*selected);
}

void SceneBoardView::TilesDealt(Map& board) {
    const float scale = board.CellScale();
    const LevelData& data = board.data();
    auto make = [&](Slot& s) {
        engine::GameObject* seg = engine_.Instantiate("Prefabs/BackSeg");
        if (!seg) return;
        seg->SetName(CellName("Seg", s.X, s.Y) + ";");
        seg->SetWorldPosition(s.Position);
        seg->localScale = {scale, scale};
        s.Seg = seg;
        const bool grass = s.isSpecial == Slot::kGrass;
        // Even sums of column and row get the second colour: (2,4) adds up to 6 and changes, (2,3)
        // adds up to 5 and keeps the look the prefab comes with, unless it is grass. Moved has to
        // keep to the same parity.
        if ((s.X + s.Y) % 2 == 0)
            PlayState(seg, grass ? "ToSeg2Grass" : "ToSeg2");
        else if (grass)
            PlayState(seg, "ToSeg1Grass");
    };
    // MapType is indexed like Slots; a zero, or an index past its end, means the cell has no tile.
    for (std::size_t l = 0; l < board.Slots.size(); ++l)
        if (l < data.MapType.size() && data.MapType[l] != 0) make(board.Slots[l]);
    // Waiting slots have no entry in MapType, so they get a tile without a test.
    for (Slot& w : board.SlotsAdd) make(w);
}

// Returns null when the prefab cannot be made, and the slot then stays without a fruit object. A
// stake is not put under the fruit layer, so the plain cell scale is enough for it.
engine::GameObject* SceneBoardView::CreateFruitObject(const Map& board, Slot& slot, engine::GameObject* fruitBack) {
    const float scale = board.CellScale();
    engine::GameObject* object = nullptr;
    if (slot.isStake()) {
        object = engine_.Instantiate("Prefabs/stake");
        if (!object) return nullptr;
        object->SetName(CellName("stake", slot.X, slot.Y) + ".1000;");
        object->localScale = {scale, scale};
    } else {
        object = engine_.Instantiate(FruitTemplateName(slot.status));
        if (!object) return nullptr;
        object->SetName(CellName("fruit", slot.X, slot.Y) + "." + std::to_string(slot.status) + ";");
        // The parent comes first and the size second, as the layer brings a scale of its own. With
        // a cell scale of 0.5 the layer stands at 0.55, and the fruit needs a local scale of about
        // 0.91 to appear at 0.5.
        object->SetParent(fruitBack, true);
        // Drawn at the size of its cell, whatever the layer's own scale.
        object->SetWorldScale({scale, scale});
    }
    return object;
}

void SceneBoardView::FruitsDealt(Map& board) {
    const float scale = board.CellScale();
    engine::GameObject* fruitBack = engine_.Find("FruitBack");
    if (!fruitBack) {
        engine_.log().Warning("no object \"FruitBack\"; the board makes its own");
        fruitBack = &engine_.CreateObject("FruitBack");
    }
    // Set before any fruit is hung under it; scaling the layer later would resize the fruits too.
    fruitBack->localScale = engine::Vec2{scale, scale} * 1.1f;

    auto place = [&](Slot& slot, bool waiting) {
        if (!slot.occupied()) return;
        engine::GameObject* object = CreateFruitObject(board, slot, fruitBack);
        if (!object) return;
        if (waiting) {
            object->SetWorldPosition(kWaitingPosition);
        } else {
            // Higher rows start higher, so the whole board drops in together.
            object->SetWorldPosition({slot.Position.x, static_cast<float>(slot.Y) + slot.Position.y + 10});
            // The way down is the row number plus 10 units, in one second for all: row 0 falls 10
            // units and row 5 falls 15.
            engine_.tweens().MoveTo(*object, slot.Position, 1).Ease("easeOutBounce");
        }
        // Stakes pass through here as well, so their slots also end up with a FruitItem in Fruit.
        auto* fruit = object->GetComponent<FruitItem>();
        if (!fruit) fruit = &object->AddComponent<FruitItem>();
        slot.Fruit = fruit;
        if (slot.isSpecial == Slot::kIce) fruit->SetIce(true);
        if (slot.isSpecial == Slot::kHidden) PlayState(object, "Hide");
    };
    for (Slot& s : board.Slots) place(s, false);
    for (Slot& w : board.SlotsAdd) place(w, true);
}

// The glow is not ended here; HideHintMark in Playground sets the fruits back to "Idle" or "Hide".
void SceneBoardView::Hinted(const Slot& first, const Slot& second) {
    PlayOnFruit(first, "Hint");
    PlayOnFruit(second, "Hint");
}

// Notes which fruit each slot holds before the shuffle. The pointers are only compared later and
// not followed, so a fruit destroyed in between does no harm.
void SceneBoardView::ShuffleBegins(const Map& board) {
    before_.clear();
    before_.reserve(board.Slots.size());
    for (const Slot& s : board.Slots) before_.push_back(s.occupied() ? s.Fruit.get() : nullptr);
}

// Every fruit that changed cells stops whatever move it had and goes to its new cell. Several
// shuffles in one frame thus cost one move per fruit, and end where the last one put them.
void SceneBoardView::ShuffleEnded(Map& board) {
    // Bounded by before_ as well: without a ShuffleBegins the list is empty and nothing moves.
    for (std::size_t i = 0; i < board.Slots.size() && i < before_.size(); ++i) {
        Slot& s = board.Slots[i];
        FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr;
        // If A, B, C become A, C, B, only the last two get a move; A keeps whatever move it is
        // still making.
        if (!fruit || fruit == before_[i]) continue;
        engine::GameObject& object = fruit->gameObject();
        engine_.tweens().Kill(object);
        engine_.tweens().MoveTo(object, s.Position, 0.8);
    }
    before_.clear();
}

// Needs the slots while they still hold the pair, as it takes the fruits and tiles from them. The
// fruits stay for a second to play "Vanish", the tiles go after 0.2.
void SceneBoardView::Linked(const Map& board, const LinkPlan& plan, Slot& tapped, Slot& other) {
    for (Slot* s : {&other, &tapped})
        if (FruitItem* fruit = s->Fruit.get()) {
            PlayState(&fruit->gameObject(), "Vanish");
            engine_.Destroy(fruit->gameObject(), 1.0);
        }
    RunLinkEffect(board, plan.path, other, tapped);
    for (Slot* s : {&other, &tapped})
        if (engine::GameObject* seg = s->Seg.get()) engine_.Destroy(*seg, 0.2);
}

// The light runs from the fruit chosen first to the one tapped last, through the corners.
void SceneBoardView::RunLinkEffect(const Map& board, const LinkPath& path, const Slot& from, const Slot& to) {
    engine::GameObject* light = engine_.Instantiate("Prefabs/LinkEffect");
    if (!light) return;
    light->SetWorldPosition(from.Position);
    const LevelData& d = board.data();
    const engine::Vec2 first = CellPosition(path.corner1.x, path.corner1.y, d);
    const engine::Vec2 second = CellPosition(path.corner2.x, path.corner2.y, d);
    auto& tw = engine_.tweens();
    switch (path.steps) {
        case 1:
            tw.MoveTo(*light, to.Position, 0.5);
            engine_.Destroy(*light, 0.6);
            break;
        case 2:
            tw.MoveTo(*light, first, 0.25);
            // Legs overlap a little so that the light does not stop at the corner: this one starts
            // at 0.2 while the first runs until 0.25, and it arrives at 0.45, just before the
            // light is destroyed.
            tw.MoveTo(*light, to.Position, 0.25).Delay(0.2);
            engine_.Destroy(*light, 0.5);
            break;
        default:
            // The second corner lies next to the fruit the light starts from.
            tw.MoveTo(*light, second, 0.2);
            tw.MoveTo(*light, first, 0.2).Delay(0.15);
            // The three legs start at 0, 0.15 and 0.3 seconds; the last arrives at 0.5, a tenth
            // before the light goes.
            tw.MoveTo(*light, to.Position, 0.2).Delay(0.3);
            engine_.Destroy(*light, 0.6);
            break;
    }
}

void SceneBoardView::Thawed(Slot& cell) {
    SoundEffect::Instance(engine_).PlaySound(SoundEffect::IceBreak, 0);
    PlayOnFruit(cell, "IceBreak");
}

// Keeps the timing of Linked: a second for the fruit, 0.2 for its tile.
void SceneBoardView::Bombed(Slot& cell) {
    PlayOnFruit(cell, "Vanish");
    if (FruitItem* fruit = cell.Fruit.get()) engine_.Destroy(fruit->gameObject(), 1.0);
    if (engine::GameObject* seg = cell.Seg.get()) engine_.Destroy(*seg, 0.2);
}

// Expects the slots to be updated already: the objects are taken from to, while from serves only
// to compare the colours of the two cells.
void SceneBoardView::Moved(const Slot& from, Slot& to, float seconds, const Slot* via) {
    const double t = seconds * 0.5;
    auto travel = [&](engine::GameObject* object) {
        if (!object) return;
        if (via) {
            // The second leg sets off before the first ends, which rounds the corner. With seconds
            // at 0.8, t is 0.4: the first leg lasts 0.08, the second starts at 0.04 and arrives at
            // 0.24. The direct way takes the full 0.4.
            engine_.tweens().MoveTo(*object, via->Position, t * 0.2);
            engine_.tweens().MoveTo(*object, to.Position, t * 0.5).Delay(t * 0.1);
        } else {
            engine_.tweens().MoveTo(*object, to.Position, t);
        }
    };
    FruitItem* fruit = to.Fruit.get();
    travel(fruit ? &fruit->gameObject() : nullptr);
    travel(to.Seg.get());

    // A move by an odd number of cells lands the tile on the other checkerboard colour.
    if ((from.X + from.Y + to.X + to.Y) % 2 != 0)
        if (engine::GameObject* seg = to.Seg.get())
            if (auto* animator = seg->GetComponent<engine::Animator>()) {
                const bool grass = to.isSpecial == Slot::kGrass;
                // From (2,3) to (2,4) the sums add up to 11, so the colour changes, and the new
                // sum of 6 asks for the second one. Unlike a fresh tile, this one may show the
                // other colour, so "ToSeg1" has to be played too.
                if ((to.X + to.Y) % 2 != 0)
                    animator->Play(grass ? "ToSeg1Grass" : "ToSeg1");
                else
                    animator->Play(grass ? "ToSeg2Grass" : "ToSeg2");
            }
}

// Only sets the starting place, in the cell itself when growing or 10 units above it otherwise; no
// move into the cell is started here.
void SceneBoardView::Entering(const Map& board, Slot& waiting, const Slot& cell, bool grow) {
    engine::GameObject* fruit = waiting.Fruit ? &waiting.Fruit->gameObject() : nullptr;
    engine::GameObject* seg = waiting.Seg.get();
    const engine::Vec2 start = grow ? cell.Position : cell.Position + engine::Vec2{0, 10};
    if (fruit) fruit->SetWorldPosition(start);
    if (seg) seg->SetWorldPosition(start);
    if (grow && fruit) {
        // From a tenth of its size to the size of its cell (a scale in the fruit layer's terms).
        fruit->SetWorldScale({board.CellScale(), board.CellScale()});
        // ScaleTo is given a local scale, so the full size is read back in those terms before the
        // fruit is shrunk.
        const engine::Vec2 full = fruit->localScale;
        fruit->localScale = full * 0.1f;
        engine_.tweens().ScaleTo(*fruit, full, 0.5);
    }
}

// Tiles are hidden and not destroyed, because GrantTime may bring the level back: it shows them
// again, stops the drop and sends the fruits home.
void SceneBoardView::FallOff(Map& board) {
    for (Slot& s : board.Slots) {
        FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr;
        if (!fruit) continue;
        if (engine::GameObject* seg = s.Seg.get()) seg->SetActive(false);
        // A move still running would work against the drop.
        engine_.tweens().Kill(fruit->gameObject());
        fruit->Drop();
    }
}

// So that the board cannot be studied while the clock stands; hidden once there, nothing
// stays scattered round the panel or over the tools.
void SceneBoardView::Scatter(Map& board, std::function<bool()> stillPaused) {
    // Shared by all the completion callbacks, which run after this method has returned.
    auto shared = std::make_shared<std::function<bool()>>(std::move(stillPaused));
    for (Slot& s : board.Slots)
        if (FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr) {
            // A fruit may be destroyed while it flies, so the callback holds a Ref and checks it
            // instead of keeping a bare pointer.
            engine::Ref<engine::GameObject> flying(&fruit->gameObject());
            const float x = engine_.random().Range(-6.66f, 6.66f);
            const float y = engine_.random().Range(-9.0f, 0.0f);
            engine_.tweens().MoveTo(fruit->gameObject(), {x, y}, 0.6).OnComplete([shared, flying] {
                engine::GameObject* o = flying.get();
                // The pause is asked about on arrival and not at the start: if play went on within
                // the 0.6 seconds, the fruit stays visible.
                if (o && (*shared)()) o->SetActive(false);
            });
        }
}

void SceneBoardView::Gather(Map& board) {
    for (Slot& s : board.Slots)
        if (FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr) {
            // Scatter may have switched the fruit off on arrival, so it is shown again before it
            // travels home.
            fruit->gameObject().SetActive(true);
            engine_.tweens().MoveTo(fruit->gameObject(), s.Position, 0.6);
        }
}

void SceneBoardView::Smile(const Slot& cell) { PlayOnFruit(cell, "Smile"); }

void SceneBoardView::Warning(const std::string& text) { engine_.log().Warning(text); }
void SceneBoardView::Error(const std::string& text) { engine_.log().Error(text); }

}  // namespace orchard
