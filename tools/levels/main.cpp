// orchard-levels: tools for level authors. Each subcommand lives in its own file and is listed
// in kCommands.
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Commands.h"

namespace levels_tool {
namespace {

// Both the help text and the dispatch in main read this table, so a new subcommand needs one entry
// here and nothing else in this file.
constexpr std::array kCommands = {
    Command{"show", "FILE LEVEL [--mode N] [--pad|--long|--full]", "print the record the game reads for a level",
            &Show},
    Command{"board", "FILE LEVEL [--mode N] [--seed N]", "print the board of a level as dealt", &Board},
    Command{"play", "FILE LEVEL [--mode N] [--seed N] [--think SECONDS]",
            "let a bot play a level on the board's rules and report how it went", &Play},
    Command{"check", "[DIR] [--seeds N] [--play-every K] [--jobs N]",
            "check every level of the game under DIR (default assets/) and let the bot play each", &Check},
    Command{"generate", "[CURVE] [DIR]", "write the level texts of the game from the difficulty curve", &Generate},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: orchard-levels COMMAND [ARGUMENTS]\n\ncommands:\n");
    // The texts are views and need not end in a zero, so each is printed with its length, which
    // printf wants as an int.
    for (const auto& command : kCommands)
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
                     static_cast<int>(command.synopsis.size()), command.synopsis.data(),
                     static_cast<int>(command.summary.size()), command.summary.data());
    std::fprintf(out, "\n\"orchard-levels COMMAND --help\" describes a command.\n");
}

}  // namespace
}  // namespace levels_tool

int main(int argc, char** argv) {
    using namespace levels_tool;
    // Leaves out the program name. The views point into argv, which lasts as long as the process.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(stderr);
        return kExitFailure;
    }
    // Help that was asked for goes to stdout with a good status; the same text after a mistake
    // goes to stderr with the failure status.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(stdout);
        return kExitOk;
    }
    // The command gets the arguments after its own name: "show FILE 3" calls Show with FILE and 3.
    // Its return value becomes the exit status.
    for (const auto& command : kCommands)
        if (command.name == args[0]) return command.run(Args(args).subspan(1));
    std::fprintf(stderr, "orchard-levels: unknown command \"%.*s\"\n\n", static_cast<int>(args[0].size()),
                 args[0].data());
    PrintUsage(stderr);
    return kExitFailure;
}
