// The fruit-link play scene "Playground" and the panels it opens.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "link/Playground.h"
#include "link/StateNames.h"
#include "link/ToolBar.h"
#include "link/WinPanel.h"
#include "scenes/Scenes.h"
#include "scenes/art/PlaygroundArt.h"
#include "kit/LanguageSwitch.h"

namespace orchard {

namespace {

using engine::AnimationState;
using engine::Color;
using engine::GameObject;
using engine::Label;
using engine::SpriteRenderer;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// The UI root scales its children so that the screen is 2048 units high.
constexpr float kUiScale = 20.0f / 2048.0f;

// Draw orders, bottom to top.
enum Order : int {
    kBackground = -100,
    kBoardFrame = -20,
    kMarker = 30,
    kCursor = 31,
    kCombo = 50,
    kReward = 70,
    kBar = 80,
    kShade = 100,
    kPanel = 101,
    kMessage = 120,
};

std::shared_ptr<const engine::Sprite> Pic(engine::Engine& engine, const char* name) {
    return engine.resources().GetSprite(art::PlayPicture(name));
}

// A text in both languages: the scene's own Chinese, and the English its LabelEn puts there
// on a device that is not Chinese.
struct Words {
    const char* zh;
    const char* en;
};

GameObject& Text(engine::Engine& engine, GameObject* parent, std::string name, Vec2 at, std::string text, float size,
                 Color color, int order, bool bold = true) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.localPosition = at;
    auto& label = o.AddComponent<Label>(std::move(text), size, color, order);
    label.bold = bold;
    return o;
}

GameObject& Text(engine::Engine& engine, GameObject* parent, std::string name, Vec2 at, Words words, float size,
                 Color color, int order, bool bold = true) {
    GameObject& o = Text(engine, parent, std::move(name), at, std::string(words.zh), size, color, order, bold);
    o.AddComponent<LabelEn>().text = words.en;
    return o;
}

GameObject& Picture(engine::Engine& engine, GameObject* parent, std::string name, Vec2 at, const char* picture,
                    int order) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.localPosition = at;
    o.AddComponent<SpriteRenderer>(Pic(engine, picture), order);
    return o;
}

// Every renderer and label of a subtree at this alpha.
void Fade(GameObject& root, float alpha) {
    root.ForEach([alpha](GameObject& o) {
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->color.a = alpha;
        if (auto* l = o.GetComponent<Label>()) l->color.a = alpha;
    });
}

// Every button answers a press with a short squash ("btnClicked").
void AddClickState(GameObject& button) {
    auto& animator = button.AddComponent<engine::Animator>();
    animator.AddState({"Rest", 0.1, false, [](GameObject& o, double, float) { o.localScale = {1, 1}; }, ""});
    animator.AddState({std::string(kButtonState), 0.2, false,
                       [](GameObject& o, double, float t) {
                           const float s = 1 - 0.14f * std::sin(t * kPi);
                           o.localScale = {s, s};
                       },
                       "Rest"});
}

GameObject& RoundButton(engine::Engine& engine, GameObject* parent, std::string name, Vec2 at, const char* base,
                        const char* icon, int order) {
    GameObject& button = engine.CreateObject(std::move(name), parent);
    button.localPosition = at;
    auto sprite = Pic(engine, base);
    button.AddComponent<SpriteRenderer>(sprite, order);
    button.AddComponent<engine::Collider2D>(engine::Collider2D::Box(sprite ? sprite->size : Vec2{150, 150}));
    Picture(engine, &button, "Icon", {0, 4}, icon, order + 1);
    AddClickState(button);
    return button;
}

// The ring that shows which button Return and Space press on a panel.
void AddFocus(engine::Engine& engine, GameObject& button, const char* ring) {
    const int order = button.GetComponent<SpriteRenderer>() ? button.GetComponent<SpriteRenderer>()->order - 1 : kPanel + 2;
    Picture(engine, &button, "Focus", {0, 0}, ring, order);
}

