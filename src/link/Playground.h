#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"
#include "engine/Taps.h"
#include "link/Map.h"
#include "link/PlayRules.h"
#include "link/SceneBoardView.h"

namespace orchard {

class Config;
class ToolBar;
class FruitItem;

enum class GameState : std::int32_t { WaitingForStart = 0, Playing = 1, Paused = 2, GameOver = 3, Guiding = 4 };
std::string_view GameStateName(GameState state);

// The controller of the play scene "Playground": it loads the level, deals the board, runs the
// clock and the time bar, turns taps and keys into actions, links fruits, counts combos and
// pays coins, thaws ice, and ends the level won or lost.
class Playground : public engine::Behaviour, public Selection {
public:
    // The controller of the running play scene; null once it is gone.
    static inline engine::Ref<Playground> Instance;
    static constexpr const char* kSceneName = "Playground";

    static constexpr int kBombPrice = 300;
    static constexpr int kHintPrice = 100;
    static constexpr int kRefreshPrice = 300;
    static constexpr int kTimePrice = 900;
    // The extra time's purchase on the native side, and the coins that come with it.
    static constexpr int kTimePurchase = 888;
    static constexpr int kTimePurchaseCoins = 888;
    static constexpr int kRateReward = 5000;
    static constexpr float kExtraSeconds = 10;
    static constexpr int kLastLevel = 100;

    // Scene objects, wired by the scene's builder.
    engine::Ref<ToolBar> toolbar;
    engine::Ref<engine::ClipPanel> ProgressBarMask;
    engine::Ref<engine::GameObject> SelectSprite;
    engine::Ref<engine::GameObject> ComboText;
    engine::Ref<engine::Label> ComboNumber;
    engine::Ref<engine::GameObject> ComboGameObject;
    engine::Ref<engine::Label> AddCoinText;
    engine::Ref<engine::Label> AddCoinNumber;
    engine::Ref<engine::GameObject> goAddCoin;
    engine::Ref<engine::Label> CoinLabel;
    engine::Ref<engine::GameObject> PanelPool;
    engine::Ref<engine::GameObject> PausePool;
    // The keyboard's cell cursor and the message shown when a level cannot be played.
    engine::Ref<engine::GameObject> KeyCursor;
    // The hint's marks: "HintFrame1", "HintFrame2" on the pair, "HintLine0" to "HintLine2" along
    // the path. They stay until a pair is linked or kHintSeconds have passed.
    engine::Ref<engine::GameObject> HintMark;
    static constexpr double kHintSeconds = 5;
    // The first play ever (Easy 1 before the profile's EnterFirstLevel): a line that says how
    // to link, shown with the hint's marks on a linkable pair until the first link.
    engine::Ref<engine::GameObject> FirstGuide;
    bool guiding() const { return guiding_; }
    engine::Ref<engine::GameObject> LevelMessage;

    GameState State = GameState::WaitingForStart;
    Map* map = nullptr;
    bool IsShowingStorePage = false;
    std::string levelString;
    int LevelClicked = 0;
    bool PendingBomb = false;
    float Time1 = 0, Time2 = 0, Time3 = 0;
    Slot* selected = nullptr;
    // Game-clock time of the last link; long ago until the first.
    static constexpr double kNoLink = -1e9;
    double LastTime = kNoLink;
    int nCombo = 0;
    bool isCombo = false;
    float comboThreshold = 2;
    int lastCombo = 0;
    bool isCountingCombo = false;
    int TotalCombo = 0;
    engine::Ref<engine::GameObject> GuidePannel;
    engine::Ref<engine::GameObject> GoRateIt;
    // Play asks the store to open on its coin page; the store itself is out of play's reach
    // and never reads it.
    bool ShowByCoinPage = false;

    // The clock, kept in whole milliseconds.
    float TimeLeft() const { return static_cast<float>(millisLeft_) / 1000.0f; }
    void SetTimeLeft(float seconds);
    std::int64_t millisLeft() const { return millisLeft_; }

    // Registers the native side's messages (AddTimeBought, GoStorePages, OpenContinue).
    Playground();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // Leaving the app while the clock runs pauses the level, so that its pause panel greets the
    // player on return and play goes on only when they choose.
    void OnApplicationPause(bool paused) override;

    engine::Routine InitLater();
    void GameFailed();
    // The level is won: the result is stored at once, the panel follows a second later.
    engine::Routine GameOver();
    engine::Routine DoPause();
    engine::Routine DoContinue();
    engine::Routine DoRetry();
    engine::Routine DoNext();
    engine::Routine GoBack();
    void OpenContinue();

