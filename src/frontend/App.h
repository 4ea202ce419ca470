#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frontend/CommandLine.h"

namespace engine {
class AudioBackend;
class Engine;
class GlyphSource;
class Platform;
}

namespace orchard {

class FrontEnd;

// Makes the front end once the engine exists (a window needs the screen size, the log...).
using FrontEndFactory = std::function<std::unique_ptr<FrontEnd>(engine::Engine&, const AppOptions&)>;

// What a front end brings before the engine exists; a plain platform and silence when empty.
struct DeviceParts {
    std::function<std::unique_ptr<engine::Platform>()> makePlatform;
    std::function<std::unique_ptr<engine::AudioBackend>()> makeAudio;
    const engine::GlyphSource* glyphs = nullptr;  // colour glyphs for pictures; outlives the engine
    // Last in the engine's making: what the device adds to it (the desktop's web client).
    std::function<void(engine::Engine&)> install;
};

// Runs the game as the command line asks; returns the process exit code.
int RunApp(const AppOptions& options, const FrontEndFactory& makeFrontEnd, const DeviceParts& parts = {});

// Sets up an engine as the game runs it (profile bound, scenes and templates registered).
std::unique_ptr<engine::Engine> MakeGameEngine(const AppOptions& options, const DeviceParts& parts = {});

// A plain-text view of what is on screen: the scenes, and every visible label and button.
std::string DescribeScreen(const engine::Engine& engine);

}  // namespace orchard
