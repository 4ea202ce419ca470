/*
 * Holds the arithmetic of a level attempt: clock, stars and score, coins, time bar and the mapping
 * between grid cells and world positions. The functions keep no state between calls and work from
 * their arguments; StoreWin alone writes, putting the result of ScoreWin into the profile. CellAt
 * and CellPosition are inverses on the grid and must change together, since one places what the
 * other picks. Times come in as whole milliseconds for the clock and as float seconds for level
 * limits.
 */
#include "link/PlayRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Prefs.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "profile/Config.h"

namespace orchard {

std::int64_t CountDown(std::int64_t millisLeft, std::int64_t stepMillis) {
    return millisLeft <= stepMillis ? 0 : millisLeft - stepMillis;
}

bool CrossedSmileMark(std::int64_t millisLeft, std::int64_t stepMillis) {
    constexpr std::int64_t kMark = 4000;
    // Adding the step gives the clock before it. With a 20 ms step, going from 4000 to 3980
    // changes the quotient from 1 to 0 and counts; going from 4020 to 4000 does not.
    return millisLeft / kMark != (millisLeft + stepMillis) / kMark;
}

namespace {

// Seconds as whole hundredths, for limits that level texts give in whole seconds.
double Hundredths(float seconds) {
    return static_cast<double>(seconds) * 100.0;
}

}  // namespace

// With limits of 60, 40 and 20 seconds, 35000 ms left and a combo of 7, the time used is 2500
// hundredths, which gives 2 stars, and the score is 200 + 35 * 35 + 70 = 1495.
LevelResult ScoreWin(float Time1, float Time2, float Time3, std::int64_t millisLeft, int totalCombo,
                     std::int64_t boughtMillis) {
    LevelResult r;
    const std::int64_t limit = std::llround(static_cast<double>(Time1) * 1000.0) + std::max<std::int64_t>(0, boughtMillis);
    const std::int64_t used = std::max<std::int64_t>(0, limit - std::max<std::int64_t>(0, millisLeft));
    r.timeUsedHundredths =
        static_cast<std::int32_t>(std::min<std::int64_t>(used / 10, std::numeric_limits<std::int32_t>::max()));
    const double usedH = r.timeUsedHundredths;
    r.stars = usedH < Hundredths(Time3) ? 3 : usedH < Hundredths(Time2) ? 2 : 1;
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    // Capped before squaring so that the product fits 64 bits; it is then cut to the int range.
    const std::int64_t wholeLeft = std::min<std::int64_t>(std::max<std::int64_t>(0, millisLeft) / 1000, 1 << 16);
    const int squared = static_cast<int>(std::min(wholeLeft * wholeLeft, kMost));
    const int combos = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{totalCombo} * 10, 0, kMost));
    r.score = engine::SaturatingAdd(engine::SaturatingAdd(r.stars * 100, squared, 0), combos, 0);
    const std::int64_t hundredthsLeft = std::max<std::int64_t>(0, millisLeft) / 10;
    r.record = Config::RecordValue(r.stars, static_cast<int>(std::min<std::int64_t>(hundredthsLeft, 1000000)), 0);
    return r;
}

void StoreWin(Config& profile, int mode, int level, const LevelResult& result) {
    Config::Records* records = profile.RecordsOf(mode);
    if (!records || level < 1 || static_cast<std::size_t>(level) > records->size()) return;
    // Opened before the first write and kept in scope until return, so that it spans both the
    // record and the opened level.
    std::optional<engine::PrefsBatch> batch;
    if (profile.Store()) batch.emplace(*profile.Store());
    std::int32_t& stored = (*records)[static_cast<std::size_t>(level - 1)];
    if (result.record > stored) stored = result.record;
    profile.SaveRecord(mode);
    const int open = mode == 1 ? profile.MaxLevelMode1() : mode == 2 ? profile.MaxLevelMode2() : profile.MaxLevelMode3();
    // Replaying a level below the highest open one may improve its record but opens nothing.
    if (level < open) return;
    if (mode == 1) profile.SetMaxLevelMode1(level + 1);
    if (mode == 2) profile.SetMaxLevelMode2(level + 1);
    if (mode == 3) profile.SetMaxLevelMode3(level + 1);
}