// The panels pop in; "PanelHide" shrinks them away and lets presses through at once.
void AddPanelStates(GameObject& root) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({"PanelShow", 0.35, false,
                       [](GameObject& o, double, float t) {
                           GameObject* frame = o.Find("Frame");
                           if (!frame) return;
                           const float u = t - 1;
                           const float s = 1 + 2.2f * u * u * u + 1.2f * u * u;  // a little past 1, then back
                           frame->localScale = {s, s};
                           if (GameObject* shade = o.Find("Shade")) Fade(*shade, 0.5f * std::min(1.0f, t * 3));
                       },
                       ""});
    animator.AddState({std::string(kPanelHideState), 0.3, false,
                       [](GameObject& o, double, float t) {
                           o.ForEach([](GameObject& part) {
                               if (auto* c = part.GetComponent<engine::Collider2D>()) c->enabled = false;
                           });
                           GameObject* frame = o.Find("Frame");
                           if (!frame) return;
                           const float s = std::max(0.0f, 1 - t * t);
                           frame->localScale = {s, s};
                           if (GameObject* shade = o.Find("Shade")) Fade(*shade, 0.5f * (1 - t));
                       },
                       ""});
}

// A panel: a shade over the whole screen and, above it, a frame with a ribbon title.
GameObject& PanelBase(engine::Engine& engine, GameObject* parent, const char* name, Words title) {
    GameObject& root = engine.CreateObject(name, parent);
    GameObject& shade = engine.CreateObject("Shade", &root);
    shade.AddComponent<SpriteRenderer>(engine.resources().GetSprite("Sprites/White"), kShade).color =
        Color{0.05f, 0.08f, 0.12f, 0.5f};
    shade.localScale = {4000, 4000};
    // What the shade covers (the tool bar, the board) takes no taps while the panel is up.
    shade.AddComponent<engine::Collider2D>(engine::Collider2D::Box({1, 1}));
    GameObject& frame = engine.CreateObject("Frame", &root);
    Picture(engine, &frame, "PanelBack", {0, -20}, "Panel", kPanel);
    Picture(engine, &frame, "Ribbon", {0, 560}, "Ribbon", kPanel + 2);
    Text(engine, &frame, "Title", {0, 574}, title, 92, Color::White(), kPanel + 3);
    AddPanelStates(root);
    return root;
}

GameObject& BuildWinPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "WinPanelFrame", Words{"过关啦！", "Level Clear!"});
    GameObject& frame = *root.Find("Frame");
    auto& win = root.AddComponent<WinPanel>();

    GameObject& fxObject = engine.CreateObject("StarFx", &frame);
    fxObject.localPosition = {0, 330};
    auto& fx = fxObject.AddComponent<StarFx>();
    fx.firstDelay = 0.35f;
    fx.delay = 0.35f;
    const Vec2 places[] = {{-270, -20}, {0, 30}, {270, -20}};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = places[i];
        GameObject& slot = Picture(engine, &fxObject, "StarSlot" + std::to_string(i + 1), at, "StarSlot", kPanel + 2);
        if (i == 1) slot.localScale = {1.2f, 1.2f};
        GameObject& star = Picture(engine, &fxObject, "Star" + std::to_string(i + 1), at, "StarBig", kPanel + 3);
        const float size = i == 1 ? 1.2f : 1.0f;
        auto& animator = star.AddComponent<engine::Animator>();
        animator.AddState({std::string(kStarState), 0.4, false,
                           [size](GameObject& o, double, float t) {
                               const float u = t - 1;
                               const float s = size * (1 + 2.6f * u * u * u + 1.6f * u * u);
                               o.localScale = {s, s};
                               o.localRotation = (1 - t) * 70;
                           },
                           ""});
        star.SetActive(false);
        fx.stars.emplace_back(&star);
    }
    win.starFxController = &fx;

    Picture(engine, &frame, "Inset", {0, -40}, "Inset", kPanel + 1);
    const Color caption = Color::Hex(0x8d6e63), value = Color::Hex(0x5d4037);
    struct Row {
        const char* name;
        const char* zh;
        const char* en;
        float y;
        engine::Ref<Label>* field;
    };
    const Row rows[] = {{"timeUsed", "用时", "Time", 90, &win.timeUsed},
                        {"ComboNumber", "连击", "Combo", -40, &win.ComboNumber},
                        {"Score", "得分", "Score", -170, &win.Score}};
    for (const Row& row : rows) {
        GameObject& cap = Text(engine, &frame, std::string(row.name) + "Caption", {-200, row.y}, Words{row.zh, row.en},
                               58, caption, kPanel + 2, false);
        cap.GetComponent<Label>()->align = engine::TextAlign::Left;
        cap.localPosition.x = -330;
        GameObject& v = Text(engine, &frame, row.name, {330, row.y}, "0", 68, value, kPanel + 2);
        v.GetComponent<Label>()->align = engine::TextAlign::Right;
        *row.field = v.GetComponent<Label>();
    }
    RoundButton(engine, &frame, "btnBack", {-290, -430}, "OrangeButton", "IconLevels", kPanel + 4);
    RoundButton(engine, &frame, "btnRetry", {0, -430}, "BlueButton", "IconRetry", kPanel + 4);
    AddFocus(engine, RoundButton(engine, &frame, "btnNext", {290, -430}, "GreenButton", "IconNext", kPanel + 4), "FocusRound");
    return root;
}

