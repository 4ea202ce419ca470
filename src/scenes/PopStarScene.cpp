#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "engine/Tween.h"
#include "popstar/PopStarGamePlay.h"
#include "popstar/PopStarItem.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "kit/LanguageSwitch.h"
#include "scenes/art/PopStarArt.h"

namespace orchard {

namespace {

using engine::AnimationState;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::SpriteRenderer;
using engine::Vec2;
using popstar::PopStarGamePlay;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kPrefabs = "Prefabs/PopStar/";
constexpr unsigned kGold = 0xffd65c;
constexpr unsigned kInk = 0x3a2a6e;

std::shared_ptr<const engine::Sprite> Picture(engine::Engine& e, const std::string& name) {
    return e.resources().GetSprite("PopStarPng/" + name);
}

// The Chinese or the English text, by the player's language.
std::string Say(engine::Engine& e, const char* chinese, const char* english) {
    return Config::Of(e).IsChinese() ? chinese : english;
}

AnimationState State(std::string name, double length, bool loop, std::function<void(GameObject&, float)> apply,
                     std::string next = "") {
    // A state without an effect has none, so that the window knows it changes nothing.
    std::function<void(GameObject&, double, float)> effect;
    if (apply) effect = [apply = std::move(apply)](GameObject& o, double, float t) { apply(o, t); };
    return {std::move(name), length, loop, std::move(effect), std::move(next)};
}

void Fade(GameObject& o, float alpha) {
    o.ForEach([alpha](GameObject& g) {
        if (auto* s = g.GetComponent<SpriteRenderer>()) s->color.a = alpha;
        if (auto* l = g.GetComponent<Label>()) l->color.a = alpha;
    });
}

GameObject& AddLabel(engine::Engine& e, GameObject* parent, std::string name, Vec2 at, std::string text, float size,
                     Color color, int order, bool bold = true) {
    GameObject& o = e.CreateObject(std::move(name), parent);
    o.localPosition = at;
    auto& label = o.AddComponent<Label>(std::move(text), size, color, order);
    label.bold = bold;
    return o;
}

// A label with its Chinese text and, for every other language, its English one.
GameObject& AddText(engine::Engine& e, GameObject* parent, std::string name, Vec2 at, std::string chinese,
                    std::string english, float size, Color color, int order, bool bold = true) {
    GameObject& o = AddLabel(e, parent, std::move(name), at, std::move(chinese), size, color, order, bold);
    o.AddComponent<LabelEn>().text = std::move(english);
    return o;
}

GameObject& AddSprite(engine::Engine& e, GameObject* parent, std::string name, Vec2 at,
                      std::shared_ptr<const engine::Sprite> sprite, int order) {
    GameObject& o = e.CreateObject(std::move(name), parent);
    o.localPosition = at;
    o.AddComponent<SpriteRenderer>(std::move(sprite), order);
    return o;
}

// A button that squashes a little when it is pressed ("btnClicked").
GameObject& AddButton(engine::Engine& e, GameObject* parent, std::string name, Vec2 at,
                      std::shared_ptr<const engine::Sprite> sprite, int order, float scale = 1) {
    const Vec2 size = sprite ? sprite->size : Vec2{1, 1};
    GameObject& o = AddSprite(e, parent, std::move(name), at, std::move(sprite), order);
    o.AddComponent<engine::Collider2D>(engine::Collider2D::Box(size));
    auto& animator = o.AddComponent<engine::Animator>();
    o.localScale = {scale, scale};
    animator.AddState(State("btnIdle", 0.1, true, nullptr));
    animator.AddState(State("btnClicked", 0.2, false, [scale](GameObject& g, float t) {
        const float s = scale * (1 - 0.12f * std::sin(t * kPi));
        g.localScale = {s, s};
    }, "btnIdle"));
    return o;
}

// The picture names the praise; its caption says it in words, whichever picture the game chose.
class ApplauseCaption : public engine::Behaviour {
public:
    engine::Ref<SpriteRenderer> picture;
    engine::Ref<Label> caption;

