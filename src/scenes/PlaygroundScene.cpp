// The fruit-link play scene "Playground" and the panels it opens.
#include <algorithm>
#include <cmath>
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
#include "link/PlayRules.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/PlaygroundArt.h"

namespace orchard {

namespace {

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
    // These are base values, and the builders add small offsets to them, so the gaps matter. The
    // tool buttons reach kBar + 4 = 84, which must stay below the shade at 100. The board's cells
    // (-10) and fruit faces (1) belong between kBoardFrame and kMarker.
    kBackground = -100,
    kBoardFrame = -20,
    kMarker = 30,
    kCursor = 31,
    kCombo = 50,
    kReward = 70,
    kBar = 80,
    kShade = 100,
    kPanel = 101,
    // Above the panels and the parts the builders put on them, so the message still reads while a
    // panel is up.
    kMessage = 120,
};

// Takes a picture's short name and asks the resources for the path art::PlayPicture makes of it.
// The callers that read the sprite's size allow for a null result.
std::shared_ptr<const engine::Sprite> Pic(engine::Engine& engine, const char* name) {
    return engine.resources().GetSprite(art::PlayPicture(name));
}

// Play's labels are bold unless said otherwise.
scenekit::TextStyle Style(float size, Color color, int order, bool bold = true) {
    // Fields not named here keep TextStyle's defaults, alignment among them. A text that needs
    // another alignment has it set on its Label afterwards, as the win panel's rows do.
    return {.size = size, .color = color, .order = order, .bold = bold};
}

// Every button answers a press with a short squash ("btnClicked"), then rests at its scale.
const scenekit::Squash kSquash{.rest = "Rest", .restLength = 0.1, .depth = 0.14f, .length = 0.2, .pressed = std::string(kButtonState)};

// The ring that shows which button Return and Space press on a panel, shown with the panel.
void ShowFocus(engine::Engine& engine, GameObject& button, const char* ring) {
    // The ring goes one step under the button's own picture so that only its rim shows. A wide
    // button at kPanel + 3 = 104 gets its ring at 103, still above the panel's back at 101. Add
    // the button's renderer before calling this, or the fixed fallback order is used.
    const auto* renderer = button.GetComponent<SpriteRenderer>();
    scenekit::AddFocus(engine, button, Pic(engine, ring), renderer ? renderer->order - 1 : kPanel + 2).SetActive(true);
}

// A panel: a shade over the whole screen and, above it, a frame with a ribbon title.
GameObject& PanelBase(engine::Engine& engine, GameObject* parent, const char* name, const std::string& title) {
    // The root holds two children: Shade, and Frame for everything the player reads or presses.
    // The panel builders look up "Frame" by name and dereference the result unchecked, so that
    // name must not change on one side alone.
    GameObject& root = engine.CreateObject(name, parent);
    GameObject& shade = engine.CreateObject("Shade", &root);
    shade.AddComponent<SpriteRenderer>(engine.resources().GetSprite("Sprites/White"), kShade).color =
        Color{0.05f, 0.08f, 0.12f, 0.5f};
    // In the UI root's units 4000 comes to 4000 * 20 / 2048, about 39 world units, against a
    // screen height of 20. The collider below is a unit box on the same object, so this scale
    // enlarges it along with the picture.
    shade.localScale = {4000, 4000};
    // What the shade covers (the tool bar, the board) takes no taps while the panel is up.
    shade.AddComponent<engine::Collider2D>(engine::Collider2D::Box({1, 1}));
    GameObject& frame = engine.CreateObject("Frame", &root);
    scenekit::Picture(engine, &frame, "PanelBack", {0, -20}, Pic(engine, "Panel"), kPanel);
    scenekit::Picture(engine, &frame, "Ribbon", {0, 560}, Pic(engine, "Ribbon"), kPanel + 2);
    scenekit::Text(engine, &frame, "Title", {0, 574}, title, Style(92, Color::White(), kPanel + 3));
    scenekit::AddPanelStates(root);
    return root;
}

// Used as the template "Prefabs/WinPanelFrame". Besides drawing the panel it hands the WinPanel
// component its star effect and the three value labels, so a label or star added here does nothing
// until it is wired to a field too.
GameObject& BuildWinPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "WinPanelFrame", "play.win_title");
    GameObject& frame = *root.Find("Frame");
    auto& win = root.AddComponent<WinPanel>();

    GameObject& fxObject = engine.CreateObject("StarFx", &frame);
    fxObject.localPosition = {0, 330};
    auto& fx = fxObject.AddComponent<StarFx>();
    fx.firstDelay = 0.35f;
    fx.delay = 0.35f;
    const Vec2 places[] = {{-270, -20}, {0, 30}, {270, -20}};
    // Builds the stars from left to right, the larger one in the middle, each over an empty slot
    // at the same place. The order in which they enter fx.stars is therefore left, middle, right.
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = places[i];
        GameObject& slot = scenekit::Picture(engine, &fxObject, "StarSlot" + std::to_string(i + 1), at, Pic(engine, "StarSlot"), kPanel + 2);
        if (i == 1) slot.localScale = {1.2f, 1.2f};
        GameObject& star = scenekit::Picture(engine, &fxObject, "Star" + std::to_string(i + 1), at, Pic(engine, "StarBig"), kPanel + 3);
        // The slot can simply be scaled, but the star's state writes localScale itself and would
        // overwrite such a setting. So the star's size is captured by the state and multiplied in.
        const float size = i == 1 ? 1.2f : 1.0f;
        auto& animator = star.AddComponent<engine::Animator>();
        animator.AddState({std::string(kStarState), 0.4, false,
                           [size](GameObject& o, double, float t) {
                               // A pop with overshoot, where t runs from 0 to 1 and u from -1 to
                               // 0. At t = 0 the factor is 1 - 2.6 + 1.6 = 0, near t = 0.59 it
                               // peaks at about 1.09, and at t = 1 it is exactly 1. Changing one
                               // coefficient alone makes the star start at a size other than zero.
                               const float u = t - 1;
                               const float s = size * (1 + 2.6f * u * u * u + 1.6f * u * u);
                               o.localScale = {s, s};
                               o.localRotation = (1 - t) * 70;
                           },
                           ""});
        // Hidden at first, so the panel opens on empty slots; the effect reaches the stars through
        // the references stored in fx.stars.
        star.SetActive(false);
        fx.stars.emplace_back(&star);
    }
    win.starFxController = &fx;

    scenekit::Picture(engine, &frame, "Inset", {0, -40}, Pic(engine, "Inset"), kPanel + 1);
    const Color caption = Color::Hex(0x8d6e63), value = Color::Hex(0x5d4037);
    struct Row {
        const char* name;
        const char* key;
        float y;
        engine::Ref<Label>* field;
    };
    // Each row carries the address of the WinPanel field its value label goes into, so one loop
    // can build and wire all three. The pointers are used only inside this function, while win is
    // alive.
    const Row rows[] = {{"timeUsed", "play.win_time", 90, &win.timeUsed},
                        {"ComboNumber", "play.win_combo", -40, &win.ComboNumber},
                        {"Score", "play.win_score", -170, &win.Score}};
    for (const Row& row : rows) {
        GameObject& cap = scenekit::Text(engine, &frame, std::string(row.name) + "Caption", {-200, row.y}, row.key,
                                         Style(58, caption, kPanel + 2, false));
        cap.GetComponent<Label>()->align = engine::TextAlign::Left;
        // Replaces the x given at creation. With left alignment the caption starts at -330, and
        // the right-aligned value ends at 330, so the two mirror each other and longer text grows
        // towards the middle.
        cap.localPosition.x = -330;
        GameObject& v = scenekit::Plain(engine, &frame, row.name, {330, row.y}, "0", Style(68, value, kPanel + 2));
        v.GetComponent<Label>()->align = engine::TextAlign::Right;
        *row.field = v.GetComponent<Label>();
    }
    scenekit::RoundButton(engine, &frame, "btnBack", {-290, -430}, Pic(engine, "OrangeButton"), Pic(engine, "IconLevels"), kPanel + 4, {0, 4}, kSquash);
    scenekit::RoundButton(engine, &frame, "btnRetry", {0, -430}, Pic(engine, "BlueButton"), Pic(engine, "IconRetry"), kPanel + 4, {0, 4}, kSquash);
    // Next carries the ring, so it is the panel's default button. Moving the default means moving
    // this call, since a second one would show two rings at once.
    ShowFocus(engine, scenekit::RoundButton(engine, &frame, "btnNext", {290, -430}, Pic(engine, "GreenButton"), Pic(engine, "IconNext"), kPanel + 4, {0, 4}, kSquash), "FocusRound");
    return root;
}

