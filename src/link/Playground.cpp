/*
 * Carries one attempt at a level from the profile's choice to a stored result. Start reads mode
 * and level, parses the level text and starts InitLater, which deals the board and sets State to
 * Playing; from then on the fixed step drains millisLeft_ until GameFailed, while GameOver scores
 * a win. State is what the parts share: the pause and both endings set it before they wait, so the
 * clock stops at once and the panels follow. A board dealt elsewhere enters through
 * PlayDealtBoard, and Start then leaves it alone. Scene changes go through SaveOnLeave, and the
 * next play scene finds its level in the profile.
 */
#include "link/Playground.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "bridge/AdsManager.h"
#include "bridge/PaymentReports.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/BoardReports.h"
#include "link/BoardText.h"
#include "link/FruitItem.h"
#include "link/LevelCheck.h"
#include "link/ToolBar.h"
#include "link/WinPanel.h"
#include "profile/Config.h"
#include "kit/SaveOnLeave.h"
#include "kit/SoundEffect.h"

namespace orchard {

namespace {

// The k-th board a run deals starts from the run's seed + k, so that with --seed N the first
// board is the one "orchard-levels board FILE LEVEL --seed N" prints.
struct DealSeeds {
    std::uint64_t base = 1;
    // Counts the boards dealt so far; Deal adds it to the base before raising it, so the first
    // board gets the base itself.
    std::uint64_t dealt = 0;
};

constexpr double kLeavingSeconds = 0.5;

}  // namespace

// The switch has no default, so a compiler can warn when a new state lacks a name; a value outside
// the enum falls through to "Unknown". BoardReport prints these names, so whatever reads the
// report depends on their spelling.
std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::WaitingForStart:
            return "WaitingForStart";
        case GameState::Playing:
            return "Playing";
        case GameState::Paused:
            return "Paused";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Guiding:
            return "Guiding";
    }
    return "Unknown";
}

Config& Playground::profile() const {
    return Config::Of(engine());
}

// A board on play answers with its own level data, which for a given board need not be the
// engine's shared LevelData. Before a board exists the shared one stands in.
const LevelData& Playground::data() const {
    return map ? map->data() : LevelData::Of(engine());
}

// Rounds to the nearest millisecond and stops at zero: 1.5 gives 1500, -2 gives 0. The bar is
// redrawn here, so callers need not do it.
void Playground::SetTimeLeft(float seconds) {
    millisLeft_ = std::max<std::int64_t>(0, std::llround(static_cast<double>(seconds) * 1000.0));
    UpdateTimeBar();
}

void Playground::Awake() {
    Instance = this;
    // Play keeps no game of its own to save (a won level is stored as it is won): the leave
    // piece only makes its scene changes.
    SaveOnLeave* leave = gameObject().GetComponent<SaveOnLeave>();
    leave_ = leave ? leave : &gameObject().AddComponent<SaveOnLeave>();
    // The report service keeps this closure and may call it after the controller is gone, so it
    // holds a Ref that it can test instead of a bare this.
    engine::Ref<Playground> self(this);
    BoardReports::Of(engine()).Serve([self]() -> std::optional<std::string> {
        if (!self) return std::nullopt;
        return self->BoardReport();
    });
    // The native side reports the extra time's purchase to this controller.
    bridge::PaymentReports::Of(engine()).Route(kTimePurchase, {"Playground", "AddTimeBought"});
}

void Playground::Start() {
    Instance = this;
    // PlayDealtBoard has already set the times, the clock and State; loading a level here would
    // overwrite them.
    if (boardGiven_) return;
    Config& config = profile();
    // LoadLevel takes the mode and level from the profile, so the profile has to be loaded first.
    if (!config.IsLoaded()) config.LoadAll();
    if (!LoadLevel()) {
        StartRoutine(RefuseLevel());
        return;
    }
    if (ToolBar* bar = toolbar.get()) {
        // Time1 is the full time and so the length of the bar; the markers for Time2 and Time3 are
        // placed relative to it. This has to follow LoadLevel, which fills the three times.
        if (engine::GameObject* star = bar->Star2.get()) star->localPosition.x = StarMarkerX(Time2, Time1);
        if (engine::GameObject* star = bar->Star3.get()) star->localPosition.x = StarMarkerX(Time3, Time1);
        bar->SetLevel(attempt_.level);
        bar->SetMyCoin(config.MyCoin());
    }
    FitScreen();
    UpdateTimeBar();
    SoundEffect::Instance(engine()).PlayBgm(true, attempt_.mode);
    AskRate(false);
    StartRoutine(InitLater());
}