GameObject& BuildFailedPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "FailedPanel", Words{"时间到！", "Time's Up!"});
    GameObject& frame = *root.Find("Frame");
    Picture(engine, &frame, "Clock", {0, 330}, "IconClock", kPanel + 2).localScale = {2.2f, 2.2f};
    frame.Find("Clock")->GetComponent<SpriteRenderer>()->color = Color::Hex(0xef6c00);
    Text(engine, &frame, "FailedText", {0, 140}, Words{"差一点就成功了！", "So close!"}, 64, Color::Hex(0x5d4037),
         kPanel + 2);

    GameObject& time = engine.CreateObject("btnTime", &frame);
    time.localPosition = {0, -60};
    auto wide = Pic(engine, "WideButton");
    time.AddComponent<SpriteRenderer>(wide, kPanel + 3);
    time.AddComponent<engine::Collider2D>(engine::Collider2D::Box(wide ? wide->size : Vec2{520, 150}));
    Picture(engine, &time, "Icon", {-170, 6}, "IconClock", kPanel + 4).localScale = {0.8f, 0.8f};
    Text(engine, &time, "TimeText", {40, 34}, Words{"加时 10 秒", "+10 seconds"}, 54, Color::White(), kPanel + 4);
    Picture(engine, &time, "Coin", {-6, -26}, "IconCoin", kPanel + 4).localScale = {0.55f, 0.55f};
    Text(engine, &time, "Price", {62, -26}, "900", 40, Color::Hex(0xfff59d), kPanel + 4);
    AddClickState(time);
    GameObject& iap = engine.CreateObject("btnTimeIAP", &frame);
    iap.localPosition = {0, -185};
    Text(engine, &iap, "IapText", {0, 0}, Words{"购买加时，再送 888 金币", "Buy time, get 888 coins"}, 42,
         Color::Hex(0x8d6e63), kPanel + 3, false);

    RoundButton(engine, &frame, "btnBack", {-190, -430}, "OrangeButton", "IconLevels", kPanel + 4);
    AddFocus(engine, RoundButton(engine, &frame, "btnRetry", {190, -430}, "BlueButton", "IconRetry", kPanel + 4), "FocusRound");
    return root;
}

GameObject& BuildPausedPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "PausedPanel", Words{"暂停", "Paused"});
    GameObject& frame = *root.Find("Frame");
    Text(engine, &frame, "PausedText", {0, 300}, Words{"休息一下，时间停住了", "Take a break: the clock waits"}, 54,
         Color::Hex(0x8d6e63), kPanel + 2, false);
    GameObject& go = engine.CreateObject("btnContinue", &frame);
    go.localPosition = {0, 90};
    auto wide = Pic(engine, "WideButton");
    go.AddComponent<SpriteRenderer>(wide, kPanel + 3);
    go.AddComponent<engine::Collider2D>(engine::Collider2D::Box(wide ? wide->size : Vec2{520, 150}));
    Picture(engine, &go, "Icon", {-150, 6}, "IconPlay", kPanel + 4).localScale = {0.8f, 0.8f};
    Text(engine, &go, "ContinueText", {40, 6}, Words{"继续", "Continue"}, 66, Color::White(), kPanel + 4);
    AddClickState(go);
    AddFocus(engine, go, "FocusWide");
    RoundButton(engine, &frame, "btnRetry", {-190, -250}, "BlueButton", "IconRetry", kPanel + 4);
    Text(engine, &frame, "RetryText", {-190, -380}, Words{"重玩", "Retry"}, 48, Color::Hex(0x8d6e63), kPanel + 2);
    RoundButton(engine, &frame, "btnBack", {190, -250}, "OrangeButton", "IconLevels", kPanel + 4);
    Text(engine, &frame, "BackText", {190, -380}, Words{"选关", "Levels"}, 48, Color::Hex(0x8d6e63), kPanel + 2);
    return root;
}