// Unlike the win panel, this one gets no controller component here. Its buttons are told apart by
// object name, and btnBack and btnRetry bear the same names on the win, failed and paused panels.
GameObject& BuildFailedPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "FailedPanel", "play.failed_title");
    GameObject& frame = *root.Find("Frame");
    scenekit::Picture(engine, &frame, "Clock", {0, 330}, Pic(engine, "IconClock"), kPanel + 2).localScale = {2.2f, 2.2f};
    // Looks up the picture made just above, so the two names must match. The tint belongs to this
    // renderer alone; the small clock on the time button uses the same sprite and keeps its own
    // colours.
    frame.Find("Clock")->GetComponent<SpriteRenderer>()->color = Color::Hex(0xef6c00);
    scenekit::Text(engine, &frame, "FailedText", {0, 140}, "play.failed_text", Style(64, Color::Hex(0x5d4037), kPanel + 2));

    GameObject& time = engine.CreateObject("btnTime", &frame);
    time.localPosition = {0, -60};
    auto wide = Pic(engine, "WideButton");
    time.AddComponent<SpriteRenderer>(wide, kPanel + 3);
    // The tap area follows the picture's size. If the picture cannot be found, 520 by 150 keeps
    // the button tappable even though nothing is drawn for it.
    time.AddComponent<engine::Collider2D>(engine::Collider2D::Box(wide ? wide->size : Vec2{520, 150}));
    scenekit::Picture(engine, &time, "Icon", {-170, 6}, Pic(engine, "IconClock"), kPanel + 4).localScale = {0.8f, 0.8f};
    scenekit::Text(engine, &time, "TimeText", {40, 34}, "play.time_button", Style(54, Color::White(), kPanel + 4));
    scenekit::Picture(engine, &time, "Coin", {-6, -26}, Pic(engine, "IconCoin"), kPanel + 4).localScale = {0.55f, 0.55f};
    // The price shown comes from the constant itself, so changing kTimePrice changes the label
    // with it.
    scenekit::Plain(engine, &time, "Price", {62, -26}, std::to_string(kTimePrice), Style(40, Color::Hex(0xfff59d), kPanel + 4));
    scenekit::AddSquash(time, kSquash);
    GameObject& iap = engine.CreateObject("btnTimeIAP", &frame);
    iap.localPosition = {0, -185};
    scenekit::Text(engine, &iap, "IapText", {0, 0}, "play.time_iap", Style(42, Color::Hex(0x8d6e63), kPanel + 3, false),
                   {{"coins", std::to_string(kTimePurchaseCoins)}});

    scenekit::RoundButton(engine, &frame, "btnBack", {-190, -430}, Pic(engine, "OrangeButton"), Pic(engine, "IconLevels"), kPanel + 4, {0, 4}, kSquash);
    ShowFocus(engine, scenekit::RoundButton(engine, &frame, "btnRetry", {190, -430}, Pic(engine, "BlueButton"), Pic(engine, "IconRetry"), kPanel + 4, {0, 4}, kSquash), "FocusRound");
    return root;
}

