#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"
#include "scenes/art/ShellArt.h"
#include "kit/CodeField.h"
#include "menu/LoginTips.h"
#include "menu/MainMenu.h"
#include "kit/MenuSettings.h"
#include "store/RegisterPage.h"

namespace orchard {

namespace {

using namespace scenekit;
namespace sh = art::shell;

// "UI Root" counts 2048 units for the screen's height.
constexpr float kUiScale = 20.0f / 2048.0f;

constexpr Color kInk = Color::Hex(0x5d3a1a);
constexpr Color kShadow = Color::Hex(0x3e2410, 0.55f);

// Draw orders, bottom to top.
constexpr int kTiles = 10, kTools = 30, kLogo = 40, kCorner = 45, kPanels = 100;

TextStyle Title(float size, int order) { return {size, Color::White(), order, true, engine::TextAlign::Center, kShadow}; }

// A round button of the corners and the tool bar, with its pressed state and focus ring.
GameObject& CornerButton(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite, int order) {
    GameObject& b = Tappable(e, parent, name, at, sprite, order, {sh::kRoundButton * 0.9f, sh::kRoundButton * 0.9f});
    PressAnimator(b);
    AddFocus(e, b, {sh::kRoundButton * 0.9f, sh::kRoundButton * 0.9f}, sh::kRoundButton * 0.45f, order + 5);
    return b;
}

// A pill button with a label on it.
GameObject& PillButton(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite, Vec2 face,
                       const std::string& key, float textSize, int order) {
    GameObject& b = Tappable(e, parent, name, at, sprite, order, face);
    PressAnimator(b);
    Text(e, &b, name + "Text", {0, 0.04f}, key, {textSize, Color::White(), order + 2, true, engine::TextAlign::Center, Color::Hex(0x000000, 0.3f)});
    AddFocus(e, b, face, face.y / 2, order + 5);
    return b;
}

GameObject& GameTile(engine::Engine& e, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite, Vec2 face) {
    GameObject& tile = Tappable(e, parent, name, at, sprite, kTiles, face);
    auto& animator = tile.AddComponent<engine::Animator>();
    animator.AddState(Idle());
    animator.AddState(scenekit::Press("click"));
    AddFocus(e, tile, face, 0.55f, kTiles + 8);
    return tile;
}

void BuildGameList(engine::Engine& e, GameObject& back, MainMenu& menu) {
    GameObject& list = e.CreateObject("GameList", &back);
    auto& slides = list.AddComponent<engine::Animator>();
    slides.AddState(Slide("GameListMoveIn", {16, 0}, {0, 0}, 0.55, 0.05, "easeOutBack"));
    slides.AddState(Slide("GameListMoveLeft", {0, 0}, {-16, 0}, 0.35, 0, "easeInBack"));
    slides.AddState(Slide("GameListMoveInWithDelay", {-16, 0}, {0, 0}, 0.5, 0.3, "easeOutBack"));
    menu.GameList = &list;

    // The fruit-link game, the heart of the app, across the top; the mini-games below it.
    GameObject& link = GameTile(e, &list, "TapStart", {0, 2.4f}, "Shell/TileLink", sh::kBigTile);
    Text(e, &link, "TapStartTitle", {-2.1f, 1.05f}, "menu.fruit_link", Title(0.95f, kTiles + 3));
    Text(e, &link, "TapStartLine", {-2.1f, 0.05f}, "menu.fruit_link_line",
         {0.4f, Color::Hex(0xf1ffe6), kTiles + 3, false, engine::TextAlign::Center, Color::Hex(0x1f5e22, 0.6f)});
    GameObject& play = Picture(e, &link, "PlayPill", {-2.1f, -1.15f}, "Shell/PlayPill", kTiles + 2);
    Text(e, &play, "PlayText", {0.22f, 0.04f}, "menu.play", {0.46f, Color::White(), kTiles + 4, true, engine::TextAlign::Center, Color::Hex(0x8a4b00, 0.5f)});
    Picture(e, &link, "LinkBoard", {2.45f, 0}, "Shell/LinkBoard", kTiles + 2);
    // Fruits on the little board: the two apples at the ends of the link.
    const int kinds[3][4] = {{1, 7, 5, 1}, {3, 8, 6, 2}, {9, 4, 2, 10}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const Vec2 at{2.45f + (static_cast<float>(c) - 1.5f) * 0.96f, (1.0f - static_cast<float>(r)) * 0.96f};
            Picture(e, &link, "LinkFruit", at, art::FruitSpritePath(kinds[r][c]), kTiles + 3, 0.5f);
        }

    struct Mini {
        const char* name;
        const char* sprite;
        const char* icon;
        const char* title;
        float x;
    };
    for (const Mini& m : {Mini{"TapStartStar", "Shell/TileStar", "Shell/IconStar", "menu.popstar", -3.4f},
                          Mini{"TapStart1010", "Shell/Tile1010", "Shell/Icon1010", "menu.blocks1010", 0},
                          Mini{"TapStart2048", "Shell/Tile2048", "Shell/Icon2048", "menu.game2048", 3.4f}}) {
        GameObject& tile = GameTile(e, &list, m.name, {m.x, -2.25f}, m.sprite, sh::kSmallTile);
        GameObject& icon = Picture(e, &tile, std::string(m.name) + "Icon", {0, 0.55f}, m.icon, kTiles + 2);
        if (std::string(m.name) == "TapStart2048") {
            const char* numbers[] = {"2", "4", "8", "16"};
            for (int i = 0; i < 4; ++i)
                Plain(e, &icon, "Number", {(i % 2 ? 0.44f : -0.44f), (i / 2 ? -0.44f : 0.44f)}, numbers[i],
                     {0.5f, i < 2 ? Color::Hex(0x6b4f3a) : Color::White(), kTiles + 3, true});
        }
        Text(e, &tile, std::string(m.name) + "Title", {0, -1.2f}, m.title, Title(0.6f, kTiles + 3));
    }
}

void BuildToolBar(engine::Engine& e, MainMenu& menu) {
    GameObject& back = e.CreateObject("ToolsBack");
    // The tool bar is the plank; its first four children are its buttons.
    GameObject& tools = Picture(e, &back, "Tools", {0, -6.2f}, "Shell/Toolbar", kTools);
    auto& slides = tools.AddComponent<engine::Animator>();
    const Vec2 home{0, -6.2f}, away{0, -14.5f};
    slides.AddState(Slide("ToolbarMoveIntro", away, home, 0.5, 0.2, "easeOutBack"));
    slides.AddState(Slide("ToolbarMoveOut", home, away, 0.3, 0, "easeInBack"));
    slides.AddState(Slide("ToolbarMoveIn", away, home, 0.45, 0, "easeOutBack"));
    slides.AddState(Slide("ToolbarMoveInWithDelay", away, home, 0.45, 0.3, "easeOutBack"));
    menu.ToolBar = &tools;

    GameObject& audio = e.CreateObject("audioOn", &tools);
    audio.localPosition = {-3.9f, 0.1f};
    CornerButton(e, &audio, "audioOnPNG", {}, "Shell/AudioOn", kTools + 2);
    GameObject& music = e.CreateObject("music", &tools);
    music.localPosition = {-1.3f, 0.1f};
    CornerButton(e, &music, "musicPNG", {}, "Shell/MusicOn", kTools + 2);
    CornerButton(e, &tools, "btnHelp", {3.9f, 0.1f}, "Shell/BtnHelp", kTools + 2);
    CornerButton(e, &tools, "btnStore", {1.3f, 0.1f}, "Shell/BtnStore", kTools + 2);
    menu.goAudio = &audio;
    menu.goMusic = &music;
    menu.AudioOn = e.resources().GetSprite("Shell/AudioOn");
    menu.AudioOff = e.resources().GetSprite("Shell/AudioOff");
    menu.MusicOn = e.resources().GetSprite("Shell/MusicOn");
    menu.MusicOff = e.resources().GetSprite("Shell/MusicOff");
}

// The corner buttons hang from a group at the top that the start scales on tall screens (by the
// screen's shape, as the profile's screen class has it); they keep to the corners all the same.
void BuildCorners(engine::Engine& e, MainMenu& menu, float half) {
    constexpr float kTop = 8.45f;
    const Vec2 screen = e.platform().screenSize;
    const bool longScreen = screen.x > 0 && screen.y / screen.x >= 2.1f;
    // On such a screen the start also shifts the group 0.3 to the left.
    const float groupScale = longScreen ? 0.8f : 1.0f, shift = longScreen ? 0.3f : 0.0f;
    GameObject& benifit = e.CreateObject("Benifit");
    benifit.localPosition = {0, kTop};
    auto& slides = benifit.AddComponent<engine::Animator>();
    slides.AddState(Slide("BenifitIntro", {0, kTop + 4}, {0, kTop}, 0.5, 0.25, "easeOutBack"));
    slides.AddState(Slide("BenifitHide", {0, kTop}, {0, kTop + 4}, 0.3, 0, "easeInBack"));
    slides.AddState(Slide("BenifitShow", {0, kTop + 4}, {0, kTop}, 0.45, 0.2, "easeOutBack"));
    menu.Benifit = &benifit;
    GameObject& back = e.CreateObject("BenifitBack", &benifit);
    const float x = std::min(4.35f, (half - 0.95f) / groupScale - shift);

    GameObject& checkIn = CornerButton(e, &back, "btnRegister", {-x, 0}, "Shell/BtnRegister", kCorner);
    Text(e, &checkIn, "btnRegisterText", {0, -0.95f}, "menu.checkin", Title(0.36f, kCorner + 2));
    menu.redDot = &Picture(e, &checkIn, "redDot", {0.5f, 0.5f}, "Shell/RedDot", kCorner + 3);

    GameObject& gift = e.CreateObject("btnGift", &back);
    gift.localPosition = {x, 0};
    GameObject& bonus = CornerButton(e, &gift, "btnBonus", {}, "Shell/BtnGift", kCorner);
    Text(e, &bonus, "btnBonusText", {0, -0.95f}, "menu.gifts", Title(0.36f, kCorner + 2));
    gift.SetActive(false);
    menu.btnGift = &gift;

    // Sharing has no picture here; its place answers a tap all the same.
    menu.btnShare = &CornerButton(e, &back, "btnShare", {x, -1.85f}, "Shell/BtnShare", kCorner);
}

void BuildLinks(engine::Engine& e, MainMenu& menu, float half) {
    GameObject& links = e.CreateObject("Links");
    menu.btnPrivacy = &PillButton(e, &links, "btnPrivacy", {-1.5f, -8.05f}, "Shell/LinkPill", sh::kSmallPill, "menu.privacy", 0.34f, kTools);
    menu.btnOpinion = &PillButton(e, &links, "btnOpinion", {1.5f, -8.05f}, "Shell/LinkPill", sh::kSmallPill, "menu.feedback", 0.34f, kTools);
    const float x = std::min(4.4f, half - 0.7f);
    GameObject& hexa = e.CreateObject("btnHexa", &links);
    hexa.localPosition = {-x, -8.05f};
    hexa.localScale = {0.7f, 0.7f};
    PressAnimator(hexa, {0.7f, 0.7f});
    Tappable(e, &hexa, "hexaIcon", {}, "Shell/BtnHexa", kTools, {1.35f, 1.35f});
    hexa.SetActive(false);
    menu.btnHexa = &hexa;
    GameObject& more = e.CreateObject("BtnGameMore", &links);
    more.localPosition = {x, -8.05f};
    more.localScale = {0.7f, 0.7f};
    CornerButton(e, &more, "btnGameMore", {}, "Shell/BtnGameMore", kTools);
    more.SetActive(false);
    menu.BtnGameMore = &more;

    GameObject& home = CornerButton(e, nullptr, "btnHome", {-4, -12}, "Shell/BtnHome", kTools + 5);
    menu.btnHome = &home;
}

// The button of a panel that Return presses, shown by its focus ring from the start.
void DefaultButton(engine::Engine& e, GameObject& button) {
    AddFocus(e, button, {3, 1.2f}, 0.42f, kPanels + 5);
    if (GameObject* ring = button.Find("Focus")) ring->SetActive(true);
}

// A modal panel over a shade, hidden.
GameObject& PanelWith(engine::Engine& e, const std::string& name, const std::string& titleKey) {
    GameObject& panel = e.CreateObject(name);
    GameObject& shade = Picture(e, &panel, name + "Shade", {}, "Sprites/White", kPanels);
    shade.localScale = {40, 40};
    shade.GetComponent<engine::SpriteRenderer>()->color = Color::Hex(0x1a120a, 0.55f);
    // The shade takes taps that miss the buttons, so nothing under it is hit.
    shade.AddComponent<engine::Collider2D>(engine::Collider2D::Box({1, 1}));
    Picture(e, &panel, name + "Back", {0, 0}, "Shell/Panel", kPanels + 1);
    Text(e, &panel, name + "Title", {0, 2.7f}, titleKey, {0.7f, kInk, kPanels + 3, true});
    panel.SetActive(false);
    return panel;
}

void BuildPanels(engine::Engine& e, MainMenu& menu) {
    GameObject& opinion = PanelWith(e, "opinionPanel", "menu.feedback");
    Text(e, &opinion, "opinionText", {0, 0.4f}, "menu.feedback_text", {0.42f, kInk, kPanels + 3});
    // The ring marks the button Return presses; Escape closes the panel.
    DefaultButton(e, PillButton(e, &opinion, "btnClose", {0, -2.3f}, "Sprites/ButtonOrange", {3, 1.2f}, "menu.close", 0.46f, kPanels + 3));
    menu.opinionPanel = &opinion;

    GameObject& bonus = PanelWith(e, "BonusPanel", "extras.gift_title");
    Text(e, &bonus, "BonusHint", {0, 1.6f}, "extras.gift_hint", {0.42f, kInk, kPanels + 3});
    Picture(e, &bonus, "CodeBox", {0, 0.5f}, "Shell/InputBox", kPanels + 2);
    // The field the player types the code into, on the keyboard.
    Plain(e, &bonus, "LabelCode", {0, 0.5f}, "", {0.5f, kInk, kPanels + 4}).AddComponent<CodeField>();
    DefaultButton(e, PillButton(e, &bonus, "btnGetBonus", {-1.7f, -1.9f}, "Sprites/ButtonGreen", {3, 1.2f}, "extras.redeem", 0.46f, kPanels + 3));
    PillButton(e, &bonus, "btnGetBonusClose", {1.7f, -1.9f}, "Sprites/ButtonOrange", {3, 1.2f}, "menu.close", 0.46f, kPanels + 3);
    menu.BonusPanel = &bonus;

    GameObject& login = PanelWith(e, "HuaWeiLoginTips", "menu.login_title");
    Text(e, &login, "LoginText", {0, 0.6f}, "menu.login_text", {0.46f, kInk, kPanels + 3});
    PillButton(e, &login, "DoLogin", {-1.7f, -1.9f}, "Sprites/ButtonGreen", {3, 1.2f}, "menu.login_sign_in", 0.46f, kPanels + 3);
    PillButton(e, &login, "DoExit", {1.7f, -1.9f}, "Sprites/ButtonOrange", {3, 1.2f}, "menu.login_exit", 0.46f, kPanels + 3);
    // It shows itself only where the store's login is asked for.
    login.SetActive(true);
    login.AddComponent<LoginTipsScript>();
    menu.HuaWeiLoginTips = &login;
}

void BuildLogo(engine::Engine& e, GameObject& uiRoot, MainMenu& menu) {
    GameObject& logo2 = e.CreateObject("Logo2", &uiRoot);
    logo2.localScale = {100, 100};
    logo2.SetWorldPosition({0, 13});
    GameObject& badge = Tappable(e, &logo2, "logo2en", {0, -0.3f}, "Shell/Logo", kLogo, sh::kLogo);
    Text(e, &badge, "LogoTitle", {0, 0.0f}, "menu.title", Title(1.15f, kLogo + 3));
    Text(e, &badge, "LogoLine", {0, -1.0f}, "menu.tagline",
         {0.38f, Color::Hex(0xfff3d6), kLogo + 3, false, engine::TextAlign::Center, kShadow});
    menu.Logo2 = &logo2;
}

void BuildMainMenu(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0xa9e3f8);
    const float half = HalfWidth(e);

