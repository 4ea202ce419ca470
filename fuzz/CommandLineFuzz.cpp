// The command line: arguments are the input split at NUL bytes. An accepted line gives options
// the game can use; a refused one says why without a control character.

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frontend/CommandLine.h"

using orchard::fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    if (size == 0) args.clear();
    const orchard::ParsedCommandLine parsed = orchard::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        for (char c : parsed.error)
            Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "an error shows no control character");
        return 0;
    }
    const orchard::AppOptions& o = parsed.options;
    Check(o.frameTime > 0 && o.frameTime <= 1, "a frame takes some time, at most a second");
    Check(!o.frames || *o.frames >= 0, "a frame count is a count");
    Check(o.screenSize.x >= 64 && o.screenSize.y >= 64 && o.screenSize.x <= 8192 && o.screenSize.y <= 8192,
          "the screen has a usable size");
    if (o.language) {
        // A locale's name ("fr", "zh_TW", "de_DE.UTF-8"): no blank, slash or other mark that could
        // reach further than choosing a catalog.
        const std::string& code = *o.language;
        Check(code.size() >= 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                  std::isalpha(static_cast<unsigned char>(code[1])),
              "a language starts with its two letters");
        for (char c : code)
            Check(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '@',
                  "a language is a locale's name");
        Check(code.find("..") == std::string::npos, "a language names no folder above");
    }
    for (const auto* path : {&o.dataDir, &o.script, &o.screenshot, &o.logFile, &o.assets})
        Check(!*path || !(*path)->empty(), "a path names something");
    return 0;
}