    void Update() override {
        if (!picture || !caption || !picture->sprite || picture->sprite->name == shown_) return;
        shown_ = picture->sprite->name;
        engine::Engine& e = engine();
        if (shown_ == "combo_fantastic") caption->text = Say(e, "完美！", "Fantastic!");
        else if (shown_ == "combo_awesome") caption->text = Say(e, "太棒了！", "Awesome!");
        else if (shown_ == "combo_cool") caption->text = Say(e, "酷！", "Cool!");
        else caption->text = Say(e, "不错！", "Good!");
    }

private:
    std::string shown_;
};

// The end card shows the final and the best score of the game that just ended.
class GameOverCard : public engine::Behaviour {
public:
    engine::Ref<Label> finalScore;
    engine::Ref<Label> bestScore;

    void Start() override {
        PopStarGamePlay* game = PopStarGamePlay::Instance.get();
        if (!game) return;
        engine::Engine& e = engine();
        if (finalScore) finalScore->text = std::to_string(game->CurrentScore);
        if (bestScore) bestScore->text = Say(e, "最高纪录: ", "Best: ") + std::to_string(game->BestRecord());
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
        if (label && banner) banner->enabled = !label->text.empty() && gameObject().localPosition.x > kOutOfSightX + 1;
    }

    static constexpr float kOutOfSightX = -10;
};

// What the game's labels say, in the player's language.
popstar::PopStarTexts Texts(engine::Engine& e) {
    const bool chinese = Config::Of(e).IsChinese();
    auto n = [](int v) { return std::to_string(v); };
    popstar::PopStarTexts texts;
    texts.level = [chinese, n](int level) { return (chinese ? "关卡:" : "Level: ") + n(level); };
    texts.target = [chinese, n](int target) { return (chinese ? "目标:" : "Target: ") + n(target); };
    texts.score = [chinese, n](int score) { return (chinese ? "当前分数:\r\n" : "Score: ") + n(score); };
    texts.preview = [chinese, n](int stars, int score) {
        return chinese ? n(stars) + "个星星" + n(score) + "分" : n(stars) + " Stars, Score = " + n(score);
    };
    texts.bonus = [chinese, n](int left, int score) {
        if (chinese) return "剩余" + n(left) + "个星星 " + n(score) + "分";
        return n(left) + " star" + (left >= 2 ? "s" : "") + " left, Add score = " + n(score);
    };
    texts.tapMode = [chinese](bool doubleTap) -> std::string {
        if (doubleTap) return chinese ? "单击选择，双击消除" : "Double Tap to Pop";
        return chinese ? "单击消除" : "Tap to Pop";
    };
    return texts;
}

// "Prefabs/PopStar/Star1": the star picture with its selection frame over it.
GameObject& BuildStar(engine::Engine& e, GameObject* parent) {
    GameObject& star = e.CreateObject("Star1", parent);
    auto& item = star.AddComponent<popstar::PopStarItem>();
    item.Star = AddSprite(e, &star, "Star", {}, Picture(e, "star1"), 5).GetComponent<SpriteRenderer>();
    item.SelectFrame = AddSprite(e, &star, "SelectFrame", {}, Picture(e, "frame"), 6).GetComponent<SpriteRenderer>();
    item.SelectFrame->enabled = false;
    auto& animator = star.AddComponent<engine::Animator>();
    // Idle states hold their pose without looping: a looping state counts as moving and keeps
    // the window stepping every frame.
    animator.AddState(State("StarIdle", 0.1, false, [](GameObject& g, float) { g.localScale = {1, 1}; }));
    animator.AddState(State("StarSelect", 0.25, false, [](GameObject& g, float t) {
        const float s = 1 + 0.14f * std::sin(t * kPi);
        g.localScale = {s, s};
    }, "StarIdle"));
    animator.AddState(State("StarVanish", 0.3, false, [](GameObject& g, float t) {
        const float s = 1 + 0.45f * t;
        g.localScale = {s, s};
        Fade(g, 1 - t);
    }));
    return star;
}

// A popped star's burst: shards of its colour thrown out and falling as they fade.
GameObject& BuildBurst(engine::Engine& e, GameObject* parent, int kind, const char* name) {
    GameObject& burst = e.CreateObject(name, parent);
    constexpr int kShards = 8;
    for (int i = 0; i < kShards; ++i) {
        GameObject& shard = AddSprite(e, &burst, "Shard", {}, Picture(e, "shard" + std::to_string(kind)), 9);
        shard.localRotation = static_cast<float>(i) * 37.0f;
    }
    auto& animator = burst.AddComponent<engine::Animator>();
    animator.AddState(State("Burst", 0.8, false, [](GameObject& g, float t) {
        const auto& shards = g.children();
        for (std::size_t i = 0; i < shards.size(); ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(shards.size()) + 0.3f;
            const float reach = (i % 2 ? 0.9f : 1.3f) * engine::EaseOutQuad(t);
            GameObject& s = *shards[i];
            s.localPosition = {std::cos(a) * reach, std::sin(a) * reach - 1.2f * t * t};
            const float size = 1 - 0.6f * t;
            s.localScale = {size, size};
            s.localRotation += 6;
            if (auto* r = s.GetComponent<SpriteRenderer>()) r->color.a = 1 - t * t;
        }
    }));
    return burst;
}

// A firework: a flash, then streaks of one colour that fly out, droop and fade.
GameObject& BuildFirework(engine::Engine& e, GameObject* parent, const char* name, Color colour) {
    GameObject& burst = e.CreateObject(name, parent);
    auto& flash = AddSprite(e, &burst, "Flash", {}, Picture(e, "spark"), 27);
    flash.GetComponent<SpriteRenderer>()->color = Color{1, 1, 0.95f, 1};
    constexpr int kStreaks = 30;
    for (int i = 0; i < kStreaks; ++i) {
        GameObject& streak = AddSprite(e, &burst, "Streak", {}, Picture(e, "streak"), 28);
        streak.localRotation = 360.0f * static_cast<float>(i) / kStreaks;
        streak.GetComponent<SpriteRenderer>()->color = i % 4 ? colour : Color{1, 1, 0.9f, 1};
    }
    auto& animator = burst.AddComponent<engine::Animator>();
    animator.AddState(State("Explode", 1.8, false, [](GameObject& g, float t) {
        const auto& parts = g.children();
        if (parts.empty()) return;
        const float f = std::max(0.0f, 1 - t * 5);
        parts[0]->localScale = {6 * f + 0.01f, 6 * f + 0.01f};
        for (std::size_t i = 1; i < parts.size(); ++i) {
            GameObject& s = *parts[i];
            const float a = s.localRotation * kPi / 180;
            const float reach = (i % 2 ? 2.4f : 1.8f) * engine::EaseOutQuad(std::min(1.0f, t * 1.5f));
            s.localPosition = {std::cos(a) * reach, std::sin(a) * reach - 0.8f * t * t};
            const float length = 1.3f - 0.9f * t;
            s.localScale = {length, 1.2f - 0.5f * t};
            if (auto* r = s.GetComponent<SpriteRenderer>()) r->color.a = t < 0.55f ? 1 : std::max(0.0f, 1 - (t - 0.55f) / 0.45f);
        }
    }));
    return burst;
}

GameObject& BuildScoreText(engine::Engine& e, GameObject* parent, const char* name, float size) {
    GameObject& text = AddLabel(e, parent, name, {}, "+0", size, Color::Hex(kGold), 20);
    return text;
}

GameObject& BuildApplause(engine::Engine& e, GameObject* parent) {
    GameObject& praise = AddSprite(e, parent, "Applause", {0, 0.8f}, Picture(e, "combo_good"), 30);
    auto& caption = AddLabel(e, &praise, "ApplauseText", {0, -0.45f}, "", 0.85f, Color::White(), 31);
    auto& words = praise.AddComponent<ApplauseCaption>();
    words.picture = praise.GetComponent<SpriteRenderer>();
    words.caption = caption.GetComponent<Label>();
    auto& animator = praise.AddComponent<engine::Animator>();
    animator.AddState(State("ApplauseShow", 2.1, false, [](GameObject& g, float t) {
        const float seconds = t * 2.1f;
        const float s = seconds < 0.3f ? engine::EaseOutBack(seconds / 0.3f) : 1;
        g.localScale = {s, s};
        g.localPosition.y = 0.8f + 0.5f * t;
        Fade(g, seconds > 1.7f ? 1 - (seconds - 1.7f) / 0.4f : 1);
    }));
    return praise;
}

GameObject& BuildGameOver(engine::Engine& e, GameObject* parent) {
    GameObject& card = AddSprite(e, parent, "GameOver", {0, 0.5f}, Picture(e, "gameOver"), 40);
    AddText(e, &card, "GameOverTitle", {0, 1.9f}, "游戏结束", "Game Over", 1.0f, Color::Hex(kGold), 41);
    AddText(e, &card, "ScoreCaption", {0, 0.85f}, "最终得分", "Final score", 0.45f, Color::Hex(0xd9d2ff), 41, false);
    auto& score = AddLabel(e, &card, "FinalScore", {0, 0.0f}, "0", 1.1f, Color::White(), 41);
    auto& best = AddLabel(e, &card, "BestScore", {0, -1.0f}, "", 0.45f, Color::Hex(0xd9d2ff), 41, false);
    AddText(e, &card, "TapAgain", {0, -2.15f}, "点击屏幕再玩一局", "Tap to play again", 0.5f, Color::Hex(kGold), 41);
    auto& filler = card.AddComponent<GameOverCard>();
    filler.finalScore = score.GetComponent<Label>();
    filler.bestScore = best.GetComponent<Label>();
    auto& animator = card.AddComponent<engine::Animator>();
    animator.AddState(State("GameOverShow", 0.45, false, [](GameObject& g, float t) {
        const float s = engine::EaseOutBack(t);
        g.localScale = {s, s};
    }));
    return card;
}

// "Prefabs/PopStar/PausePanel", laid out in units of about one world unit at scale 100 under
// "UI Root".
GameObject& BuildPausePanel(engine::Engine& e, GameObject* parent) {
    GameObject& panel = e.CreateObject("PausePanel", parent);
    auto& dim = AddSprite(e, &panel, "PauseDim", {}, Picture(e, "white"), 50);
    dim.localScale = {60, 60};  // the whole screen, also with the panel at its smallest (0.8 on long screens)
    dim.GetComponent<SpriteRenderer>()->color = Color{0.02f, 0.01f, 0.08f, 0.6f};
    GameObject& body = AddSprite(e, &panel, "PauseBack", {0, 0}, Picture(e, "pausePanel"), 51);
    AddText(e, &body, "PauseTitle", {0, 4.05f}, "暂停", "Paused", 0.85f, Color::Hex(kInk), 52);
    AddButton(e, &body, "PauseClose", {3.85f, 4.45f}, Picture(e, "btnClose"), 53);
    AddText(e, &body, "RecordCaption", {0, 2.95f}, "最高纪录", "Best Score", 0.45f, Color::Hex(0x7a68b8), 52, false);
    AddLabel(e, &body, "labelRecord", {0, 2.1f}, "0", 0.9f, Color::Hex(0xff7a1a), 52);
    auto& resume = AddButton(e, &body, "btnContinue", {0, 0.5f}, Picture(e, "btnGreen"), 53);
    AddText(e, &resume, "ContinueText", {0, 0.1f}, "继续游戏", "Continue", 0.55f, Color::White(), 54);
    AddButton(e, &body, "btnClick", {-2.9f, -1.5f}, Picture(e, "DoubleClick"), 53);
    auto& mode = AddLabel(e, &body, "LabelClick", {-1.75f, -1.5f}, "", 0.5f, Color::Hex(kInk), 52, false);
    mode.GetComponent<Label>()->align = engine::TextAlign::Left;
    auto& retry = AddButton(e, &body, "btnRetry", {-2.05f, -3.55f}, Picture(e, "btnOrange"), 53);
    AddText(e, &retry, "RetryText", {0, 0.1f}, "重新开始", "Retry", 0.5f, Color::White(), 54);
    auto& exit = AddButton(e, &body, "btnExit", {2.05f, -3.55f}, Picture(e, "btnBlue"), 53);
    AddText(e, &exit, "ExitText", {0, 0.1f}, "退出", "Exit", 0.5f, Color::White(), 54);
    auto& animator = body.AddComponent<engine::Animator>();
    animator.AddState(State("PanelShow", 0.25, false, [](GameObject& g, float t) {
        const float s = 0.6f + 0.4f * engine::EaseOutBack(t);
        g.localScale = {s, s};
    }));
    return panel;
}

void RegisterTemplates(engine::Engine& engine) {
    auto& res = engine.resources();
    auto add = [&res](const std::string& name, engine::Resources::TemplateBuilder build) { res.AddTemplate(kPrefabs + name, std::move(build)); };
    add("Star1", BuildStar);
    for (int kind = 1; kind <= popstar::kColours; ++kind) {
        const char* name = popstar::PopStarSlot::FXList[static_cast<std::size_t>(kind - 1)];
        add(name, [kind, name](engine::Engine& e, GameObject* parent) -> GameObject& { return BuildBurst(e, parent, kind, name); });
    }
    const struct {
        const char* name;
        unsigned colour;
    } fireworks[] = {{"fireworks_purple", 0xc77dff}, {"fireworks_red", 0xff5a6e}, {"fireworks_yellow", 0xffd84d}};
    for (const auto& f : fireworks)
        add(f.name, [f](engine::Engine& e, GameObject* parent) -> GameObject& {
            return BuildFirework(e, parent, f.name, Color::Hex(f.colour));
        });
    add("AddScoreText", [](engine::Engine& e, GameObject* parent) -> GameObject& { return BuildScoreText(e, parent, "AddScoreText", 0.7f); });
    // Made under "UI Root" at scale 2: 2048 units are the screen's height.
    add("AddScoreTextEnd", [](engine::Engine& e, GameObject* parent) -> GameObject& {
        return BuildScoreText(e, parent, "AddScoreTextEnd", 66);
    });
    add("Applause", BuildApplause);
    add("GameOver", BuildGameOver);
    add("PausePanel", BuildPausePanel);
}

// How the screen is shaped, as the game's layout reads it.
struct ScreenShape {
    float halfWidth = 5.625f;
    bool pad = false;
};

ScreenShape ShapeOf(engine::Engine& e) {
    const Vec2 s = e.platform().screenSize;
    if (!(s.x > 0) || !(s.y > 0)) return {};
    return {10 * s.x / s.y, s.y / s.x < 1.5f};
}

void BuildPopStar(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    const ScreenShape shape = ShapeOf(e);
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0x0e1440);
    auto& background = scene.Sprite(nullptr, "background", {}, Picture(e, "background"), -100);