GameObject& BuildPausedPanel(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "PausedPanel", "play.paused_title");
    GameObject& frame = *root.Find("Frame");
    scenekit::Text(engine, &frame, "PausedText", {0, 300}, "play.paused_text", Style(54, Color::Hex(0x8d6e63), kPanel + 2, false));
    // Built by hand rather than with RoundButton, because it holds an icon and a text side by side
    // on the wide picture. It therefore needs its own renderer, collider and squash.
    GameObject& go = engine.CreateObject("btnContinue", &frame);
    go.localPosition = {0, 90};
    auto wide = Pic(engine, "WideButton");
    go.AddComponent<SpriteRenderer>(wide, kPanel + 3);
    go.AddComponent<engine::Collider2D>(engine::Collider2D::Box(wide ? wide->size : Vec2{520, 150}));
    scenekit::Picture(engine, &go, "Icon", {-150, 6}, Pic(engine, "IconPlay"), kPanel + 4).localScale = {0.8f, 0.8f};
    scenekit::Text(engine, &go, "ContinueText", {40, 6}, "play.continue", Style(66, Color::White(), kPanel + 4));
    scenekit::AddSquash(go, kSquash);
    ShowFocus(engine, go, "FocusWide");
    scenekit::RoundButton(engine, &frame, "btnRetry", {-190, -250}, Pic(engine, "BlueButton"), Pic(engine, "IconRetry"), kPanel + 4, {0, 4}, kSquash);
    scenekit::Text(engine, &frame, "RetryText", {-190, -380}, "play.retry", Style(48, Color::Hex(0x8d6e63), kPanel + 2));
    scenekit::RoundButton(engine, &frame, "btnBack", {190, -250}, Pic(engine, "OrangeButton"), Pic(engine, "IconLevels"), kPanel + 4, {0, 4}, kSquash);
    scenekit::Text(engine, &frame, "BackText", {190, -380}, "play.levels", Style(48, Color::Hex(0x8d6e63), kPanel + 2));
    return root;
}

