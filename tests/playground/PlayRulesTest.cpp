#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "link/BoardFixture.h"
#include "link/ComboChain.h"
#include "link/LevelData.h"
#include "link/PlayRules.h"
#include "link/WinPanel.h"
#include "profile/Config.h"

namespace orchard {
namespace {

struct WinCase {
    const char* name;
    float time1, time2, time3;
    std::int64_t millisLeft;
    int totalCombo;
    std::int32_t used;  // hundredths
    int stars;
    std::int32_t score;
    std::int32_t record;
};

void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinArithmetic : public ::testing::TestWithParam<WinCase> {};

TEST_P(WinArithmetic, StarsScoreAndRecordFollowTheTimeLeft) {
    const WinCase& c = GetParam();
    const LevelResult r = ScoreWin(c.time1, c.time2, c.time3, c.millisLeft, c.totalCombo);
    EXPECT_EQ(r.timeUsedHundredths, c.used);
    EXPECT_EQ(r.stars, c.stars);
    EXPECT_EQ(r.score, c.score);
    EXPECT_EQ(r.record, c.record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinArithmetic,
    ::testing::Values(
        // 31.5 s left of 60: 28.5 s used is below Time2 40 but not Time3 25.
        WinCase{"TwoStarsWithThirtyOneAndAHalfLeft", 60, 40, 25, 31500, 4, 2850, 2, 200 + 31 * 31 + 40,
                2000000 + 3150 * 100},
        // Exactly Time3 used is not below it.
        WinCase{"ExactlyTime3UsedIsTwoStars", 60, 40, 25, 35000, 0, 2500, 2, 200 + 35 * 35, 2000000 + 3500 * 100},
        WinCase{"JustBelowTime3IsThree", 60, 40, 25, 35010, 0, 2499, 3, 300 + 35 * 35, 3000000 + 3501 * 100},
        WinCase{"ExactlyTime2UsedIsOneStar", 60, 40, 25, 20000, 0, 4000, 1, 100 + 20 * 20, 1000000 + 2000 * 100},
        // Hundredths are cut off, never rounded: 28.529 s used shows 28.52.
        WinCase{"UsedTimeIsCutOff", 60, 40, 25, 31471, 0, 2852, 2, 200 + 31 * 31, 2000000 + 3147 * 100},
        WinCase{"NoTimeLeft", 60, 40, 25, 0, 2, 6000, 1, 100 + 20, 1000000},
        // More than 99.99 s left must not run into the stars field.
        WinCase{"TimeFieldCappedAt9999", 300, 200, 150, 250000, 0, 5000, 3, 300 + 250 * 250, 3000000 + 9999 * 100}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TimeBar, ShrinksFromTheRightAndMarksTheStarLimits) {
    EXPECT_FLOAT_EQ(TimeBarClip(60, 60).width, 1524);
    EXPECT_FLOAT_EQ(TimeBarClip(60, 60).centerX, 0);
    EXPECT_FLOAT_EQ(TimeBarClip(30, 60).width, 762);
    EXPECT_FLOAT_EQ(TimeBarClip(30, 60).centerX, -381);
    EXPECT_FLOAT_EQ(TimeBarClip(0, 60).width, 0);
    // The bar's left end stays at -762 whatever is left.
    const BarClip quarter = TimeBarClip(15, 60);
    EXPECT_FLOAT_EQ(quarter.centerX - quarter.width / 2, -762);
    // The markers sit where the bar's right end stands once Time2 and Time3 are used.
    EXPECT_FLOAT_EQ(StarMarkerX(40, 60), (0.5f - 40.0f / 60) * 1524);
    const BarClip atTime2 = TimeBarClip(60 - 40, 60);
    EXPECT_FLOAT_EQ(atTime2.centerX + atTime2.width / 2, StarMarkerX(40, 60));
}

TEST(Clock, CountsDownToZeroAndSmilesEveryFourSeconds) {
    EXPECT_EQ(CountDown(1000, 20), 980);
    EXPECT_EQ(CountDown(20, 20), 0);
    EXPECT_EQ(CountDown(7, 20), 0);
    int smiles = 0;
    for (std::int64_t left = 12000; left > 0;) {
        left = CountDown(left, 20);
        smiles += CrossedSmileMark(left, 20);
    }
    EXPECT_EQ(smiles, 3);  // as 12 s, 8 s and 4 s pass
}

TEST(BoardTouch, RoundsToTheNearestCellWithHalvesToTheEvenOne) {
    LevelData d;
    d.XMax = 8;
    d.YMax = 4;
    d.FruitSize = 100;
    d.XOffset = -350;
    d.YOffset = -110;
    EXPECT_EQ(CellAt({-3.5f, -1.1f}, d), (GridCell{0, 0}));
    EXPECT_EQ(CellAt({-3.0f, -1.1f}, d), (GridCell{0, 0}));  // half-way between 0 and 1
    EXPECT_EQ(CellAt({-2.0f, -1.1f}, d), (GridCell{2, 0}));  // half-way between 1 and 2
    EXPECT_EQ(CellAt({-2.49f, -0.61f}, d), (GridCell{1, 0}));
    EXPECT_EQ(CellAt({-2.49f, -0.59f}, d), (GridCell{1, 1}));
    EXPECT_EQ(CellAt({-4.1f, 0}, d), std::nullopt);
    EXPECT_EQ(CellAt({4.1f, 0}, d), std::nullopt);  // nearest would be column 8
    EXPECT_EQ(CellAt({0, 2.4f}, d), std::nullopt);
    EXPECT_EQ(CellPosition(-1, 4, d), (engine::Vec2{-4.5f, 2.9f}));  // a corner outside the grid
}

TEST(Rewards, GrassPaysMoreTheEarlierAndIceThawsToTheStartingShare) {
    EXPECT_EQ(GrassCoins(60, 60), 5);
    EXPECT_EQ(GrassCoins(30, 60), 3);  // 2.5 up
    EXPECT_EQ(GrassCoins(0.1f, 60), 1);
    EXPECT_EQ(GrassCoins(48, 60), 4);
    // IceNumber 4 of 40: 38 left allows 3.8, so one thaws; then 28 (2.8 < 3) is the next.
    EXPECT_TRUE(ShouldThaw(4, 4, 38, 40));
    EXPECT_FALSE(ShouldThaw(3, 4, 30, 40));
    EXPECT_TRUE(ShouldThaw(3, 4, 28, 40));
    EXPECT_FALSE(ShouldThaw(0, 4, 0, 40));
    // A grass pair linked with half the time left: 3 + 3.
    EXPECT_EQ(GrassReward(true, true, 30, 60), 6);
    EXPECT_EQ(GrassReward(false, true, 30, 60), 3);
    EXPECT_EQ(GrassReward(false, false, 30, 60), 0);
}

TEST(Smile, PicksTheKthFruitOrTheFirstSlotAndOnlyPlainOrGrassOnes) {
    testing::BoardModel board(R"(
        1g 2i 4h
        S  3  5
    )");
    Map& map = board.map;
    EXPECT_EQ(SmilingSlot(map, 0), nullptr);  // the first slot is a stake
    EXPECT_EQ(SmilingSlot(map, 1), map.GetSlot(1, 0));  // stakes are not counted
    EXPECT_EQ(SmilingSlot(map, 3), map.GetSlot(0, 1));  // grass smiles
    EXPECT_EQ(SmilingSlot(map, 4), nullptr);  // ice does not
    EXPECT_EQ(SmilingSlot(map, 5), nullptr);  // nor a hidden fruit
    EXPECT_EQ(SmilingSlot(map, 6), nullptr);
    map.GetSlot(0, 0)->status = 7;
    EXPECT_EQ(SmilingSlot(map, 0), map.GetSlot(0, 0));
}

TEST(LinkPathPoints, RunFromTheFirstFruitOverItsCornersToTheSecond) {
    LevelData d;
    d.XMax = 4;
    d.YMax = 2;
    d.FruitSize = 100;
    const LinkPath round{{0, 0}, {3, 0}, 3, {0, -1}, {3, -1}};  // below the bottom row
    EXPECT_EQ(LinkPathPoints(round, d),
              (std::vector<engine::Vec2>{{0, 0}, {0, -1}, {3, -1}, {3, 0}}));
    const LinkPath bend{{0, 0}, {1, 1}, 2, {1, 0}, {}};
    EXPECT_EQ(LinkPathPoints(bend, d), (std::vector<engine::Vec2>{{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(LinkPathPoints(LinkPath{{0, 0}, {0, 1}, 1, {}, {}}, d), (std::vector<engine::Vec2>{{0, 0}, {0, 1}}));
}

TEST(IceShine, NeighbouringDiagonalsShineOutOfPhase) {
    EXPECT_FLOAT_EQ(IceShineOffset(3, 3), 0);
    EXPECT_FLOAT_EQ(IceShineOffset(4, 3), 415 / 450.0f);  // round(45414.72) mod 450
    EXPECT_FLOAT_EQ(IceShineOffset(3, 4), 35 / 450.0f);
    EXPECT_FLOAT_EQ(IceShineOffset(5, 4), IceShineOffset(1, 0));
}

TEST(ComboChain, QuickLinksFormOneChainThatPaysOnceWhenItHasRested) {
    ComboChain combo;
    ComboPayout closed;
    EXPECT_FALSE(combo.Link(10.0, closed));  // the first link starts nothing
    EXPECT_EQ(closed.coins, 0);
    EXPECT_TRUE(combo.Link(11.5, closed));
    EXPECT_EQ(combo.nCombo, 2);  // the second quick link shows 2
    const int countOfTwo = combo.chain();
    ASSERT_TRUE(combo.Claim(countOfTwo));
    EXPECT_TRUE(combo.Link(13.0, closed));
    EXPECT_EQ(combo.nCombo, 3);
    // The count begun at two links was outrun: it pays nothing and lets the next count in.
    EXPECT_EQ(combo.Settle(countOfTwo), std::nullopt);
    EXPECT_FALSE(combo.isCountingCombo);
    const int countOfThree = combo.chain();
    ASSERT_TRUE(combo.Claim(countOfThree));
    const std::optional<ComboPayout> paid = combo.Settle(countOfThree);
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(paid->length, 3);
    EXPECT_EQ(paid->coins, 2);
    EXPECT_EQ(combo.TotalCombo, 3);
    EXPECT_EQ(combo.nCombo, 0);
    // Paid and closed: a link right after starts a new chain, and the old count is spent.
    EXPECT_FALSE(combo.Link(13.1, closed));
    EXPECT_FALSE(combo.Claim(countOfThree));
}

TEST(ComboChain, ALinkTwoSecondsLaterClosesTheChainAndPaysIt) {
    ComboChain combo;
    ComboPayout closed;
    combo.Link(0, closed);
    combo.Link(1, closed);
    const int count = combo.chain();
    ASSERT_TRUE(combo.Claim(count));
    EXPECT_FALSE(combo.Link(3.0, closed));  // exactly the threshold is too slow
    EXPECT_EQ(closed.length, 2);
    EXPECT_EQ(closed.coins, 1);
    EXPECT_EQ(combo.TotalCombo, 2);
    // The count of the closed chain ends unpaid.
    EXPECT_EQ(combo.Settle(count), std::nullopt);
    EXPECT_FALSE(combo.isCountingCombo);
    // A chain that never grew pays nothing as it closes.
    EXPECT_EQ(combo.Close().coins, 0);
    combo.TotalCombo = std::numeric_limits<int>::max() - 1;
    combo.Link(3.5, closed);
    combo.Close();
    EXPECT_EQ(combo.TotalCombo, std::numeric_limits<int>::max());
}

TEST(LevelOfPlay, TheFirstLevelsOfAModeExplainAndCaption) {
    struct Case {
        int mode, level;
        bool stakes, ice, comboCaption, grassCaption, next;
    };
    for (const Case& c : {Case{2, 10, true, true, false, false, true}, Case{2, 11, false, true, false, false, true},
                          Case{2, 20, false, true, false, false, true}, Case{2, 21, false, false, false, false, true},
                          Case{1, 5, false, false, true, true, true}, Case{1, 6, false, false, false, true, true},
                          Case{1, 10, false, false, false, true, true}, Case{1, 11, false, false, false, false, true},
                          Case{3, 1, false, false, false, false, true}, Case{1, 100, false, false, false, false, false}}) {
        const LevelOfPlay at{c.mode, c.level};
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " level " << c.level);
        EXPECT_EQ(at.ExplainsStakes(), c.stakes);
        EXPECT_EQ(at.ExplainsIce(), c.ice);
        EXPECT_EQ(at.CaptionsCombo(), c.comboCaption);
        EXPECT_EQ(at.CaptionsGrass(), c.grassCaption);
        EXPECT_EQ(at.HasNext(), c.next);
    }
}

TEST(PlayPrices, ToolsNeedMoreCoinsThanTheirPriceAndRatingIsOfferedFromLevelSix) {
    EXPECT_FALSE(CanAfford(100, kHintPrice));
    EXPECT_TRUE(CanAfford(101, kHintPrice));
    EXPECT_FALSE(CanAfford(900, kTimePrice));
    EXPECT_TRUE(OffersRating(true, true, 99, 1));  // asked for: always
    EXPECT_TRUE(OffersRating(false, false, 9, 6));
    EXPECT_FALSE(OffersRating(false, false, 10, 6));
    EXPECT_FALSE(OffersRating(false, false, 0, 5));
    EXPECT_FALSE(OffersRating(false, true, 0, 6));
}

TEST(StoreWin, KeepsTheBestRecordAndOpensTheNextLevelOnce) {
    Config profile;
    profile.SetMaxLevelMode2(7);
    StoreWin(profile, 2, 7, ScoreWin(60, 40, 25, 31500, 0));
    EXPECT_EQ(profile.RecordMode2[6], 2000000 + 3150 * 100);
    EXPECT_EQ(profile.MaxLevelMode2(), 8);
    // A worse result keeps the record; a level below the highest open one opens nothing.
    StoreWin(profile, 2, 7, ScoreWin(60, 40, 25, 1000, 0));
    EXPECT_EQ(profile.RecordMode2[6], 2000000 + 3150 * 100);
    StoreWin(profile, 2, 3, ScoreWin(60, 40, 25, 1000, 0));
    EXPECT_EQ(profile.RecordMode2[2], 1000000 + 100 * 100);
    EXPECT_EQ(profile.MaxLevelMode2(), 8);
    EXPECT_EQ(profile.MaxLevelMode1(), 1);
}

TEST(WinPanelText, SecondsShowUpToTwoDecimals) {
    EXPECT_EQ(SecondsText(28.5), "28.5");
    EXPECT_EQ(SecondsText(28.52), "28.52");
    EXPECT_EQ(SecondsText(28.57), "28.57");
    EXPECT_EQ(SecondsText(30), "30");
}

}  // namespace
}  // namespace orchard
