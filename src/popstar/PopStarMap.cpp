#include "popstar/PopStarMap.h"

#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "profile/Config.h"

namespace orchard::popstar {

namespace {

// The burst template of each colour, named by FXList[state - 1].
constexpr std::array<const char*, kColours> kBursts = {"Prefabs/PopStar/StarBlue", "Prefabs/PopStar/StarGreen",
                                                       "Prefabs/PopStar/StarPurple", "Prefabs/PopStar/StarRed",
                                                       "Prefabs/PopStar/StarYellow"};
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
    return state != 0 && item && item->FrameShown();
}

void PopStarSlot::SetSelected(bool selected) {
    PopStarItem* item = StarItem.get();
    if (!item) return;
    if (selected)
        item->Select();
    else
        item->Unselect();
}

engine::Vec2 PopStarSlot::GetPosition() const {
    const PopStarGeometry& g = map_->geometry();
    return {static_cast<float>(xIndex) * g.delta + g.xOffset, g.yOffset - g.delta * static_cast<float>(yIndex)};
}

void PopStarSlot::Pop(int index) {
    if (state <= 0 || state > kColours) return;
    const char* effect = kBursts[static_cast<std::size_t>(state - 1)];
    if (PopStarItem* item = StarItem.get()) item->Unselect();
    state = 0;

    engine::Engine& engine = map_->engine();
    if (engine::GameObject* star = Star.get()) {
        Play(*star, "StarVanish");
        engine.Destroy(*star, 0.5);
    }
    if (engine::GameObject* burst = engine.Instantiate(effect)) {
        burst->SetWorldPosition(GetPosition());
        engine.Destroy(*burst, 1);
    }
    if (index < 0) return;

    const int score = StarScore(index);
    engine::GameObject* label = engine.Instantiate("Prefabs/PopStar/AddScoreText");
    if (label) {
        label->SetWorldPosition(GetPosition());
        SetText(*label, "+" + std::to_string(score));
    }
    map_->host().AddScore(score, 0.5);
    if (label) {
        engine.tweens().MoveTo(*label, map_->host().ScoreTarget(), 0.5);
        engine.tweens().ScaleBy(*label, {0.5f, 0.5f}, 0.5);
        engine.Destroy(*label, 0.6);
    }
}

PopStarMap::PopStarMap(engine::Engine& engine, PopStarHost& host, const PopStarGeometry& geometry)
    : engine_(engine), host_(host), geometry_(geometry) {
    const Board colours = RandomFill(engine.random());
    for (int i = 0; i < kSlots; ++i) {
        PopStarSlot& s = slots[static_cast<std::size_t>(i)];
        s.map_ = this;
        s.xIndex = ColumnOf(i);
        s.yIndex = RowOf(i);
        s.state = colours[static_cast<std::size_t>(i)];
    }
    TotalBlocks = xMax * yMax;
    randomIndex = RandomOrder(engine.random());
}

Board PopStarMap::States() const {
    Board board{};
    for (std::size_t i = 0; i < slots.size(); ++i) board[i] = slots[i].state;
    return board;
}

void PopStarMap::SetStates(const Board& board) {
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].state = board[i];
}

void PopStarMap::Select(PopStarSlot& s) {
    for (PopStarSlot& slot : slots)
        if (slot.state > 0 && slot.StarItem) slot.SetSelected(false);
    if (!HasEqualNeighbour(States(), IndexOf(s.xIndex, s.yIndex))) {
        SelectedNumber = 0;
        return;
    }
    s.SetSelected(true);
    while (Expand(s.state) > 0) {
    }
    CalculateSelectedNumber();
}

int PopStarMap::Expand(int /*state*/) {
    // A star is selected by its frame, so a slot without a star object can never join.
    Mask selected{}, selectable{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        selected[i] = slots[i].isSelected();
        selectable[i] = slots[i].StarItem.get() != nullptr;
    }
    const Mask before = selected;
    const int added = ExpandPass(States(), selected, &selectable);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (selected[i] && !before[i]) slots[i].SetSelected(true);
    return added;
}

void PopStarMap::CalculateSelectedNumber() {
    SelectedNumber = 0;
    for (const PopStarSlot& s : slots)
        if (s.state > 0 && s.isSelected()) ++SelectedNumber;
}

