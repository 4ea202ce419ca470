/*
 * Starts the desktop program: it reads the command line, opens the fonts, settles whether to run
 * in a window or headless, and hands RunApp the device parts with a function that makes the
 * matching front end. A bad command line ends with exit code 2, missing fonts with 1. The fonts
 * and glyphs are locals of main that the parts and the lambdas point into, so they must stay
 * declared before the RunApp call and outlive it.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "frontend/App.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"
#include "frontend/LateAudio.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/net/WebLookup.h"
#include "kit/MenuSettings.h"
#include "platform/sdl/SdlFrontEnd.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = orchard::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orchard: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& options = parsed.options;
    // Help and version answer before the fonts and the display are touched, so they work on a
    // machine that has neither.
    if (options.showHelp) {
        std::fputs(orchard::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("orchard %s\n", ORCHARD_VERSION);
        return 0;
    }

    std::string why;
    auto fonts = orchard::sdl::Fonts::Open(why);
    if (!fonts) {
        std::fprintf(stderr, "orchard: %s\n", why.c_str());
        return 1;
    }
    bool windowed = !options.headless;
    // With --headless the display is not even asked for. A missing display is no error here: the
    // run goes on headless.
    if (windowed && !orchard::sdl::DisplayAvailable(why)) {
        std::fputs("orchard: no display; running headless\n", stderr);
        windowed = false;
    }

    orchard::DeviceParts parts;
    if (windowed) {
        parts.makePlatform = [] { return std::make_unique<orchard::sdl::SdlPlatform>(); };
        // The device opens after the first frame is shown.
        parts.makeAudio = []() -> std::unique_ptr<engine::AudioBackend> {
            return std::make_unique<orchard::LateAudio>(orchard::sdl::OpenAudioOrSilence);
        };
    }
    // parts.glyphs is a plain pointer to this local, which owns nothing and must not outlive it.
    const orchard::sdl::SdlGlyphs glyphs(*fonts);
    parts.glyphs = &glyphs;
    // The regional lookup asks through libcurl, off the frame thread.
    parts.install = [](engine::Engine& e) {
        // The getter is made once per engine and kept in the closure; the inner callback repacks
        // its result in the order ok, text, error.
        orchard::MenuSettingsOf(e).webGet = [get = orchard::net::MakeWebGet(e)](const std::string& url, auto done) {
            get(url, [done = std::move(done)](orchard::net::WebResult r) { done({r.ok, std::move(r.text), std::move(r.error)}); });
        };
    };
    return orchard::RunApp(
        options,
        [&](engine::Engine& e, const orchard::AppOptions& o) -> std::unique_ptr<orchard::FrontEnd> {
            // windowed is captured by reference and already reflects the fallback above. A window
            // that fails to open at this point gives a null front end, not a headless one.
            if (!windowed)
                return std::make_unique<orchard::HeadlessFrontEnd>(
                    o.frameTime, std::make_unique<orchard::sdl::SoftwareDrawer>(*fonts, e.platform().screenSize));
            std::string error;
            auto window = orchard::sdl::WindowFrontEnd::Create(e, *fonts, error, o.renderer, {o.fullscreen, o.focusPause});
            if (!window) {
                std::fprintf(stderr, "orchard: %s\n", error.c_str());
                return nullptr;
            }
            return window;
        },
        parts);
}