    // Touch on the board at a world point.
    void TouchBegun(engine::Vec2 pos);
    void ShowGuide(bool show, const Slot* s);
    void UpdateCombo(engine::Vec2 p, bool isLink);
    // The combo reward, started by every link that extends a chain.
    engine::Routine addCoin();
    // The grass reward of a linked pair.
    engine::Routine addCoin(const Slot& s1, const Slot& s2);
    void doIceShine();
    void DoIceBreak();
    // Not enough coins: the store offer, or a message where coins cannot be bought.
    engine::Routine GoStore();
    // The coin button: the store over play, or a message where coins cannot be bought.
    void GoStoreNow();
    // The store over play has closed (told by the tool bar): the clock runs again.
    void BackFromStore();
    // The native side's answer to the store offer: "2" asks for the coin page.
    void GoStorePages(const std::string& type);
    // The extra time of the failed panel: bought by coins, or asked of the native side.
    engine::Routine DoAdd5Sec();
    // The native side's report that the extra time was paid; only a pending purchase counts.
    void AddTimeBought();
    void AskRate(bool forceRate);
    engine::Routine RateAfterASec();
    void GoRate();

    // Seconds bought after lost levels in this attempt: the win counts them as used.
    float BoughtSeconds() const { return static_cast<float>(boughtMillis_) / 1000.0f; }
    // A purchase of extra time was asked of the native side and its report has not come.
    bool timePurchasePending() const { return timePurchase_ == TimePurchase::Paid; }

    // Plays a board dealt elsewhere through this controller: the level tools' bot taps its
    // pairs as a player would. No level is loaded, the clock stands (the bot counts its own
    // time) and nothing is credited to the profile.
    void PlayDealtBoard(Map& board);

    // What a player or a bot outside can read: the board as text, then
    // "State=... TimeLeft=... MyCoin=... remainingBlocks=...".
    std::string BoardReport() const;

    // The result of the level won in this attempt, once it is won.
    const std::optional<LevelResult>& result() const { return result_; }
    bool leaving() const { return leaving_; }
    int mode() const { return mode_; }
    int level() const { return level_; }
    // The keyboard cursor's cell.
    GridCell cursor() const { return cursor_; }

    // Selection: the board carries the selection along when it shifts.
    Slot* Selected() const override { return selected; }
    void SetSelected(Slot* slot) override { selected = slot; }
    void PlaceMarker(const Slot& slot) override;

private:
    Config& profile() const;
    bool LoadLevel();
    engine::Routine RefuseLevel();
    void Deal();
    void FitScreen();
    void UpdateTimeBar();
    void Smile();
    void HandlePress(const engine::Tap& tap);
    void HandleTool(const std::string& name, engine::GameObject* button);
    void UseHint();
    void ShowHintMark(const Slot& a, const Slot& b);
    void HideHintMark();
    void UseRefresh();
    void ToggleBomb();
    void TapLevelLabel();
    void AnswerRate(bool yes);
    // Opens the store over play unless one is there already (also while one is closing).
    void OpenStore();
    void WatchStore();
    // The lost level goes on: ten seconds on the clock, the failed panel away, the fruits back.
    void GrantTime(bool purchased);
    void HandleKeys();
    bool PanelKeys();
    void MoveCursor(int dx, int dy);
    void Select(Slot& slot);
    void ClearSelection();
    void LinkPair(Slot& tapped, Slot& other);
    void UseBomb(Slot& slot);
    void BoardCleared();
    // Ends the running chain and pays it: links - 1 coins for a chain of two links or more.
    void CloseComboChain();
    void ShowCoinReward(engine::Vec2 at, int coins, const std::string& text, double rise, double fly);
    void AddCoins(int coins);
    void ShowCoins();
    void PlayOn(engine::GameObject* object, std::string_view state) const;
    void PlaySound(const std::vector<std::string>& table) const;
    void StoreResult(const LevelResult& result);
    bool StartLeaving();
    engine::Routine LeaveFor(std::string scene, bool nextLevel);
    bool LevelBetween(int mode, int first, int last) const;
    const LevelData& data() const;

    // Shows the board on this scene; declared before the board, which points at it.
    std::unique_ptr<SceneBoardView> boardView_;
    SceneBoardView& BoardShow();
    // The selection marker and the key cursor, where they stood, after something hid them.
    void ShowSelectionMarks();
    std::unique_ptr<Map> ownMap_;
    std::int64_t millisLeft_ = 0;
    int mode_ = 1;
    int level_ = 1;
    // False for a fallback level and for boards played by the tools: their wins store nothing.
    bool credited_ = true;
    bool boardGiven_ = false;
    bool clockRuns_ = true;
    bool leaving_ = false;
    bool continuing_ = false;
    // Bumped whenever a combo chain closes, so that a reward still counting knows its chain ended.
    int comboChain_ = 0;
    std::optional<LevelResult> result_;
    // Extra time for the level lost last: nothing asked, being charged or asked, or paid on the
    // native side and awaiting its report.
    enum class TimePurchase { None, Asking, Paid };
    TimePurchase timePurchase_ = TimePurchase::None;
    std::int64_t boughtMillis_ = 0;
    // The store this controller opened has been seen loaded.
    bool storeSeen_ = false;
    bool rateAnswered_ = false;
    engine::Ref<engine::GameObject> pausedPanel_;
    double hintShownAt_ = 0;
    bool guiding_ = false;
    void ShowFirstGuide();
    void EndFirstGuide();
    // The hinted fruits, which glow while the mark shows.
    std::vector<engine::Ref<FruitItem>> hintFruits_;
    GridCell cursor_{0, 0};
    bool cursorShown_ = false;
};

}  // namespace orchard