// The rating prompt: five stars, the reward, and the two answers.
GameObject& BuildRateIt(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "RateIt", Words{"喜欢这个游戏吗？", "Enjoying the game?"});
    GameObject& frame = *root.Find("Frame");
    for (int i = 0; i < 5; ++i) {
        GameObject& star =
            Picture(engine, &frame, "RateStar" + std::to_string(i + 1), {-320.0f + 160.0f * static_cast<float>(i), 330},
                    "StarBig", kPanel + 2);
        star.localScale = {0.56f, 0.56f};
    }
    Text(engine, &frame, "RateText", {0, 140},
         Words{"给我们打个好评吧，\n送您 5000 金币！", "Rate us in the store\nand get 5000 coins!"}, 60,
         Color::Hex(0x5d4037), kPanel + 2);
    auto wide = Pic(engine, "WideButton");
    const Vec2 size = wide ? wide->size : Vec2{520, 150};
    struct Answer {
        const char* name;
        Words words;
        float y;
        Color tint;
    };
    for (const Answer& a : {Answer{"RateYes", Words{"去评分", "Rate now"}, -90, Color::White()},
                            Answer{"RateNo", Words{"以后再说", "Not now"}, -300, Color::Hex(0xb0bec5)}}) {
        GameObject& button = engine.CreateObject(a.name, &frame);
        button.localPosition = {0, a.y};
        button.AddComponent<SpriteRenderer>(wide, kPanel + 3).color = a.tint;
        button.AddComponent<engine::Collider2D>(engine::Collider2D::Box(size));
        Text(engine, &button, std::string(a.name) + "Text", {0, 6}, a.words, 62, Color::White(), kPanel + 4);
        AddClickState(button);
        if (std::string(a.name) == "RateYes") AddFocus(engine, button, "FocusWide");
    }
    return root;
}

// The frame behind the board, fitted once the board is dealt.
class BoardFrameFit : public engine::Behaviour {
public:
    void Update() override {
        if (fitted_) return;
        Playground* play = Playground::Instance.get();
        if (!play || !play->map || &play->engine() != &engine()) return;
        const LevelData& d = play->map->data();
        const float pitch = d.FruitSize / 100;
        const Vec2 first = CellPosition(0, 0, d), last = CellPosition(d.XMax - 1, d.YMax - 1, d);
        const float pad = pitch * 0.5f + 0.14f;
        const Vec2 size{last.x - first.x + 2 * pad, last.y - first.y + 2 * pad};
        gameObject().SetWorldPosition((first + last) * 0.5f);
        if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sprite = art::BoardFrame(engine(), size);
        fitted_ = true;
    }

private:
    bool fitted_ = false;
};

void BuildComboBadge(engine::SceneBuilder& scene, Playground& play) {
    engine::Engine& engine = scene.engine();
    GameObject& badge = scene.Object("ComboGameObject");
    GameObject& text = Picture(engine, &badge, "ComboText", {0, 0.1f}, "ComboBadge", kCombo);
    Text(engine, &text, "ComboWord", {0, 0.42f}, Words{"连击", "Combo"}, 0.42f, Color::White(), kCombo + 1);
    text.SetActive(false);
    GameObject& number = Text(engine, &badge, "ComboNumber", {0, -0.18f}, "+2", 0.78f, Color::White(), kCombo + 2);
    number.GetComponent<Label>()->enabled = false;
    auto& animator = badge.AddComponent<engine::Animator>();
    animator.AddState({"ComboIdle", 0.1, false, [](GameObject& o, double, float) { o.localScale = {1, 1}; }, ""});
    animator.AddState({"ComboShown", 0.3, false,
                       [](GameObject& o, double, float t) {
                           const float u = t - 1;
                           const float s = 1 + 2.4f * u * u * u + 1.4f * u * u;
                           o.localScale = {s, s};
                           o.localRotation = (1 - t) * -18;
                       },
                       ""});
    animator.AddState({"ComboHide", 0.25, false,
                       [](GameObject& o, double, float t) {
                           const float s = std::max(0.0f, 1 - t);
                           o.localScale = {s, s};
                       },
                       ""});
    play.ComboGameObject = &badge;
    play.ComboText = &text;
    play.ComboNumber = number.GetComponent<Label>();
}

