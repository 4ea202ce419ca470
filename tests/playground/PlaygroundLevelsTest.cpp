/*
 * Plays small level texts through the engine and checks what the level data decides: refusals,
 * stored places out of range, stakes, ice, bombs, fruits that come in later and the names the
 * scene must hold. A test writes its texts first, then builds the engine for a mode, a level and
 * sometimes a seed, and only then starts play, so the text is in place when the level begins. From
 * there it taps cells or sets the play state by hand, then reads the board, the profile and the
 * toolbar back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PlayFixture.h"
#include "link/CaseNames.h"
#include "link/StateNames.h"
#include "link/ToolBar.h"

namespace orchard {
namespace {

using testing::LevelBlock;

class PlaygroundLevels : public testing::PlayFixture {
protected:
    bool AtLevelSelect() { return e().Find("LevelSelectMarker") != nullptr; }
    Slot* FindSlot(const std::function<bool(const Slot&)>& test) {
        for (Slot& s : Board().Slots)
            if (s.occupied() && test(s)) return &s;
        return nullptr;
    }
    Slot* Find(std::int32_t mark) {
        return FindSlot([mark](const Slot& s) { return !s.isStake() && s.isSpecial == mark; });
    }
    Slot* FindStake() {
        return FindSlot([](const Slot& s) { return s.isStake(); });
    }
};

// Levels the game cannot play show a message and go back to the chooser; nothing is credited.
struct RefusedCase {
    const char* name;
    std::string text;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedLevels : public PlaygroundLevels, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLevels, ShowAMessageAndGoBackToTheChooser) {
    WriteLevels("Easy1", GetParam().text);
    MakeEngine(1, 1);
    AddLevelSelect();
    e().scenes().LoadNow("Playground");
    // Long enough for a playable level to have been dealt, so a null map here means the level was
    // refused and is not just late.
    Wait(0.5);
    Playground& play = Play();
    EXPECT_EQ(play.State, GameState::WaitingForStart);
    EXPECT_EQ(play.map, nullptr);
    EXPECT_TRUE(play.LevelMessage->activeSelf());
    EXPECT_TRUE(e().log().Contains("easy1 cannot be played"));
    Wait(2.2);
    EXPECT_TRUE(AtLevelSelect());
    EXPECT_EQ(profile().MaxLevelMode1(), 1);
}

// The texts fail in different ways: a time limit of 0; 5 x 3 = 15 cells, which leaves one fruit
// without a partner; a block for level 2 while level 1 is played; a word where FN has its number;
// and two counts of 2147483647, the largest 32-bit signed value, whose sum no longer fits that
// type. The lambda turns the case's name into the test's name, which must stay unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedLevels,
                         ::testing::Values(RefusedCase{"NoTimeLimit", LevelBlock(1, 4, 4, "", 0, 0, 0)},
                                           RefusedCase{"AnOddFruitKind", LevelBlock(1, 5, 3)},
                                           RefusedCase{"NoBlockForTheLevel", LevelBlock(2, 4, 4)},
                                           RefusedCase{"AParseError", "Level 1\nFS 150\nFN four\nSIZE 4X4\n"},
                                           RefusedCase{"HugeCounts",
                                                       LevelBlock(1, 4, 4, "HIDE 2147483647\nICE 2147483647\n")}),
                         [](const auto& param) { return std::string(param.param.name); });

// No text is written for mode 2, level 35, so Easy 1 stands in. Its 4 by 2 board shows which level
// was dealt. The win then counts for neither place: both records stay 0 and neither mode's highest
// level moves.
TEST_F(PlaygroundLevels, AMissingLevelTextPlaysEasyOneButCreditsNothing) {
    WriteLevels("Easy1", LevelBlock(1, 4, 2));
    MakeEngine(2, 35);
    Start();
    EXPECT_EQ(Board().XMax(), 4);
    EXPECT_EQ(Board().YMax(), 2);
    ClearBoard();
    EXPECT_EQ(Play().State, GameState::GameOver);
    EXPECT_EQ(Record(2, 35), 0);
    EXPECT_EQ(Record(1, 1), 0);
    EXPECT_EQ(profile().MaxLevelMode2(), 0);
    EXPECT_EQ(profile().MaxLevelMode1(), 1);
}

struct RangeCase {
    int mode, level;
    int playedMode, playedLevel;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " level " << c.level;
}

class StoredPlaceOutOfRange : public PlaygroundLevels, public ::testing::WithParamInterface<RangeCase> {};

// The stored place is clamped to modes 1 to 3 and levels 1 to 100, and the corrected values are
// written back to the profile. Mode -2, level 250 becomes mode 1, level 100, which is read from
// Easy10 because a text covers ten levels: (100 - 1) / 10 + 1 = 10. Each place a case can end on
// needs its text here, or the fallback to Easy 1 would be played instead.
TEST_P(StoredPlaceOutOfRange, IsBroughtIntoRangeBeforeUse) {
    const RangeCase& c = GetParam();
    WriteLevels("Easy1", LevelBlock(1, 4, 2));
    WriteLevels("Easy10", LevelBlock(100, 4, 4));
    WriteLevels("Challenge1", LevelBlock(1, 2, 2));
    MakeEngine(c.mode, c.level);
    Start();
    EXPECT_EQ(Play().mode(), c.playedMode);
    EXPECT_EQ(Play().level(), c.playedLevel);
    EXPECT_EQ(profile().CurrentMode(), c.playedMode);
    EXPECT_EQ(profile().CurrentLevel(), c.playedLevel);
    EXPECT_EQ(Play().State, GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredPlaceOutOfRange,
                         ::testing::Values(RangeCase{7, 0, 3, 1}, RangeCase{-2, 250, 1, 100}, RangeCase{0, 1, 1, 1}),
                         testing::CaseName{});

TEST_F(PlaygroundLevels, TheFirstClassicLevelsExplainStakesAndIce) {
    WriteLevels("Classic1", LevelBlock(1, 4, 4, "STAKE 2\n"));
    WriteLevels("Classic2", LevelBlock(11, 4, 4, "STAKE 2\nICE 2\n"));
    MakeEngine(2, 1, 3);
    Start();
    TapCell(*FindStake());
    engine::GameObject* note = Play().GuidePannel.get();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->name(), "noteStake");
    EXPECT_EQ(Play().selected, nullptr);
    // The next press hides it.
    TapCell(*FindSlot([](const Slot& s) { return !s.isStake() && s.isSpecial != Slot::kIce; }));
    EXPECT_EQ(Play().GuidePannel.get(), nullptr);
    Wait(0.4);
    EXPECT_EQ(e().Find("noteStake"), nullptr);

    MakeEngine(2, 11, 3);
    Start();
    TapCell(*FindStake());
    EXPECT_EQ(Play().GuidePannel.get(), nullptr);
    Slot* ice = Find(Slot::kIce);
    ASSERT_NE(ice, nullptr);
    TapCell(*ice);
    ASSERT_NE(Play().GuidePannel.get(), nullptr);
    EXPECT_EQ(Play().GuidePannel->name(), "noteIce");
    EXPECT_EQ(Play().selected, nullptr);
}

// 16 fruits, 2 frozen: the first link (14 left allow 1.75) thaws one, the fifth (6 left) the other.
TEST_F(PlaygroundLevels, IceThawsAsTheBoardEmptiesFirstColumnFirst) {
    WriteLevels("Classic2", LevelBlock(12, 4, 4, "ICE 2\n"));
    MakeEngine(2, 12, 5);
    Playground& play = Start();
    EXPECT_EQ(play.map->nIce, 2);
    // Columns are the outer loop, so this finds the ice with the lowest x and then the lowest y,
    // the one expected to thaw first. A row-by-row search could pick the other one.
    Slot* first = nullptr;
    for (int x = 0; x < 4 && !first; ++x)
        for (int y = 0; y < 4 && !first; ++y)
            if (Board().GetSlot(x, y)->isSpecial == Slot::kIce) first = Board().GetSlot(x, y);
    ASSERT_NE(first, nullptr);
    LinkAPair();
    EXPECT_EQ(play.map->nIce, 1);
    EXPECT_EQ(first->isSpecial, Slot::kPlain);
    EXPECT_TRUE(Played(&first->Fruit->gameObject(), "IceBreak"));
    EXPECT_FALSE(first->Fruit->ice());  // the overlay has cracked away
    EXPECT_EQ(CountPlayed("iceBreak"), 1);
}

TEST_F(PlaygroundLevels, TheThawFollowsTheFrozenShareAndSoundsOnlyWhenIceThaws) {
    WriteLevels("Classic2", LevelBlock(12, 4, 4, "ICE 2\n"));
    MakeEngine(2, 12, 5);
    Playground& play = Start();
    std::vector<int> left;
    // A pair leaves on every pass, so the second condition ends the loop with fruits still on the
    // board even if the ice never thaws.
    while (play.map->nIce > 0 && Board().remainingBlocks > 2) {
        const int before = play.map->nIce;
        LinkAPair();
        if (play.map->nIce < before) left.push_back(Board().remainingBlocks);
    }
    // The ice allowed is 2 / 16 of the fruits left. With 14 left it is 1.75, below 2, so one
    // thaws. With 8 left it is exactly 1, which the one remaining may still fill; with 6 left it
    // is 0.75 and that one thaws too.
    EXPECT_EQ(left, (std::vector<int>{14, 6}));
    EXPECT_EQ(CountPlayed("iceBreak"), 2);
    // With no ice left a thaw finds nothing: no sound, no change.
    play.DoIceBreak();
    EXPECT_EQ(play.map->nIce, 0);
    EXPECT_EQ(CountPlayed("iceBreak"), 2);
}

TEST_F(PlaygroundLevels, ABombTakesEveryFruitOfAKindAndItsIce) {
    WriteLevels("Classic2", LevelBlock(12, 4, 4, "ICE 2\n"));
    MakeEngine(2, 12, 5);
    profile().SetMyCoin(1000);
    Playground& play = Start();
    Slot* frozen = Find(Slot::kIce);
    // Copied before the tap, because the bomb empties these slots and frozen->status no longer
    // holds the kind afterwards.
    const std::int32_t kind = frozen->status;
    int frozenOfKind = 0;
    for (const Slot& s : Board().Slots) frozenOfKind += s.status == kind && s.isSpecial == Slot::kIce;
    Slot* target = FindSlot([kind](const Slot& s) { return s.status == kind && s.isSpecial != Slot::kIce; });
    ASSERT_NE(target, nullptr);
    play.PendingBomb = true;
    TapCell(*target);
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_EQ(profile().MyCoin(), 700);
    EXPECT_EQ(play.toolbar->MyCoinLabel->text, "700");
    // At least one frozen fruit is of this kind, so 1 or 0 ice is left. One left is within the
    // share for 12 fruits, 12 * 2 / 16 = 1.5, so no further thaw is due.
    EXPECT_EQ(play.map->nIce, 2 - frozenOfKind);
    EXPECT_EQ(Board().remainingBlocks, 12);
    EXPECT_EQ(CountPlayed("abomb"), 1);
    for (const Slot& s : Board().Slots) EXPECT_NE(s.status, kind);
}

TEST_F(PlaygroundLevels, ABombWithTooFewCoinsLeftIsDisarmedAndTheStoreOffered) {
    WriteLevels("Easy1", LevelBlock(1, 4, 4));
    MakeEngine(1, 1);
    profile().SetMyCoin(400);
    Playground& play = Start();
    auto* bar = play.toolbar->gameObject().GetComponent<engine::Animator>();
    play.PendingBomb = true;  // armed with enough
    // Setting PendingBomb directly does not go through the toolbar button, so the toolbar's state
    // is played by hand. Without this the later check for Idle could pass although nothing had
    // been reset.
    bar->Play("PendingBomb");
    profile().SetMyCoin(250);  // then spent elsewhere
    TapCell(Board().Slots[0]);
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_EQ(profile().MyCoin(), 250);
    EXPECT_EQ(Board().remainingBlocks, 16);
    EXPECT_EQ(bar->currentState(), "Idle");
    // Coins cannot be bought here (no such channel), so the player is told so.
    ASSERT_EQ(native().CountOf("ShowDialogOne"), 1);
    EXPECT_NE(native().CallTexts().back().find("Not available now."), std::string::npos);
}

// The four fruits of a 2 by 2 board are all of one kind, so one bomb clears it. The 300 coins are
// exactly the price, which shows that a purse may go down to 0.
TEST_F(PlaygroundLevels, ABombThatTakesTheLastFruitsWins) {
    WriteLevels("Easy1", LevelBlock(1, 2, 2));
    MakeEngine(1, 1);
    profile().SetMyCoin(300);
    Playground& play = Start();
    play.PendingBomb = true;
    TapCell(Board().Slots[0]);
    EXPECT_EQ(profile().MyCoin(), 0);
    EXPECT_EQ(play.State, GameState::GameOver);
    ASSERT_TRUE(play.result().has_value());
    EXPECT_EQ(profile().MaxLevelMode1(), 2);
}

TEST_F(PlaygroundLevels, AFruitEnteringAnEmptyCellGrowsToTheSizeOfItsNeighbours) {
    WriteLevels("Easy1", LevelBlock(1, 4, 4, "ADD 4\n", 60, 40, 25, "NoneAdd2"));
    MakeEngine(1, 1, 2);
    Start();
    LinkAPair(1.2);
    int grown = 0;
    for (const Slot& s : Board().Slots) {
        if (!s.occupied()) continue;
        EXPECT_NEAR(s.Fruit->gameObject().WorldScale().x, 150.0f / 192, 1e-4f);
        ++grown;
    }
    EXPECT_EQ(grown, 16);  // two left, two came in
    // ADD 4 keeps four fruits waiting: 16 - 2 + 2 are now on the board and 4 - 2 still wait.
    EXPECT_EQ(Board().RemainingWait, 2);
}

TEST_F(PlaygroundLevels, EveryObjectStateAndTemplateThePlayNamesIsInTheScene) {
    WriteLevels("Easy1", LevelBlock(1, 4, 4));
    MakeEngine(1, 1);
    Playground& play = Start();
    for (const char* name :
         {"btnPause", "BuyCoin", "levelText", "btnHint", "btnRefresh", "btnBomb", "PanelPool", "PausePool", "FruitBack",
          "ProgressBarMask", "MyCoinLabel", "LevelLabel", "Star2", "Star3"})
        EXPECT_NE(e().FindIncludingInactive(name), nullptr) << name;
    auto states = [](const engine::GameObject* o) { return o->GetComponent<engine::Animator>(); };
    for (const char* button : {"btnPause", "BuyCoin", "btnHint", "btnRefresh", "btnBomb"})
        EXPECT_TRUE(states(e().Find(button))->HasState(kButtonState)) << button;
    for (std::string_view s : kComboStates) EXPECT_TRUE(states(play.ComboGameObject.get())->HasState(s)) << s;
    EXPECT_TRUE(states(play.goAddCoin.get())->HasState(kCoinRewardState));
    for (std::string_view s : kToolBarStates) EXPECT_TRUE(states(&play.toolbar->gameObject())->HasState(s)) << s;
    for (std::string_view s : kFruitStates)
        EXPECT_TRUE(states(&Board().Slots[0].Fruit->gameObject())->HasState(s)) << s;
    for (std::string_view path : kPlayTemplates) {
        engine::GameObject* made = e().Instantiate(path);
        ASSERT_NE(made, nullptr) << path;
        for (const char* button : {"btnBack", "btnRetry", "btnNext", "btnTime", "btnContinue"}) {
            if (engine::GameObject* b = made->FindDescendant(button)) {
                EXPECT_TRUE(states(b)->HasState(kButtonState)) << button;
            }
        }
        if (path.find("Panel") != std::string_view::npos) {
            EXPECT_TRUE(states(made)->HasState(kPanelHideState)) << path;
        }
    }
    engine::GameObject* win = e().Instantiate("Prefabs/WinPanelFrame");
    for (const char* part :
         {"btnBack", "btnRetry", "btnNext", "timeUsed", "ComboNumber", "Score", "Star1", "Star2", "Star3"})
        EXPECT_NE(win->FindDescendant(part), nullptr) << part;
    EXPECT_TRUE(states(win->FindDescendant("Star1"))->HasState(kStarState));
    engine::GameObject* failed = e().Instantiate("Prefabs/FailedPanel");
    for (const char* part : {"btnBack", "btnRetry", "btnTime", "btnTimeIAP"})
        EXPECT_NE(failed->FindDescendant(part), nullptr) << part;
    engine::GameObject* paused = e().Instantiate("Prefabs/PausedPanel");
    for (const char* part : {"btnBack", "btnRetry", "btnContinue"})
        EXPECT_NE(paused->FindDescendant(part), nullptr) << part;
    // The log covers the whole test, so this also catches a state that the running play asked for,
    // that its animator lacks and that the lists above do not name.
    EXPECT_FALSE(e().log().Contains("has no state"));
}

}  // namespace
}  // namespace orchard