    auto& game = scene.Object("PopStarGamePlay").AddComponent<PopStarGamePlay>();
    game.texts = Texts(e);
    game.Background = &background;
    game.StarBack = &scene.Object("StarBack");

    // The bar at the top: score, level and target, and the pause button.
    auto& toolBar = scene.Object("ToolBar");
    // On a tablet the bar's content moves up over the larger board and shrinks to fit above
    // it, so its texts and button are drawn larger to make up for it.
    const float textScale = shape.pad ? 1.5f : 1.0f;
    auto& toolBack = scene.Sprite(&toolBar, "ToolBarBack", {0, shape.pad ? 8.9f : 8.4f}, Picture(e, "toolbar"), -50);
    toolBack.localScale = {shape.halfWidth * 2 / 11.25f, shape.pad ? 0.62f : 1.0f};
    auto& toolAnimator = toolBar.AddComponent<engine::Animator>();
    toolAnimator.AddState(State("ToolBarShow", 0.6, false, [](GameObject& g, float t) {
        g.localPosition.y = 4 * (1 - engine::EaseOutBack(t));
    }, "ToolBarIdle"));
    toolAnimator.AddState(State("ToolBarIdle", 0.1, false, [](GameObject& g, float) { g.localPosition.y = 0; }));
    game.ToolBar = &toolBar;

