#pragma once

#include <span>
#include <string_view>

namespace levels_tool {

using Args = std::span<const std::string_view>;

inline constexpr int kExitOk = 0;
// Usage errors and refused level texts alike.
inline constexpr int kExitFailure = 2;

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments after the command's name
    std::string_view summary;
    int (*run)(Args args);      // `args` excludes the command's name
};

int Show(Args args);

}  // namespace levels_tool
