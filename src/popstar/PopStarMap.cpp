/*
 * Plays planned moves on the star objects: a plan names slots by index, and each slot holds
 * references to the star standing there. DoPop waits for a running sequence, pops the group star
 * by star, then makes the falls, then the shifts, and goes on to DoLevelEnd when an end is
 * planned. isPoping marks a running sequence and SpeedUp drops the waits of a pop. MakeStars has
 * to fill the slots first, and no rule is decided here: the board is only read to choose pictures.
 */
#include "popstar/PopStarMap.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "kit/Texts.h"

namespace orchard::popstar {

namespace {

// The burst template of each colour, named by FXList[state - 1].
constexpr std::array<const char*, kColours> kBursts = {"Prefabs/PopStar/StarBlue", "Prefabs/PopStar/StarGreen",
                                                       "Prefabs/PopStar/StarPurple", "Prefabs/PopStar/StarRed",
                                                       "Prefabs/PopStar/StarYellow"};
// Compares what follows the 16 characters of "Prefabs/PopStar/" with FXList, entry by entry, at
// compile time. One colour - 1 can then index both lists, and reordering just one of them stops
// the build.
constexpr bool BurstsFollowFXList() {
    for (std::size_t i = 0; i < kBursts.size(); ++i)
        if (std::string_view(kBursts[i]).substr(16) != PopStarSlot::FXList[i]) return false;
    return true;
}
static_assert(BurstsFollowFXList());

void SetText(engine::GameObject& object, const std::string& text) {
    if (auto* label = object.GetComponentInChildren<engine::Label>()) label->text = text;
}

void Play(engine::GameObject& object, std::string_view state) {
    if (auto* animator = object.GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

bool PopStarSlot::isSelected() const {
    const PopStarItem* item = StarItem.get();
    return item && item->FrameShown();
}

void PopStarSlot::SetSelected(bool selected) {
    PopStarItem* item = StarItem.get();
    if (!item) return;
    if (selected)
        item->Select();
    else
        item->Unselect();
}

// Rows count downwards while world y grows upwards, so yIndex is subtracted. With the default
// geometry slot (0, 0) is at (-4.86, 2.5) and slot (9, 9) at (4.86, -7.22).
engine::Vec2 PopStarSlot::GetPosition() const {
    const PopStarGeometry& g = map_->geometry();
    return {static_cast<float>(xIndex) * g.delta + g.xOffset, g.yOffset - g.delta * static_cast<float>(yIndex)};
}

void PopStarSlot::Pop(int index, int colour) {
    // Colour 0 is an empty slot and has no burst; letting it through would index kBursts at -1.
    if (colour <= 0 || colour > kColours) return;
    const char* effect = kBursts[static_cast<std::size_t>(colour - 1)];
    if (PopStarItem* item = StarItem.get()) item->Unselect();

    engine::Engine& engine = map_->engine();
    if (engine::GameObject* star = Star.get()) {
        Play(*star, "StarVanish");
        // The object outlives this call by half a second to play its vanishing. The slot's
        // references are not cleared here; a star moving in later overwrites them.
        engine.Destroy(*star, 0.5);
    }
    if (engine::GameObject* burst = engine.Instantiate(effect)) {
        burst->SetWorldPosition(GetPosition());
        engine.Destroy(*burst, 1);
    }
    // The pops at the end of a level stop here, with a burst but no label and no points.
    if (index < 0) return;

    const int score = StarScore(index);
    engine::GameObject* label = engine.Instantiate("Prefabs/PopStar/AddScoreText");
    if (label) {
        label->SetWorldPosition(GetPosition());
        SetText(*label, "+" + std::to_string(score));
    }
    // The score is added even when the label could not be made. Its delay of 0.5 equals the flight
    // below, so the number changes as the label arrives, and the label goes 0.1 later.
    map_->host().AddScore(score, 0.5);
    if (label) {
        engine.tweens().MoveTo(*label, map_->host().ScoreTarget(), 0.5);
        engine.tweens().ScaleBy(*label, {0.5f, 0.5f}, 0.5);
        engine.Destroy(*label, 0.6);
    }
}

PopStarMap::PopStarMap(engine::Engine& engine, PopStarHost& host, const PopStarGeometry& geometry)
    : engine_(engine), host_(host), geometry_(geometry) {
    for (int i = 0; i < kSlots; ++i) {
        PopStarSlot& s = slots[static_cast<std::size_t>(i)];
        // The slots point back at this map for its engine, host and geometry, so a copied map
        // would have slots that still use the first one. The geometry is kept by reference: it
        // must outlive the map, and a change to it affects the positions computed afterwards.
        s.map_ = this;
        s.xIndex = ColumnOf(i);
        s.yIndex = RowOf(i);
    }
}

void PopStarMap::MakeStars(const Board& board, engine::GameObject* parent, float scale, bool flyIn) {
    for (PopStarSlot& slot : slots) {
        engine::GameObject* star = engine_.Instantiate("Prefabs/PopStar/Star1", parent);
        if (!star) continue;
        PopStarItem* item = star->GetComponent<PopStarItem>();
        slot.StarItem = item;
        if (item) {
            const int colour = board[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))];
            if (item->Star) item->Star->sprite = engine_.resources().GetSprite("PopStarPng/star" + std::to_string(colour));
            item->Unselect();
            if (item->Star) item->Star->gameObject().localScale = {scale, scale};
            if (item->SelectFrame) item->SelectFrame->gameObject().localScale = {scale, scale};
        }
        star->SetName("star(" + std::to_string(slot.xIndex) + "," + std::to_string(slot.yIndex) + ")");
        const engine::Vec2 home = slot.GetPosition();
        star->SetWorldPosition({home.x, 20.0f - static_cast<float>(slot.yIndex)});
        if (!flyIn) {
            star->SetWorldPosition(home);
        } else {
            // The bottom row lands first and the top row last, left before right.
            const double delay = std::sqrt(static_cast<double>(slot.xIndex)) * 0.1 + std::sqrt(10.0 - slot.yIndex) * 0.3;
            // Slot (0, 9) starts after 0.3 s and slot (9, 0) after about 1.25 s, and each flight
            // takes 1 s, so the last star is home after about 2.25 s.
            engine_.tweens().MoveTo(*star, home, 1).Delay(delay);
        }
        slot.Star = star;
    }
}

void PopStarMap::ShowSelection(const Mask& selected) {
    // Clearing all frames first also restarts the stars that stay selected: they are framed anew
    // and play their animation again.
    for (PopStarSlot& slot : slots) slot.SetSelected(false);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (selected[i]) slots[i].SetSelected(true);
}

engine::Routine PopStarMap::DoPop(PopPlan plan, std::optional<LevelEndPlan> end) {
    // A sequence that is still playing goes first; a pop planned behind it with its group
    // already gone has nothing to show.
    while (isPoping) co_await engine::Seconds(0.01);
    // This return comes before the flag is set; it calls no MoveDone and does not play `end`
    // either.
    if (plan.popped.empty()) co_return;
    // Nothing suspends between the end of the wait and this line, so when several pops are
    // waiting, one takes the flag and the others go on waiting.
    isPoping = true;
    co_await engine::Seconds(0.01);

    for (std::size_t n = 0; n < plan.popped.size(); ++n) {
        // The place in the plan is the place in the group: three stars show +5, +15 and +25,
        // together the 45 of GroupScore(3).
        GetSlot(plan.popped[n]).Pop(static_cast<int>(n), plan.colours[n]);
        host_.PlayBoardSound(PopStarHost::Sound::Pop);
        // SpeedUp is read again at each wait, so setting it in the middle of a sequence shortens
        // what is left of it.
        if (!SpeedUp) co_await engine::Seconds(0.1);
    }
    if (!SpeedUp) co_await engine::Seconds(0.1);

    // The shifts were planned on the board after the falls, so their slots hold the right stars
    // only once the falls are made. The references change at once, while the stars are still on
    // their way.
    Make(plan.falls, true);
    if (!plan.falls.empty()) host_.PlayBoardSound(PopStarHost::Sound::Landing);
    if (!SpeedUp) co_await engine::Seconds(0.2);
    // A fall takes 0.25 s but the wait is 0.2 s, or none with SpeedUp, so a star may shift while
    // still falling. MoveSlot then drops the fall and sends it straight to its last slot.
    Make(plan.shifts, false);
    if (!plan.shifts.empty()) host_.PlayBoardSound(PopStarHost::Sound::Landing);
    if (!SpeedUp) co_await engine::Seconds(0.2);

    // Speeding up lasts for one pop; the next starts at normal pace.
    SpeedUp = false;
    if (!end) {
        // Cleared before the call, so the host finds the board free inside MoveDone. With a level
        // end the flag stays set right into DoLevelEnd.
        isPoping = false;
        host_.MoveDone();
        co_return;
    }
    co_await DoLevelEnd(std::move(*end));
}

engine::Routine PopStarMap::DoLevelEnd(LevelEndPlan plan) {
    // Set here as well, so that the sequence also holds the board when it is started on its own.
    // Unlike DoPop it does not wait for one that is running.
    isPoping = true;
    engine::Label* bonus = host_.BonusLabel();
    if (bonus) {
        bonus->text.clear();
        engine_.tweens().MoveTo(bonus->gameObject(), {0, 3.3f}, 0.2);
    }

    // Ten steps, hidden first, ending visible.
    for (int t = 0; t < 10; ++t) {
        for (int k : plan.remaining)
            if (PopStarItem* item = GetSlot(k).StarItem.get()) item->SetStarVisible(t % 2 == 1);
        co_await engine::Seconds(0.1);
    }

    int remaining = 0;
    for (std::size_t n = 0; n < plan.remaining.size(); ++n) {
        GetSlot(plan.remaining[n]).Pop(-1, plan.colours[n]);
        ++remaining;
        // The first ten pops count on the label, 0.3 s apart, from 1980 for one star down to 0 for
        // ten. From the eleventh on there is no wait, so with 12 stars left the last two go
        // together.
        if (remaining <= 10) {
            if (bonus) {
                const std::string text =
                    Text(engine_, remaining == 1 ? "popstar.bonusOne" : "popstar.bonus",
                         {{"left", std::to_string(remaining)}, {"score", std::to_string(BonusShown(remaining))}});
                bonus->text = text;
                Play(bonus->gameObject(), "ScoreIdle");
                Play(bonus->gameObject(), "ScoreShowBonus");
            }
            co_await engine::Seconds(0.3);
        }
        host_.PlayBoardSound(PopStarHost::Sound::Pop);
    }
    // The comma is the full-width one, as the log line has always had it.
    engine_.log().Info("Game Ended\uFF0C Remaining Star = " + std::to_string(remaining));
    if (bonus) engine_.tweens().MoveTo(bonus->gameObject(), {-10, 3.3f}, 0.01).Delay(0.01);

    // The text rests for 1 s and flies for 1 s. The score follows at 1.8 s, shortly before it
    // lands, and the wait of 2.1 s keeps LevelDone until the text is gone. An award of 0 shows no
    // text but takes the same time.
    const int award = plan.bonus;
    if (award > 0)
        if (engine::GameObject* text = engine_.Instantiate("Prefabs/PopStar/AddScoreTextEnd", engine_.Find("UI Root"))) {
            text->localPosition = {0, 300};
            text->localScale = {2, 2};
            SetText(*text, "+" + std::to_string(award));
            engine_.tweens().MoveTo(*text, host_.ScoreTarget(), 1).Delay(1);
            engine_.tweens().ScaleBy(*text, {0.33f, 0.33f}, 1).Delay(1);
            engine_.Destroy(*text, 2.1);
        }
    host_.AddScore(award, 1.8);
    co_await engine::Seconds(2.1);

    // The flag is still set during this call, so a pop started from it waits until it has
    // returned.
    host_.LevelDone();
    isPoping = false;
}

void PopStarMap::Make(const std::vector<StarMove>& moves, bool up) {
    // The order counts: a move may enter a slot that an earlier one has just left, as 80 to 90 and
    // then 70 to 80.
    for (const StarMove& m : moves) MoveSlot(GetSlot(m.from), GetSlot(m.to), up);
}

void PopStarMap::MoveSlot(PopStarSlot& s, PopStarSlot& s_d, bool up) {
    // Moving a slot onto itself would clear the references just copied and lose the star.
    if (&s == &s_d) return;
    s_d.Star = s.Star;
    s_d.StarItem = s.StarItem;
    s.Star = nullptr;
    s.StarItem = nullptr;
    engine::GameObject* star = s_d.Star.get();
    if (!star) return;
    // A star still waiting to fly in must not fly to its old slot after this move.
    engine_.tweens().Kill(*star);
    if (up)
        engine_.tweens().MoveTo(*star, s_d.GetPosition(), 0.25).Ease("easeInBack");
    else
        engine_.tweens().MoveTo(*star, s_d.GetPosition(), 0.1);
}

}  // namespace orchard::popstar
