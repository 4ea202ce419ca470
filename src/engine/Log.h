#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Plain-text log lines. Lines go to every sink; tests keep them in memory to read back.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }
    void Write(LogLevel level, std::string_view line);

    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Writes lines at or above `minimum` to a C stream, prefixed with their level.
    void AddStream(std::FILE* stream, LogLevel minimum);

    // Every line written so far (kept so that tests and scripts can inspect the log).
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Sink> sinks_;
    std::vector<std::string> lines_;
};

const char* LevelName(LogLevel level);

}  // namespace engine
