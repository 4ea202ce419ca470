/*
 * Builds the game's engine and runs it from start to exit code. RunApp has MakeGameEngine assemble
 * the platform, log, saved preferences, picture cache and native bridge, then checks the scene and
 * script before it makes the front end and loads the first scene. A ScriptRunner then drives the
 * frames: from a script, for a set number of frames, or until it stops. The engine has to outlive
 * the front end, which is given a reference to it. The exit code is 0 on success, 1 without a
 * front end, and 2 for a bad scene name, a script error or a failed screenshot.
 */
#include "frontend/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "bridge/DesktopNative.h"
#include "engine/Collider2D.h"
#include "engine/DataFolder.h"
#include "engine/DiskCache.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SqlitePrefs.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "kit/MenuSettings.h"
#include "menu/PrivacyPage.h"

namespace orchard {

namespace {

// The locale as the system names it ("fr_FR.UTF-8"): the texts read its language's catalog.
std::string LanguageFromEnvironment() {
    // In the order POSIX gives them: LC_ALL overrides LC_MESSAGES, which overrides LANG. An empty
    // variable counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "en";
}

// ORCHARD_TODAY=YYYY-MM-DD stands the wall clock still at noon of that day, so that a test
// of the real program can play the check-in on the days it chooses.
std::optional<engine::LocalDateTime> TodayFromEnvironment(engine::Log& log) {
    const char* v = std::getenv("ORCHARD_TODAY");
    if (!v || !*v) return std::nullopt;
    engine::LocalDateTime t;
    // Catches anything after the day: "2024-05-01x" fills four fields instead of three and is
    // refused.
    char tail = 0;
    if (std::sscanf(v, "%4d-%2d-%2d%c", &t.year, &t.month, &t.day, &tail) != 3 || t.year < 2017 || t.month < 1 || t.month > 12 ||
        t.day < 1 || t.day > 31) {
        log.Warning("ORCHARD_TODAY is YYYY-MM-DD; the system clock is used");
        return std::nullopt;
    }
    t.hour = 12;
    return t;
}

// Where shared screenshots go: $ORCHARD_PICTURES_DIR, else the desktop's Pictures folder as
// xdg-user-dirs names it, else ~/Pictures.
std::string PicturesFolder() {
    if (const char* v = std::getenv("ORCHARD_PICTURES_DIR"); v && *v) return v;
    const char* homeVar = std::getenv("HOME");
    const std::string home = homeVar ? homeVar : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirs = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        // XDG_PICTURES_DIR="$HOME/Pictures"
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        // The key ends with the opening quote, so the length test keeps that quote from also
        // passing as the closing one in a line that stops there.
        if (line.rfind(kKey, 0) != 0 || line.size() < kKey.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // With HOME=/home/me, "$HOME/Images" becomes "/home/me/Images". A value that is still not
        // an absolute path is passed over, and the search goes on to the fallback.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return home.empty() ? "" : home + "/Pictures";
}

std::uint64_t SeedFromTime() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ULL;
}

}  // namespace

// The order of the steps matters. The log gets its outputs before the preferences open, so that
// messages from the opening reach them; the menu settings are loaded before the web pages are
// taken from them; and the glyphs and disk cache are set before RegisterGame.
std::unique_ptr<engine::Engine> MakeGameEngine(const AppOptions& options, const DeviceParts& parts) {
    engine::Engine::Options eo;
    eo.seed = options.seed.value_or(SeedFromTime());
    if (options.assets) eo.assets = *options.assets;
    if (parts.makeAudio) eo.audio = parts.makeAudio();
    auto platform = parts.makePlatform ? parts.makePlatform() : std::make_unique<engine::Platform>();
    platform->screenSize = options.screenSize;
    platform->language = options.language.value_or(LanguageFromEnvironment());
    if (options.appId) platform->appIdentifier = *options.appId;
    eo.platform = std::move(platform);
    auto e = std::make_unique<engine::Engine>(std::move(eo));

    engine::Log& log = e->log();
    log.AddStream(stderr, options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    if (options.logFile) {
        // Opened for appending, so earlier runs stay in the file. The sink shares ownership of the
        // stream, which keeps it open after this block ends, and flushes each line so that a crash
        // loses none already written.
        auto file = std::make_shared<std::ofstream>(*options.logFile, std::ios::app);
        if (*file)
            log.AddSink([file](engine::LogLevel level, std::string_view line) {
                *file << '[' << engine::LevelName(level) << "] " << line << '\n';
                file->flush();
            });
        else
            log.Error("cannot write the log file " + *options.logFile);
    }
    // Names the seed even when it came from the clock, so that the same run can be asked for again
    // through the options.
    log.Info("seed=" + std::to_string(e->random().SeedValue()));
    const auto dataFolder = engine::DataFolder(options.dataDir);
    e->SetPrefs(engine::SqlitePrefs::Open(dataFolder, log));
    LoadMenuSettings(*e, dataFolder);
    if (auto today = TodayFromEnvironment(log)) e->SetWallClock(std::make_unique<engine::FixedWallClock>(*today));

    Config::Of(*e).SetScreenClass(e->platform().screenSize.x, e->platform().screenSize.y);
    // Before the pictures are registered: their cache keys name the fonts they are made from.
    e->resources().SetGlyphs(parts.glyphs);
    auto cache = std::make_shared<engine::DiskCache>(engine::CacheFolder());
    cache->SetLog(&log);
    e->resources().SetDiskCache(std::move(cache));
    RegisterGame(*e);
    auto native = std::make_unique<bridge::DesktopNative>(*e, options.channel);
    const MenuSettings& settings = MenuSettingsOf(*e);
    native->SetWebPages({settings.ratePage, settings.moreGamesPage, settings.otherAppPage});
    native->picturesFolder = PicturesFolder();
    // The privacy page is given the very folders used above. The pictures folder has to be read
    // before the native object is moved away below.
    PrivacyFacts& facts = PrivacyFactsOf(*e);
    facts.dataFolder = dataFolder.string();
    facts.cacheFolder = engine::CacheFolder().string();
    facts.picturesFolder = native->picturesFolder;
    bridge::InstallNative(*e, std::move(native));
    if (parts.install) parts.install(*e);
    return e;
}

std::string DescribeScreen(const engine::Engine& engine) {
    std::ostringstream out;
    for (const auto& scene : engine.scenes().scenes()) {
        if (scene->persistent()) continue;  // what is kept across scenes is listed with the scene shown
        out << "scene " << scene->name() << "\n";
    }
    engine.ForEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        // An object with both a label and a collider is listed once, by its text. If the label is
        // disabled or empty, the object still shows by name in brackets, as in "[Play]".
        if (auto* label = o.GetComponent<engine::Label>(); label && label->enabled && !label->text.empty())
            out << "  " << o.name() << ": " << label->text << "\n";
        else if (o.GetComponent<engine::Collider2D>())
            out << "  [" << o.name() << "]\n";
    });
    return out.str();
}

