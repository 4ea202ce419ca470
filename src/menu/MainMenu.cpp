/*
 * Runs the main menu as a set of pages: currentPage names the one in charge, and coroutines slide
 * the button groups away and bring the next page in. Start prepares the profile, fits the groups
 * to the screen and sets the switches; from then on Update takes the back key, the keyboard and
 * one tap per frame. Taps and the Return key both end in Dispatch, which finds the object's name
 * in the press table and runs its action. The page routines compare currentPage, so a repeated
 * press does not open or close a page twice. Leaving for another scene clears enableTouch, which
 * stops all input here.
 */
#include "menu/MainMenu.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "blocks1010/Create.h"
#include "bridge/AdsManager.h"
#include "bridge/NativeBridge.h"
#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "game2048/GameManager.h"
#include "menu/LevelSelect.h"
#include "popstar/PopStarGamePlay.h"
#include "store/RegisterPage.h"
#include "store/StorePage.h"
#include "profile/Config.h"
#include "menu/Channel.h"
#include "kit/MenuSettings.h"
#include "menu/MenuState.h"
#include "menu/ModeBanner.h"
#include "kit/SoundEffect.h"
#include "kit/Texts.h"

namespace orchard {

namespace {

// A case-sensitive substring test: the part may stand anywhere in the text, and an empty part is
// found in every text.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// An unset reference counts as hidden, and so does an object that is active itself but sits under
// an inactive parent.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

// The overlays the menu opens; when one has closed (its objects gone) it is unloaded.
constexpr const char* kOverlays[] = {store::StorePage::kSceneName, store::RegisterPage::kSceneName};

}  // namespace

// FirstStart sets this flag from the channel lookup, so it stays false while that lookup has given
// no answer.
bool MainMenu::Started(engine::Engine& engine) { return MenuStateOf(engine).started; }

// The table is built once, and its entries hold this pointer, so the menu has to stay at its
// address for as long as they can be called.
MainMenu::MainMenu() : presses_(MakePresses()) {
    OnMessage("SetTileEnd", [this](const std::string&) { SetTileEnd(); });
}

// Only currentPage changes hands here, not the focus rows: the next Update sees that focusPage_
// still names the store and rebuilds them.
void MainMenu::BackFromStore(const StoreClosed&) {
    currentPage = Page::Main;
    BackFromStore();
}

// The check-in hid the groups through LeaveFromMenu, so its way back is BacktoMenu and not the
// slide-in used after the store.
void MainMenu::BackFromCheckIn() {
    currentPage = Page::Main;
    BacktoMenu();
}

// Inactive objects have to be found as well, because the menu looks up things it has switched off
// itself, such as btnStore before showing it again.
engine::GameObject* MainMenu::Find(const char* name) const { return engine().FindIncludingInactive(name); }

// A null object or one without an animator is passed over, so callers can hand in a lookup result
// or an unset reference unchecked.
void MainMenu::Play(engine::GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

void MainMenu::PlayClick() { SoundEffect::Instance(engine()).PlaySound(SoundEffect::Click, 0); }

// The tool bar's own animator would hold the pressed button's place; it rests while one plays.
void MainMenu::ToolFreeze() {
    if (engine::GameObject* tools = Find("Tools"))
        if (auto* animator = tools->GetComponent<engine::Animator>()) animator->enabled = false;
}

void MainMenu::ToolBarPlay(const char* state) {
    if (!ToolBar) return;
    if (auto* animator = ToolBar->GetComponent<engine::Animator>()) {
        // ToolFreeze switches the tool bar's animator off, and a disabled animator does not
        // advance, so it is enabled before the state is played.
        animator->enabled = true;
        animator->Play(state);
    }
}

void MainMenu::Start() {
    Config& config = Config::Of(engine());
    MenuState& state = MenuStateOf(engine());
    // This has to come before everything below, which reads the profile and the screen flags
    // prepared there. Once started is set, later visits to the menu skip it.
    if (!state.started) FirstStart();
    if (Logo2) tweens().MoveTo(*Logo2, {0, 8.5f}, 0.5);
    LayOut();
    ShowSwitches();
    // Without coin sales the store button is hidden, and the three that remain are spread evenly
    // at x -3, 0 and 3.
    if (!config.IsSupportIAP()) {
        if (engine::GameObject* o = Find("audioOn")) o->localPosition = {-3, 0};
        if (engine::GameObject* o = Find("music")) o->localPosition = {0, 0};
        if (engine::GameObject* o = Find("btnHelp")) o->localPosition = {3, 0};
    }
    ApplyStoreButton();
    ShowRedDot();
    if (btnShare)
        if (auto* picture = btnShare->GetComponent<engine::SpriteRenderer>()) picture->enabled = false;
    // The gift button is there exactly when this installation offers a gift.
    config.ShowGift = !GiftCode.empty();
    if (btnGift) btnGift->SetActive(config.ShowGift);
    if (Contains(engine().platform().appIdentifier, "jinli")) AdsManager::ShowAds = false;
    // The store links open a configured web page; without one their buttons are not shown.
    const MenuSettings& links = MenuSettingsOf(engine());
    if (BtnGameMore) BtnGameMore->SetActive(config.ChannelString == "oppo" && !links.moreGamesPage.empty());
    // This line can only hide the icon. FirstStart may have just switched it on, so the test has
    // to run after it.
    if (btnHexa && links.otherAppPage.empty()) btnHexa->SetActive(false);
    SoundEffect::Instance(engine());
    AdsManager::InitBanner(engine());
    FocusRows();
    TellAboutTheStore();
    // The request is cleared as it is taken, so it opens the mode page for one Start only.
    if (state.openModePage) {
        // Back from the level chooser: one page back is the mode page.
        state.openModePage = false;
        StartRoutine(GoMode());
    }
}

// Runs at each Start until the channel is known; the profile is loaded either way, with the stored
// channel kept when there is no new answer. The purchase callback captures the engine and not
// this, because the answer may arrive when this menu is already gone. AwaitingAnswer keeps a
// repeated run from registering it twice.
void MainMenu::FirstStart() {
    Config& config = Config::Of(engine());
    MenuState& state = MenuStateOf(engine());
    const std::string& id = engine().platform().appIdentifier;
    const auto channel = WorkOutChannel(engine());
    // Without an answer the menu still opens, on the profile as stored; the next start asks again.
    if (channel) config.ChannelString = *channel;
    else log().Warning("the app-store channel is unknown for now (channel=" + config.ChannelString + "); asked again at the next start");
    config.LoadAll();
    log().Info("profile loaded, channel=" + config.ChannelString);
    // A purchase asked in an earlier run may be reported on any page, the store's or none.
    if (config.PendingPurchase() > 0 && !bridge::AwaitingAnswer(engine(), "UpdateCoin"))
        bridge::AwaitAnswer(engine(), "UpdateCoin", [&e = engine()](const std::string&) { Config::Of(e).CompletePurchase(); });
    // Two things must hold for the icon: no listed channel or identifier part rules it out, and
    // one of two markers is present. A channel containing "gc" is enough for the second, yet a
    // single excluded part in the identifier still keeps the icon as it was.
    const std::string& ch = config.ChannelString;
    if (btnHexa && ch != "oppo" && ch != "xiaomi" && !Contains(id, "qihu") && !Contains(id, "jinli") &&
        !Contains(id, "lenovo") && !Contains(id, "smartisan") && !Contains(id, "huawei") &&
        (Contains(id, "Brambleway2016En") || Contains(ch, "gc")))
        btnHexa->SetActive(true);
    state.started = channel.has_value();
    // LayOut picks its scales by the profile's screen flags right after this routine, so the
    // screen size is handed over here first.
    config.SetScreenClass(engine().platform().screenSize.x, engine().platform().screenSize.y);
    // The regional advert lookup asks once a run, and only where the installation names where.
    if (state.started && !MenuSettingsOf(engine()).whereAreYou.empty()) StartRoutine(GetWhereAreYou());
}

// Works in two passes. The first takes a scale per screen class, capped by what fits the width;
// the second, for ordinary screens only, replaces it with the width fit alone.
void MainMenu::LayOut() {
    const Config& config = Config::Of(engine());
    auto scale = [](engine::GameObject* o, float s) {
        if (o) o->localScale = {s, s};
    };
    // The logo's scale runs around 100 while the other groups run around 1, so its 85 and 90 below
    // are of the same order as their 0.85 and 0.9.
    float logo = 100, tools = 1, gameList = 1, bonus = 1, benifit = 1;
    engine::Vec2 toolsAt{0, 0}, benifitBackAt{0, 0};
    bool moveBenifitBack = false;
    if (config.isLongScreen) {
        logo = 85, tools = 0.85f, gameList = 0.85f, bonus = 0.7f, benifit = 0.8f;
        toolsAt = {0, -0.5f};
        benifitBackAt = {-0.3f, 0};
        moveBenifitBack = true;
    } else if (config.isFullScreen) {
        // Benifit keeps its scale of 1 in this class, and BenifitBack is placed at the default {0,
        // 0}; only the long screen shifts it to x -0.3. On an ordinary screen BenifitBack is not
        // moved.
        logo = 90, tools = 0.85f, gameList = 0.9f, bonus = 0.8f;
        toolsAt = {0, -0.5f};
        moveBenifitBack = true;
    }
    // A screen narrower than its class (9:21 and the like) takes the scale that fits it.
    scale(Logo2.get(), std::min(logo, widthFit.logo));
    // The smaller value wins: a class scale of 0.85 with a fit of 0.8 gives 0.8, while a fit of
    // 1.1 leaves 0.85.
    scale(Find("ToolsBack"), std::min(tools, widthFit.tools));
    if (engine::GameObject* o = Find("ToolsBack")) o->localPosition = toolsAt;
    scale(Find("GameListBack"), std::min(gameList, widthFit.gameList));
    scale(BonusPanel.get(), std::min(bonus, widthFit.bonus));
    if (moveBenifitBack)
        if (engine::GameObject* o = Find("BenifitBack")) o->localPosition = benifitBackAt;
    scale(Benifit.get(), std::min(benifit, widthFit.benifit));
    // A wide screen (a tablet) may take the groups larger, as far as they fit.
    if (!config.isLongScreen && !config.isFullScreen) {
        // From here the cap is dropped. With a fit of 1.2 the tools were given 1 in the first pass
        // and now get 1.2; with a fit below 1 both passes agree.
        scale(Logo2.get(), widthFit.logo);
        scale(Find("ToolsBack"), widthFit.tools);
        scale(Find("GameListBack"), widthFit.gameList);
        scale(BonusPanel.get(), widthFit.bonus);
        scale(Benifit.get(), widthFit.benifit);
    }
}

void MainMenu::ShowSwitches() {
    // The settings are read afresh on each call, so the toggles store the new value first and then
    // call this to change the picture.
    const Config& config = Config::Of(engine());
    auto show = [](const engine::Ref<engine::GameObject>& sw, const std::shared_ptr<const engine::Sprite>& picture) {
        // The picture belongs to the switch's first child. The empty test is needed because
        // front() on an empty list is undefined.
        if (!sw || sw->children().empty()) return;
        if (auto* r = sw->children().front()->GetComponent<engine::SpriteRenderer>()) r->sprite = picture;
    };
    show(goAudio, config.AudioOn() ? AudioOn : AudioOff);
    show(goMusic, config.MusicOn() ? MusicOn : MusicOff);
}

// Only a channel that sells coins has a store to open.
void MainMenu::ApplyStoreButton() {
    if (engine::GameObject* store = Find("btnStore")) store->SetActive(Config::Of(engine()).IsSupportIAP());
}

void MainMenu::DropClosedOverlays() {
    for (const char* name : kOverlays) {
        engine::Scene* scene = scenes().Get(name);
        if (!scene) continue;
        const auto& roots = scene->roots();
        // The scene goes only when every root is destroyed, so an overlay still playing its exit
        // keeps its scene. A scene with no roots at all also passes, since all_of is true for an
        // empty range.
        if (std::all_of(roots.begin(), roots.end(), [](const auto& r) { return r->destroyed(); })) scenes().Unload(name);
    }
}

void MainMenu::Update() {
    // Stands before the enableTouch test, so closed overlays are unloaded even while input is off.
    DropClosedOverlays();
    if (!enableTouch) return;  // leaving for another scene: nothing more
    // The back key ends the frame's input: a tap or arrow key in the same frame is not handled as
    // well.
    if (BackPressed()) {
        BackKey();
        return;
    }
    if (focusPage_ != currentPage) FocusRows();
    Keys();
    // Keys may have started a scene change through Dispatch, which clears enableTouch; a tap in
    // the same frame must not start a second one.
    if (!enableTouch) return;
    if (auto tap = TapThisFrame()) Dispatch(tap->name);
}

// Works from the top layer down: an open panel first, then the page, and only on the bare main
// page the exit itself.
void MainMenu::BackKey() {
    // One press does one thing: an open panel closes first.
    if (Shown(opinionPanel)) {
        ButtonCloseOpinion();
        return;
    }
    if (Shown(BonusPanel)) {
        StartRoutine(CloseBonus());
        return;
    }
    switch (currentPage) {
        case Page::Mode: StartRoutine(BackFromMode()); return;
        case Page::Help: StartRoutine(BackFromHelp()); return;
        case Page::Store:     // the store's page takes its own back key
        case Page::Register:  // so does the check-in's, which is opening or open
            return;
        case Page::Main: break;
    }
    // Two ways out: the engine quits directly where no coins are sold or on one named channel, and
    // elsewhere the native side is asked to handle the exit.
    const Config& config = Config::Of(engine());
    if (!config.IsSupportIAP() || config.ChannelString == "huawei") engine().Quit();
    else bridge::Native(engine()).Call("DoExit", {1});
}

// Notes the page the rows were built for, which is how Update notices a page change. Routines that
// create a page's objects later than they set currentPage call this again themselves.
void MainMenu::FocusRows() {
    focusPage_ = currentPage;
    switch (currentPage) {
        case Page::Main:
            // Each inner list is one row, top row first: Up moves by -1 through them and Down by
            // 1. The names must also be entries of the press table, because Return dispatches
            // them.
            focus_.SetRows(engine(),
                           {{"btnRegister", "btnBonus"},
                            {"TapStart"},
                            {"TapStartStar", "TapStart1010", "TapStart2048"},
                            {"audioOnPNG", "musicPNG", "btnStore", "btnHelp"},
                            {"btnPrivacy", "btnOpinion"}},
                           "TapStart");
            break;
        case Page::Mode:
            focus_.SetRows(engine(), {{"EasyModeBanner"}, {"ClassicModeBanner"}, {"ChallengeModeBanner"}, {"btnHome"}},
                           "EasyModeBanner");
            break;
        case Page::Help: focus_.SetRows(engine(), {{"helpIKnow"}}, "helpIKnow"); break;
        // An overlay handles its own keys, so the menu's rows are emptied and Return finds no
        // target here.
        case Page::Store:
        case Page::Register: focus_.SetRows(engine(), {}); break;
    }
}

void MainMenu::Keys() {
    if (!PressesReachMe()) return;
    const auto& in = input();
    // An open panel keeps the keyboard: Return acts on its button, the arrows do nothing (the
    // gift panel's field takes the typing).
    if (Shown(opinionPanel) || Shown(BonusPanel)) {
        // With both panels open the feedback panel comes first, the same order as in BackKey. The
        // name still passes through the press table, so its condition applies to the keyboard too.
        if (in.GetKeyDown(engine::Key::Return)) Dispatch(Shown(opinionPanel) ? "btnClose" : "btnGetBonus");
        return;
    }
    if (in.GetKeyDown(engine::Key::Left)) focus_.Move(engine(), -1, 0);
    if (in.GetKeyDown(engine::Key::Right)) focus_.Move(engine(), 1, 0);
    if (in.GetKeyDown(engine::Key::Up)) focus_.Move(engine(), 0, -1);
    if (in.GetKeyDown(engine::Key::Down)) focus_.Move(engine(), 0, 1);
    if (in.GetKeyDown(engine::Key::Return)) {
        // With nothing focused yet, Return makes a move of zero steps and presses nothing; a later
        // Return, once there is a target, dispatches it.
        const std::string target = focus_.Current(engine());
        if (target.empty()) focus_.Move(engine(), 0, 0);
        else Dispatch(target);
    }
}

// Returns true when the tap may go on. A logged-out player gets the login started and false, so
// the tap is not resumed afterwards and has to be repeated. Identifiers matching neither case pass
// without a native call.
bool MainMenu::LoginGate() {
    const std::string& id = engine().platform().appIdentifier;
    auto& native = bridge::Native(engine());
    if (Contains(id, "nearme.gamecenter")) {
        const auto in = native.CallBool("GetIsDoLogin");
        if (!in) return false;  // the failure is logged; this tap does nothing more
        if (!*in) native.Call("DoLogin");
        return *in;
    }
    if (Contains(id, "vivo")) {
        const auto in = native.CallBool("GetLoginFlag");
        if (!in) return false;
        if (!*in) native.Call("loginVivoAccount");
        return *in;
    }
    return true;
}

// A panel that is modal lets only its own buttons act: the feedback panel its close button, the
// login tip its two buttons.
MainMenu::Modal MainMenu::ModalNow() const {
    // The order decides when both are visible: the feedback panel wins and the login buttons are
    // refused until it closes. The bonus panel is not counted as modal, which is why its buttons
    // use the ordinary menu condition.
    if (Shown(opinionPanel)) return Modal::Opinion;
    if (Shown(HuaWeiLoginTips)) return Modal::LoginTips;
    return Modal::None;
}

void MainMenu::Tile(const std::string& name, engine::Routine (MainMenu::*go)()) {
    // Asked first, so a refused tap gives neither animation nor sound.
    if (!LoginGate()) return;
    if (engine::GameObject* o = Find(name.c_str()))
        if (auto* animator = o->GetComponent<engine::Animator>()) animator->SetTrigger("click");
    PlayClick();
    StartRoutine((this->*go)());
}

// The routine starts even if the object or its animator is missing, since Play passes over both.
// With click false, as for the two switches, no click sound is played here.
void MainMenu::Button(const char* object, engine::Routine (MainMenu::*go)(), bool freeze, bool click) {
    if (freeze) ToolFreeze();
    Play(Find(object), "btnClicked");
    if (click) PlayClick();
    StartRoutine((this->*go)());
}

void MainMenu::LogoTapped() {
    // Only the value 10 goes on: 9 returns, and 11 returns again because the count keeps rising.
    if (++logoClicked != 10) return;
    if (engine::GameObject* logo = Find("logo2en")) tweens().ScaleTo(*logo, {0.8f, 0.8f}, 0.5);
    // Opens the first 40 Easy levels; never takes progress away nor gives the rating reward again.
    Config& config = Config::Of(engine());
    // The larger value is kept: a player at level 12 is raised to 40, one at 55 stays at 55.
    config.SetMaxLevelMode1(std::max(40, config.MaxLevelMode1()));
}

// Called from the constructor's initialiser list, when other members may not be set up yet. The
// lambdas therefore only capture this here and read members later, when a press is dispatched.
PressTable MainMenu::MakePresses() {
    auto in = [this](std::initializer_list<Modal> modals) {
        // The list is copied into a vector because the array behind an initializer_list does not
        // outlive the call, while this condition is kept in the table.
        return [this, modals = std::vector<Modal>(modals)] {
            return std::find(modals.begin(), modals.end(), ModalNow()) != modals.end();
        };
    };
    const auto onMenu = in({Modal::None});
    const auto loginTips = in({Modal::LoginTips});
    auto tile = [this, onMenu](const char* name, engine::Routine (MainMenu::*go)()) {
        // The action stores the bare pointer, so the name has to be a string literal or something
        // else that outlives the table.
        return Press{name, onMenu, [this, name, go] { Tile(name, go); }};
    };
    // A button of the menu: its "btnClicked" (after the tool bar's freeze) and its routine.
    auto button = [this, onMenu](const char* name, engine::Routine (MainMenu::*go)(), bool freeze, bool click) {
        return Press{name, onMenu, [this, name, go, freeze, click] { Button(name, go, freeze, click); }};
    };
    // For presses that call a plain method: a click sound and the call, with no button animation
    // and no routine.
    auto clicked = [this, onMenu](const char* name, void (MainMenu::*act)()) {
        return Press{name, onMenu, [this, act] {
                         PlayClick();
                         (this->*act)();
                     }};
    };
    auto banner = [this, onMenu](const char* name) { return Press{name, onMenu, [this, name] { ChooseMode(name); }}; };
    // The names tie three places together: the scene objects that taps report, the rows set in
    // FocusRows and, for the banners, the names GoMode gives its new objects. Renaming one means
    // renaming it in all of them.
    return {
        {"btnClose", in({Modal::Opinion, Modal::None}),
         [this] {
             PlayClick();
             ButtonCloseOpinion();
         }},
        {"DoLogin", loginTips, [this] { bridge::Native(engine()).Call("signIn"); }},
        {"DoExit", loginTips, [this] { bridge::Native(engine()).Call("DoExit", {1}); }},
        tile("TapStart", &MainMenu::GoMode),
        tile("TapStart1010", &MainMenu::Go1010),
        tile("TapStart2048", &MainMenu::Go2048),
        tile("TapStartStar", &MainMenu::GoPopStar),
        {"logo2en", onMenu, [this] { LogoTapped(); }},
        {"btnStore", [this, onMenu] { return onMenu() && Config::Of(engine()).IsSupportIAP(); },
         [this] { Button("btnStore", &MainMenu::GoStore, true, true); }},
        button("btnHelp", &MainMenu::GoHelp, true, true),
        {"btnRegister", onMenu,
         [this] {
             // The login is checked before Button runs, so a refused tap leaves the button still
             // and silent.
             if (LoginGate()) Button("btnRegister", &MainMenu::GoRegister, false, true);
         }},
        button("btnGetBonusClose", &MainMenu::CloseBonus, false, true),
        button("btnGetBonus", &MainMenu::GetBonus, false, true),
        button("btnBonus", &MainMenu::ShowBonus, false, true),
        button("btnShare", &MainMenu::DoShare, false, true),
        button("audioOnPNG", &MainMenu::ToggleAudio, true, false),
        button("musicPNG", &MainMenu::ToggleMusic, true, false),
        {"hexaIcon", onMenu,
         [this] {
             Play(btnHexa.get(), "btnClicked");
             StartRoutine(GoHexa());
         }},
        {"btnHome", onMenu,
         [this] {
             Play(btnHome.get(), "btnClicked");
             PlayClick();
             // One button serves two pages, so the page decides which way back is taken. On any
             // other page the tap animates and clicks but starts nothing.
             if (currentPage == Page::Help) StartRoutine(BackFromHelp());
             else if (currentPage == Page::Mode) StartRoutine(BackFromMode());
         }},
        button("helpIKnow", &MainMenu::BackFromHelp, false, true),
        banner("EasyModeBanner"),
        banner("ClassicModeBanner"),
        banner("ChallengeModeBanner"),
        clicked("btnPrivacy", &MainMenu::ButtonPrivacyClicked),
        clicked("btnOpinion", &MainMenu::ButtonOpinionClicked),
        clicked("btnGameMore", &MainMenu::ButtonGoGameMoreClicked),
    };
}

void MainMenu::Dispatch(const std::string& name) { presses_.Dispatch(name); }

// The name is taken by value: a coroutine keeps its own copy across the wait, where a reference to
// a caller's temporary could dangle.
engine::Routine MainMenu::LoadScene(std::string scene, double wait) {
    // Cleared before loading begins, so that Update takes no further input during the wait; only
    // the failure path sets it again.
    enableTouch = false;
    engine::SceneLoad load = scenes().LoadInBackground(scene);
    if (load.failed()) {
        // A game not in this build yet: the log says so and the menu goes on.
        log().Warning("the menu cannot open \"" + scene + "\": it is not in this build");
        enableTouch = true;
        co_return;
    }
    // Loading goes on in the background during this wait, and the switch is held until
    // AllowSwitch. The menu thus stays for at least the given time, in which the press animation
    // can play.
    co_await engine::Seconds(wait);
    load.AllowSwitch();
}

// These four are not coroutines themselves; each hands back LoadScene's routine for the caller to
// start.
engine::Routine MainMenu::GoLevelSelect() { return LoadScene(LevelSelect::kSceneName, 0.5); }
engine::Routine MainMenu::Go1010() { return LoadScene(blocks1010::kSceneName, 0.5); }
engine::Routine MainMenu::Go2048() { return LoadScene(game2048::kSceneName, 0.4); }
engine::Routine MainMenu::GoPopStar() { return LoadScene(popstar::kSceneName, 0.4); }

engine::Routine MainMenu::ToggleAudio() {
    // The setting is read after the wait, not at the tap, so two quick taps toggle twice: on
    // becomes off and then on again.
    co_await engine::Seconds(0.2);
    Config& config = Config::Of(engine());
    config.SetAudioOn(!config.AudioOn());
    ShowSwitches();
}

engine::Routine MainMenu::ToggleMusic() {
    co_await engine::Seconds(0.2);
    Config& config = Config::Of(engine());
    config.SetMusicOn(!config.MusicOn());
    ShowSwitches();
}

engine::Routine MainMenu::GoHelp() {
    co_await engine::Seconds(0.3);
    // Tested after the wait because two presses within 0.3 seconds both get this far; the second
    // finds the page already set and stops.
    if (currentPage == Page::Help) co_return;
    currentPage = Page::Help;
    Play(Benifit.get(), "BenifitHide");
    if (Logo2) tweens().MoveTo(*Logo2, {0, 11.5f}, 0.3);
    Play(GameList.get(), "GameListMoveLeft");
    ToolBarPlay("ToolbarMoveOut");
    engine::GameObject* page = engine().Instantiate("Prefabs/helpText");
    if (!page) co_return;
    page->SetName("HelpPage");
    page->SetParent(Find("UI Root"));
    // The world position is set after the parent, so the page starts at x -14 whatever the
    // parent's own position is, and then slides in to 0.
    page->SetWorldPosition({-14, 0});
    const Config& config = Config::Of(engine());
    // Only the width is reduced, to 0.8 or 0.88; the height stays at full scale.
    page->localScale = config.isLongScreen ? engine::Vec2{0.8f, 1} : config.isFullScreen ? engine::Vec2{0.88f, 1} : engine::Vec2{1, 1};
    tweens().MoveTo(*page, {0, 0}, 0.3).Delay(0.4);
    FocusRows();
}

engine::Routine MainMenu::BackFromHelp() {
    co_await engine::Seconds(0.5);
    // The help page's button and the back key together go back once.
    if (currentPage != Page::Help) co_return;
    currentPage = Page::Main;
    if (engine::GameObject* page = Find("HelpPage")) {
        tweens().MoveTo(*page, {-14, 0}, 0.8);
        // The slide out takes 0.8 seconds, so the delay of 1 second lets it finish before the page
        // is destroyed.
        engine().Destroy(*page, 1);
    }
    if (btnHome) tweens().MoveTo(*btnHome, {-4, -12}, 0.5).Delay(0.5);
    // Back to the height Start gives the logo; GoHelp had lifted it to 11.5.
    if (Logo2) tweens().MoveTo(*Logo2, {0, 8.5f}, 0.8);
    Play(Benifit.get(), "BenifitShow");
    Play(GameList.get(), "GameListMoveInWithDelay");
    ToolBarPlay("ToolbarMoveInWithDelay");
    FocusRows();
}

engine::Routine MainMenu::GoStore() {
    if (currentPage == Page::Store) co_return;
    // Set before the first wait, so a second press during the animation ends at the test above.
    currentPage = Page::Store;
    Play(Benifit.get(), "BenifitHide");
    co_await engine::Seconds(0.4);
    Play(GameList.get(), "GameListMoveLeft");
    ToolBarPlay("ToolbarMoveOut");
    co_await engine::Seconds(0.2);
    // By now the groups have slid away, so a failure has to bring them back through BackFromStore.
    // That overload only plays animations, which is why currentPage is reset by hand.
    if (!scenes().Has(store::StorePage::kSceneName)) {
        log().Warning("the menu cannot open \"StorePage\": it is not in this build");
        currentPage = Page::Main;
        BackFromStore();
        co_return;
    }
    scenes().LoadAdditive(store::StorePage::kSceneName);
}

// Reverses the three animations of GoStore and leaves currentPage to the caller.
void MainMenu::BackFromStore() {
    Play(GameList.get(), "GameListMoveInWithDelay");
    ToolBarPlay("ToolbarMoveInWithDelay");
    Play(Benifit.get(), "BenifitShow");
}

engine::Routine MainMenu::GoRegister() {
    if (currentPage == Page::Register) co_return;
    // From here the back key does nothing in the menu, even before the check-in page is loaded,
    // and a second press ends at the test above.
    currentPage = Page::Register;
    co_await engine::Seconds(0.5);
    const int today = engine().DayNumber();
    // HasKey is asked first, so a missing entry is never taken for a reward collected today.
    if (prefs().HasKey("LastRegisterDate") && prefs().GetInt("LastRegisterDate") == today) {
        engine::Engine& e = engine();
        AdsManager::ShowTile(e, 1, 100, Text(e, "checkin.done_today_title"), Text(e, "checkin.done_today_text"), Text(e, "notice.ok"));
        currentPage = Page::Main;
        co_return;
    }
    if (!scenes().Has(store::RegisterPage::kSceneName)) {
        log().Warning("the menu cannot open \"RegisterPage\": it is not in this build");
        currentPage = Page::Main;
        co_return;
    }
    // Called only once the scene is known to exist, so the two early exits above have nothing to
    // restore.
    LeaveFromMenu();
    if (redDot) redDot->SetActive(false);
    scenes().LoadAdditive(store::RegisterPage::kSceneName);
}

void MainMenu::LeaveFromMenu() {
    for (const auto* group : {&GameList, &ToolBar}) {
        if (!*group) continue;
        const auto& children = (*group)->children();
        // At most the first four children of each group are hidden: of five, indices 0 to 3 go and
        // the fifth stays. BacktoMenu uses the same limit, and the two have to change together.
        for (std::size_t i = 0; i < children.size() && i < 4; ++i) children[i]->SetActive(false);
    }
    Play(Benifit.get(), "BenifitHide");
}

// Due on any day but the one last taken: a last day still to come was set by a clock set ahead.
bool MainMenu::StoredCheckInDue(engine::Engine& engine) { return engine.prefs().GetInt("LastRegisterDate", 0) != engine.DayNumber(); }

void MainMenu::ShowRedDot() {
    // A CheckInDue that has been set decides alone; otherwise the stored day is compared with
    // today.
    if (redDot) redDot->SetActive(CheckInDue ? CheckInDue(engine()) : StoredCheckInDue(engine()));
}

void MainMenu::BacktoMenu() {
    for (const auto* group : {&GameList, &ToolBar}) {
        if (!*group) continue;
        const auto& children = (*group)->children();
        for (std::size_t i = 0; i < children.size() && i < 4; ++i) children[i]->SetActive(true);
    }
    // The loop above switches children on without regard to the channel, so the store button's own
    // rule has to be applied after it.
    ApplyStoreButton();
    // Back from the check-in: the dot shows again if today's reward was left untaken.
    ShowRedDot();
    Play(Benifit.get(), "BenifitShow");
}

engine::Routine MainMenu::GoMode() {
    // The page opens from the main page only, and currentPage changes before the wait, so a second
    // press in those 0.3 seconds ends here.
    if (currentPage != Page::Main) co_return;
    currentPage = Page::Mode;
    Play(Benifit.get(), "BenifitHide");
    co_await engine::Seconds(0.3);
    Play(GameList.get(), "GameListMoveLeft");
    ToolBarPlay("ToolbarMoveOut");

    Config& config = Config::Of(engine());
    engine::GameObject* uiRoot = Find("UI Root");
    struct Made {
        const char* templ;
        const char* name;
        int mode;
        float y;
        const char* moveIn;
    };
    static constexpr Made kBanners[] = {
        {"Prefabs/ModeBanner1", "EasyModeBanner", 1, 3, "ModeMovein"},
        {"Prefabs/ModeBanner2", "ClassicModeBanner", 2, 0, "ModeMovein2"},
        {"Prefabs/ModeBanner3", "ChallengeModeBanner", 3, -3, "ModeMovein3"},
    };
    // Filled in as the loop goes, so the banners must stay in the order 1, 2, 3: each lock test
    // needs the stars of the modes before it.
    int easyStars = 0, classicStars = 0;
    for (const Made& made : kBanners) {
        // StarMode and ScoreMode answer for the current mode, so it is switched before they are
        // read. The loop leaves mode 3 current until ChooseMode sets the chosen one.
        config.SetCurrentMode(made.mode);
        const int stars = config.StarMode();
        if (made.mode == 1) easyStars = stars;
        if (made.mode == 2) classicStars = stars;
        engine::GameObject* object = engine().Instantiate(made.templ);
        // The stars were read above this test, so a banner that cannot be created still counts
        // towards the later locks.
        if (!object) continue;
        object->SetName(made.name);
        ModeBanner* banner = object->GetComponent<ModeBanner>();
        if (banner) {
            banner->Mode = made.mode;
            banner->Score = config.ScoreMode();
            banner->Star = stars;
            // Classic opens at 30 Easy stars: 29 is locked, 30 is open. Challenge needs 50 from
            // both: 30 + 19 = 49 is locked, 35 + 15 = 50 is open. Easy is never locked.
            banner->Locked = made.mode == 2 ? easyStars < 30 : made.mode == 3 ? easyStars + classicStars < 50 : false;
            banner->UpdateMode();
        }
        // Starts almost invisibly small and far to the right, so it does not flash up before its
        // move-in state takes over.
        object->localScale = {0.01f, 0.01f};
        object->SetWorldPosition({16, made.y});
        object->SetParent(uiRoot);
        Play(object, made.moveIn);
        if (made.mode == 2) Play(GameList.get(), "GameListMoveLeft");
    }
    // The home button keeps clear of the left edge on the narrowest screens.
    const engine::Vec2 screen = engine().platform().screenSize;
    // The view is taken as 10 units high each way from the centre. At 1080 x 1920 the half width
    // is 5.625, less 1.2 is 4.425, so the button stops at -3.5; at 9:21 it is 4.286, giving about
    // -3.09. A height of zero falls back to 5.625 instead of dividing by it.
    const float halfWidth = screen.y > 0 ? 10 * screen.x / screen.y : 5.625f;
    if (btnHome) tweens().MoveTo(*btnHome, {-std::min(3.5f, halfWidth - 1.2f), -7}, 0.25).Delay(0.55);
    // Update already built rows for this page during the wait, before the banners existed, so they
    // are built again now.
    FocusRows();
}

engine::Routine MainMenu::BackFromMode() {
    co_await engine::Seconds(0.5);
    // The back key and the home button may both have started this routine; after the wait only the
    // first still finds the mode page.
    if (currentPage != Page::Mode) co_return;
    currentPage = Page::Main;
    engine::GameObject* easy = Find("EasyModeBanner");
    engine::GameObject* classic = Find("ClassicModeBanner");
    engine::GameObject* challenge = Find("ChallengeModeBanner");
    Play(easy, "ModeMoveout");
    Play(classic, "ModeMoveout2");
    Play(challenge, "ModeMoveout3");
    co_await engine::NextFrame();
    // Untappable at once; they go once they have slid away.
    for (const char* name : {"EasyModeBanner", "ClassicModeBanner", "ChallengeModeBanner"})
        if (engine::GameObject* banner = Find(name)) {
            // With its collider off, a banner on its way out can no longer be tapped.
            if (auto* collider = banner->GetComponent<engine::Collider2D>()) collider->enabled = false;
            // The old name is freed at once: if the mode page opens again before the banner is
            // destroyed, Find must reach the new one.
            banner->SetName(std::string(name) + "Leaving");
            engine().Destroy(*banner, 0.3);
        }
    if (btnHome) tweens().MoveTo(*btnHome, {-4, -12}, 0.1).Delay(0.1);
    Play(Benifit.get(), "BenifitShow");
    Play(GameList.get(), "GameListMoveInWithDelay");
    ToolBarPlay("ToolbarMoveIn");
    FocusRows();
}

void MainMenu::ChooseMode(const std::string& name) {
    PlayClick();
    engine::GameObject* object = Find(name.c_str());
    ModeBanner* banner = object ? object->GetComponent<ModeBanner>() : nullptr;
    if (!banner) return;
    // A locked banner shows its notice and ends here, so the current mode is not changed.
    if (banner->Locked && name == "ClassicModeBanner") {
        ShowClassicLocked();
        return;
    }
    if (banner->Locked && name == "ChallengeModeBanner") {
        ShowChallengeLocked();
        return;
    }
    Play(object, "ModeClick");
    // Set before the level chooser is loaded, because that scene shows the levels of the current
    // mode.
    Config::Of(engine()).SetCurrentMode(name == "EasyModeBanner" ? 1 : name == "ClassicModeBanner" ? 2 : 3);
    // A tap that arrives after the page has begun to leave still plays the animation but opens
    // nothing.
    if (currentPage == Page::Mode) StartRoutine(GoLevelSelect());
}

namespace {

// The stars a banner of the open mode page counts (its mode's stars), 0 without the page.
int BannerStars(engine::Engine& engine, const char* banner) {
    // Reads the number GoMode stored on the banner; asking the profile instead would mean
    // switching its current mode.
    engine::GameObject* o = engine.Find(banner);
    const ModeBanner* b = o ? o->GetComponent<ModeBanner>() : nullptr;
    return b ? b->Star : 0;
}

}  // namespace

// The notices name the stars a mode needs and the stars the player has toward them.
void MainMenu::ShowClassicLocked() {
    engine::Engine& e = engine();
    const std::string held = std::to_string(BannerStars(e, "EasyModeBanner"));
    AdsManager::ShowTile(e, 1, 100, Text(e, "mode.normal_locked_title"), Text(e, "mode.normal_locked_text", {{"stars", held}}),
                         Text(e, "mode.locked_ok"));
}

void MainMenu::ShowChallengeLocked() {
    engine::Engine& e = engine();
    // Counted over both modes, as in the lock test: 33 Easy and 9 Classic stars are shown as 42 of
    // the 50 needed.
    const std::string held = std::to_string(BannerStars(e, "EasyModeBanner") + BannerStars(e, "ClassicModeBanner"));
    AdsManager::ShowTile(e, 1, 100, Text(e, "mode.hard_locked_title"), Text(e, "mode.hard_locked_text", {{"stars", held}}),
                         Text(e, "mode.locked_ok"));
}

}  // namespace orchard