    auto& blockState = scene.Object("BlockState", {}, &toolBar);
    if (shape.pad) blockState.localScale = {0.45f, 0.45f};
    game.BlockState = &blockState;
    auto& score = scene.Label(&blockState, "ScoreLabel", {0, 8.85f}, "当前分数:\r\n0", 0.8f * std::min(textScale, 1.4f), Color::White(), 12);
    score.AddComponent<LabelEn>().text = "Score: 0";
    score.GetComponent<Label>()->bold = true;
    game.ScoreLabel = score.GetComponent<Label>();
    auto& level = scene.Label(&blockState, "LevelLabel", {-3.0f, 7.55f}, "", 0.52f * textScale, Color::Hex(0xd9d2ff), 12);
    game.LevelLabel = level.GetComponent<Label>();
    auto& target = scene.Label(&blockState, "TargetLabel", {2.75f, 7.55f}, "", 0.52f * textScale, Color::Hex(kGold), 12);
    target.GetComponent<Label>()->bold = true;
    game.TargetLabel = target.GetComponent<Label>();
    // On a narrow phone the button keeps clear of the left edge.
    const float pauseX = shape.pad ? -4.55f : -std::min(4.55f, shape.halfWidth - 0.75f);
    game.PauseButton = &AddButton(e, &blockState, "PauseButton", {pauseX, 5.3f}, Picture(e, "pause"), 12, textScale);

