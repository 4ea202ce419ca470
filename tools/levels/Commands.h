#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace engine {
class Engine;
}
namespace orchard {
class Map;
}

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
int Board(Args args);
int Play(Args args);

// Reads "FILE LEVEL [--mode N] [--seed N]" (and "--think SECONDS" when `think` is given),
// refuses a level that cannot be played safely, deals its board headless on a seeded engine
// and hands it to `use`, whose result is the exit status.
int WithDealtBoard(std::string_view command, std::string_view usage, Args args, double* think,
                   const std::function<int(orchard::Map&, engine::Engine&)>& use);

}  // namespace levels_tool
