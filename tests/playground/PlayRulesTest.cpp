#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "link/LevelData.h"
#include "link/PlayRules.h"
#include "link/WinPanel.h"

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
}

TEST(WinPanelText, SecondsShowUpToTwoDecimals) {
    EXPECT_EQ(SecondsText(28.5), "28.5");
    EXPECT_EQ(SecondsText(28.52), "28.52");
    EXPECT_EQ(SecondsText(28.57), "28.57");
    EXPECT_EQ(SecondsText(30), "30");
}

}  // namespace
}  // namespace orchard
