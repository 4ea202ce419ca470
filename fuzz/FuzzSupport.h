#pragma once

// Helpers shared by the fuzz targets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