engine::Routine PopStarMap::DoPop() {
    bool waited = false;
    while (isPoping) {
        waited = true;
        co_await engine::Seconds(0.01);
    }
    if (waited) {
        CalculateSelectedNumber();
        if (SelectedNumber == 0) co_return;
    }
    isPoping = true;
    co_await engine::Seconds(0.01);

    // Nothing touches the board while it pops, so the whole pop is planned at once and played.
    Mask selected{};
    for (std::size_t i = 0; i < slots.size(); ++i) selected[i] = slots[i].isSelected();
    const PopPlan plan = PlanPop(States(), selected, randomIndex);
    int popped = 0;
    for (int k : plan.popped) {
        GetSlot(k).Pop(popped++);
        host_.PlayBoardSound(PopStarHost::Sound::Pop);
        if (!SpeedUp) co_await engine::Seconds(0.1);
    }
    if (!SpeedUp) co_await engine::Seconds(0.1);

    Make(plan.falls, true);
    if (!plan.falls.empty()) host_.PlayBoardSound(PopStarHost::Sound::Landing);
    if (!SpeedUp) co_await engine::Seconds(0.2);
    Make(plan.shifts, false);
    if (!plan.shifts.empty()) host_.PlayBoardSound(PopStarHost::Sound::Landing);
    if (!SpeedUp) co_await engine::Seconds(0.2);

    SpeedUp = false;
    if (plan.canContinue) {
        isPoping = false;
        host_.MoveDone();
        co_return;
    }
    co_await DoLevelEnd();
}

engine::Routine PopStarMap::DoLevelEnd() {
    isPoping = true;
    engine::Label* bonus = host_.BonusLabel();
    if (bonus) {
        bonus->text.clear();
        engine_.tweens().MoveTo(bonus->gameObject(), {0, 3.3f}, 0.2);
    }

    // Ten steps, hidden first, ending visible.
    for (int t = 0; t < 10; ++t) {
        for (PopStarSlot& s : slots)
            if (s.state > 0 && s.StarItem) s.StarItem->SetStarVisible(t % 2 == 1);
        co_await engine::Seconds(0.1);
    }

    const bool chinese = Config::SharedConfig().IsChinese();
    const LevelEndPlan plan = PlanLevelEnd(States());
    int remaining = 0;
    for (int k : plan.remaining) {
        GetSlot(k).Pop(-1);
        ++remaining;
        if (remaining <= 10) {
            if (bonus) {
                bonus->text = BonusText(remaining, chinese);
                Play(bonus->gameObject(), "ScoreIdle");
                Play(bonus->gameObject(), "ScoreShowBonus");
            }
            co_await engine::Seconds(0.3);
        }
        host_.PlayBoardSound(PopStarHost::Sound::Pop);
    }
    engine_.log().Info("Game Ended， Remaining Star = " + std::to_string(remaining));
    if (bonus) engine_.tweens().MoveTo(bonus->gameObject(), {-10, 3.3f}, 0.01).Delay(0.01);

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

    host_.LevelDone();
    isPoping = false;
}

bool PopStarMap::DoMoveDown() {
    const auto moves = FallMoves(States());
    Make(moves, true);
    return !moves.empty();
}

bool PopStarMap::DoMoveLeft() {
    const auto moves = ShiftLeftMoves(States());
    Make(moves, false);
    return !moves.empty();
}

void PopStarMap::Make(const std::vector<StarMove>& moves, bool up) {
    for (const StarMove& m : moves) MoveSlot(GetSlot(m.from), GetSlot(m.to), up);
}

void PopStarMap::MoveSlot(PopStarSlot& s, PopStarSlot& s_d, bool up) {
    if (&s == &s_d) return;
    s_d.state = s.state;
    s_d.Star = s.Star;
    s_d.StarItem = s.StarItem;
    s.Star = nullptr;
    s.StarItem = nullptr;
    s.state = 0;
    engine::GameObject* star = s_d.Star.get();
    if (!star) return;
    // A star still waiting to fly in must not fly to its old slot after this move.
    engine_.tweens().Kill(*star);
    if (up)
        engine_.tweens().MoveTo(*star, s_d.GetPosition(), 0.25).Ease("easeInBack");
    else
        engine_.tweens().MoveTo(*star, s_d.GetPosition(), 0.1);
}

bool PopStarMap::CheckCanContinue() const { return CanContinue(States()); }

}  // namespace orchard::popstar