int RunApp(const AppOptions& options, const FrontEndFactory& makeFrontEnd, const DeviceParts& parts) {
    // Declared before the front end, so it is destroyed after it on every return path.
    auto enginePtr = MakeGameEngine(options, parts);
    engine::Engine& e = *enginePtr;

    const std::string first = options.scene.value_or(DefaultFirstScene());
    // Checked before the front end is made, so a mistyped scene name ends the run without opening
    // a window.
    if (!e.scenes().Has(first)) {
        std::string names;
        for (const auto& n : e.scenes().Names()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "orchard: no scene is named \"%s\" (scenes: %s)\n", ShownText(first).c_str(), names.c_str());
        return 2;
    }

    std::vector<ScriptCommand> script;
    // "-" reads the script from standard input, a line at a time as it arrives.
    const bool scriptFromInput = options.script && *options.script == "-";
    if (options.script && !scriptFromInput) {
        std::ifstream in(*options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "orchard: cannot read the script %s\n", ShownText(*options.script).c_str());
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // A script file is parsed whole, so a syntax error ends the run before any command has
        // been played. Standard input can't be checked this way, as its lines are still to come.
        ParsedScript parsed = ParseScript(text.str(), *options.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "orchard: %s\n", parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.commands);
    }

    auto frontEnd = makeFrontEnd(e, options);
    if (!frontEnd) return 1;
    // The cast gives null when another kind of native bridge is installed, and the hook is then
    // left out. The hook keeps a plain pointer to the front end, so it must be cleared before that
    // goes.
    if (auto* desktop = dynamic_cast<bridge::DesktopNative*>(&bridge::Native(e)))
        desktop->saveScreenshot = [&e, front = frontEnd.get()](const std::string& file, std::string& error) {
            return front->Screenshot(e, file, error);
        };
    e.scenes().LoadNow(first);

    ScriptRunner runner(e, *frontEnd, scriptFromInput ? "standard input" : options.script.value_or("script"));
    if (auto* desktop = dynamic_cast<bridge::DesktopNative*>(&bridge::Native(e)))
        runner.answerDialog = [desktop](const std::string& button, std::string& error) {
            return desktop->dialogs().Answer(button, error);
        };
    int code = 0;
    if (options.script) {
        runner.SetFrameTime(options.frameTime);
        frontEnd->SetFixedFrames(true);
        // An empty optional tells the runner that the input has ended.
        const auto outcome = scriptFromInput ? runner.RunLines([]() -> std::optional<std::string> {
            std::string line;
            if (!std::getline(std::cin, line)) return std::nullopt;
            return line;
        })
                                             : runner.Run(script);
        if (outcome == ScriptRunner::Outcome::Failed) {
            std::fprintf(stderr, "orchard: %s\n", runner.error().c_str());
            code = 2;
        }
    } else if (options.frames || !frontEnd->interactive()) {
        // Headless with nothing asked: a second of play, then a look at the screen.
        const long frames = options.frames.value_or(60);
        for (long i = 0; i < frames && runner.Frame(); ++i) {
        }
        if (!options.frames) std::fputs(DescribeScreen(e).c_str(), stdout);
    } else {
        while (runner.Frame()) {
        }
    }
    // Skipped when the game has already asked to quit, so that Quit isn't called a second time.
    if (runner.closed() && !e.platform().quitRequested()) e.Quit();  // the window was closed: saves happen as on a quit
    // Taken only after a run without errors, so a failed script leaves no picture that could pass
    // for its result.
    if (options.screenshot && code == 0) {
        std::string why;
        if (!frontEnd->Screenshot(e, *options.screenshot, why)) {
            std::fprintf(stderr, "orchard: screenshot: %s\n", why.c_str());
            code = 2;
        }
    }
    // The native bridge lives on with the engine after the front end is destroyed, and the hook
    // would otherwise point at a dead object.
    if (auto* desktop = dynamic_cast<bridge::DesktopNative*>(&bridge::Native(e))) desktop->saveScreenshot = nullptr;  // the front end goes first
    return code;
}

// Needs a drawer; without one it fails with a reason in `error`, which RunApp prints before it
// returns 2.
bool HeadlessFrontEnd::Screenshot(engine::Engine& engine, const std::string& file, std::string& error) {
    if (drawer_) return drawer_->SavePng(engine, file, error);
    error = "this front end was made without a drawer, so it cannot save pictures";
    return false;
}

}  // namespace orchard