// The rating prompt: five stars, the reward, and the two answers.
GameObject& BuildRateIt(engine::Engine& engine, GameObject* parent) {
    GameObject& root = PanelBase(engine, parent, "RateIt", "play.rate_title");
    GameObject& frame = *root.Find("Frame");
    for (int i = 0; i < 5; ++i) {
        // The five stars stand 160 apart and centred on the frame: i = 0 to 4 gives x = -320,
        // -160, 0, 160 and 320. Another number of stars needs another starting x to stay centred.
        GameObject& star =
            scenekit::Picture(engine, &frame, "RateStar" + std::to_string(i + 1), {-320.0f + 160.0f * static_cast<float>(i), 330}, Pic(engine, "StarBig"), kPanel + 2);
        star.localScale = {0.56f, 0.56f};
    }
    // The reward is passed in as the text's "coins" value, so the wording can be translated freely
    // while the amount stays tied to kRateReward.
    scenekit::Text(engine, &frame, "RateText", {0, 140}, "play.rate_text", Style(60, Color::Hex(0x5d4037), kPanel + 2),
                   {{"coins", std::to_string(kRateReward)}});
    auto wide = Pic(engine, "WideButton");
    const Vec2 size = wide ? wide->size : Vec2{520, 150};
    struct Answer {
        const char* name;
        const char* key;
        float y;
        Color tint;
    };
    for (const Answer& a : {Answer{"RateYes", "play.rate_yes", -90, Color::White()},
                            Answer{"RateNo", "play.rate_no", -300, Color::Hex(0xb0bec5)}}) {
        GameObject& button = engine.CreateObject(a.name, &frame);
        button.localPosition = {0, a.y};
        // Both answers share one sprite and differ by tint: white leaves the picture as drawn, and
        // the grey makes "no" recede.
        button.AddComponent<SpriteRenderer>(wide, kPanel + 3).color = a.tint;
        button.AddComponent<engine::Collider2D>(engine::Collider2D::Box(size));
        scenekit::Text(engine, &button, std::string(a.name) + "Text", {0, 6}, a.key, Style(62, Color::White(), kPanel + 4));
        scenekit::AddSquash(button, kSquash);
        // The name is a plain character pointer, so it is wrapped in a std::string to compare the
        // text and not the addresses.
        if (std::string(a.name) == "RateYes") ShowFocus(engine, button, "FocusWide");
    }
    return root;
}

// The frame behind the board, fitted once the board is dealt.
class BoardFrameFit : public engine::Behaviour {
public:
    // The scene's play controller, wired by the builder.
    engine::Ref<Playground> play;