void BuildCoinReward(engine::SceneBuilder& scene, Playground& play) {
    engine::Engine& engine = scene.engine();
    GameObject& reward = scene.Object("goAddCoin");
    Picture(engine, &reward, "CoinPill", {0, 0}, "CoinPill", kReward);
    GameObject& coin = engine.CreateObject("Coin", &reward);
    coin.localPosition = {-0.72f, 0};
    coin.AddComponent<SpriteRenderer>(engine.resources().GetSprite("Sprites/Coin"), kReward + 1);
    GameObject& number =
        Text(engine, &reward, "AddCoinNumber", {0.35f, 0}, "+1", 0.62f, Color::Hex(0xffe082), kReward + 2);
    GameObject& caption = Text(engine, &reward, "AddCoinText", {0, 0.82f}, "", 0.46f, Color::White(), kReward + 2);
    auto& animator = reward.AddComponent<engine::Animator>();
    animator.AddState({"Hidden", 0.1, false, [](GameObject& o, double, float) { Fade(o, 0); }, ""});
    animator.AddState({std::string(kCoinRewardState), 1.6, false,
                       [](GameObject& o, double, float t) {
                           const float pop = t < 0.12f ? 0.6f + 0.4f * t / 0.12f : 1.0f;
                           o.localScale = {pop, pop};
                           Fade(o, t < 0.75f ? 1.0f : std::max(0.0f, 1 - (t - 0.75f) / 0.25f));
                       },
                       ""});
    reward.SetActive(false);
    play.goAddCoin = &reward;
    play.AddCoinNumber = number.GetComponent<Label>();
    play.AddCoinText = caption.GetComponent<Label>();
}

// The bar above the board: it hangs from the top edge of the screen (local y 207 is the edge
// whatever the screen's shape) down to the board's limit.
ToolBar& BuildToolBar(engine::SceneBuilder& scene, GameObject& ui, Playground& play, GameObject& bomb) {
    engine::Engine& engine = scene.engine();
    GameObject& barObject = engine.CreateObject("ToolBar", &ui);
    barObject.localPosition = {0, 1024 - 207};
    auto& bar = barObject.AddComponent<ToolBar>();
    Picture(engine, &barObject, "ToolBarBack", {0, 80}, "ToolBar", kBar);

    auto upright = [&](const char* name, Vec2 at) -> GameObject& {
        GameObject& holder = engine.CreateObject(name, &barObject);
        holder.localPosition = at;
        bar.AddUpright(holder);
        return holder;
    };
    GameObject& pauseHolder = upright("PauseHolder", {-630, 100});
    bar.btnPause = &RoundButton(engine, &pauseHolder, "btnPause", {0, 0}, "RoundButton", "IconPause", kBar + 2);

    GameObject& level = engine.CreateObject("levelText", &barObject);
    level.localPosition = {-290, 100};
    auto pill = Pic(engine, "Pill");
    level.AddComponent<SpriteRenderer>(pill, kBar + 1);
    level.AddComponent<engine::Collider2D>(engine::Collider2D::Box(pill ? pill->size : Vec2{420, 104}));
    Text(engine, &level, "LevelCaption", {-80, 0}, Words{"关卡", "Level"}, 46, Color::Hex(0xe8f5e9), kBar + 2, false);
    GameObject& levelNumber = Text(engine, &level, "LevelLabel", {95, 0}, "1", 64, Color::White(), kBar + 2);
    bar.LevelLabel = levelNumber.GetComponent<Label>();

    Picture(engine, &barObject, "CoinPill", {420, 100}, "Pill", kBar + 1);
    GameObject& coinHolder = upright("CoinHolder", {262, 100});
    Picture(engine, &coinHolder, "CoinIcon", {0, 0}, "IconCoin", kBar + 2);
    GameObject& coins = Text(engine, &barObject, "MyCoinLabel", {430, 98}, "0", 62, Color::White(), kBar + 2);
    bar.MyCoinLabel = coins.GetComponent<Label>();
    GameObject& buyHolder = upright("BuyHolder", {590, 100});
    GameObject& buySize = engine.CreateObject("BuySize", &buyHolder);
    buySize.localScale = {0.72f, 0.72f};
    RoundButton(engine, &buySize, "BuyCoin", {0, 0}, "RoundButton", "IconPlus", kBar + 2);

    Picture(engine, &barObject, "TimeBarBack", {0, 0}, "BarBack", kBar + 1);
    GameObject& mask = engine.CreateObject("ProgressBarMask", &barObject);
    mask.localPosition = {0, 0};
    play.ProgressBarMask = &mask.AddComponent<engine::ClipPanel>(Vec2{kTimeBarLength, kTimeBarHeight});
    Picture(engine, &mask, "TimeBarFill", {0, 0}, "BarFill", kBar + 2);
    GameObject& star2 = upright("Star2", {0, 0});
    Picture(engine, &star2, "Mark", {0, 0}, "StarMark", kBar + 3);
    GameObject& star3 = upright("Star3", {0, 0});
    Picture(engine, &star3, "Mark", {0, 0}, "StarMark", kBar + 3);
    bar.Star2 = &star2;
    bar.Star3 = &star3;

    // The bomb's states: armed, the ring round the bomb button glows; refused, it flashes red.
    GameObject* ring = bomb.Find("BombRing");
    engine::Ref<GameObject> ringRef(ring);
    auto& animator = barObject.AddComponent<engine::Animator>();
    animator.AddState({"Idle", 0.1, false,
                       [ringRef](GameObject&, double, float) {
                           if (GameObject* r = ringRef.get()) r->SetActive(false);
                       },
                       ""});
    animator.AddState({"PendingBomb", 0.8, true,
                       [ringRef](GameObject&, double, float t) {
                           GameObject* r = ringRef.get();
                           if (!r) return;
                           r->SetActive(true);
                           const float s = 140 * (1 + 0.06f * std::sin(t * 2 * kPi));
                           r->localScale = {s, s};
                           if (auto* sr = r->GetComponent<SpriteRenderer>()) sr->color = Color::Hex(0xffea00);
                       },
                       ""});
    animator.AddState({"SelectBomb", 0.45, false,
                       [ringRef](GameObject&, double, float t) {
                           GameObject* r = ringRef.get();
                           if (!r) return;
                           r->SetActive(t < 1);
                           r->localScale = {140, 140};
                           if (auto* sr = r->GetComponent<SpriteRenderer>())
                               sr->color = Color{1, 0.25f, 0.2f, std::abs(std::sin(t * 3 * kPi))};
                       },
                       "Idle"});
    return bar;
}

