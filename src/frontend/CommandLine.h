#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace orchard {

// How a window draws: chosen for the machine, or as asked.
enum class RendererKind { Automatic, Software, Accelerated };

// What the player, a test or a script asked for on the command line.
struct AppOptions {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> language;  // a language code: "zh", "en", "fr_FR", ...
    std::string device = "phone";
    engine::Vec2 screenSize{720, 1280};
    std::optional<std::string> scene;
    std::optional<std::string> script;
    std::optional<long> frames;
    std::optional<std::string> screenshot;
    std::optional<std::string> appId;
    std::string channel = "desktop";
    std::optional<std::string> logFile;
    std::optional<std::string> assets;
    double frameTime = 1.0 / 60;
    RendererKind renderer = RendererKind::Automatic;
    // The window starts fullscreen (else as the profile's store last had it).
    bool fullscreen = false;
    // Losing focus pauses the game (minimising and hiding always do).
    bool focusPause = true;
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;
};

struct ParsedCommandLine {
    AppOptions options;
    std::string error;  // empty when the line was understood
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
// The screen size of a named device ("phone", "tablet", "full", "long") or of "WxH".
std::optional<engine::Vec2> DeviceScreen(const std::string& device);
std::string HelpText();
// `text` fit to show on a terminal: control characters and bytes that are not UTF-8 as \xNN,
// so that a message quoting what was typed cannot move the cursor or change the colours.
std::string ShownText(std::string_view text);

}  // namespace orchard
