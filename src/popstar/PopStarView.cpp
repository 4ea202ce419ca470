/*
 * Turns calls of the game into labels, animator states, sounds and short-lived effect objects,
 * working on the scene parts in `parts_`. Layout fits the parts to the screen and sets the star
 * scale and geometry that star placement depends on, so it belongs before the stars are made;
 * NoteScoreTarget reads a position that Layout may change and belongs after it. Parts that are
 * absent are mostly skipped quietly. ShowApplause and Fireworks are routines that spread their
 * effects over time.
 */
#include "popstar/PopStarView.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "kit/Texts.h"
#include "profile/Config.h"

namespace orchard::popstar {

namespace {

void PlayState(engine::GameObject* object, std::string_view state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

void SetLabel(engine::GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* label = object->GetComponentInChildren<engine::Label>()) label->text = text;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string Say(engine::Engine& engine, std::string_view key, const char* name, int value) {
    return Text(engine, key, {{name, std::to_string(value)}});
}

}  // namespace

void PopStarView::Layout(const Config& config) {
    PopStarSceneParts& p = parts_;
    const engine::Vec2 screen = engine_.platform().screenSize;
    // Emptied first, so that a second layout does not list the sources twice. They are kept in
    // component order, which decides the source that an index in Burst means.
    p.AudioFireworks.clear();
    if (engine::GameObject* fireworks = engine_.Find("AudioFireworks"))
        for (const auto& c : fireworks->components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(c.get())) p.AudioFireworks.emplace_back(source);
    // The factor is 1 on a 9:16 screen and grows with the width: 3:4 gives 1.33. A height of 0
    // would divide by zero, so the scale is then left alone.
    if (p.Background && screen.y > 0) p.Background->localScale = {screen.x / screen.y * 16.0f / 9.0f, 1};

    auto place = [](engine::GameObject* o, engine::Vec2 at) {
        if (o) o->localPosition = at;
    };
    auto labelObject = [](const engine::Ref<engine::Label>& label) { return label ? &label->gameObject() : nullptr; };
    if (config.isPad) {
        p.StarScale = 1.25f;
        p.geometry.yOffset = 5;
        p.geometry.delta = 1.35f;
        // Ten columns have their middle at 4.5 steps, so this centres the board on x = 0: here
        // from -6.075 to 6.075.
        p.geometry.xOffset = -4.5f * p.geometry.delta;
        if (p.BlockState) p.BlockState->SetWorldPosition({0, 6});
        place(labelObject(p.ScoreLabel), {0, 6});
        place(labelObject(p.LevelLabel), {-3.11f, 7.6f});
        place(labelObject(p.TargetLabel), {2.22f, 7.6f});
        place(p.PauseButton.get(), {-4.25f, 6});
    }
    // Comes after the pad block and overwrites its scale, geometry and pause button when both
    // apply. A long screen wins over a full one, and with none of the three flags the earlier
    // values of the scale and geometry stay.
    if (config.isLongScreen || config.isFullScreen) {
        p.StarScale = config.isLongScreen ? 0.8f : 0.88f;
        engine::Vec2 pause = config.isLongScreen ? engine::Vec2{-3.8f, 5} : engine::Vec2{-4, 5.36f};
        // Narrower than the long phone it was placed for (9:21), the button moves in to stay whole.
        if (screen.y > 0) pause.x = std::max(pause.x, -(10 * screen.x / screen.y - 0.75f));
        place(p.PauseButton.get(), pause);
        p.geometry.yOffset = 3;
        // The step between slots shrinks with the stars so that the gaps stay in proportion: 0.8
        // gives 0.864, and the first column is at -3.888.
        p.geometry.delta = p.StarScale * 1.08f;
        p.geometry.xOffset = -4.5f * p.geometry.delta;
    }
    if (p.Cursor) p.Cursor->localScale = {p.StarScale * kStarArtScale, p.StarScale * kStarArtScale};
}

// The point is stored, not followed, so this has to run again once the label has moved. Without a
// label the earlier point stays.
void PopStarView::NoteScoreTarget() {
    if (parts_.ScoreLabel) parts_.ScoreLabelPosistion = parts_.ScoreLabel->gameObject().WorldPosition() + engine::Vec2{0, -5.5f};
}

// The sounds this class plays go through here, so AudioOn is checked in one place.
void PopStarView::Play(const engine::Ref<engine::AudioSource>& source) const {
    if (parts_.AudioOn && source) source->Play();
}

// Level and target each have two labels, which must be given the same text.
void PopStarView::ShowLevel(int level, int target) {
    const std::string levelText = Say(engine_, "popstar.level", "level", level);
    SetText(parts_.LevelLabel1, levelText);
    SetText(parts_.LevelLabel, levelText);
    const std::string targetText = Say(engine_, "popstar.target", "target", target);
    SetText(parts_.TargetLabel, targetText);
    SetText(parts_.TargetLabel1, targetText);
}

void PopStarView::ShowScore(int score) { SetText(parts_.ScoreLabel, Say(engine_, "popstar.score", "score", score)); }

void PopStarView::ShowPreview(int stars, int score) {
    SetText(parts_.ScoreState, Text(engine_, "popstar.preview", {{"stars", std::to_string(stars)}, {"score", std::to_string(score)}}));
    if (parts_.ScoreState) PlayState(&parts_.ScoreState->gameObject(), "ScoreShow");
    Play(parts_.AudioClick);
}

void PopStarView::ClearPreview() { SetText(parts_.ScoreState, ""); }

// A restored game puts the window and the tool bar straight into their idle states. A new game at
// level 1 plays nothing here, and later levels play the window's animation.
void PopStarView::ShowStartWindow(bool restored, int level) {
    if (!restored) {
        if (level > 1) PlayState(parts_.StartWindowGo.get(), "StartWindow");
        return;
    }
    PlayState(parts_.StartWindowGo.get(), "StartWindowIdle");
    PlayState(parts_.ToolBar.get(), "ToolBarIdle");
}

void PopStarView::HideStageClear() { PlayState(parts_.StageClearGo.get(), "StageClearIdle"); }

void PopStarView::ShowStageClear() {
    PlayState(parts_.StageClearGo.get(), "StageClearShow");
    Play(parts_.AudioStageClear);
}

void PopStarView::SetStageClearShown(bool shown) {
    if (parts_.StageClearGo) parts_.StageClearGo->SetActive(shown);
}

void PopStarView::ClearStars() {
    if (parts_.StarBack)
        for (const auto& child : parts_.StarBack->children()) engine_.Destroy(*child);
}

engine::Routine PopStarView::ShowApplause(int nStar) {
    // -1 is no count of stars: it asks for the fireworks alone, after two seconds.
    if (nStar == -1) {
        co_await engine::Seconds(2);
        co_await Fireworks();
        co_return;
    }
    if (nStar < 8) co_return;
    // The 0.1 s for each star matches the pace of the pops in DoPop, so the praise waits until the
    // group is gone: 12 stars give 2.2 s.
    co_await engine::Seconds(nStar * 0.1 + 1);
    if (engine::GameObject* praise = engine_.Instantiate("Prefabs/PopStar/Applause")) {
        // From 8 to 11 stars the template keeps its own picture; 12, 16 and 20 are where the next
        // ones begin.
        const char* picture = nStar >= 20 ? "PopStarPng/combo_fantastic"
                              : nStar >= 16 ? "PopStarPng/combo_awesome"
                              : nStar >= 12 ? "PopStarPng/combo_cool"
                                            : nullptr;
        if (picture)
            if (auto* renderer = praise->GetComponent<engine::SpriteRenderer>())
                renderer->sprite = engine_.resources().GetSprite(picture);
        engine_.Destroy(*praise, 2.1);
    }
    co_await engine::Seconds(2);
    co_await Fireworks();
}

engine::Routine PopStarView::Fireworks() {
    engine::Random& random = engine_.random();
    // Four bursts follow each other within 0.5 to 1.2 s. The first three choose among different
    // colours and use sources 0, 1 and 2; the last is fixed to the red one and plays source 1
    // again.
    Burst(random.RangeInclusive(0, 2), 0);
    co_await engine::Seconds(random.Range(0.2f, 0.5f));
    Burst(random.RangeInclusive(1, 2), 1);
    co_await engine::Seconds(random.Range(0.1f, 0.3f));
    Burst(random.RangeInclusive(0, 1), 2);
    co_await engine::Seconds(random.Range(0.2f, 0.4f));
    Burst(1, 1);
}

void PopStarView::Burst(int index, int source) {
    static constexpr const char* kBursts[] = {"Prefabs/PopStar/fireworks_purple", "Prefabs/PopStar/fireworks_red",
                                              "Prefabs/PopStar/fireworks_yellow"};
    // `index` is not checked and must be 0 to 2. `source` may lie beyond the list, in which case
    // the burst is silent.
    engine::GameObject* burst = engine_.Instantiate(kBursts[index]);
    // Both numbers are drawn even when no burst was made, so a missing template does not change
    // the random sequence for later draws.
    const int x = engine_.random().RangeInclusive(-5, 4);
    const float y = engine_.random().Range(-3.0f, 6.0f);
    if (burst) {
        burst->SetWorldPosition({static_cast<float>(x), y});
        engine_.Destroy(*burst, 2);
    }
    if (static_cast<std::size_t>(source) < parts_.AudioFireworks.size())
        Play(parts_.AudioFireworks[static_cast<std::size_t>(source)]);
}

void PopStarView::ShowGameOver() {
    Play(parts_.AudioGameOver);
    engine_.Instantiate("Prefabs/PopStar/GameOver");
}

// The caller gets the panel, or null when it could not be made, and can pass it to ShowTapMode
// again when the setting changes.
engine::GameObject* PopStarView::OpenPausePanel(float scale, bool doubleTap, int best) {
    engine::GameObject* panel = engine_.Instantiate("Prefabs/PopStar/PausePanel", parts_.UIRoot.get());
    if (!panel) return nullptr;
    panel->localScale = {scale, scale};
    ShowTapMode(panel, doubleTap);
    SetLabel(panel->FindDescendant("labelRecord"), std::to_string(best));
    return panel;
}

void PopStarView::ShowTapMode(engine::GameObject* panel, bool doubleTap) {
    if (!panel) return;
    // The parts are found by their names inside the template, so renaming one there leaves its
    // text or picture unchanged without an error.
    SetLabel(panel->FindDescendant("LabelClick"), Text(engine_, doubleTap ? "popstar.tapDouble" : "popstar.tapSingle"));
    if (engine::GameObject* button = panel->FindDescendant("btnClick"))
        if (auto* picture = button->GetComponent<engine::SpriteRenderer>())
            picture->sprite = engine_.resources().GetSprite(doubleTap ? "PopStarPng/DoubleClick" : "PopStarPng/oneClick");
}

void PopStarView::ShowCursor(engine::Vec2 at) {
    if (!parts_.Cursor) return;
    parts_.Cursor->SetActive(true);
    parts_.Cursor->SetWorldPosition(at);
}

}  // namespace orchard::popstar