    // Tries on every update until the play controller has a map, then sizes the frame once and
    // from then on returns at once. The builder cannot do this itself, as the board's dimensions
    // come from the level data. A later change of those dimensions would not resize the frame.
    void Update() override {
        if (fitted_) return;
        const Playground* p = play.get();
        if (!p || !p->map) return;
        const LevelData& d = p->map->data();
        const float pitch = d.FruitSize / 100;
        // The two opposite corner cells give the board's extent. The size below is positive only
        // as long as CellPosition grows with both the column and the row.
        const Vec2 first = CellPosition(0, 0, d), last = CellPosition(d.XMax - 1, d.YMax - 1, d);
        // Cell positions are centres, so half a cell reaches the outer edge and 0.14 more makes
        // the border. With a pitch of 1.2 the pad is 0.74; seven columns standing 1.2 apart then
        // give a width of 6 * 1.2 + 2 * 0.74 = 8.68.
        const float pad = pitch * 0.5f + 0.14f;
        const Vec2 size{last.x - first.x + 2 * pad, last.y - first.y + 2 * pad};
        gameObject().SetWorldPosition((first + last) * 0.5f);
        // The sprite is made for exactly this size instead of being stretched, which would distort
        // its border.
        if (auto* r = gameObject().GetComponent<SpriteRenderer>()) r->sprite = art::BoardFrame(engine(), size);
        fitted_ = true;
    }

private:
    bool fitted_ = false;
};