// Fills attempt_ through references, then the times and the clock. A false return leaves the times
// and the clock untouched and State at WaitingForStart, so nothing counts down while RefuseLevel
// shows its message.
bool Playground::LoadLevel() {
    Config& config = profile();
    // A profile from elsewhere may name a mode or level the game does not have.
    int& mode = attempt_.mode;
    int& level = attempt_.level;
    mode = config.CurrentMode();
    if (mode < 1 || mode > 3) {
        log().Warning("the profile's mode " + std::to_string(mode) + " is not 1 to 3; playing Easy");
        mode = std::clamp(mode, 1, 3);
        config.SetCurrentMode(mode);
    }
    level = config.CurrentLevel();
    if (level < 1 || level > kLastLevel) {
        log().Warning("the profile's level " + std::to_string(level) + " is not 1 to 100");
        // Out of range goes to the nearest end: 0 becomes 1 and 140 becomes 100. The corrected
        // level is written back so that the profile and attempt_ agree.
        level = std::clamp(level, 1, kLastLevel);
        config.SetCurrentLevel(level);
    }
    // Mode 2 with level 37 gives "normal37".
    levelString = (mode == 1 ? "easy" : mode == 2 ? "normal" : "challenge") + std::to_string(level);
    IsShowingStorePage = false;

    // Without its text the load plays Easy 1 instead; such a win is no win of this level.
    const std::string resource = LevelResourceName(level, config);
    credited_ = resources().Text(resource).has_value();
    if (!credited_) log().Warning("no level text \"" + resource + "\"; Easy 1 is played and its result is not stored");

    LevelData& d = LevelData::Of(engine());
    const engine::Vec2 screen = engine().platform().screenSize;
    const ParseResult parsed = d.LoadDataFromLocal(level, resources(), config, screen.x, screen.y, &log());
    // An empty text from LevelRefusal means the level can be played; otherwise it holds the reason
    // for the log.
    if (const std::string refused = LevelRefusal(parsed, d); !refused.empty()) {
        log().Error(levelString + " cannot be played: " + refused);
        return false;
    }
    Time1 = d.Time1;
    Time2 = d.Time2;
    Time3 = d.Time3;
    SetTimeLeft(Time1);
    return true;
}

engine::Routine Playground::RefuseLevel() {
    if (engine::GameObject* message = LevelMessage.get()) message->SetActive(true);
    co_await engine::Seconds(2);
    StartRoutine(GoBack());
}

void Playground::FitScreen() {
    const engine::Vec2 screen = engine().platform().screenSize;
    // Without a height there is no ratio to compute, and the division below would be by zero.
    if (screen.y <= 0) return;
    // The factor is the screen's width to height measured against 3:4: 768 by 1024 gives 1, 1080
    // by 1920 gives 0.75.
    if (ToolBar* bar = toolbar.get()) bar->FitScreen(screen.x / screen.y * 4.0f / 3.0f);
}

engine::Routine Playground::InitLater() {
    co_await engine::Seconds(0.1);
    // The board is dealt before State says Playing, because the clock and the input act on the
    // board as soon as they see that state. No wait lies between that change and the guide, so not
    // one tick is lost before the guide holds the clock.
    Deal();
    State = GameState::Playing;
    // A newcomer's first level waits for the first link before its clock runs.
    const bool firstLevel = attempt_.Between(1, 1, 1);
    if (credited_ && !boardGiven_ && !profile().EnterFirstLevel() && firstLevel) ShowFirstGuide();
    co_await engine::Seconds(1);
    doIceShine();
    Config& config = profile();
    // The flag is set only now, a second after the guide's check above has read it; set earlier,
    // it would keep the guide from showing.
    if (!config.EnterFirstLevel() && firstLevel) config.SetEnterFirstLevel(true);
    if (engine::GameObject* pool = PanelPool.get()) {
        if (config.isLongScreen)
            pool->localScale = {0.83f, 0.83f};
        else if (config.isFullScreen)
            pool->localScale = {0.88f, 0.88f};
    }
}

