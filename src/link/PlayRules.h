#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "link/ShiftWalks.h"

namespace orchard {

class Config;
class Map;
struct LevelData;
struct LinkPath;
struct Slot;

// What play's tools and extras cost and pay, in coins.
inline constexpr int kHintPrice = 100;
inline constexpr int kRefreshPrice = 300;
inline constexpr int kBombPrice = 300;
inline constexpr int kTimePrice = 900;
// The extra time bought on the native side, and the coins that come with it.
inline constexpr int kTimePurchase = 888;
inline constexpr int kTimePurchaseCoins = 888;
inline constexpr int kRateReward = 5000;
inline constexpr float kExtraSeconds = 10;
inline constexpr int kLastLevel = 100;

// A tool is usable with more coins than its price, never down to nothing.
constexpr bool CanAfford(int coins, int price) { return coins > price; }

// The level an attempt plays, and what the first levels of a mode explain or caption.
struct LevelOfPlay {
    int mode = 1;
    int level = 1;

    constexpr bool Between(int m, int first, int last) const { return mode == m && level >= first && level <= last; }
    // A tapped stake is explained in Classic 1 to 10, a tapped ice fruit in Classic 1 to 20.
    constexpr bool ExplainsStakes() const { return Between(2, 1, 10); }
    constexpr bool ExplainsIce() const { return Between(2, 1, 20); }
    // A combo reward is captioned in Easy 1 to 5, a grass reward in Easy 1 to 10.
    constexpr bool CaptionsCombo() const { return Between(1, 1, 5); }
    constexpr bool CaptionsGrass() const { return Between(1, 1, 10); }
    // After the last level there is none to go on to.
    constexpr bool HasNext() const { return level < kLastLevel; }
};

// Whether the rating prompt shows for the draw `r` (0 to 99): asked for, always; otherwise
// only an unrated player from level 6 on, 10 draws in 100.
constexpr bool OffersRating(bool forceRate, bool rated, int r, int level) {
    return forceRate || (!rated && r <= 9 && level >= 6);
}

// The arithmetic of one level attempt, apart from the scene that shows it. The clock is kept
// in whole milliseconds, so that a level finished with exactly Time3 seconds used is 2 stars
// however many fixed steps it took.

// The clock after one fixed step of `stepMillis`: never below 0.
std::int64_t CountDown(std::int64_t millisLeft, std::int64_t stepMillis);
// Whether the step that left `millisLeft` crossed one of the 4-second marks at which a fruit
// smiles.
bool CrossedSmileMark(std::int64_t millisLeft, std::int64_t stepMillis);

struct LevelResult {
    std::int32_t timeUsedHundredths = 0;  // cut off to hundredths
    int stars = 1;
    std::int32_t score = 0;
    std::int32_t record = 0;  // as the profile stores it, combo field 0
    double timeUsed() const { return timeUsedHundredths / 100.0; }
};
// Stars by the used time (3 below Time3, 2 below Time2, else 1), the score (100 a star, the
// whole seconds left squared, 10 a combo link) and the record. Seconds bought after the clock
// ran out count as used: the time used is Time1 + bought - the time left.
LevelResult ScoreWin(float Time1, float Time2, float Time3, std::int64_t millisLeft, int totalCombo,
                     std::int64_t boughtMillis = 0);

// Stores a won level in the profile: the record when it beats the stored one (the mode's
// records are saved either way) and the next level opened when this was the highest open one,
// in one batch, so that a kill cannot keep one without the other.
void StoreWin(Config& profile, int mode, int level, const LevelResult& result);

// The lit part of the time bar in the tool bar's units: its full length is 1524 and its left
// end stays at -762 as the right end moves left with the time left.
inline constexpr float kTimeBarLength = 1524;
inline constexpr float kTimeBarHeight = 40;
struct BarClip {
    float centerX = 0;
    float width = 0;
};
BarClip TimeBarClip(float timeLeft, float Time1);
// Where the bar's end stands when `usedTime` seconds of `Time1` are used: the star markers.
float StarMarkerX(float usedTime, float Time1);

// The grid cell under a world point, rounding halves to the even cell; none outside the grid.
std::optional<GridCell> CellAt(engine::Vec2 world, const LevelData& data);
// The world position of a cell or of a corner just outside the grid.
engine::Vec2 CellPosition(int x, int y, const LevelData& data);

// The fruit that smiles at a 4-second mark, for the draw `k` (0 to remainingBlocks - 1): for
// k >= 1 the k-th fruit in grid order (stakes not counted), for 0 the first slot; none unless it
// is a plain or grass fruit with a kind from 1 to 999.
Slot* SmilingSlot(Map& map, int k);
// The phase of an ice fruit's shimmer at cell (x, y), 0 to 1: neighbouring diagonals are out of
// phase, so the shimmer sweeps across the board.
float IceShineOffset(int x, int y);
// The points a link's light or the hint's line passes: from, the corners, to.
std::vector<engine::Vec2> LinkPathPoints(const LinkPath& path, const LevelData& data);

// Coins for one grass fruit linked with `timeLeft` of `Time1` left: 1 to 5, more the earlier.
int GrassCoins(float timeLeft, float Time1);
// Coins for a linked pair: each of the two that is a grass cell pays its GrassCoins.
int GrassReward(bool firstIsGrass, bool secondIsGrass, float timeLeft, float Time1);
// Ice thaws one fruit a link while the frozen share is above the level's starting share.
bool ShouldThaw(int nIce, int IceNumber, int remainingBlocks, int TotalBlocks);

}  // namespace orchard