BarClip TimeBarClip(float timeLeft, float Time1) {
    const float a = Time1 > 0 ? std::clamp(timeLeft / Time1, 0.0f, 1.0f) : 0.0f;
    // The centre moves by half of what the width loses, which holds the left end still. At half
    // time the centre is -381 and the width 762, so the bar runs from -762 to 0.
    return {(1 - a) * -kTimeBarLength * 0.5f, a * kTimeBarLength};
}

float StarMarkerX(float usedTime, float Time1) {
    if (Time1 <= 0) return -kTimeBarLength * 0.5f;
    // Matches the right end of TimeBarClip: 15 of 60 seconds used gives 381 in both.
    return (0.5f - usedTime / Time1) * kTimeBarLength;
}

std::optional<GridCell> CellAt(engine::Vec2 world, const LevelData& data) {
    if (data.FruitSize <= 0) return std::nullopt;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double fx = std::nearbyint((static_cast<double>(world.x) * 100.0 - data.XOffset) / data.FruitSize);
    const double fy = std::nearbyint((static_cast<double>(world.y) * 100.0 - data.YOffset) / data.FruitSize);
    // Tested as doubles before the casts, since converting an out-of-range value to int is
    // undefined; the negated form also turns away NaN.
    if (!(fx >= 0 && fy >= 0 && fx < data.XMax && fy < data.YMax)) return std::nullopt;
    return GridCell{static_cast<int>(fx), static_cast<int>(fy)};
}

engine::Vec2 CellPosition(int x, int y, const LevelData& data) {
    return {(data.XOffset + data.FruitSize * static_cast<float>(x)) / 100,
            (data.YOffset + data.FruitSize * static_cast<float>(y)) / 100};
}

int GrassCoins(float timeLeft, float Time1) {
    if (Time1 <= 0) return 1;
    // Rounded up, so 25 of 60 seconds left is 2.08 and pays 3. Exactly 0 left pays 0, and time
    // beyond Time1 still pays 5.
    return std::clamp(static_cast<int>(std::ceil(static_cast<double>(timeLeft) / Time1 * 5.0)), 0, 5);
}

Slot* SmilingSlot(Map& map, int k) {
    if (map.Slots.empty()) return nullptr;
    // For k = 0 this slot may hold anything, so the checks at the end apply to it as well. A k
    // above the number of fruits leaves the pointer null.
    Slot* slot = &map.Slots.front();
    if (k >= 1) {
        int count = 0;
        slot = nullptr;
        for (Slot& s : map.Slots)
            if (s.occupied() && !s.isStake() && ++count == k) {
                slot = &s;
                break;
            }
    }
    if (!slot || slot->status < 1 || slot->status > 999) return nullptr;
    if (slot->isSpecial != Slot::kPlain && slot->isSpecial != Slot::kGrass) return nullptr;
    return slot;
}

float IceShineOffset(int x, int y) {
    // The 450 is a whole number of periods, so it shifts no phase but keeps the value positive, as
    // fmod would otherwise return a negative remainder. Cells with x = y get 0; x - y = 1 gives
    // 415 of 450, about 0.92.
    const double R = std::nearbyint((static_cast<double>(x - y) * -0.3528 + 4.5 + 450) * 100);
    return static_cast<float>(std::fmod(R, 450.0) / 100.0 / 4.5);
}

std::vector<engine::Vec2> LinkPathPoints(const LinkPath& path, const LevelData& data) {
    std::vector<engine::Vec2> points{CellPosition(path.from.x, path.from.y, data)};
    // The step count decides which corners are real: a straight link leaves the corner fields from
    // earlier searches in place.
    if (path.steps >= 2) points.push_back(CellPosition(path.corner1.x, path.corner1.y, data));
    if (path.steps >= 3) points.push_back(CellPosition(path.corner2.x, path.corner2.y, data));
    points.push_back(CellPosition(path.to.x, path.to.y, data));
    return points;
}

int GrassReward(bool firstIsGrass, bool secondIsGrass, float timeLeft, float Time1) {
    const int each = GrassCoins(timeLeft, Time1);
    return (firstIsGrass ? each : 0) + (secondIsGrass ? each : 0);
}

bool ShouldThaw(int nIce, int IceNumber, int remainingBlocks, int TotalBlocks) {
    if (nIce <= 0 || TotalBlocks <= 0) return false;
    // Computed in double so that the share is not truncated. With 10 ice fruits at the start and
    // 50 of 100 blocks left the threshold is 5: 6 frozen thaws one, 5 does not.
    return nIce > static_cast<double>(IceNumber) * remainingBlocks / TotalBlocks;
}

}  // namespace orchard