void Playground::Deal() {
    // The base is read once, on the first deal, before the line below reseeds the generator. Later
    // deals reuse the stored base: with base 40 the boards start from 40, 41, 42.
    auto& seeds = engine().Shared<DealSeeds>([this] {
        auto s = std::make_unique<DealSeeds>();
        s->base = random().SeedValue();
        return s;
    });
    random().Seed(seeds.base + seeds.dealt++);
    // ownMap_ owns the board and map merely points at it, since map may instead point at a board
    // that belongs to someone else.
    ownMap_ = std::make_unique<Map>(random(), LevelData::Of(engine()), &BoardShow());
    map = ownMap_.get();
    map->selection = this;
    map->InitMap();
    map->InitSeg();
    map->InitFruits();
    const float scale = map->CellScale();
    if (engine::GameObject* marker = SelectSprite.get()) {
        marker->localScale = {scale, scale};
        marker->SetActive(false);
    }
    if (engine::GameObject* cursor = KeyCursor.get()) cursor->localScale = {scale, scale};
    // The cursor starts in the middle, by whole-number division: 9 columns give column 4.
    cursor_ = {map->XMax() / 2, map->YMax() / 2};
}

// The three flags do separate work: boardGiven_ turns Start away, credited_ keeps a win out of the
// profile, and clockRuns_ holds the countdown. The board stays the caller's and must live as long
// as this controller uses it.
void Playground::PlayDealtBoard(Map& board) {
    boardGiven_ = true;
    credited_ = false;
    clockRuns_ = false;
    map = &board;
    map->selection = this;
    const LevelData& d = board.data();
    attempt_.mode = std::clamp(profile().CurrentMode(), 1, 3);
    attempt_.level = d.CurrentLevel;
    Time1 = d.Time1;
    Time2 = d.Time2;
    Time3 = d.Time3;
    SetTimeLeft(Time1);
    board.nIce = d.IceNumber;
    State = GameState::Playing;
}

void Playground::ShowFirstGuide() {
    if (!map || !map->FindCanLink()) return;
    Slot* a = map->lastLink1;
    Slot* b = map->lastLink2;
    // The pair remembered by the search is used only if it is two different slots that both still
    // hold a fruit; otherwise FindLastTwo is asked for one.
    if (!a || !b || a == b || !a->occupied() || !b->occupied()) map->FindLastTwo(a, b);
    if (!a || !b) return;
    // Set only once a pair is in hand, because this flag stops the clock: a board without a pair
    // to show starts its countdown straight away.
    guiding_ = true;
    ShowHintMark(*a, *b);
    if (engine::GameObject* guide = FirstGuide.get()) guide->SetActive(true);
}

void Playground::EndFirstGuide() {
    // Calls without a running guide do nothing. Clearing the flag is what lets the countdown
    // start.
    if (!guiding_) return;
    guiding_ = false;
    if (engine::GameObject* guide = FirstGuide.get()) guide->SetActive(false);
}

// The countdown runs on fixed steps while the level is played and nothing is shown over it.
void Playground::FixedUpdate() {
    if (State != GameState::Playing || IsShowingStorePage || GoRateIt || !clockRuns_ || guiding_) return;
    // The step is rounded to whole milliseconds, so a step of 0.02 seconds takes exactly 20 from
    // the clock and no fraction builds up over a long level.
    const std::int64_t step = std::llround(time().fixedDeltaTime * 1000.0);
    millisLeft_ = CountDown(millisLeft_, step);
    if (CrossedSmileMark(millisLeft_, step)) Smile();
    UpdateTimeBar();
    // The test is for exactly zero, so CountDown has to stop there and not pass below it.
    if (millisLeft_ == 0 && State == GameState::Playing) GameFailed();
}

void Playground::UpdateTimeBar() {
    engine::ClipPanel* mask = ProgressBarMask.get();
    if (!mask) return;
    const BarClip clip = TimeBarClip(TimeLeft(), Time1);
    mask->offset = {clip.centerX, 0};
    mask->size = {clip.width, kTimeBarHeight};
}

// Now and then a fruit smiles at the player, a pick among the fruits on the board.
void Playground::Smile() {
    // With no fruit left the range below would run from 0 to -1; with 12 left it picks from 0 to
    // 11.
    if (!map || map->remainingBlocks <= 0 || map->Slots.empty()) return;
    Slot* slot = SmilingSlot(*map, random().RangeInclusive(0, map->remainingBlocks - 1));
    // The selected fruit is busy showing that it is selected.
    if (slot && slot != selected) BoardShow().Smile(*slot);
}

