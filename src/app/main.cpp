#include <cstdio>
#include <string>
#include <vector>

#include "frontend/App.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = orchard::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orchard: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& options = parsed.options;
    if (options.showHelp) {
        std::fputs(orchard::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("orchard %s\n", ORCHARD_VERSION);
        return 0;
    }
    return orchard::RunApp(options, [](engine::Engine&, const orchard::AppOptions& o) -> std::unique_ptr<orchard::FrontEnd> {
        if (!o.headless) std::fputs("orchard: this build has no window yet; running headless\n", stderr);
        return std::make_unique<orchard::HeadlessFrontEnd>(o.frameTime);
    });
}
