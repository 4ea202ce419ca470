// The script format: whatever the text, the parser answers with commands or one error naming
// the line, without a control character; the commands it gives run headless on a small scene
// (when they ask for few frames) without fault.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"

using orchard::fuzzing::Check;

namespace {

// Bytes are compared as unsigned, so those from 0x80 up are not mistaken for negative values below
// 0x20. Tab and newline count as control characters here.
bool Printable(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        // At the last byte there is no successor and 0 stands in, so a lone trailing 0xc2 passes.
        // The bytes c2 85 are refused, while c2 a0 passes.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == 0xc2 && next >= 0x80 && next <= 0x9f) return false;  // a C1 control in UTF-8
    }
    return true;
}

// The frames a command asks for at 1/60 s a frame, roughly; huge when it asks for many.
double FramesAsked(const orchard::ScriptCommand& c) {
    // strtod reads the leading number and gives 0 where there is none.
    const auto number = [](const std::string& s) { return std::strtod(s.c_str(), nullptr); };
    // The arguments are indexed without a size check, which relies on the parser giving "frames"
    // and "wait" at least one argument and "swipe" at least five.
    if (c.name == "frames") return number(c.args[0]);
    // Seconds become frames: a wait of 2.5 counts as 150.
    if (c.name == "wait") return number(c.args[0]) * 60;
    if (c.name == "swipe") return number(c.args[4]) * 60;
    return 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const orchard::ParsedScript parsed = orchard::ParseScript(text, "fuzz.script");
    if (!parsed.error.empty()) {
        Check(parsed.error.rfind("fuzz.script:", 0) == 0, "an error names the script: " + parsed.error);
        Check(Printable(parsed.error), "an error shows no control character: " + parsed.error);
        Check(parsed.commands.empty() || parsed.commands.back().line > 0, "commands have lines");
        return 0;
    }
    int line = 0;
    double frames = 0;
    for (const orchard::ScriptCommand& c : parsed.commands) {
        Check(c.line > line, "commands come in the order of their lines");
        line = c.line;
        Check(!c.name.empty(), "a command has a name");
        if (c.name == "native") Check(c.args.size() == 3 && !c.args[1].empty(), "native has OBJECT and METHOD");
        if (c.name == "frames") {
            const std::string& a = c.args[0];
            long exact = 0;
            const auto [ptr, ec] = std::from_chars(a.data(), a.data() + a.size(), exact);
            const bool digits = ec == std::errc() && ptr == a.data() + a.size();
            const double n = std::strtod(a.c_str(), nullptr);
            // A text that from_chars consumes whole needs only its sign checked. Otherwise the
            // double decides: "1e3" stops at the "e" but reads as 1000 and passes, while "2.5"
            // fails the floor test. The strict bound is 2 to the power 63, the first value too
            // large for a signed 64-bit count.
            Check(digits ? exact >= 0 : n >= 0 && n == std::floor(n) && n < 9223372036854775808.0,
                  "a frame count is whole and fits: " + a);
        }
        frames += FramesAsked(c);
    }
    // Longer scripts, beyond about 33 seconds of play, are parsed and checked but not run, which
    // keeps one input from taking too long.
    if (frames > 2000) return 0;

    engine::Engine engine;
    engine.scenes().Register("Fuzz", [](engine::SceneBuilder& s) {
        s.Camera();
        s.Object("Button", {2, 3}).AddComponent<engine::Collider2D>(engine::Collider2D::Box({2, 2}));
    });
    engine.scenes().LoadNow("Fuzz");
    orchard::HeadlessFrontEnd frontEnd(1.0 / 60);
    orchard::ScriptRunner runner(engine, frontEnd, "fuzz.script");
    // Replaces the runner's output so that its messages are dropped.
    runner.print = [](const std::string&) {};
    const auto outcome = runner.Run(parsed.commands);
    // A failed run is an allowed outcome; only its message is checked.
    if (outcome == orchard::ScriptRunner::Outcome::Failed) {
        Check(runner.error().rfind("fuzz.script:", 0) == 0, "a run's error names the script: " + runner.error());
        Check(Printable(runner.error()), "a run's error shows no control character: " + runner.error());
    }
    return 0;
}
