// The game in a browser page. The page (web/orchard-page.js) mounts the data folder from the
// browser's IndexedDB and then calls main; the browser owns the frame loop, so each of its
// animation frames runs one frame of the game, and a line that a page script sends
// (window.orchard.send) runs between two of them, in fixed game time as `--script -` runs it.
#include <emscripten.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/DesktopNative.h"
#include "bridge/NativeBridge.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "frontend/App.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "scenes/Scenes.h"

// The page's side of the calls (web/orchard-page.js).
EM_JS(void, PagePrint, (const char* text), { Module.orchardPrint(UTF8ToString(text)); });
EM_JS(void, PageReply, (const char* error), { Module.orchardReply(UTF8ToString(error)); });
EM_JS(void, PageStarted, (), { Module.orchardStarted(); });
EM_JS(void, PageStopped, (), { Module.orchardStopped(); });
EM_JS(void, PageFrameDone, (), { Module.orchardFrameDone(); });

namespace {

// Everything the game holds lives here, on the heap: main returns to the browser at once.
struct WebGame {
    orchard::AppOptions options;
    std::unique_ptr<orchard::sdl::Fonts> fonts;
    std::unique_ptr<orchard::sdl::SdlGlyphs> glyphs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<orchard::sdl::WindowFrontEnd> frontEnd;
    std::unique_ptr<orchard::ScriptRunner> play;    // the player's frames, at the display's pace
    std::unique_ptr<orchard::ScriptRunner> script;  // the sent lines, in fixed frames
    std::deque<std::string> lines;
    double lastFrame = 0;  // ms, emscripten_get_now
};
WebGame* game = nullptr;

void Print(const std::string& text) { PagePrint(text.c_str()); }

std::unique_ptr<orchard::ScriptRunner> MakeScriptRunner() {
    auto runner = std::make_unique<orchard::ScriptRunner>(*game->engine, *game->frontEnd, "the page");
    runner->SetFrameTime(game->options.frameTime);
    runner->print = Print;
    if (auto* desktop = dynamic_cast<orchard::bridge::DesktopNative*>(&orchard::bridge::Native(*game->engine)))
        runner->answerDialog = [desktop](const std::string& button, std::string& error) {
            return desktop->dialogs().Answer(button, error);
        };
    return runner;
}

void Stop() {
    emscripten_cancel_main_loop();
    PageStopped();
}

// One sent line a frame of the browser's, so that the page shows what a long wait plays.
void RunSentLine() {
    std::string line = std::move(game->lines.front());
    game->lines.pop_front();
    game->frontEnd->SetFixedFrames(true);
    bool given = false;
    const auto outcome = game->script->RunLines([&]() -> std::optional<std::string> {
        if (given) return std::nullopt;
        given = true;
        return line;
    });
    game->frontEnd->SetFixedFrames(false);
    const bool failed = outcome == orchard::ScriptRunner::Outcome::Failed;
    const std::string error = failed ? game->script->error() : "";
    // A runner keeps the first error it met; the next line starts afresh.
    if (failed) game->script = MakeScriptRunner();
    PageReply(error.c_str());
    if (outcome == orchard::ScriptRunner::Outcome::Quit || outcome == orchard::ScriptRunner::Outcome::Closed) Stop();
}

// While nothing moves the desktop window sleeps until an event or the engine's next timed
// wake-up; the page, which cannot sleep, leaves out the browser's frames until then.
bool Resting() {
    const orchard::sdl::WindowFrontEnd& window = *game->frontEnd;
    const orchard::FramePlan& plan = window.plan();
    if (window.presented() == 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
    if (!plan.sleep) return true;  // paused: events only
    return *plan.sleep > 0 && emscripten_get_now() - game->lastFrame < *plan.sleep * 1000;
}

void Tick() {
    if (!game->lines.empty()) {
        RunSentLine();
    } else if (Resting()) {
        return;
    } else if (!game->play->Frame()) {
        Stop();
        return;
    }
    game->lastFrame = emscripten_get_now();
    // Whatever this frame committed to the data folder goes to IndexedDB now.
    PageFrameDone();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void orchard_send(const char* line) {
    if (game) game->lines.emplace_back(line);
}

// What is on the screen, as `orchard --headless` prints it: the scenes, the visible labels
// and the buttons.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orchard_screen() {
    static std::string text;
    text = game && game->engine ? orchard::DescribeScreen(*game->engine) : "";
    return text.c_str();
}

// Where a script's `tap NAME` would tap: "X Y" in world units, or empty for no such object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* orchard_where(const char* name) {
    static std::string text;
    text.clear();
    engine::GameObject* o = game && game->engine ? game->engine->Find(name) : nullptr;
    if (auto* collider = o ? o->GetComponent<engine::Collider2D>() : nullptr) {
        const engine::Vec2 at = collider->WorldCenter();
        text = std::to_string(at.x) + " " + std::to_string(at.y);
    }
    return text.c_str();
}

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = orchard::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orchard: %s\n", parsed.error.c_str());
        return 2;
    }
    game = new WebGame;
    game->options = parsed.options;
    std::string why;
    game->fonts = orchard::sdl::Fonts::Open(why);
    if (!game->fonts || !orchard::sdl::DisplayAvailable(why)) {
        std::fprintf(stderr, "orchard: %s\n", why.c_str());
        return 1;
    }
    game->glyphs = std::make_unique<orchard::sdl::SdlGlyphs>(*game->fonts);

    orchard::DeviceParts parts;
    parts.makePlatform = [] { return std::make_unique<orchard::sdl::SdlPlatform>(); };
    parts.makeAudio = orchard::sdl::OpenAudioOrSilence;
    parts.glyphs = game->glyphs.get();
    game->engine = orchard::MakeGameEngine(game->options, parts);
    engine::Engine& e = *game->engine;
    const std::string first = game->options.scene.value_or(orchard::DefaultFirstScene());
    if (!e.scenes().Has(first)) {
        std::fprintf(stderr, "orchard: no scene is named \"%s\"\n", orchard::ShownText(first).c_str());
        return 2;
    }
    std::string error;
    game->frontEnd = orchard::sdl::WindowFrontEnd::Create(e, *game->fonts, error, game->options.renderer);
    if (!game->frontEnd) {
        std::fprintf(stderr, "orchard: %s\n", error.c_str());
        return 1;
    }
    e.scenes().LoadNow(first);
    game->play = std::make_unique<orchard::ScriptRunner>(e, *game->frontEnd, "the page");
    game->script = MakeScriptRunner();
    PageStarted();
    // 0: at the browser's animation frames; the call returns to the browser and never here.
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}