    // The controller sits on "bg", the scenery behind everything.
    GameObject& bg = scene.Object("bg");
    Scenery(e, &bg, true);
    // Has to exist before the builders run, since they write their objects into it. Its fields are
    // thus still unset when its constructor runs.
    auto& menu = bg.AddComponent<MainMenu>();

    GameObject& uiRoot = scene.Object("UI Root");
    uiRoot.localScale = {kUiScale, kUiScale};
    BuildLogo(e, uiRoot, menu);

    GameObject& listBack = scene.Object("GameListBack");
    BuildGameList(e, listBack, menu);
    BuildToolBar(e, menu);
    BuildCorners(e, menu, half);
    BuildLinks(e, menu, half);
    BuildPanels(e, menu);

    // The widest each group may be shown: the game list is 9.8 wide, the tool bar 10.4; a
    // tablet may take the game list larger.
    const bool pad = Config::Of(e).isPad;
    // Gives the largest scale at which a group of this half width keeps the margin to the screen
    // edge, capped at 1, or 1.15 on a tablet. For the game list with half 4.5 it is (4.5 - 0.25) /
    // 4.9 = 0.87; on a tablet with half 7.5 the quotient is 1.48 and the cap gives 1.15.
    auto fit = [&](float halfWidth, float margin) {
        const float f = (half - margin) / halfWidth;
        return std::min(pad ? 1.15f : 1.0f, f);
    };
    menu.widthFit.gameList = fit(sh::kBigTile.x / 2, 0.25f);
    // The extra min takes back the tablet's 1.15, so the tool bar can shrink but not grow.
    menu.widthFit.tools = std::min(1.0f, fit(sh::kToolbar.x / 2, 0.12f));
    // Stays at 1 because BuildCorners has already fitted the buttons' x to the screen width;
    // scaling here as well would count the width twice.
    menu.widthFit.benifit = 1;
    // The sign leaves room for the corner buttons beside it.
    menu.widthFit.logo = 100 * std::min(1.0f, fit(sh::kLogo.x / 2, 1.65f));
    menu.widthFit.bonus = fit(sh::kPanel.x / 2, 0.2f);
    // The gift offer is the installation's (its settings file); without one there is none.
    if (const auto& offer = MenuSettingsOf(e).gift) {
        // The four values are taken over together. Without an offer none of them is touched, and
        // the menu keeps the defaults of its own fields.
        menu.GiftCode = offer->code;
        menu.GiftStartDate = offer->start;
        menu.GiftEndData = offer->end;
        menu.GiftCoins = offer->coins;
    }
    // The red dot follows the check-in page's own rule.
    menu.CheckInDue = &store::RegisterPage::CheckInDue;
}

}  // namespace

// Hands over the builder as a function; no object is created by this call.
void RegisterMainMenu(engine::Engine& engine) { engine.scenes().Register(MainMenu::kSceneName, BuildMainMenu); }

}  // namespace orchard