// The three tools below the board; what they do belongs to the tools.
GameObject& BuildTools(engine::Engine& engine, GameObject& ui) {
    GameObject& tools = engine.CreateObject("Tools", &ui);
    tools.localPosition = {0, -1024 + 160};
    struct Tool {
        const char* name;
        const char* icon;
        const char* price;
        float x;
    };
    GameObject* bomb = nullptr;
    for (const Tool& t : {Tool{"btnHint", "IconHint", "100", -300}, Tool{"btnRefresh", "IconRefresh", "300", 0},
                          Tool{"btnBomb", "IconBomb", "300", 300}}) {
        GameObject& button = engine.CreateObject(t.name, &tools);
        button.localPosition = {t.x, 0};
        auto sprite = Pic(engine, "ToolButton");
        button.AddComponent<SpriteRenderer>(sprite, kBar);
        button.AddComponent<engine::Collider2D>(engine::Collider2D::Box(sprite ? sprite->size : Vec2{210, 210}));
        Picture(engine, &button, "Icon", {0, 18}, t.icon, kBar + 1);
        Picture(engine, &button, "PriceTag", {0, -92}, "PriceTag", kBar + 2);
        Picture(engine, &button, "Coin", {-44, -92}, "IconCoin", kBar + 3).localScale = {0.5f, 0.5f};
        Text(engine, &button, "Price", {18, -92}, t.price, 40, Color::White(), kBar + 3);
        AddClickState(button);
        if (std::string(t.name) == "btnBomb") bomb = &button;
    }
    GameObject& ring = engine.CreateObject("BombRing", bomb);
    ring.AddComponent<SpriteRenderer>(engine.resources().GetSprite(art::PlayPicture("Select")), kBar + 4);
    ring.localScale = {140, 140};
    ring.SetActive(false);
    return *bomb;
}