// The states below act on the badge, the common parent, so word and number pop, turn and shrink
// together. Whether either can be seen is switched separately, on the children.
void BuildComboBadge(engine::SceneBuilder& scene, Playground& play) {
    engine::Engine& engine = scene.engine();
    GameObject& badge = scene.Object("ComboGameObject");
    GameObject& text = scenekit::Picture(engine, &badge, "ComboText", {0, 0.1f}, Pic(engine, "ComboBadge"), kCombo);
    scenekit::Text(engine, &text, "ComboWord", {0, 0.42f}, "play.combo", Style(0.42f, Color::White(), kCombo + 1));
    text.SetActive(false);
    GameObject& number = scenekit::Plain(engine, &badge, "ComboNumber", {0, -0.18f}, "+2", Style(0.78f, Color::White(), kCombo + 2));
    // Only the label is switched off; the object stays active, unlike ComboText, which is
    // deactivated whole. Code that shows the number must therefore enable the Label and not call
    // SetActive.
    number.GetComponent<Label>()->enabled = false;
    auto& animator = badge.AddComponent<engine::Animator>();
    // ComboHide ends at scale 0 and this state restores 1. Without it a badge shown by other means
    // would stay invisible after the first hide.
    animator.AddState({"ComboIdle", 0.1, false, [](GameObject& o, double, float) { o.localScale = {1, 1}; }, ""});
    animator.AddState({"ComboShown", 0.3, false,
                       [](GameObject& o, double, float t) {
                           // The same kind of pop as the win panel's stars, a little softer: 1 -
                           // 2.4 + 1.4 = 0 at the start, about 1.07 near t = 0.61, and 1 at the
                           // end. The turn runs out at the same moment, so the badge comes to rest
                           // upright.
                           const float u = t - 1;
                           const float s = 1 + 2.4f * u * u * u + 1.4f * u * u;
                           o.localScale = {s, s};
                           o.localRotation = (1 - t) * -18;
                       },
                       ""});
    animator.AddState({"ComboHide", 0.25, false,
                       [](GameObject& o, double, float t) {
                           // Shrinks evenly to nothing. The max keeps the scale from going
                           // negative, which would mirror the badge.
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
    scenekit::Picture(engine, &reward, "CoinPill", {0, 0}, Pic(engine, "CoinPill"), kReward);
    GameObject& coin = engine.CreateObject("Coin", &reward);
    coin.localPosition = {-0.72f, 0};
    coin.AddComponent<SpriteRenderer>(engine.resources().GetSprite("Sprites/Coin"), kReward + 1);
    GameObject& number =
        scenekit::Plain(engine, &reward, "AddCoinNumber", {0.35f, 0}, "+1", Style(0.62f, Color::Hex(0xffe082), kReward + 2));
    GameObject& caption = scenekit::Plain(engine, &reward, "AddCoinText", {0, 0.82f}, "", Style(0.46f, Color::White(), kReward + 2));
    auto& animator = reward.AddComponent<engine::Animator>();
    animator.AddState({"Hidden", 0.1, false, [](GameObject& o, double, float) { scenekit::SetAlpha(o, 0); }, ""});
    animator.AddState({std::string(kCoinRewardState), 1.6, false,
                       [](GameObject& o, double, float t) {
                           // Grows from 0.6 to full size in the first 12% of 1.6 seconds, stays
                           // solid until 75% (1.2 seconds), then fades over the last 0.4. At t =
                           // 0.06 the scale is 0.8, and at t = 0.875 the alpha is 0.5.
                           const float pop = t < 0.12f ? 0.6f + 0.4f * t / 0.12f : 1.0f;
                           o.localScale = {pop, pop};
                           scenekit::SetAlpha(o, t < 0.75f ? 1.0f : std::max(0.0f, 1 - (t - 0.75f) / 0.25f));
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
    // Half the UI height is 1024, so the bar's origin is at y = 817 and its local 207 lands on the
    // top edge. Everything below is placed relative to this origin, which is also the centre of
    // the time bar.
    barObject.localPosition = {0, 1024 - 207};
    auto& bar = barObject.AddComponent<ToolBar>();
    scenekit::Picture(engine, &barObject, "ToolBarBack", {0, 80}, Pic(engine, "ToolBar"), kBar);

    // Makes an empty holder at the given place and registers it with the bar. Round pictures such
    // as the pause button, the coin and the star marks go under holders, while the pills and the
    // time bar hang straight from the bar. A new round item should go through here as well.
    auto upright = [&](const char* name, Vec2 at) -> GameObject& {
        GameObject& holder = engine.CreateObject(name, &barObject);
        holder.localPosition = at;
        bar.AddUpright(holder);
        return holder;
    };
    GameObject& pauseHolder = upright("PauseHolder", {-630, 100});
    bar.btnPause = &scenekit::RoundButton(engine, &pauseHolder, "btnPause", {0, 0}, Pic(engine, "RoundButton"), Pic(engine, "IconPause"), kBar + 2, {0, 4}, kSquash);

    GameObject& level = engine.CreateObject("levelText", &barObject);
    level.localPosition = {-290, 100};
    auto pill = Pic(engine, "Pill");
    level.AddComponent<SpriteRenderer>(pill, kBar + 1);
    level.AddComponent<engine::Collider2D>(engine::Collider2D::Box(pill ? pill->size : Vec2{420, 104}));
    scenekit::Text(engine, &level, "LevelCaption", {-80, 0}, "play.level", Style(46, Color::Hex(0xe8f5e9), kBar + 2, false));
    GameObject& levelNumber = scenekit::Plain(engine, &level, "LevelLabel", {95, 0}, "1", Style(64, Color::White(), kBar + 2));
    bar.LevelLabel = levelNumber.GetComponent<Label>();

    scenekit::Picture(engine, &barObject, "CoinPill", {420, 100}, Pic(engine, "Pill"), kBar + 1);
    GameObject& coinHolder = upright("CoinHolder", {262, 100});
    scenekit::Picture(engine, &coinHolder, "CoinIcon", {0, 0}, Pic(engine, "IconCoin"), kBar + 2);
    GameObject& coins = scenekit::Plain(engine, &barObject, "MyCoinLabel", {430, 98}, "0", Style(62, Color::White(), kBar + 2));
    bar.MyCoinLabel = coins.GetComponent<Label>();
    GameObject& buyHolder = upright("BuyHolder", {590, 100});
    // The 0.72 sits on an object of its own between the holder and the button. That way it
    // multiplies with the scales set on those two and is not overwritten by the button's squash.
    GameObject& buySize = engine.CreateObject("BuySize", &buyHolder);
    buySize.localScale = {0.72f, 0.72f};
    scenekit::RoundButton(engine, &buySize, "BuyCoin", {0, 0}, Pic(engine, "RoundButton"), Pic(engine, "IconPlus"), kBar + 2, {0, 4}, kSquash);

    scenekit::Picture(engine, &barObject, "TimeBarBack", {0, 0}, Pic(engine, "BarBack"), kBar + 1);
    GameObject& mask = engine.CreateObject("ProgressBarMask", &barObject);
    mask.localPosition = {0, 0};
    // The fill is a child of this clip panel, and play receives the panel and not the picture. The
    // time left can thus be shown by changing what is clipped, with the fill itself undistorted.
    // It starts at the full length.
    play.ProgressBarMask = &mask.AddComponent<engine::ClipPanel>(Vec2{kTimeBarLength, kTimeBarHeight});
    scenekit::Picture(engine, &mask, "TimeBarFill", {0, 0}, Pic(engine, "BarFill"), kBar + 2);
    // Both marks are made at the middle of the time bar; the bar keeps references to them, through
    // which they can be placed.
    GameObject& star2 = upright("Star2", {0, 0});
    scenekit::Picture(engine, &star2, "Mark", {0, 0}, Pic(engine, "StarMark"), kBar + 3);
    GameObject& star3 = upright("Star3", {0, 0});
    scenekit::Picture(engine, &star3, "Mark", {0, 0}, Pic(engine, "StarMark"), kBar + 3);
    bar.Star2 = &star2;
    bar.Star3 = &star3;

    // The bomb's states: armed, the ring round the bomb button glows; refused, it flashes red.
    GameObject* ring = bomb.Find("BombRing");
    // The states outlive this function, so they capture this reference by value and not the local
    // pointer. The ring belongs to the bomb button and not to the bar, hence the null check each
    // time a state runs.
    engine::Ref<GameObject> ringRef(ring);
    auto& animator = barObject.AddComponent<engine::Animator>();
    animator.AddState({"Idle", 0.1, false,
                       [ringRef](GameObject&, double, float) {
                           if (GameObject* r = ringRef.get()) r->SetActive(false);
                       },
                       ""});
    // Loops every 0.8 seconds. The sine is 0 at both t = 0 and t = 1, so the loop has no jump, and
    // the scale swings between 131.6 and 148.4.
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
    // The absolute sine over three half-waves gives three flashes of 0.15 seconds each, brightest
    // at t = 1/6, 1/2 and 5/6. The scale is set again because PendingBomb may have been left in
    // mid-swing. It then passes to Idle, which keeps the ring off.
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
    // Puts the row's centre at y = -864, 160 units above the bottom edge.
    tools.localPosition = {0, -1024 + 160};
    struct Tool {
        const char* name;
        const char* icon;
        int price;
        float x;
    };
    // Set inside the loop when the entry named "btnBomb" comes up, and dereferenced at the end.
    // That entry must stay in the list under exactly that name.
    GameObject* bomb = nullptr;
    for (const Tool& t : {Tool{"btnHint", "IconHint", kHintPrice, -300}, Tool{"btnRefresh", "IconRefresh", kRefreshPrice, 0},
                          Tool{"btnBomb", "IconBomb", kBombPrice, 300}}) {
        GameObject& button = engine.CreateObject(t.name, &tools);
        button.localPosition = {t.x, 0};
        auto sprite = Pic(engine, "ToolButton");
        button.AddComponent<SpriteRenderer>(sprite, kBar);
        button.AddComponent<engine::Collider2D>(engine::Collider2D::Box(sprite ? sprite->size : Vec2{210, 210}));
        scenekit::Picture(engine, &button, "Icon", {0, 18}, Pic(engine, t.icon), kBar + 1);
        scenekit::Picture(engine, &button, "PriceTag", {0, -92}, Pic(engine, "PriceTag"), kBar + 2);
        scenekit::Picture(engine, &button, "Coin", {-44, -92}, Pic(engine, "IconCoin"), kBar + 3).localScale = {0.5f, 0.5f};
        scenekit::Plain(engine, &button, "Price", {18, -92}, std::to_string(t.price), Style(40, Color::White(), kBar + 3));
        scenekit::AddSquash(button, kSquash);
        if (std::string(t.name) == "btnBomb") bomb = &button;
    }
    // Drawn at kBar + 4, over the button's own parts, which end at kBar + 3. BuildToolBar finds it
    // by the name "BombRing" and animates it. The scale of 140 suits UI units, since the same
    // picture marks a fruit on the board in world units.
    GameObject& ring = engine.CreateObject("BombRing", bomb);
    ring.AddComponent<SpriteRenderer>(engine.resources().GetSprite(art::PlayPicture("Select")), kBar + 4);
    ring.localScale = {140, 140};
    ring.SetActive(false);
    return *bomb;
}

void BuildPlayground(engine::SceneBuilder& scene) {
    engine::Engine& engine = scene.engine();
    const Vec2 screen = engine.platform().screenSize;
    // The visible width in world units for a height of 20. A 1080 by 1920 screen gives 20 * 1080 /
    // 1920 = 11.25, the same value used when the height is not known.
    const float wide = screen.y > 0 ? 20 * screen.x / screen.y : 11.25f;
    scene.Camera(10);

    GameObject& background = scene.Sprite(nullptr, "Background", {0, 0}, Pic(engine, "Sky"), kBackground);
    // Stretches the scenery only on screens wider than 15 units, and never shrinks it. A 3:4
    // portrait screen gives exactly 15 and so a scale of 1. The clouds and hills are children and
    // widen along with the sky.
    background.localScale = {std::max(1.0f, wide / 15), 1};
    for (const Vec2 at : {Vec2{-3.6f, 6.1f}, Vec2{3.9f, 6.9f}, Vec2{1.4f, 3.9f}})
        scenekit::Picture(engine, &background, "Cloud", at, Pic(engine, "Cloud"), kBackground + 1);
    scenekit::Picture(engine, &background, "Hills", {0, -10 + 2.25f}, Pic(engine, "Hills"), kBackground + 2);
    GameObject& frame = scene.Object("BoardFrame");
    // Starts without a sprite; BoardFrameFit supplies one when the map is there.
    frame.AddComponent<SpriteRenderer>(nullptr, kBoardFrame);
    auto& fit = frame.AddComponent<BoardFrameFit>();
    scene.Object("FruitBack");

    GameObject& controller = scene.Object("Playground");
    auto& play = controller.AddComponent<Playground>();
    // The frame is created before the controller, so the link is made here. Until it is set, the
    // fit returns early and no frame appears.
    fit.play = &play;

    GameObject& marker = scene.Sprite(nullptr, "SelectSprite", {0, 0}, Pic(engine, "Select"), kMarker);
    marker.SetActive(false);
    play.SelectSprite = &marker;
    // The hint: a glowing frame on each fruit of the pair and the path between them, the path
    // over the cells but under the fruits (order -5: cells are at -10, faces at 1).
    GameObject& hint = scene.Object("HintMark");
    // At kMarker + 2 the hint's frames lie over both the selection marker and the keyboard cursor,
    // so a hint stays visible on a cell that has either.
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
    // The tools must come before the bar, because the bar's animator looks up the bomb button's
    // ring while it is being built.
    GameObject& bomb = BuildTools(engine, ui);
    ToolBar& bar = BuildToolBar(scene, ui, play, bomb);
    play.toolbar = &bar;
    bar.play = &play;
    // The same label the bar shows, held in two places, so the balance is drawn once however it is
    // updated. The bar has to be built before this line.
    play.CoinLabel = bar.MyCoinLabel;
    // Both pools are children of the UI root, so panels created in them inherit its scale, and
    // their coordinates count in 2048ths of the screen's height.
    play.PanelPool = &engine.CreateObject("PanelPool", &ui);
    play.PausePool = &engine.CreateObject("PausePool", &ui);

    // The first play's line on how to link, between the bar and the board.
    GameObject& guide = scenekit::Text(engine, &ui, "FirstGuide", {0, 560}, "play.first_guide", Style(50, Color::Hex(0x3e2723), kReward));
    guide.SetActive(false);
    play.FirstGuide = &guide;
    GameObject& message = scenekit::Picture(engine, &ui, "LevelMessage", {0, 0}, Pic(engine, "Message"), kMessage);
    scenekit::Text(engine, &message, "LevelMessageText", {0, 0}, "play.level_refused", Style(58, Color::White(), kMessage + 1));
    message.SetActive(false);
    play.LevelMessage = &message;
}

}  // namespace

// Builds nothing yet: the art, the panel templates and the scene are registered under names, and
// the builders run when something asks for those names. Call it before the scene "Playground" is
// loaded. The names are the link to the code that asks for them, so rename both sides together.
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