void Playground::GameFailed() {
    // A second call would open another panel and play the sound again, so the first one to set
    // GameOver wins.
    if (State == GameState::GameOver) return;
    PlaySound(SoundEffect::Failed);
    SoundEffect::Instance(engine()).PlayBgm(false, attempt_.mode);
    State = GameState::GameOver;
    OpenEndCard("btnRetry");
    // Each loss starts with no purchase under way, so one left over from an earlier loss does not
    // carry into this one.
    timePurchase_ = TimePurchase::None;
    if (engine::GameObject* marker = SelectSprite.get()) marker->SetActive(false);
    if (engine::GameObject* cursor = KeyCursor.get()) cursor->SetActive(false);
    if (engine::GameObject* panel = engine().Instantiate("Prefabs/FailedPanel", PanelPool.get())) {
        panel->SetName("FailedPanel");
        panel->localScale = {1, 1};
        if (!profile().IsSupportIAP())
            if (engine::GameObject* iap = panel->FindDescendant("btnTimeIAP")) iap->SetActive(false);
    }
    if (map) BoardShow().FallOff(*map);
    AdsManager::SHowIntl(engine(), "LLKFail");
}

// State changes before the first wait, which stops the countdown: millisLeft_ is still the time at
// which the level was won when the score is worked out.
engine::Routine Playground::GameOver() {
    PlaySound(SoundEffect::Win);
    SoundEffect::Instance(engine()).PlayBgm(false, attempt_.mode);
    State = GameState::GameOver;
    OpenEndCard("btnNext");
    if (engine::GameObject* marker = SelectSprite.get()) marker->SetActive(false);
    if (engine::GameObject* cursor = KeyCursor.get()) cursor->SetActive(false);
    // The chain the last link belongs to closes with the level and is paid now, and the result
    // is stored before the wait: a back key in that second keeps both.
    CloseComboChain();
    const LevelResult result = ScoreWin(Time1, Time2, Time3, millisLeft_, combo.TotalCombo, boughtMillis_);
    // Kept for uncredited plays too, so result() can be read even where nothing is stored.
    result_ = result;
    if (credited_) StoreWin(profile(), attempt_.mode, attempt_.level, result);
    co_await engine::Seconds(1);
    engine::GameObject* panel = engine().Instantiate("Prefabs/WinPanelFrame", PanelPool.get());
    if (!panel) co_return;
    panel->SetName("WinPanelFrame");
    panel->localScale = {1, 1};
    if (auto* win = panel->GetComponent<WinPanel>())
        win->UpdateResult(result.timeUsed(), combo.TotalCombo, result.score, result.stars);
}

void Playground::OnApplicationPause(bool paused) {
    if (paused && State == GameState::Playing && !IsShowingStorePage && !leaving()) StartRoutine(DoPause());
}

// The clock stops at once through State, while the panel and the scattering fruits follow half a
// second later. What happened in between is checked after the wait.
engine::Routine Playground::DoPause() {
    State = GameState::Paused;
    pause_.Pause();
    if (engine::GameObject* marker = SelectSprite.get()) marker->SetActive(false);
    if (engine::GameObject* cursor = KeyCursor.get()) cursor->SetActive(false);
    co_await engine::Seconds(0.5);
    // Continued within the half second: the board stays as it is.
    if (State != GameState::Paused || pausedPanel_) co_return;
    const Config& config = profile();
    if (engine::GameObject* pool = PausePool.get()) {
        if (config.isLongScreen)
            pool->localScale = {0.85f, 0.85f};
        else if (config.isFullScreen)
            pool->localScale = {0.9f, 0.9f};
    }
    if (engine::GameObject* panel = engine().Instantiate("Prefabs/PausedPanel", PausePool.get())) {
        panel->SetName("PausedPanel");
        pausedPanel_ = panel;
    }
    if (map) {
        // The board view asks this condition back while it scatters, so it has to hold up when
        // play has resumed or the controller is gone.
        engine::Ref<Playground> self(this);
        BoardShow().Scatter(*map, [self] { return self && self->State == GameState::Paused; });
    }
    AdsManager::SHowIntl(engine(), "LLKPause");
}