void BuildPlayground(engine::SceneBuilder& scene) {
    engine::Engine& engine = scene.engine();
    const Vec2 screen = engine.platform().screenSize;
    const float wide = screen.y > 0 ? 20 * screen.x / screen.y : 11.25f;
    scene.Camera(10);

    GameObject& background = scene.Sprite(nullptr, "Background", {0, 0}, Pic(engine, "Sky"), kBackground);
    background.localScale = {std::max(1.0f, wide / 15), 1};
    for (const Vec2 at : {Vec2{-3.6f, 6.1f}, Vec2{3.9f, 6.9f}, Vec2{1.4f, 3.9f}})
        Picture(engine, &background, "Cloud", at, "Cloud", kBackground + 1);
    Picture(engine, &background, "Hills", {0, -10 + 2.25f}, "Hills", kBackground + 2);
    GameObject& frame = scene.Object("BoardFrame");
    frame.AddComponent<SpriteRenderer>(nullptr, kBoardFrame);
    frame.AddComponent<BoardFrameFit>();
    scene.Object("FruitBack");

    GameObject& controller = scene.Object("Playground");
    auto& play = controller.AddComponent<Playground>();

    GameObject& marker = scene.Sprite(nullptr, "SelectSprite", {0, 0}, Pic(engine, "Select"), kMarker);
    marker.SetActive(false);
    play.SelectSprite = &marker;
    // The hint: a glowing frame on each fruit of the pair and the path between them, the path
    // over the cells but under the fruits (order -5: cells are at -10, faces at 1).
    GameObject& hint = scene.Object("HintMark");
    for (const char* name : {"HintFrame1", "HintFrame2"}) scene.Sprite(&hint, name, {0, 0}, Pic(engine, "HintFrame"), kMarker + 2);
    for (const char* name : {"HintLine0", "HintLine1", "HintLine2"})
        scene.Sprite(&hint, name, {0, 0}, engine.resources().GetSprite("Sprites/White"), -5)
            .GetComponent<SpriteRenderer>()
            ->color = Color::Hex(0xffab40, 0.85f);
    hint.SetActive(false);
    play.HintMark = &hint;
    GameObject& cursor = scene.Sprite(nullptr, "KeyCursor", {0, 0}, Pic(engine, "Cursor"), kCursor);
    cursor.SetActive(false);
    play.KeyCursor = &cursor;
    BuildComboBadge(scene, play);
    BuildCoinReward(scene, play);

    GameObject& ui = scene.Object("UI Root");
    ui.localScale = {kUiScale, kUiScale};
    GameObject& bomb = BuildTools(engine, ui);
    ToolBar& bar = BuildToolBar(scene, ui, play, bomb);
    play.toolbar = &bar;
    bar.play = &play;
    play.CoinLabel = bar.MyCoinLabel;
    play.PanelPool = &engine.CreateObject("PanelPool", &ui);
    play.PausePool = &engine.CreateObject("PausePool", &ui);

    // The first play's line on how to link, between the bar and the board.
    GameObject& guide = Text(engine, &ui, "FirstGuide", {0, 560},
                             Words{"点两个相同的水果，\n用不超过三段的线连起来就能消除", "Tap two matching fruits that a line\nof up to three straight parts can join"},
                             50, Color::Hex(0x3e2723), kReward);
    guide.SetActive(false);
    play.FirstGuide = &guide;
    GameObject& message = Picture(engine, &ui, "LevelMessage", {0, 0}, "Message", kMessage);
    Text(engine, &message, "LevelMessageText", {0, 0},
         Words{"这一关暂时打不开，\n先回到选关吧。", "This level cannot be opened.\nBack to the levels."}, 58,
         Color::White(), kMessage + 1);
    message.SetActive(false);
    play.LevelMessage = &message;
}

}  // namespace

void RegisterPlayground(engine::Engine& engine) {
    art::RegisterPlaygroundArt(engine);
    auto& resources = engine.resources();
    resources.AddTemplate("Prefabs/WinPanelFrame", BuildWinPanel);
    resources.AddTemplate("Prefabs/FailedPanel", BuildFailedPanel);
    resources.AddTemplate("Prefabs/PausedPanel", BuildPausedPanel);
    resources.AddTemplate("Prefabs/RateIt", BuildRateIt);
    engine.scenes().Register("Playground", BuildPlayground);
}

}  // namespace orchard