    // The badge of the target reached, beside the bar on a tablet and above the board elsewhere.
    auto& badge = scene.Sprite(nullptr, "StageClear", shape.pad ? Vec2{shape.halfWidth - 2.0f, 8.4f} : Vec2{shape.halfWidth - 1.6f, 5.3f},
                               Picture(e, "stageClear"), 13);
    AddText(e, &badge, "StageClearText", {0, 0.02f}, "过关", "Stage Clear", 0.45f, Color::Hex(0x7a2e00), 14);
    auto& badgeAnimator = badge.AddComponent<engine::Animator>();
    badgeAnimator.AddState(State("StageClearIdle", 0.1, false, [](GameObject& g, float) { g.SetActive(false); }));
    badgeAnimator.AddState(State("StageClearShow", 0.45, false, [](GameObject& g, float t) {
        g.SetActive(true);
        const float s = 2.4f - 1.4f * engine::EaseOutBack(t);
        g.localScale = {s, s};
        Fade(g, std::min(1.0f, t * 2.5f));
    }));
    badgeAnimator.SetDefault("");
    badge.SetActive(false);
    game.StageClearGo = &badge;

    // The preview of a selected group, and the bonus label that the end of a level brings in.
    auto& preview = scene.Label(nullptr, "ScoreState", {0, shape.pad ? 6.2f : 4.35f}, "", 0.55f, Color::White(), 15);
    preview.GetComponent<Label>()->bold = true;
    auto& previewAnimator = preview.AddComponent<engine::Animator>();
    previewAnimator.AddState(State("ScoreIdle", 0.1, true, nullptr));
    previewAnimator.AddState(State("ScoreShow", 0.25, false, [](GameObject& g, float t) {
        const float s = 0.7f + 0.3f * engine::EaseOutBack(t);
        g.localScale = {s, s};
    }, "ScoreIdle"));
    game.ScoreState = preview.GetComponent<Label>();
    auto& bonus = scene.Label(nullptr, "BonusState", {BonusBanner::kOutOfSightX, 3.3f}, "", 0.6f, Color::Hex(kGold), 15);
    bonus.GetComponent<Label>()->bold = true;
    auto& banner = scene.Sprite(&bonus, "BonusBanner", {0, 0}, Picture(e, "bonusBanner"), 14);
    banner.GetComponent<SpriteRenderer>()->enabled = false;
    auto& showBanner = bonus.AddComponent<BonusBanner>();
    showBanner.label = bonus.GetComponent<Label>();
    showBanner.banner = banner.GetComponent<SpriteRenderer>();
    auto& bonusAnimator = bonus.AddComponent<engine::Animator>();
    bonusAnimator.AddState(State("ScoreIdle", 0.1, false, [](GameObject& g, float) { g.localScale = {1, 1}; }));
    bonusAnimator.AddState(State("ScoreShowBonus", 0.3, false, [](GameObject& g, float t) {
        const float s = 1 + 0.3f * (1 - engine::EaseOutQuad(t));
        g.localScale = {s, s};
    }));
    game.BonusState = bonus.GetComponent<Label>();

