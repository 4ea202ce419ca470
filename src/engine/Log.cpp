/*
 * Keeps recent log lines in memory and passes each new one to the sinks in the order they were
 * added. A stream is a sink with its own minimum level, so the filter affects that stream alone
 * and the stored lines keep every level.
 */
#include "engine/Log.h"

namespace engine {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    // A long session keeps its newest lines; the oldest half goes when the cap is reached.
    constexpr std::size_t kKeep = 20000;
    // At 20000 stored lines the first 10000 go, so the new line becomes number 10001.
    if (lines_.size() >= kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
    lines_.emplace_back(line);
    for (auto& sink : sinks_) sink(level, line);
}

void Log::AddStream(std::FILE* stream, LogLevel minimum) {
    AddSink([stream, minimum](LogLevel level, std::string_view line) {
        if (level < minimum) return;
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stream, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
        std::fflush(stream);
    });
}

bool Log::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
