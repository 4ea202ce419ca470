/*
 * Turns calendar dates into day and minute counts by calendar arithmetic alone, without asking a
 * time zone, and reads the system clock into local date and time fields.
 */
#include "engine/Clock.h"

namespace engine {

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Counts months from March (March 0, February 11), so the leap day comes last and shifts no
    // other month.
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

namespace {
// Rounds down where / rounds toward zero: minute -1 falls on day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
std::int64_t WallMinutes(const LocalDateTime& t) {
    return (DaysFromCivil(t.year, t.month, t.day) - DaysFromCivil(2017, 1, 1)) * 1440 + t.hour * 60 + t.minute;
}
}  // namespace

std::int64_t DaysSince2017(const LocalDateTime& t) { return FloorDiv(WallMinutes(t), 1440); }

std::int64_t MinutesSince2017(const LocalDateTime& t) { return WallMinutes(t); }

LocalDateTime SystemWallClock::FromTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDateTime SystemWallClock::Now() const { return FromTime(std::time(nullptr)); }

}  // namespace engine
