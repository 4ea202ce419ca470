/*
 * Runs the screens around the block game: it finds the interface objects by path, turns taps and
 * keys into calls on `create`, and writes scores, counts and texts into labels. Awake must run
 * first, since it fills the pointers and the press table the rest works with. Update then offers
 * the keys to OnKeys and, if none is taken, a tap to OnTap; both paths end in shared handlers such
 * as OnRetry and OnBack. Which screen is up is read from the objects' active flags, while window_
 * holds the offer of the reward window and shownFrame_ the frame a screen came up in.
 */
#include "blocks1010/UiManager.h"

#include <algorithm>
#include <iterator>

#include "blocks1010/ButtonEx.h"
#include "blocks1010/MusicMgr.h"
#include "bridge/AdsManager.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "profile/Config.h"
#include "kit/EndCard.h"
#include "kit/PlayPause.h"
#include "kit/SaveOnLeave.h"
#include "kit/Texts.h"

namespace orchard::blocks1010 {

namespace {

constexpr double kLeavingSeconds = 0.5;

// A missing object or ButtonEx is passed over, so handlers reached by a key as well as by a tap
// can call this without checking.
void ClickOf(engine::GameObject* button) {
    if (button)
        if (auto* ex = button->GetComponent<ButtonEx>()) ex->Click();
}

// Tolerates null, so an object that Awake did not find loses only its own display.
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// "a/b/c" for an object c under b under a under `root`; empty for none or one elsewhere.
std::string PathUnder(const engine::GameObject& root, const engine::GameObject* o) {
    // Climbs from the object and puts each parent's name in front: "c", "b/c", "a/b/c". The climb
    // stops at the root, or at null for an object elsewhere, and null discards the path. The root
    // itself gives an empty path too.
    std::string path;
    for (; o && o != &root; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
    return o ? path : std::string();
}

}  // namespace


// Looks everything up once and keeps plain pointers. A path that is not found is logged and stays
// null, which is why the other methods test pointers before use. With no root nothing is wired,
// neither the pause hooks nor the presses.
void UiManager::Awake() {
    if (!root) {
        log().Error("UiManager has no interface root");
        return;
    }
    auto find = [this](const std::string& path) {
        engine::GameObject* o = root->Find(path);
        if (!o) log().Error("UiManager: no object \"" + path + "\"");
        return o;
    };
    // Null for a missing object and for one that has no Label; just the first case is logged.
    auto label = [&](const std::string& path) -> engine::Label* {
        engine::GameObject* o = find(path);
        return o ? o->GetComponent<engine::Label>() : nullptr;
    };
    // Slots count from 0 and region names from 1: slot 0 is AddRegion1.
    for (int i = 0; i < kSlotCount; ++i)
        regions[static_cast<std::size_t>(i)] = find("selectZone/AddRegion" + std::to_string(i + 1));
    LabelScore = label("TopBar/LabelScore");
    LabelHighScore = label("TopBar/LabelHighScore");
    pauseButton = find("TopBar/playerSetting/button");
    stopUi = find("stopUi");
    WinMain = find("stopUi/WinMain");
    btnMusic = find("stopUi/WinMain/btnMusic");
    btnMusicClose = find("stopUi/WinMain/btnMusicClose");
    WinPaues = find("stopUi/WinPaues");
    btnContinue = find("stopUi/WinPaues/btnContinue/Button");
    btnRetry = find("stopUi/WinPaues/btnRetry");
    btnBack = find("stopUi/WinPaues/btnBack");
    sptWin = find("stopUi/WinPaues/sptWin");
    sptLose = find("stopUi/sptLose");
    LabelLoseScore = label("stopUi/sptLose/LabelLoseScore");
    LabelLoseBest = label("stopUi/sptLose/LabelLoseBest");
    ADwindow = find("stopUi/ADwindow");
    closeButton = find("stopUi/ADwindow/close/Button");
    watchButton = find("stopUi/ADwindow/watchButton/Button");
    LabelTitle = label("stopUi/ADwindow/LabelTitle");
    LabelDes = label("stopUi/ADwindow/LabelDes");
    LabelTimes = label("stopUi/ADwindow/LabelTimes");
    refreshButton = find("Props/refreshButton/Button");
    delButton = find("Props/delButton/Button");
    addButton = find("Props/addButton/Button");
    // SetToolButton works out its index in this same order, so the two must change together.
    toolCounts = {label("Props/refreshButton/LabelCount"), label("Props/delButton/LabelCount"),
                  label("Props/addButton/LabelCount")};
    animAdd = find("animAdd");
    animDel = find("animDel");
    LabelToolTip = label("LabelToolTip");
    Show(animAdd, false);
    Show(animDel, false);
    // The panel follows pause_ through these hooks: code that wants it up or down changes the
    // state of pause_ and does not show or hide the panel directly.
    pause_.onPause = [this] { ShowPausePanel(); };
    pause_.onResume = [this] { HideScreens(); };
    BuildPresses();
}

bool UiManager::overlayShown() const { return stopUi && stopUi->activeSelf(); }
// The overlay has to be tested too: HideScreens hides stopUi but leaves sptLose's own flag set, so
// after a lost game that flag alone would still say the lose screen is up.
bool UiManager::loseShown() const { return overlayShown() && sptLose && sptLose->activeSelf(); }
bool UiManager::pauseShown() const { return overlayShown() && WinPaues && WinPaues->activeSelf(); }

void UiManager::Update() {
    if (!create) return;
    // Renewed each frame, so a slot whose piece is no longer waiting has no enabled collider.
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (regions[i])
            if (auto* c = regions[i]->GetComponent<engine::Collider2D>()) c->enabled = create->model.waiting(static_cast<int>(i));
    // Once the change to the menu is under way, keys and taps are ignored.
    if (leaving()) return;
    // A screen that came up in this frame does not take the key or press that brought it.
    const bool fresh = shownFrame_ == time().frameCount;

    const bool back = BackPressed();
    lastBackKey = input().GetKey(engine::Key::Escape);
    // A key that is taken ends the frame's work, so a tap in the same frame is dropped. A screen
    // brought up earlier in frame 120 takes neither before frame 121.
    if (!fresh && OnKeys(back)) return;
    if (auto tap = TapThisFrame(); tap && !fresh) OnTap(*tap);
}

// The keys: the offer over a screen closes first; the lose screen retries or leaves; the tool
// windows take Return; on the board and on the pause panel the kit's pause and resume decide.
// A held piece takes the back key (it goes back) and the Pause key.
bool UiManager::OnKeys(bool back) {
    const bool reach = PressesReachMe();
    const bool held = create->keyboardHeld();
    // In order: pause, back, confirm. A held piece blocks the first two but not Return, and a back
    // press that `create` has already used is not used a second time here.
    const PauseKeys keys{reach && input().GetKeyDown(engine::Key::Pause) && !held, back && !held && !create->tookBackKey(),
                         reach && input().GetKeyDown(engine::Key::Return)};
    const bool window = ADwindow && ADwindow->activeSelf();
    // Tested before the lose screen because both can be up together: the first back press closes
    // the revive offer, and the next one goes to the lose card.
    if (keys.back && window) {
        OnCloseWindow();
        return true;
    }
    // Comes before the window's own Return test, so with the revive offer up Return goes to the
    // lose card and not to OnWatch.
    if (loseShown()) return AnswerCard({std::nullopt, keys.confirm, keys.back});
    if (window) {
        if (keys.confirm) OnWatch();
        // Without Return nothing was taken, so a tap in the same frame can still reach the
        // window's buttons.
        return keys.confirm;
    }
    switch (pause_.Ask(keys)) {
        case PauseAsk::Pause: ShowPause(); return true;
        case PauseAsk::Resume: OnContinue(); return true;
        case PauseAsk::Leave: OnBack(); return true;
        case PauseAsk::None: return false;
    }
    return false;
}

// Presses are known by the path of the pressed object under the interface root.
void UiManager::BuildPresses() {
    // The conditions are kept as functions, not values, so that they read the state of the screens
    // when they are called and not when the table is built.
    const auto overlay = [this] { return overlayShown(); };
    const auto window = [this] { return ADwindow && ADwindow->activeSelf(); };
    const auto paused = [this] { return pauseShown(); };
    // On the grid's own screen, and not while tool mode takes the presses for the grid.
    const auto playing = [this] { return !overlayShown() && create->model.toolType == toolsType::None; };
    presses_ = {
        {"stopUi/WinMain/btnMusic", overlay, [this] { OnMusicButton(false); }},
        {"stopUi/WinMain/btnMusicClose", overlay, [this] { OnMusicButton(true); }},
        {"stopUi/ADwindow/close/Button", window, [this] { OnCloseWindow(); }},
        {"stopUi/ADwindow/watchButton/Button", window, [this] { OnWatch(); }},
        // The revive window itself is no tap "anywhere" that retries.
        {"stopUi/ADwindow", [this, window] { return loseShown() && window(); }, {}},
        {"stopUi/WinPaues/btnContinue/Button", paused, [this] { OnContinue(); }},
        {"stopUi/WinPaues/btnRetry", paused, [this] { OnRetry(); }},
        {"stopUi/WinPaues/btnBack", paused, [this] { OnBack(); }},
        {"TopBar/playerSetting/button", [this] { return !overlayShown(); },
         [this] {
             // Just the tap clicks the button; the Pause key goes straight to ShowPause.
             ClickOf(pauseButton);
             ShowPause();
         }},
        {"Props/refreshButton/Button", playing, [this] { ShowToolWindow(AdCallback::Refresh); }},
        {"Props/delButton/Button", playing, [this] { ShowToolWindow(AdCallback::Clear); }},
        {"Props/addButton/Button", playing, [this] { ShowToolWindow(AdCallback::Add); }},
    };
    for (int i = 0; i < kSlotCount; ++i)
        presses_.Add({"selectZone/AddRegion" + std::to_string(i + 1),
                      [this, playing] { return playing() && NowClick == ClickType::ClickTypeNone; },
                      [this, i] {
                          // Slot 0 becomes the ClickType of value 1. The condition above then
                          // refuses another pick until NowClick is ClickTypeNone again.
                          NowClick = static_cast<ClickType>(i + 1);
                          create->PlaySound("effect_click");
                      }});
}

void UiManager::OnTap(const engine::Tap& tap) {
    // The table has the first say, and a tap it does not handle goes to the card. A tap on no
    // object has an empty path and an empty name, but is still passed as a tap, unlike the nullopt
    // that OnKeys passes.
    if (presses_.Dispatch(PathUnder(*root, tap.object.get()))) return;
    AnswerCard({tap.object ? tap.object->name() : std::string(), false, false});  // a tap anywhere else starts again
}

// OnTap calls this without asking which screen is up. It relies on card_, opened by ShowLose and
// closed by HideScreens, to answer None at other times.
bool UiManager::AnswerCard(const CardPresses& presses) {
    switch (card_.Answer(presses, time())) {
        case CardAnswer::Default: OnRetry(); return true;
        case CardAnswer::Other: OnBack(); return true;
        case CardAnswer::None: return false;
    }
    return false;
}

void UiManager::Close() {
    // Leaving a pause hides the screens through the onResume hook. When Resume returns false that
    // hook is not counted on, and they are hidden directly. Asking pause_ first keeps its state in
    // step with the panel.
    if (!pause_.Resume()) HideScreens();
}

// Resets the state behind the screens as well as their display. sptLose keeps its flag, so each
// method that shows the overlay again has to set it.
void UiManager::HideScreens() {
    card_.Close();
    Show(stopUi, false);
    Show(WinPaues, false);
    Show(ADwindow, false);
    window_ = AdCallback::None;
    // The music belongs to the screens over the game.
    if (create && create->musicMgr) create->musicMgr->StopMusic();
}

void UiManager::ShowPause() { pause_.Pause(); }

void UiManager::ShowPausePanel() {
    create->PutBackHeld();
    HideScreens();
    Show(stopUi, true);
    Show(WinPaues, true);
    Show(sptWin, true);
    Show(sptLose, false);
    shownFrame_ = time().frameCount;
    AdsManager::SHowIntl(engine(), "Pause1010");
    // Must follow the Show calls: it starts the music only while the overlay is up, and
    // HideScreens has just stopped it.
    RefreshMusicButtons();
}

void UiManager::ShowLose() {
    // Has to come first: it closes the card, hides the overlay and sets window_ to None, all of
    // which the steps below set up anew.
    Close();
    Show(stopUi, true);
    Show(sptWin, false);
    Show(sptLose, true);
    shownFrame_ = time().frameCount;
    card_.Open(time());
    if (LabelLoseScore) LabelLoseScore->text = std::to_string(create->model.Score);
    AdsManager::SHowIntl(engine(), "GameOver1010");
    create->PlaySound("effect_level_win");
    SetBest(create->BestScore());
    const std::string best = Text(engine(), "blocks1010.lose_best", {{"best", std::to_string(create->BestScore())}});
    if (LabelLoseBest) LabelLoseBest->text = best;
    // The revive offer: its watch button plays on, its close button leaves the lose screen.
    window_ = AdCallback::Restart;
    // Needs create's model, as the uses left decide whether the watch button can be pressed.
    SetRewardTexts(AdCallback::Restart);
    Show(ADwindow, true);
    // Makes the next OnCloseWindow keep the lose screen instead of closing everything.
    isReStartClose = true;
}

void UiManager::ShowToolWindow(AdCallback tool) {
    create->PutBackHeld();
    // A tool other than Refresh or Clear is taken for Add.
    ClickOf(tool == AdCallback::Refresh ? refreshButton : tool == AdCallback::Clear ? delButton : addButton);
    Close();
    Show(stopUi, true);
    Show(sptLose, false);
    Show(ADwindow, true);
    shownFrame_ = time().frameCount;
    // Set after Close, which resets it to None. OnWatch reads it to know which tool to pass on.
    window_ = tool;
    SetRewardTexts(tool);
}

namespace {

// What each reward window offers, and the count it spends.
struct Offer {
    AdCallback tool;
    const char* title;  // catalog keys
    const char* description;
    // A pointer to a member, so one table serves all the windows and the count is read from the
    // model at the time of the call.
    int Game1010::*count;
};
constexpr Offer kOffers[] = {
    {AdCallback::Refresh, "blocks1010.refresh_title", "blocks1010.refresh_text", &Game1010::RefreshTime},
    {AdCallback::Clear, "blocks1010.delete_title", "blocks1010.delete_text", &Game1010::delTime},
    {AdCallback::Add, "blocks1010.add_title", "blocks1010.add_text", &Game1010::addTime},
    {AdCallback::Restart, "blocks1010.revive_title", "blocks1010.revive_text", &Game1010::RestartTime},
};

}  // namespace

void UiManager::SetRewardTexts(AdCallback tool) {
    const auto offer = std::find_if(std::begin(kOffers), std::end(kOffers), [tool](const Offer& o) { return o.tool == tool; });
    // A tool without a row, such as None, leaves the labels and the button as they were.
    if (offer == std::end(kOffers)) return;
    const std::string title = Text(engine(), offer->title);
    const std::string description = Text(engine(), offer->description);
    const int count = create->model.*(offer->count);
    if (LabelTitle) LabelTitle->text = title;
    if (LabelDes) LabelDes->text = description;
    const std::string left = Text(engine(), "blocks1010.uses_left", {{"count", std::to_string(count)}});
    if (LabelTimes) LabelTimes->text = left;
    if (watchButton)
        if (auto* ex = watchButton->GetComponent<ButtonEx>()) ex->SetInteractable(count > 0);
}

void UiManager::OnWatch() {
    ClickOf(watchButton);
    // Copied before Close, which sets window_ to None; Showabs would otherwise be given None.
    const AdCallback tool = window_;
    if (tool == AdCallback::Restart) {
        // A revive takes the lose screen down at once, before Showabs runs. A tool window is not
        // closed here.
        Close();
        SetRewardTexts(AdCallback::Restart);
    }
    create->Showabs(tool);
}

void UiManager::OnCloseWindow() {
    ClickOf(closeButton);
    // True after ShowLose, when the window being closed is the revive offer and not a tool window.
    if (isReStartClose) {
        // The revive refused: the lose screen stays with the final board and score until the
        // player taps or presses Return (a new game) or Escape (the menu).
        isReStartClose = false;
        create->KeepBest();
        // Hides the offer alone. Close would take the lose screen down with it and close its card.
        Show(ADwindow, false);
        window_ = AdCallback::None;
        shownFrame_ = time().frameCount;
        return;
    }
    Close();
}

void UiManager::OnContinue() {
    create->PlaySound("effect_click");
    ClickOf(btnContinue);
    Close();
}

void UiManager::OnRetry() {
    create->PlaySound("effect_click");
    ClickOf(btnRetry);
    Close();
    // Return can retry while the revive offer is still open. If the flag stayed set, the next tool
    // window would be closed as if it were that offer.
    isReStartClose = false;
    // Before OnRestart, so that it works on the game that is ending and not on the new one.
    create->KeepBest();
    create->OnRestart(true);
}

void UiManager::OnBack() {
    // A second press during the change does nothing, and without saveOnLeave there is no way to
    // leave, so not even the click is played.
    if (leaving() || !create->saveOnLeave) return;
    create->PlaySound("effect_click");
    ClickOf(btnBack);
    // Saved, then the menu; a menu that fails to load leaves the game going, and Back may be tried again.
    create->saveOnLeave->BackToMenu(kLeavingSeconds);
}

bool UiManager::leaving() const { return create && create->saveOnLeave && create->saveOnLeave->leaving(); }

void UiManager::RefreshMusicButtons() {
    // One of the two buttons shows at a time: btnMusic while audio is on, btnMusicClose while it
    // is off.
    const bool on = Config::Of(engine()).AudioOn();
    Show(btnMusic, on);
    Show(btnMusicClose, !on);
    // Music already playing is left alone, so repeated calls do not start it over.
    if (overlayShown() && WinMain && WinMain->activeSelf() && create && create->musicMgr && !create->musicMgr->musicPlaying())
        create->PlaySound(kMusicClip);
}

void UiManager::OnMusicButton(bool turnOn) {
    ClickOf(turnOn ? btnMusicClose : btnMusic);
    // Stored before RefreshMusicButtons, which reads the setting back to choose the button.
    Config::Of(engine()).SetAudioOn(turnOn);
    if (!turnOn && create->musicMgr) create->musicMgr->StopMusic();
    RefreshMusicButtons();
}

void UiManager::SetScore(int score) {
    if (LabelScore) LabelScore->text = std::to_string(score);
}

void UiManager::SetBest(int best) {
    if (LabelHighScore) LabelHighScore->text = std::to_string(best);
}

void UiManager::SetToolButton(AdCallback tool, bool on, int count) {
    // Takes Refresh, Clear or Add. Restart must not be passed: it would land on index 2 and change
    // the add button.
    const std::size_t index = tool == AdCallback::Refresh ? 0 : tool == AdCallback::Clear ? 1 : 2;
    engine::GameObject* button = index == 0 ? refreshButton : index == 1 ? delButton : addButton;
    if (button)
        if (auto* ex = button->GetComponent<ButtonEx>()) ex->SetInteractable(on);
    if (toolCounts[index]) toolCounts[index]->text = std::to_string(count);
}

void UiManager::ShowToolMode(toolsType type) {
    Show(animDel, type == toolsType::del);
    Show(animAdd, type == toolsType::add);
    if (!LabelToolTip) return;
    LabelToolTip->gameObject().SetActive(type != toolsType::None);
    // The hidden label keeps its old text, which is replaced the next time a tool mode starts.
    if (type == toolsType::None) return;
    const std::string tip = Text(engine(), type == toolsType::del ? "blocks1010.tip_delete" : "blocks1010.tip_add");
    LabelToolTip->text = tip;
}

}  // namespace orchard::blocks1010
