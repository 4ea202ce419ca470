#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

// A local calendar time, as the device's wall clock shows it.
struct LocalDateTime {
    int year = 2017, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Whole days / whole minutes of wall time from 1 January 2017 00:00 local time. Wall time is
// counted as the clock on the wall shows it, so a daylight-saving change moves neither.
std::int64_t DaysSince2017(const LocalDateTime& t);
std::int64_t MinutesSince2017(const LocalDateTime& t);
// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day);

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The machine's clock in its local time zone (TZ applies).
class SystemWallClock : public WallClock {
public:
    LocalDateTime Now() const override;
    static LocalDateTime FromTime(std::time_t t);
};

// A wall clock that shows whatever a test sets.
class FixedWallClock : public WallClock {
public:
    explicit FixedWallClock(LocalDateTime t = {}) : now_(t) {}
    LocalDateTime Now() const override { return now_; }
    void Set(LocalDateTime t) { now_ = t; }

private:
    LocalDateTime now_;
};

// Frame time. `time` and `deltaTime` are scaled by `timeScale`; the unscaled pair is not.
struct Clock {
    static constexpr double kFixedDeltaTime = 0.02;

    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = kFixedDeltaTime;
    double timeScale = 1;
    std::int64_t frameCount = 0;
};

}  // namespace engine