    // The window that names each new level and its target.
    auto& window = scene.Sprite(nullptr, "StartWindow", {20, 0.8f}, Picture(e, "startWindow"), 35);
    auto& windowLevel = scene.Label(&window, "LevelLabel1", {0, 0.65f}, "", 0.9f, Color::Hex(kInk), 36);
    windowLevel.GetComponent<Label>()->bold = true;
    auto& windowTarget = scene.Label(&window, "TargetLabel1", {0, -0.6f}, "", 0.65f, Color::Hex(0xc2410c), 36);
    windowTarget.GetComponent<Label>()->bold = true;
    auto& windowAnimator = window.AddComponent<engine::Animator>();
    // It plays by itself when the scene opens, so the first level is named too.
    windowAnimator.AddState(State("StartWindow", 2.9, false, [](GameObject& g, float t) {
        const float seconds = t * 2.9f;
        float x = 0;
        if (seconds < 0.45f) x = 12 * (1 - engine::EaseOutBack(seconds / 0.45f));
        else if (seconds > 2.4f) x = -12 * engine::EaseOutQuad((seconds - 2.4f) / 0.5f);
        g.localPosition.x = x;
    }, "StartWindowIdle"));
    windowAnimator.AddState(State("StartWindowIdle", 0.1, false, [](GameObject& g, float) { g.localPosition.x = 20; }));
    game.StartWindowGo = &window;
    game.LevelLabel1 = windowLevel.GetComponent<Label>();
    game.TargetLabel1 = windowTarget.GetComponent<Label>();

    // The keyboard's cursor, shown from the first arrow key on.
    auto& cursor = scene.Sprite(nullptr, "Cursor", {}, Picture(e, "cursor"), 8);
    cursor.SetActive(false);
    game.Cursor = &cursor;

    // 2048 units are the screen's height; the pause panel and the end bonus live here.
    auto& uiRoot = scene.Object("UI Root");
    uiRoot.localScale = {20.0f / 2048, 20.0f / 2048};
    game.UIRoot = &uiRoot;

    auto& audio = scene.Object("PopStarAudio");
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
    for (int i = 1; i <= 3; ++i)
        fireworks.AddComponent<engine::AudioSource>().clip = e.resources().GetClip("PopStar/Audio/firework" + std::to_string(i));
}

}  // namespace

void RegisterPopStar(engine::Engine& engine) {
    art::RegisterPopStarArt(engine);  // makers only: each picture is drawn when first shown
    RegisterTemplates(engine);
    engine.scenes().Register(popstar::kSceneName, BuildPopStar);
}

}  // namespace orchard