engine::Routine Playground::DoContinue() {
    // A second press during the half second's wait is dropped. The flag is cleared before State is
    // checked, so a continue that comes to nothing does not block the next one.
    if (continuing_) co_return;
    continuing_ = true;
    co_await engine::Seconds(0.5);
    continuing_ = false;
    if (State != GameState::Paused) co_return;
    if (engine::GameObject* panel = pausedPanel_.get()) {
        PlayOn(panel, "PanelHide");
        // The panel lives one more second for its hiding animation; under its new name a search
        // for "PausedPanel" no longer finds it.
        panel->SetName("PausedPanelHiding");
        engine().Destroy(*panel, 1);
    }
    // DoPause gives up while this is set, so it must be cleared for the next pause to get a panel.
    pausedPanel_ = nullptr;
    State = GameState::Playing;
    pause_.Resume();
    if (map) {
        BoardShow().Gather(*map);
        ShowSelectionMarks();
    } else if (cursorShown_) {
        if (engine::GameObject* cursor = KeyCursor.get()) cursor->SetActive(true);
    }
}

// The marker is put back on the selected slot's present position; the cursor object is just
// switched on where it stands.
void Playground::ShowSelectionMarks() {
    if (selected)
        if (engine::GameObject* marker = SelectSprite.get()) {
            marker->SetWorldPosition(selected->Position);
            marker->SetActive(true);
        }
    if (cursorShown_)
        if (engine::GameObject* cursor = KeyCursor.get()) cursor->SetActive(true);
}

SceneBoardView& Playground::BoardShow() {
    // Built on first use and then kept, because the board made in Deal holds a pointer to it.
    if (!boardView_) boardView_ = std::make_unique<SceneBoardView>(engine());
    return *boardView_;
}

void Playground::OpenContinue() {
    StartRoutine(DoContinue());
}

// Every way out of play is a scene change through the leave piece: the leaving moment passes
// while the next scene loads, and a scene that cannot be loaded leaves the player where he was.
engine::Routine Playground::DoRetry() {
    // Retry loads the play scene afresh; as the profile's level is unchanged, its Start deals the
    // same level again.
    if (SaveOnLeave* leave = leave_.get()) leave->LeaveFor("Playground", kLeavingSeconds);
    co_return;
}

engine::Routine Playground::DoNext() {
    SaveOnLeave* leave = leave_.get();
    // A second press while the scene is changing ends here, before the profile is touched.
    if (!leave || leave->leaving()) co_return;
    // There is no level after the last: back to the chooser.
    if (!attempt_.HasNext()) {
        leave->LeaveFor("LevelSelect", kLeavingSeconds);
        co_return;
    }
    // The next level is the current one from now on, unless its scene cannot be loaded.
    const int level = attempt_.level;
    // Written before leaving because the new scene reads its level from the profile. From level 12
    // the profile says 13, and if the scene cannot be loaded the callback puts back the 12 it
    // captured.
    profile().SetCurrentLevel(level + 1);
    leave->LeaveFor("Playground", kLeavingSeconds, [this, level] { profile().SetCurrentLevel(level); });
}

engine::Routine Playground::GoBack() {
    SaveOnLeave* leave = leave_.get();
    if (!leave || leave->leaving()) co_return;
    // The music stops only after the checks above, so a press that leads nowhere does not silence
    // it.
    SoundEffect::Instance(engine()).PlayBgm(false, attempt_.mode);
    leave->LeaveFor("LevelSelect", kLeavingSeconds);
}

bool Playground::leaving() const {
    const SaveOnLeave* leave = leave_.get();
    return leave && leave->leaving();
}

std::string Playground::BoardReport() const {
    std::string out = map ? BoardText(*map) : "";
    // Even the largest 64-bit count of milliseconds gives 16 digits before the point, so 32
    // characters are enough. A clock of 83456 is printed as 83.46.
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(millisLeft_) / 1000.0);
    out += "State=" + std::string(GameStateName(State)) + " TimeLeft=" + time +
           " MyCoin=" + std::to_string(profile().MyCoin()) +
           " remainingBlocks=" + std::to_string(map ? map->remainingBlocks : 0) + "\n";
    return out;
}

// A missing object or one without an Animator is passed over, so callers can hand in a Ref's
// pointer unchecked.
void Playground::PlayOn(engine::GameObject* object, std::string_view state) const {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

void Playground::PlaySound(const std::vector<std::string>& table) const {
    SoundEffect::Instance(engine()).PlaySound(table, 0);
}

}  // namespace orchard
