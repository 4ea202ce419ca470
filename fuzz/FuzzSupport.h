#pragma once

// Helpers shared by the fuzz targets.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace orchard::fuzzing {

// A broken promise of the code under test: libFuzzer keeps the input that made it.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool good, const std::string& what) {
    if (!good) Fail(what);
}

// A stored integer as the store gives it: absent when the text is not exactly one int (an
// entry of the other type).
inline std::optional<int> IntOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Calls `entry(key, value)` for each line "key=value" of `text`; other lines are skipped. The
// saved-game targets read the store's entries so.
template <class Entry>
void ForEachEntry(std::string_view text, Entry entry) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) entry(line.substr(0, eq), line.substr(eq + 1));
    }
}

// Takes bytes off the front of the input for choices, leaving the rest as the text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
    std::uint8_t Byte() {
        if (text_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(text_.front());
        text_.remove_prefix(1);
        return b;
    }
    std::string_view Rest() const { return text_; }

private:
    std::string_view text_;
};

}  // namespace orchard::fuzzing
