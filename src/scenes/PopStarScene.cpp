/*
 * Builds the pop-star scene and the objects it spawns during play, all in code. RegisterPopStar
 * stores the art makers, the template builders and the scene builder with the engine. BuildPopStar
 * then lays out the scene for the screen at hand and hands each part to one PopStarGamePlay
 * component through its fields, while stars, bursts, fireworks, praise and panels are templates
 * made on demand by name. Motion lives in animator states, whose pose functions take a progress t
 * from 0 to 1 and set the object from it. Three small behaviours keep texts and a banner in step
 * with what the game has set. State names, object names and child order form a contract between
 * the builders and the code that plays them.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "engine/Tween.h"
#include "kit/Texts.h"
#include "popstar/PopStarGamePlay.h"
#include "popstar/PopStarItem.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/PopStarArt.h"

namespace orchard {

namespace {

using namespace scenekit;
using engine::Label;
using engine::SpriteRenderer;
using popstar::PopStarGamePlay;

constexpr float kPi = std::numbers::pi_v<float>;
// Joined in front of each name in RegisterTemplates, so "Star1" is stored as
// "Prefabs/PopStar/Star1". The trailing slash is needed because nothing else adds one.
constexpr const char* kPrefabs = "Prefabs/PopStar/";
constexpr unsigned kGold = 0xffd65c;
constexpr unsigned kInk = 0x3a2a6e;
// Its buttons squash a little deeper than the kit's.
const Squash kSquash{.restLength = 0.1, .depth = 0.12f};

std::string Png(const std::string& name) { return "PopStarPng/" + name; }

// The picture names the praise; its caption says it in words, whichever picture the game chose.
class ApplauseCaption : public engine::Behaviour {
public:
    engine::Ref<SpriteRenderer> picture;
    engine::Ref<Label> caption;

    void Update() override {
        // Compares the sprite's name with the last one seen, so the text is looked up once per
        // change and not on each update. A missing picture, label or sprite leaves the caption as
        // it was.
        if (!picture || !caption || !picture->sprite || picture->sprite->name == shown_) return;
        shown_ = picture->sprite->name;
        // Any name other than these three, "combo_good" included, falls through to the "good"
        // text, so a new praise picture needs its own branch here to get its own words.
        const char* key = shown_ == "combo_fantastic" ? "popstar.fantastic"
                          : shown_ == "combo_awesome" ? "popstar.awesome"
                          : shown_ == "combo_cool"    ? "popstar.cool"
                                                      : "popstar.good";
        caption->text = orchard::Text(engine(), key);
    }

private:
    // Name of the sprite the caption was last set for. It starts empty, so the first named sprite
    // counts as a change.
    std::string shown_;
};

// The end card shows the final and the best score of the game that just ended.
class GameOverCard : public engine::Behaviour {
public:
    engine::Ref<Label> finalScore;
    engine::Ref<Label> bestScore;

    // Reads the scores once, when the card starts, so the game's score must be final by then.
    // Without a game the labels keep the texts BuildGameOver gave them, "0" and an empty one.
    void Start() override {
        PopStarGamePlay* game = PopStarGamePlay::Instance.get();
        if (!game) return;
        if (finalScore) finalScore->text = std::to_string(game->CurrentScore);
        const std::string best = orchard::Text(engine(), "popstar.best", {{"score", std::to_string(game->BestRecord())}});
        if (bestScore) bestScore->text = best;
    }
};

// The bonus label's banner shows while the label has something to say.
class BonusBanner : public engine::Behaviour {
public:
    engine::Ref<Label> label;
    engine::Ref<SpriteRenderer> banner;

    // The label keeps its last bonus text when it is put out of sight at x = -10, where the
    // wider banner would still reach into a phone's left edge; out there it shows nothing.
    void Update() override {
        // The cut is at x = -9, one unit inside the parking place, so the test doesn't hang on an
        // exact float match: at -10 the banner is off, at 0 it is on if there is text. The
        // position read is that of the object carrying this behaviour, which is the label's own.
        if (label && banner) banner->enabled = !label->text.empty() && gameObject().localPosition.x > kOutOfSightX + 1;
    }

    // BuildPopStar also starts the label at this x, so the parking place and the test above share
    // one value.
    static constexpr float kOutOfSightX = -10;
};

// "Prefabs/PopStar/Star1": the star picture with its selection frame over it.
GameObject& BuildStar(engine::Engine& e, GameObject* parent) {
    GameObject& star = e.CreateObject("Star1", parent);
    auto& item = star.AddComponent<popstar::PopStarItem>();
    // The star is drawn at order 5 and its frame at 6, which keeps the frame on top. The burst
    // shards use 9 and so cover both.
    item.Star = Picture(e, &star, "Star", {}, Png("star1"), 5).GetComponent<SpriteRenderer>();
    item.SelectFrame = Picture(e, &star, "SelectFrame", {}, Png("frame"), 6).GetComponent<SpriteRenderer>();
    item.SelectFrame->enabled = false;
    auto& animator = star.AddComponent<engine::Animator>();
    // Idle states hold their pose without looping: a looping state counts as moving and keeps
    // the window stepping every frame.
    animator.AddState(State("StarIdle", 0.1, false, [](GameObject& g, float) { g.localScale = {1, 1}; }));
    // The sine is 0 at both ends and 1 in the middle, so the scale goes 1, 1.14, 1 and passes to
    // StarIdle without a jump.
    animator.AddState(State("StarSelect", 0.25, false, [](GameObject& g, float t) {
        const float s = 1 + 0.14f * std::sin(t * kPi);
        g.localScale = {s, s};
    }, "StarIdle"));
    // Grows to 1.45 while fading to nothing, with no state to follow. StarIdle resets the scale
    // but not the alpha, so going back to idle alone doesn't make a vanished star visible again.
    animator.AddState(State("StarVanish", 0.3, false, [](GameObject& g, float t) {
        const float s = 1 + 0.45f * t;
        g.localScale = {s, s};
        SetAlpha(g, 1 - t);
    }));
    return star;
}

// A popped star's burst: shards of its colour thrown out and falling as they fade.
GameObject& BuildBurst(engine::Engine& e, GameObject* parent, int kind, const char* name) {
    GameObject& burst = e.CreateObject(name, parent);
    constexpr int kShards = 8;
    for (int i = 0; i < kShards; ++i) {
        GameObject& shard = Picture(e, &burst, "Shard", {}, Png("shard" + std::to_string(kind)), 9);
        // Turns of 0, 37, 74 and so on up to 259 degrees keep the equal shards from looking alike.
        shard.localRotation = static_cast<float>(i) * 37.0f;
    }
    auto& animator = burst.AddComponent<engine::Animator>();
    animator.AddState(State("Burst", 0.8, false, [](GameObject& g, float t) {
        const auto& shards = g.children();
        for (std::size_t i = 0; i < shards.size(); ++i) {
            // Spreads the shards evenly over the circle by their index among the children: with 8
            // they are 45 degrees apart, all turned by 0.3 radians. Any further child added to the
            // burst would be thrown out as a shard too.
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(shards.size()) + 0.3f;
            const float reach = (i % 2 ? 0.9f : 1.3f) * EaseOutQuad(t);
            GameObject& s = *shards[i];
            // The first term eases outwards and the second pulls down with the square of t. Shard
            // 0 ends at about x = 1.24 and y = 0.38 - 1.2 = -0.82. Even shards reach 1.3 and odd
            // ones 0.9, giving two rings.
            s.localPosition = {std::cos(a) * reach, std::sin(a) * reach - 1.2f * t * t};
            const float size = 1 - 0.6f * t;
            s.localScale = {size, size};
            // The one value here that builds up from call to call instead of following from t, so
            // the total spin depends on how many steps the animation gets.
            s.localRotation += 6;
            if (auto* r = s.GetComponent<SpriteRenderer>()) r->color.a = 1 - t * t;
        }
    }));
    return burst;
}

// A firework: a flash, then streaks of one colour that fly out, droop and fade.
GameObject& BuildFirework(engine::Engine& e, GameObject* parent, const char* name, Color colour) {
    GameObject& burst = e.CreateObject(name, parent);
    // The flash must stay the first child: the Explode state treats child 0 as the flash and all
    // later ones as streaks.
    auto& flash = Picture(e, &burst, "Flash", {}, Png("spark"), 27);
    flash.GetComponent<SpriteRenderer>()->color = Color{1, 1, 0.95f, 1};
    constexpr int kStreaks = 30;
    for (int i = 0; i < kStreaks; ++i) {
        GameObject& streak = Picture(e, &burst, "Streak", {}, Png("streak"), 28);
        // With 30 streaks they stand 12 degrees apart. This rotation is also the flight direction,
        // which Explode reads back at each step, so nothing may turn a streak while it flies.
        streak.localRotation = 360.0f * static_cast<float>(i) / kStreaks;
        // Every fourth streak, starting with the first, is pale instead of coloured: 8 of the 30.
        streak.GetComponent<SpriteRenderer>()->color = i % 4 ? colour : Color{1, 1, 0.9f, 1};
    }
    auto& animator = burst.AddComponent<engine::Animator>();
    animator.AddState(State("Explode", 1.8, false, [](GameObject& g, float t) {
        const auto& parts = g.children();
        if (parts.empty()) return;
        // The flash shrinks from full size to nothing by t = 0.2, which is 0.36 of the 1.8
        // seconds. The 0.01 added below keeps its scale above zero afterwards.
        const float f = std::max(0.0f, 1 - t * 5);
        parts[0]->localScale = {6 * f + 0.01f, 6 * f + 0.01f};
        for (std::size_t i = 1; i < parts.size(); ++i) {
            GameObject& s = *parts[i];
            const float a = s.localRotation * kPi / 180;
            // The streaks reach full distance at t = 2/3 and from then on only droop. Here i
            // counts children, so it is one more than the index used when the streaks were made:
            // odd children go out to 2.4, even ones to 1.8.
            const float reach = (i % 2 ? 2.4f : 1.8f) * EaseOutQuad(std::min(1.0f, t * 1.5f));
            s.localPosition = {std::cos(a) * reach, std::sin(a) * reach - 0.8f * t * t};
            const float length = 1.3f - 0.9f * t;
            s.localScale = {length, 1.2f - 0.5f * t};
            // Fully opaque up to t = 0.55, then a straight fade that reaches 0 at t = 1; at t =
            // 0.775 the alpha is 0.5.
            if (auto* r = s.GetComponent<SpriteRenderer>()) r->color.a = t < 0.55f ? 1 : std::max(0.0f, 1 - (t - 0.55f) / 0.45f);
        }
    }));
    return burst;
}

// Shared by both score templates, which differ in name and size because they are made in different
// units. The "+0" is a placeholder.
GameObject& BuildScoreText(engine::Engine& e, GameObject* parent, const char* name, float size) {
    GameObject& text = Plain(e, parent, name, {}, "+0", {size, Color::Hex(kGold), 20, true});
    return text;
}

GameObject& BuildApplause(engine::Engine& e, GameObject* parent) {
    GameObject& praise = Picture(e, parent, "Applause", {0, 0.8f}, Png("combo_good"), 30);
    // Empty at first; ApplauseCaption fills it from the picture's sprite name on its first update.
    auto& caption = Plain(e, &praise, "ApplauseText", {0, -0.45f}, "", {0.85f, Color::White(), 31, true});
    auto& words = praise.AddComponent<ApplauseCaption>();
    words.picture = praise.GetComponent<SpriteRenderer>();
    words.caption = caption.GetComponent<Label>();
    auto& animator = praise.AddComponent<engine::Animator>();
    animator.AddState(State("ApplauseShow", 2.1, false, [](GameObject& g, float t) {
        // Turns progress back into seconds, so the 2.1 here must match the state's length. The
        // praise pops in for 0.3 seconds, holds, then fades from 1.7 for 0.4 seconds, ending
        // exactly at 2.1. Meanwhile it rises from y = 0.8, where it was placed, to 1.3.
        const float seconds = t * 2.1f;
        const float s = seconds < 0.3f ? EaseOutBack(seconds / 0.3f) : 1;
        g.localScale = {s, s};
        g.localPosition.y = 0.8f + 0.5f * t;
        SetAlpha(g, seconds > 1.7f ? 1 - (seconds - 1.7f) / 0.4f : 1);
    }));
    return praise;
}

GameObject& BuildGameOver(engine::Engine& e, GameObject* parent) {
    GameObject& card = Picture(e, parent, "GameOver", {0, 0.5f}, Png("gameOver"), 40);
    Text(e, &card, "GameOverTitle", {0, 1.9f}, "popstar.gameOver", {1.0f, Color::Hex(kGold), 41, true});
    Text(e, &card, "ScoreCaption", {0, 0.85f}, "popstar.finalScore", {0.45f, Color::Hex(0xd9d2ff), 41, false});
    auto& score = Plain(e, &card, "FinalScore", {0, 0.0f}, "0", {1.1f, Color::White(), 41, true});
    auto& best = Plain(e, &card, "BestScore", {0, -1.0f}, "", {0.45f, Color::Hex(0xd9d2ff), 41, false});
    Text(e, &card, "TapAgain", {0, -2.15f}, "popstar.tapAgain", {0.5f, Color::Hex(kGold), 41, true});
    // Start needs both labels, so they are linked here as part of building the card. The captions
    // around them are fixed texts and need no link.
    auto& filler = card.AddComponent<GameOverCard>();
    filler.finalScore = score.GetComponent<Label>();
    filler.bestScore = best.GetComponent<Label>();
    auto& animator = card.AddComponent<engine::Animator>();
    animator.AddState(State("GameOverShow", 0.45, false, [](GameObject& g, float t) {
        // The ease overshoots 1 before settling on it, so the card swells slightly past its size
        // and comes back.
        const float s = EaseOutBack(t);
        g.localScale = {s, s};
    }));
    return card;
}

// "Prefabs/PopStar/PausePanel", laid out in units of about one world unit at scale 100 under
// "UI Root".
GameObject& BuildPausePanel(engine::Engine& e, GameObject* parent) {
    GameObject& panel = e.CreateObject("PausePanel", parent);
    auto& dim = Picture(e, &panel, "PauseDim", {}, Png("white"), 50);
    dim.localScale = {60, 60};  // the whole screen, also with the panel at its smallest (0.8 on long screens)
    dim.GetComponent<SpriteRenderer>()->color = Color{0.02f, 0.01f, 0.08f, 0.6f};
    // The title, labels and buttons are children of this body and not of the panel, so they move
    // with its opening animation. Orders 50 to 54 put the whole panel above the end card's 40 and
    // 41.
    GameObject& body = Picture(e, &panel, "PauseBack", {0, 0}, Png("pausePanel"), 51);
    Text(e, &body, "PauseTitle", {0, 4.05f}, "popstar.paused", {0.85f, Color::Hex(kInk), 52, true});
    Button(e, &body, "PauseClose", {3.85f, 4.45f}, Png("btnClose"), 53, kSquash);
    Text(e, &body, "RecordCaption", {0, 2.95f}, "popstar.bestScore", {0.45f, Color::Hex(0x7a68b8), 52, false});
    Plain(e, &body, "labelRecord", {0, 2.1f}, "0", {0.9f, Color::Hex(0xff7a1a), 52, true});
    auto& resume = Button(e, &body, "btnContinue", {0, 0.5f}, Png("btnGreen"), 53, kSquash);
    Text(e, &resume, "ContinueText", {0, 0.1f}, "popstar.continue", {0.55f, Color::White(), 54, true});
    Button(e, &body, "btnClick", {-2.9f, -1.5f}, Png("DoubleClick"), 53, kSquash);
    Plain(e, &body, "LabelClick", {-1.75f, -1.5f}, "", {0.5f, Color::Hex(kInk), 52, false, engine::TextAlign::Left});
    auto& retry = Button(e, &body, "btnRetry", {-2.05f, -3.55f}, Png("btnOrange"), 53, kSquash);
    Text(e, &retry, "RetryText", {0, 0.1f}, "popstar.retry", {0.5f, Color::White(), 54, true});
    auto& exit = Button(e, &body, "btnExit", {2.05f, -3.55f}, Png("btnBlue"), 53, kSquash);
    Text(e, &exit, "ExitText", {0, 0.1f}, "popstar.exit", {0.5f, Color::White(), 54, true});
    // The animator sits on the body, not the panel, so the dimming sheet keeps covering the screen
    // while the body grows from 0.6 to 1.
    auto& animator = body.AddComponent<engine::Animator>();
    animator.AddState(State("PanelShow", 0.25, false, [](GameObject& g, float t) {
        const float s = 0.6f + 0.4f * EaseOutBack(t);
        g.localScale = {s, s};
    }));
    return panel;
}

void RegisterTemplates(engine::Engine& engine) {
    auto& res = engine.resources();
    auto add = [&res](const std::string& name, engine::Resources::TemplateBuilder build) { res.AddTemplate(kPrefabs + name, std::move(build)); };
    add("Star1", BuildStar);
    for (int kind = 1; kind <= popstar::kColours; ++kind) {
        // Kinds count from 1 and FXList from 0, so kind 1 takes entry 0 and is drawn with the
        // "shard1" picture. FXList must hold at least kColours names.
        const char* name = popstar::PopStarSlot::FXList[static_cast<std::size_t>(kind - 1)];
        // Captures by value, since the builder can run long after this loop. Only the pointer of
        // the name is copied, so the characters it points to must outlive the template.
        add(name, [kind, name](engine::Engine& e, GameObject* parent) -> GameObject& { return BuildBurst(e, parent, kind, name); });
    }
    const struct {
        const char* name;
        unsigned colour;
    } fireworks[] = {{"fireworks_purple", 0xc77dff}, {"fireworks_red", 0xff5a6e}, {"fireworks_yellow", 0xffd84d}};
    // Each builder copies its own entry, because the array is local and is gone once this function
    // returns.
    for (const auto& f : fireworks)
        add(f.name, [f](engine::Engine& e, GameObject* parent) -> GameObject& {
            return BuildFirework(e, parent, f.name, Color::Hex(f.colour));
        });
    add("AddScoreText", [](engine::Engine& e, GameObject* parent) -> GameObject& { return BuildScoreText(e, parent, "AddScoreText", 0.7f); });
    // Made under "UI Root" at scale 2: 2048 units are the screen's height.
    add("AddScoreTextEnd", [](engine::Engine& e, GameObject* parent) -> GameObject& {
        // UI Root's own scale is 20 / 2048, so 66 units come to about 0.64 of a world unit before
        // any scale of the text object itself, close to the 0.7 of the text above.
        return BuildScoreText(e, parent, "AddScoreTextEnd", 66);
    });
    add("Applause", BuildApplause);
    add("GameOver", BuildGameOver);
    add("PausePanel", BuildPausePanel);
}

// A tablet, as the game's layout reads the screen.
bool IsPad(engine::Engine& e) {
    const Vec2 s = e.platform().screenSize;
    // Compares height to width: 768 by 1024 gives 1.33 and is a tablet, 1080 by 1920 gives 1.78
    // and is not. A ratio of exactly 1.5 is not a tablet either. The checks for zero come first,
    // so an unknown size reads as a phone and never divides by zero.
    return s.x > 0 && s.y > 0 && s.y / s.x < 1.5f;
}

void BuildPopStar(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    const bool pad = IsPad(e);
    const float halfWidth = HalfWidth(e);
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0x0e1440);
    auto& background = Picture(e, nullptr, "background", {}, Png("background"), -100);

    // Made before the parts it refers to, so each block below can store its objects in the game's
    // fields as soon as it has built them.
    auto& game = scene.Object("PopStarGamePlay").AddComponent<PopStarGamePlay>();
    game.Background = &background;
    game.StarBack = &scene.Object("StarBack");

    // The bar at the top: score, level and target, and the pause button.
    auto& toolBar = scene.Object("ToolBar");
    // On a tablet the bar's content moves up over the larger board and shrinks to fit above
    // it, so its texts and button are drawn larger to make up for it.
    const float textScale = pad ? 1.5f : 1.0f;
    auto& toolBack = Picture(e, &toolBar, "ToolBarBack", {0, pad ? 8.9f : 8.4f}, Png("toolbar"), -50);
    // Stretches the bar to the screen's width: a half width of 5.625 gives a factor of 1, and a
    // wider screen a larger one. The height follows the tablet switch alone.
    toolBack.localScale = {halfWidth * 2 / 11.25f, pad ? 0.62f : 1.0f};
    auto& toolAnimator = toolBar.AddComponent<engine::Animator>();
    // Slides the whole bar down from 4 units above its place. The labels and the pause button hang
    // under the bar through BlockState, so they come along. The idle state then pins y to 0.
    toolAnimator.AddState(State("ToolBarShow", 0.6, false, [](GameObject& g, float t) {
        g.localPosition.y = 4 * (1 - EaseOutBack(t));
    }, "ToolBarIdle"));
    toolAnimator.AddState(State("ToolBarIdle", 0.1, false, [](GameObject& g, float) { g.localPosition.y = 0; }));
    game.ToolBar = &toolBar;

    auto& blockState = scene.Object("BlockState", {}, &toolBar);
    if (pad) blockState.localScale = {0.45f, 0.45f};
    game.BlockState = &blockState;
    const std::string noScore = orchard::Text(e, "popstar.score", {{"score", "0"}});
    // The score's enlargement stops at 1.4 where the other texts take 1.5. On a tablet that is 0.8
    // * 1.4 = 1.12, which BlockState's 0.45 brings to about 0.5.
    game.ScoreLabel =
        Plain(e, &blockState, "ScoreLabel", {0, 8.85f}, noScore, {0.8f * std::min(textScale, 1.4f), Color::White(), 12, true})
            .GetComponent<Label>();
    game.LevelLabel =
        Plain(e, &blockState, "LevelLabel", {-3.0f, 7.55f}, "", {0.52f * textScale, Color::Hex(0xd9d2ff), 12}).GetComponent<Label>();
    game.TargetLabel =
        Plain(e, &blockState, "TargetLabel", {2.75f, 7.55f}, "", {0.52f * textScale, Color::Hex(kGold), 12, true}).GetComponent<Label>();
    // On a narrow phone the button keeps clear of the left edge.
    const float pauseX = pad ? -4.55f : -std::min(4.55f, halfWidth - 0.75f);
    // A half width of 5 puts the button at x = -4.25, three quarters of a unit from the edge. From
    // a half width of 5.3 upwards it stays at -4.55.
    game.PauseButton = &Button(e, &blockState, "PauseButton", {pauseX, 5.3f}, Png("pause"), 12, kSquash, textScale);

    // The badge of the target reached, beside the bar on a tablet and above the board elsewhere.
    auto& badge = Picture(e, nullptr, "StageClear", pad ? Vec2{halfWidth - 2.0f, 8.4f} : Vec2{halfWidth - 1.6f, 5.3f},
                          Png("stageClear"), 13);
    Text(e, &badge, "StageClearText", {0, 0.02f}, "popstar.stageClear", {0.45f, Color::Hex(0x7a2e00), 14, true});
    auto& badgeAnimator = badge.AddComponent<engine::Animator>();
    // This state switches its own object off, and StageClearShow switches it on again, so playing
    // a state is enough to hide or show the badge.
    badgeAnimator.AddState(State("StageClearIdle", 0.1, false, [](GameObject& g, float) { g.SetActive(false); }));
    badgeAnimator.AddState(State("StageClearShow", 0.45, false, [](GameObject& g, float t) {
        g.SetActive(true);
        // Drops from 2.4 times the size onto 1, dipping slightly below it on the way because of
        // the ease's overshoot. The badge is fully opaque from t = 0.4.
        const float s = 2.4f - 1.4f * EaseOutBack(t);
        g.localScale = {s, s};
        SetAlpha(g, std::min(1.0f, t * 2.5f));
    }));
    badgeAnimator.SetDefault("");
    badge.SetActive(false);
    game.StageClearGo = &badge;

    // The preview of a selected group, and the bonus label that the end of a level brings in.
    auto& preview = Plain(e, nullptr, "ScoreState", {0, pad ? 6.2f : 4.35f}, "", {0.55f, Color::White(), 15, true});
    auto& previewAnimator = preview.AddComponent<engine::Animator>();
    previewAnimator.AddState(State("ScoreIdle", 0.1, true, nullptr));
    previewAnimator.AddState(State("ScoreShow", 0.25, false, [](GameObject& g, float t) {
        const float s = 0.7f + 0.3f * EaseOutBack(t);
        g.localScale = {s, s};
    }, "ScoreIdle"));
    game.ScoreState = preview.GetComponent<Label>();
    auto& bonus = Plain(e, nullptr, "BonusState", {BonusBanner::kOutOfSightX, 3.3f}, "", {0.6f, Color::Hex(kGold), 15, true});
    // A child of the label, so it follows it in and out of sight, and one order lower, so the text
    // stays readable on it. It starts disabled until BonusBanner finds something to show.
    auto& banner = Picture(e, &bonus, "BonusBanner", {0, 0}, Png("bonusBanner"), 14);
    banner.GetComponent<SpriteRenderer>()->enabled = false;
    auto& showBanner = bonus.AddComponent<BonusBanner>();
    showBanner.label = bonus.GetComponent<Label>();
    showBanner.banner = banner.GetComponent<SpriteRenderer>();
    auto& bonusAnimator = bonus.AddComponent<engine::Animator>();
    bonusAnimator.AddState(State("ScoreIdle", 0.1, false, [](GameObject& g, float) { g.localScale = {1, 1}; }));
    bonusAnimator.AddState(State("ScoreShowBonus", 0.3, false, [](GameObject& g, float t) {
        // Starts at 1.3 and shrinks to 1, the scale ScoreIdle also sets.
        const float s = 1 + 0.3f * (1 - EaseOutQuad(t));
        g.localScale = {s, s};
    }));
    game.BonusState = bonus.GetComponent<Label>();

    // The window that names each new level and its target.
    auto& window = Picture(e, nullptr, "StartWindow", {20, 0.8f}, Png("startWindow"), 35);
    auto& windowLevel = Plain(e, &window, "LevelLabel1", {0, 0.65f}, "", {0.9f, Color::Hex(kInk), 36, true});
    auto& windowTarget = Plain(e, &window, "TargetLabel1", {0, -0.6f}, "", {0.65f, Color::Hex(0xc2410c), 36, true});
    auto& windowAnimator = window.AddComponent<engine::Animator>();
    // It plays by itself when the scene opens, so the first level is named too.
    windowAnimator.AddState(State("StartWindow", 2.9, false, [](GameObject& g, float t) {
        // The 2.9 must match the state's length. The window slides in from x = 12 within 0.45
        // seconds, rests at 0 until 2.4, then leaves to the left and reaches -12 at 2.9.
        const float seconds = t * 2.9f;
        float x = 0;
        if (seconds < 0.45f) x = 12 * (1 - EaseOutBack(seconds / 0.45f));
        else if (seconds > 2.4f) x = -12 * EaseOutQuad((seconds - 2.4f) / 0.5f);
        g.localPosition.x = x;
    }, "StartWindowIdle"));
    // Parks the window at x = 20, where it was created, ready for the next level. Both states
    // touch x alone, so the height set above holds.
    windowAnimator.AddState(State("StartWindowIdle", 0.1, false, [](GameObject& g, float) { g.localPosition.x = 20; }));
    game.StartWindowGo = &window;
    game.LevelLabel1 = windowLevel.GetComponent<Label>();
    game.TargetLabel1 = windowTarget.GetComponent<Label>();

    // The keyboard's cursor, shown from the first arrow key on.
    auto& cursor = Picture(e, nullptr, "Cursor", {}, Png("cursor"), 8);
    cursor.SetActive(false);
    game.Cursor = &cursor;

    // 2048 units are the screen's height; the pause panel and the end bonus live here.
    auto& uiRoot = scene.Object("UI Root");
    // Makes 2048 child units span 20 world units: a child at y = 1024 sits at 10. The pause panel
    // at scale 100 gets 100 * 20 / 2048, about 0.98 of a world unit for each of its own.
    uiRoot.localScale = {20.0f / 2048, 20.0f / 2048};
    game.UIRoot = &uiRoot;

    auto& audio = scene.Object("PopStarAudio");
    // Gives each sound its own child object with one source and returns a reference for the game's
    // field. The clip name is completed with the audio folder here, so callers pass the bare name.
    auto source = [&](const char* name, const char* clip) {
        auto& s = scene.Object(name, {}, &audio).AddComponent<engine::AudioSource>();
        s.clip = e.resources().GetClip(std::string("PopStar/Audio/") + clip);
        return engine::Ref<engine::AudioSource>(&s);
    };
    game.AudioClick = source("AudioClick", "click");
    game.AudioPop = source("AudioPop", "pop");
    game.AudioGameOver = source("AudioGameOver", "gameover");
    game.AudioStageClear = source("AudioStageClear", "stageclear");
    game.AudioLanding = source("AudioLanding", "landing");
    game.AudioStart = source("AudioStart", "start");
    auto& fireworks = scene.Object("AudioFireworks", {}, &audio);
    // Unlike the sounds above, these three sources share one object and are not stored in a field
    // of the game here, so the object's name and the sources on it are the way to reach them.
    for (int i = 1; i <= 3; ++i)
        fireworks.AddComponent<engine::AudioSource>().clip = e.resources().GetClip("PopStar/Audio/firework" + std::to_string(i));
}

}  // namespace

// Builds nothing itself: BuildPopStar is passed on as a function under the scene's name. The
// pictures and templates that it and the game ask for by name are registered first.
void RegisterPopStar(engine::Engine& engine) {
    art::RegisterPopStarArt(engine);  // makers only: each picture is drawn when first shown
    RegisterTemplates(engine);
    engine.scenes().Register(popstar::kSceneName, BuildPopStar);
}

}  // namespace orchard
