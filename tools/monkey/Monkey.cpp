/*
 * Drives the headless game with random taps, drags, keys, typing, pauses, scene jumps and
 * restarts, and checks after the inputs that nothing has broken. Run starts an engine and calls
 * OneInput in a loop; the helpers step the engine through Frame, which also judges the collected
 * log lines and restarts a game that has quit. The profile, the saved data, scene loads and
 * escaped exceptions are checked as well, and whatever is wrong ends in Fault. The random choices
 * come from one seeded source, so a run can be replayed from its seed. A watchdog thread and a
 * crash handler print the last known status when the main loop cannot.
 */
#include "Monkey.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "blocks1010/Rules1010.h"
#include "blocks1010/SavedGame1010.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SqlitePrefs.h"
#include "frontend/App.h"
#include "frontend/CommandLine.h"
#include "game2048/Rules2048.h"
#include "popstar/PopStarRules.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"

// Under the address sanitizer its own report of a crash comes first; ours follows it.
#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#if defined(MONKEY_SANITIZED)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace monkey {

namespace fs = std::filesystem;

namespace {

// What the watchdog and a crash print: the seed, the input, the scene and the last inputs.
// Written by the main loop after every input, read by the watchdog thread or a dying process.
std::mutex statusMutex;
// A fixed buffer, so that a dying process can print it without allocating. The first text covers a
// crash before any input has finished.
char status[4096] = "monkey: not started\n";
// The number of the last finished input; the watchdog looks for it to change.
std::atomic<long> progress{0};

// Uses write and strlen instead of stdio, because it may run inside a signal handler. It takes no
// lock itself: the interrupted thread could be holding it. The watchdog locks before calling.
void WriteStatus() {
    const ssize_t ignored = ::write(2, status, std::strlen(status));
    (void)ignored;
}

extern "C" void OnDeath() {
    static const char head[] = "monkey: the process is dying; replay with the seed below\n";
    const ssize_t ignored = ::write(2, head, sizeof head - 1);
    (void)ignored;
    WriteStatus();
}

#if !defined(MONKEY_SANITIZED)
// After the report the default action is put back and the signal raised again, so the process
// still dies of the original signal and its parent sees that.
extern "C" void OnCrashSignal(int signal) {
    OnDeath();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
#endif

// With the address sanitizer the report hangs on its death callback and the signals stay with the
// sanitizer. Otherwise the handler takes the fatal signals; SIGABRT also covers std::terminate and
// failed asserts.
void InstallCrashReport() {
#if defined(MONKEY_SANITIZED)
    __sanitizer_set_death_callback(OnDeath);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(s, OnCrashSignal);
#endif
}

// Stops the run after the first fault unless the monkey keeps going.
struct StopRun {};

// Days since 1970-01-01 to a civil date.
engine::LocalDateTime DateOf(std::int64_t days) {
    // Shifts the count to start at 1 March of year 0. With years that begin in March the leap day
    // comes last, and month lengths follow one formula.
    days += 719468;
    // An era is 400 years, or 146097 days. The adjustment makes the division round down for
    // negative counts: -1 becomes -146097 and gives era -1, not 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March = 0. For day 0 of 1970, `doe` is 135080, `yoe` 369 and `doy`
    // 306, so `mp` is 10: January, day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    engine::LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year before, so they add one: 369 + 4 * 400 + 1 =
    // 1970.
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

// Accepts a number only if it fills the whole text. Empty text, a leading space or plus sign,
// trailing characters and values outside int32 all give nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A level's record: 0 (never won), or stars 1 to 3 x 1000000 + hundredths left x 100 + combo.
bool GoodRecord(std::int32_t r) { return r == 0 || (r >= 1000000 && r <= 3999999); }

// The stored text of a mode's records: 100 decimal int32 values joined by ";".
std::string RecordTextFault(const std::string& text) {
    // Returns the first fault found, or an empty string for good text.
    std::string_view rest = text;
    for (int index = 0;; ++index) {
        // Without a further ";" `end` is npos and substr takes the rest, which is the last piece.
        const std::size_t end = rest.find(';');
        const auto value = ParseInt32(rest.substr(0, end));
        if (!value) return "piece " + std::to_string(index) + " is not a decimal int32";
        if (!GoodRecord(*value)) return "piece " + std::to_string(index) + " is " + std::to_string(*value);
        // The last piece must have index 99. "0;0" ends at index 1 and is reported as 2 pieces. A
        // closing ";" leaves an empty piece, which the parse above refuses.
        if (end == std::string_view::npos) return index == 99 ? "" : std::to_string(index + 1) + " pieces, not 100";
        rest.remove_prefix(end + 1);
    }
}

// Escape has to stay first: Key leaves it out by starting its draw at index 1. The draw's upper
// bound, 11, is the length of this list and must change with it.
const char* const kKeys[] = {"Escape", "Left", "Right", "Up", "Down", "Return", "Space", "Backspace", "1", "2", "3"};
// Start draws an index below 4, and each name must be one that DeviceScreen knows, since its
// answer is dereferenced unchecked.
const char* const kDevices[] = {"phone", "tablet", "full", "long"};
// A gift offer open on every day the monkey plays, so that typing its code can credit coins.
constexpr const char* kGiftCode = "MONKEY7";
// Ordinary characters next to awkward ones: control characters, multi-byte sequences, a byte that
// is not valid UTF-8, and a printf directive. Type draws from exactly these 14 entries.
const char* const kTyped[] = {"a", "Z", "7", "0", " ", "-", "_", "\t", "\x01", "\x7f", "\xc3\xa9", "\xe6\x9e\x9c", "\xff", "%s"};

}  // namespace

// Takes the second field of statm, the resident size in pages. With 4096-byte pages, 2560 pages
// are 10240 KiB. Gives 0 where the file is absent or does not parse.
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The seed is read from `options_`, because the parameter has already been moved from.
Monkey::Monkey(Options options) : options_(std::move(options)), random_(options_.seed) {
    if (options_.dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "orchard-monkey-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        dataDir_ = pattern;
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
        fs::create_directories(dataDir_);
    }
    // Pictures made on the way go beside the data, never into the player's own cache.
    if (const char* cache = std::getenv("ORCHARD_CACHE_DIR"); !cache || !*cache)
        ::setenv("ORCHARD_CACHE_DIR", (fs::path(dataDir_) / "cache").c_str(), 1);
    // Days after 2019-01-01, the base that Start adds it to.
    day_ = random_.RangeInclusive(0, 3000);
    const fs::path extras = fs::path(dataDir_) / "extras.conf";
    // An extras file already in a given data folder is kept as it is.
    if (!fs::exists(extras))
        std::ofstream(extras) << "gift-code = " << kGiftCode << "\ngift-start = 0\ngift-end = 100000\ngift-coins = 500\n";
}

// The engine goes first, so that nothing still uses the folder when it is removed. After a fault
// the folder stays for inspection.
Monkey::~Monkey() {
    engine_.reset();
    if (ownsDataDir_ && !options_.keepData && !failed_) {
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }
}

// The loop has no break, so the last non-persistent scene in the list wins.
std::string Monkey::CurrentScene() const {
    if (!engine_) return "(none)";
    std::string name = "(none)";
    for (const auto& scene : engine_->scenes().scenes())
        if (!scene->persistent()) name = scene->name();  // an overlay counts: it takes the presses
    return name;
}

// Creates a fresh engine on the same data folder with a new random device, language and time of
// day. A scene fixed in the options comes before `asPlayer`; without either, the game opens its
// first scene and jumps on after a single frame.
void Monkey::Start(bool asPlayer) {
    orchard::AppOptions o;
    o.headless = true;
    // The game's own seed is drawn from the monkey's, so one number determines both.
    o.seed = random_.Next();
    o.dataDir = dataDir_;
    o.language = random_.RangeInclusive(0, 3) == 0 ? "zh" : "en";
    o.device = kDevices[random_.Range(0, 4)];
    o.screenSize = *orchard::DeviceScreen(o.device);
    engine_ = orchard::MakeGameEngine(o);
    // The sink just collects. Frame judges the lines after the step, because Fault may throw and
    // must not do so from inside the engine's logging.
    engine_->log().AddSink([this](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning)
            warnings_.push_back(std::string(level == engine::LogLevel::Error ? "error: " : "warning: ") + std::string(line));
    });
    engine::LocalDateTime now = DateOf(engine::DaysFromCivil(2019, 1, 1) + day_);
    now.hour = random_.RangeInclusive(0, 23);
    now.minute = random_.RangeInclusive(0, 59);
    // A fixed clock keeps the real date out of the run, which a replay on another day depends on.
    engine_->SetWallClock(std::make_unique<engine::FixedWallClock>(now));
    if (scenes_.empty()) scenes_ = engine_->scenes().Names();
    ++counts_["starts"];
    pointerDown_ = false;
    framesWithLoad_ = 0;
    const std::string first = options_.scene ? *options_.scene : asPlayer ? orchard::DefaultFirstScene() : "";
    if (!first.empty()) {
        engine_->scenes().LoadNow(first);
        Frame();
    } else {
        engine_->scenes().LoadNow(orchard::DefaultFirstScene());
        Frame();
        Jump();
    }
}

// Ends the game either by a proper quit or by dropping the engine as a kill would. With no engine
// it does nothing.
void Monkey::Stop(bool cleanly) {
    if (!engine_) return;
    if (cleanly) {
        // If the game has asked to quit by itself, it is not told to again.
        if (!engine_->platform().quitRequested()) engine_->Quit();
    } else if (random_.RangeInclusive(0, 1) == 0) {
        engine_->SetPaused(true);  // sent to the background, then killed there
    }
    engine_.reset();
    warnings_.clear();
    // The engine is gone by now, so this opens the store from the data folder and sees what was
    // really saved.
    CheckStore();
}

// One step of game time: usually 1/60 s, but about one frame in twenty lasts up to 0.3 s, like a
// stutter. It may destroy `engine_` and build a new one, so callers must fetch engine objects
// again afterwards.
void Monkey::Frame() {
    const double dt = random_.RangeInclusive(0, 19) == 0 ? random_.Range(0.0f, 0.3f) : 1.0 / 60;
    engine_->Step(dt);
    CheckLoads();
    for (const std::string& line : warnings_) {
        const bool asked = std::any_of(options_.faultOn.begin(), options_.faultOn.end(),
                                       [&](const std::string& text) { return line.find(text) != std::string::npos; });
        // Errors, the texts named in `faultOn` and two messages about unreadable saves are faults;
        // other warnings are merely counted.
        if (asked || line.rfind("error: ", 0) == 0 || line.find("saved game is ignored") != std::string::npos ||
            line.find("saved board is not") != std::string::npos)
            Fault("the log says " + line);
        else
            Note(line);
    }
    warnings_.clear();
    // The game quit itself (the back key on the menu): the player starts it again.
    if (engine_->platform().quitRequested()) {
        ++counts_["quits by the game"];
        Stop(true);
        Start(true);
    }
}

void Monkey::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Monkey::CheckLoads() {
    // Counts consecutive frames with a load under way; one frame without resets it.
    framesWithLoad_ = engine_->scenes().LoadsUnderWay() ? framesWithLoad_ + 1 : 0;
    if (framesWithLoad_ > 60 * 30) {
        // Reset before reporting, so that a monkey that keeps going reports again after another
        // 1800 frames and not on each one.
        framesWithLoad_ = 0;
        Fault("a scene load has not switched in 30 s of game time");
    }
}

engine::Vec2 Monkey::SomePoint() {
    const engine::Vec2 size = engine_->platform().screenSize;
    return {random_.Range(0.0f, size.x), random_.Range(0.0f, size.y)};
}

// Picks among the centres of active, enabled colliders, so a small button is as likely as a large
// one. The result is in screen coordinates, up to 4 units off centre on each axis; nullopt if
// there is no collider.
std::optional<engine::Vec2> Monkey::SomeCollider() {
    std::vector<engine::Vec2> centres;
    engine_->ForEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<engine::Collider2D>(); c && c->enabled) centres.push_back(c->WorldCenter());
    });
    if (centres.empty()) return std::nullopt;
    // Range leaves out its upper bound for integers, so the size is a fitting limit;
    // RangeInclusive includes it.
    const engine::Vec2 at = centres[static_cast<std::size_t>(random_.Range(0, static_cast<int>(centres.size())))];
    return engine_->WorldToScreen(at) + engine::Vec2{random_.Range(-4.0f, 4.0f), random_.Range(-4.0f, 4.0f)};
}

// Press and release fall in different frames, so the game gets to see the pointer held down.
void Monkey::Tap(engine::Vec2 screen) {
    engine_->input().PointerDown(0, screen);
    Frame();
    if (random_.RangeInclusive(0, 3) == 0) Frames(random_.RangeInclusive(1, 20));  // a long press
    engine_->input().PointerUp(0, screen);
    Frame();
}

void Monkey::TapSomething() {
    const auto at = SomeCollider();
    Tap(at ? *at : SomePoint());
}

// Two objects of one name one after the other: two fruits of a kind, two stars, so that play
// gets past its first moves more often than random taps would take it.
void Monkey::TapPair() {
    std::map<std::string, std::vector<engine::Vec2>> byName;
    engine_->ForEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<engine::Collider2D>(); c && c->enabled) byName[o.name()].push_back(c->WorldCenter());
    });
    std::vector<const std::vector<engine::Vec2>*> groups;
    // The map is sorted by name, so the groups come in the same order on a replay and the same
    // draw picks the same group.
    for (const auto& [name, centres] : byName)
        if (centres.size() >= 2) groups.push_back(&centres);
    if (groups.empty()) {
        TapSomething();
        return;
    }
    const auto& centres = *groups[static_cast<std::size_t>(random_.Range(0, static_cast<int>(groups.size())))];
    const int n = static_cast<int>(centres.size());
    // An offset of 1 to n - 1, wrapped round, can't lead back to `a`: with n = 3 and a = 2 the
    // offsets 1 and 2 give 0 and 1.
    const int a = random_.Range(0, n), b = (a + random_.Range(1, n)) % n;
    Tap(engine_->WorldToScreen(centres[static_cast<std::size_t>(a)]));
    // The centres were measured before the first tap, so this hits the place where the second
    // object was then.
    Tap(engine_->WorldToScreen(centres[static_cast<std::size_t>(b)]));
}

// Presses, moves in even steps of one frame each, and releases. Half the drags try to start on a
// collider; a fast one has few steps and is, half the time, straight along an axis.
void Monkey::Drag(bool fast) {
    const auto start = random_.RangeInclusive(0, 1) == 0 ? SomeCollider() : std::nullopt;
    const engine::Vec2 from = start ? *start : SomePoint();
    engine::Vec2 to = SomePoint();
    if (fast && random_.RangeInclusive(0, 1) == 0) {
        // A swipe along an axis, as 2048 reads it.
        const float length = random_.Range(60.0f, 500.0f) * (random_.RangeInclusive(0, 1) == 0 ? 1.0f : -1.0f);
        to = random_.RangeInclusive(0, 1) == 0 ? from + engine::Vec2{length, 0} : from + engine::Vec2{0, length};
    }
    const int steps = fast ? random_.RangeInclusive(1, 5) : random_.RangeInclusive(6, 40);
    engine_->input().PointerDown(0, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
        // The last step has factor 1 and lands exactly on `to`, so the release adds no jump.
        engine_->input().PointerMove(0, engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Frame();
    }
    engine_->input().PointerUp(0, to);
    Frame();
}

void Monkey::TwoFingers() {
    const engine::Vec2 a = SomePoint(), b = SomePoint();
    engine_->input().PointerDown(0, a);
    engine_->input().PointerDown(1, b);
    Frame();
    engine_->input().PointerMove(1, SomePoint());
    Frame();
    // Lifts the fingers in either order, so that each of the two pointers is at times the one left
    // down alone.
    if (random_.RangeInclusive(0, 1) == 0) {
        engine_->input().PointerUp(0, a);
        Frame();
        engine_->input().PointerUp(1, b);
    } else {
        engine_->input().PointerUp(1, b);
        Frame();
        engine_->input().PointerUp(0, a);
    }
    Frame();
}

void Monkey::Key() {
    // One session throughout: no back key on the menu, where it quits the game.
    const bool noBack = !options_.quits && CurrentScene() == "MainMenu";
    // Starting at 1 skips Escape.
    const engine::Key key = engine::KeyByName(kKeys[random_.Range(noBack ? 1 : 0, 11)]);
    engine_->input().KeyDown(key);
    Frame();
    engine_->input().KeyUp(key);
    Frame();
}

void Monkey::Type() {
    std::string text;
    // One time in three the gift code, in half of those cases in lower case; otherwise one to ten
    // random pieces.
    if (random_.RangeInclusive(0, 2) == 0) {
        text = kGiftCode;
        if (random_.RangeInclusive(0, 1) == 0)
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
        for (int i = random_.RangeInclusive(1, 10); i > 0; --i) text += kTyped[random_.Range(0, 14)];
    }
    engine_->input().TextInput(text);
    Frame();
}

void Monkey::PauseAndResume() {
    engine_->SetPaused(true);
    Frames(random_.RangeInclusive(0, 3));
    // The frames above can end the game, so the engine is looked at again before use.
    if (!engine_) return;
    engine_->SetPaused(false);
    Frame();
}

// Opens a scene in a state the game could be in: pages lie over a fitting scene, and play gets a
// mode and a level first.
void Monkey::JumpTo(const std::string& scene) {
    if (scene == "StorePage" || scene == "RegisterPage") {
        // Pages open over the menu (and the store over play), as the game opens them.
        const std::string under = CurrentScene();
        if (under != "MainMenu" && under != "Playground") {
            engine_->scenes().Load("MainMenu");
            Frame();
        }
        // A page that is already open is not stacked a second time.
        if (!engine_->scenes().Get(scene)) engine_->scenes().LoadAdditive(scene);
    } else {
        if (scene == "Playground") {
            orchard::Config& config = orchard::Config::Of(*engine_);
            const int mode = random_.RangeInclusive(1, 3);
            const int open = mode == 1 ? config.MaxLevelMode1() : mode == 2 ? config.MaxLevelMode2() : config.MaxLevelMode3();
            config.SetCurrentMode(mode);
            // Draws from the levels the profile has opened. The clamp keeps the range valid: 0
            // open levels still gives level 1, and a count above the mode's size is cut to it.
            config.SetCurrentLevel(random_.RangeInclusive(1, std::clamp(open, 1, orchard::Config::kLevelsPerMode)));
        }
        engine_->scenes().Load(scene);
    }
    Frame();
}

void Monkey::Jump() {
    JumpTo(options_.scene ? *options_.scene : scenes_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(scenes_.size())))]);
}

// Makes one random input and then checks the game. The roll runs from 0 to 999, so the gap between
// two limits is a chance in thousandths: 320 for a tap, 10 for typing (920 to 929).
void Monkey::OneInput() {
    // Taken before the input, which may change the scene, so that the counts and the log name the
    // place where it was made.
    const std::string scene = CurrentScene();
    ++inputsByScene_[scene];
    const int roll = random_.Range(0, 1000);
    std::string what;
    if (roll < 320) {
        what = "tap";
        TapSomething();
    } else if (roll < 420) {
        what = "tap a pair";
        TapPair();
    } else if (roll < 520) {
        what = "tap anywhere";
        Tap(SomePoint());
    } else if (roll < 600) {
        what = "drag";
        Drag(false);
    } else if (roll < 720) {
        what = "swipe";
        Drag(true);
    } else if (roll < 740) {
        what = "two fingers";
        TwoFingers();
    } else if (roll < 830) {
        what = "key";
        Key();
    } else if (roll < 920) {
        const int n = random_.RangeInclusive(1, 240);
        what = "wait " + std::to_string(n) + " frames";
        Frames(n);
    } else if (roll < 930) {
        what = "type";
        Type();
    } else if (roll < 960) {
        what = "pause and resume";
        PauseAndResume();
    } else if (engine_->pressGrabbed() && (roll < 990 || !options_.quits)) {
        // A player cannot leave a scene while a native dialog waits for an answer.
        what = "tap";
        // Stands in for the jump while a dialog is open. Rolls from 990 up still quit or kill if
        // that is allowed, since a player can do so at a dialog.
        TapSomething();
    } else if (roll < 990 || !options_.quits) {
        what = "jump";
        Jump();
    } else {
        const int how = random_.RangeInclusive(0, 2);
        // One in three of these is a clean quit, the rest are kills.
        what = how == 0 ? "quit" : "kill";
        Stop(how == 0);
        Start(random_.RangeInclusive(0, 4) != 0);
        if (random_.RangeInclusive(0, 2) == 0) ++day_;  // come back another day
    }
    // Drops the frame number, so that waits of different lengths share one count.
    ++counts_[what.rfind("wait", 0) == 0 ? "wait" : what];
    // With a scene fixed in the options, a monkey that has strayed is brought back about one time
    // in four, which leaves it some play elsewhere.
    if (options_.scene && CurrentScene() != *options_.scene && random_.RangeInclusive(0, 3) == 0) JumpTo(*options_.scene);
    // Noted once the input is over, so a fault raised during it lists the inputs before it. The
    // list keeps the last 16.
    lastInputs_.push_back(std::to_string(input_) + " " + what + " on " + scene);
    if (lastInputs_.size() > 16) lastInputs_.pop_front();
    CheckProfile();
    // The store check parses the saved texts, so it runs on every 64th input and after each stop.
    if (input_ % 64 == 0) CheckStore();
}

// Checks the values in memory: no count may be negative, and the records of the three modes must
// have the allowed form.
void Monkey::CheckProfile() {
    const orchard::Config& c = orchard::Config::Of(*engine_);
    const std::pair<const char*, int> counts[] = {{"coins", c.MyCoin()},       {"hints", c.MyHint()},
                                                  {"bombs", c.MyBomb()},       {"refreshes", c.MyRefresh()},
                                                  {"extra times", c.MyAddTime()}};
    mostCoins_ = std::max<long>(mostCoins_, c.MyCoin());
    for (const auto& [name, value] : counts)
        if (value < 0) Fault(std::string("the profile holds ") + std::to_string(value) + " " + name);
    for (int mode = 1; mode <= 3; ++mode)
        for (std::int32_t r : *c.RecordsOf(mode))
            if (!GoodRecord(r)) Fault("a record of mode " + std::to_string(mode) + " in memory is " + std::to_string(r));
}

// Checks the saved values. While a game runs it reads through the engine's prefs; otherwise it
// opens the store in the data folder itself.
void Monkey::CheckStore() {
    std::unique_ptr<engine::Prefs> own;
    // A separate log, so that messages from this opening do not join the game's warnings.
    engine::Log quiet;
    if (!engine_) own = engine::SqlitePrefs::Open(dataDir_, quiet);
    engine::Prefs& p = engine_ ? engine_->prefs() : *own;
    for (const char* key : {"MyCoin", "MyHint", "MyBomb", "MyRefresh", "MyAddTime", "Game2048Score", "PopStarScore",
                            "PopStarBestRecord", orchard::blocks1010::kBestKey})
        if (p.HasKey(key) && p.GetInt(key) < 0) Fault(std::string("the store holds ") + key + " = " + std::to_string(p.GetInt(key)));
    for (int mode = 1; mode <= 3; ++mode) {
        const std::string key = "RecordMode" + std::to_string(mode);
        // A key not yet written is no fault.
        if (!p.HasKey(key)) continue;
        if (const std::string why = RecordTextFault(p.GetString(key)); !why.empty()) Fault("the store's " + key + ": " + why);
    }
    // The saved board is read just when the state is 1; otherwise the slots' text is not looked
    // at.
    if (p.GetInt("Game2048State", 0) == 1 && !orchard::game2048::Board2048::FromSlots(p.GetString("Game2048Slots")))
        Fault("the saved 2048 board does not read: \"" + p.GetString("Game2048Slots") + "\"");
    if (p.GetInt("PopStarGameState", 0) == 1) {
        if (!orchard::popstar::FromSlots(p.GetString("PopStarSlots")))
            Fault("the saved PopStar board does not read: \"" + p.GetString("PopStarSlots") + "\"");
        if (p.GetInt("PopStarLevel", 1) < 1) Fault("the saved PopStar level is " + std::to_string(p.GetInt("PopStarLevel")));
    }
    namespace b = orchard::blocks1010;
    // The 1010 pieces and counts are checked only alongside a saved grid. The grid, piece and
    // count readers supply their own reasons for a refusal.
    if (p.HasKey(b::kGridKey)) {
        if (auto grid = b::GridFromText(p.GetString(b::kGridKey)); !grid) Fault("the saved 1010 grid: " + grid.error);
        if (p.HasKey(b::kSlotsKey)) {
            const auto slots = b::SlotsFromText(p.GetString(b::kSlotsKey), static_cast<int>(b::Shapes().size()));
            if (!slots) Fault("the saved 1010 pieces: " + slots.error);
        }
        if (p.HasKey(b::kCountsKey)) {
            const auto counts = b::CountsFromText(p.GetString(b::kCountsKey));
            if (!counts) Fault("the saved 1010 counts: " + counts.error);
            else if (const b::Counts& n = *counts.value; n.RestartTime < 0 || n.RefreshTime < 0 || n.addTime < 0 || n.delTime < 0 || n.Score < 0)
                Fault("the saved 1010 counts are negative: " + p.GetString(b::kCountsKey));
        }
    }
}

// Marks the run as failed and prints each distinct text once, then ends the run by throwing
// StopRun unless it is to keep going. In that case it returns, so callers must be able to carry on
// after it.
void Monkey::Fault(const std::string& what) {
    failed_ = true;
    if (faults_.insert(what).second) {
        std::printf("monkey: FAULT at input %ld on %s (seed %llu): %s\n", input_, CurrentScene().c_str(),
                    static_cast<unsigned long long>(options_.seed), what.c_str());
        std::printf("monkey: the last inputs:\n");
        for (const auto& line : lastInputs_) std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    }
    if (!options_.keepGoing) throw StopRun{};
}

void Monkey::Note(std::string what) {
    // Numbers differ from line to line; a note is counted by its words.
    for (char& ch : what)
        if (ch >= '0' && ch <= '9') ch = '#';
    // The prefix keeps notes apart from the input kinds in the same map; Run sorts them out by it.
    ++counts_["note: " + what];
}

void Monkey::Report(long done, double seconds) const {
    std::printf("monkey: %ld inputs, %.1f s, RSS %ld KiB, %ld starts\n", done, seconds, ResidentKiB(),
                counts_.count("starts") ? counts_.at("starts") : 0L);
    std::fflush(stdout);
}

int Monkey::Run() {
    std::printf("monkey: seed %llu, %ld inputs, data folder %s\n", static_cast<unsigned long long>(options_.seed), options_.inputs,
                dataDir_.c_str());
    std::fflush(stdout);
    InstallCrashReport();
    std::atomic<bool> done{false};
    // Polls five times a second and measures how long `progress` has stood still. It captures
    // locals of Run by reference, so it must be joined before Run returns.
    std::thread watchdog([&] {
        // No input has this number, so the first poll starts the clock; starting the game and the
        // first input share one allowance.
        long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long now = progress.load();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::duration<double>(options_.stallSeconds)) {
                static const char head[] = "monkey: HANG: one input has run for longer than the watchdog allows\n";
                const ssize_t ignored = ::write(2, head, sizeof head - 1);
                (void)ignored;
                // Keeps the main loop from rewriting the text while it is printed. _exit then ends
                // the process without destructors, since the main thread is stuck, and status 3
                // tells a hang from a fault.
                std::lock_guard lock(statusMutex);
                WriteStatus();
                ::_exit(3);
            }
        }
    });

    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    long rssAt10k = 0;
    try {
        Start(true);
        for (input_ = 1; input_ <= options_.inputs; ++input_) {
            try {
                OneInput();
            } catch (const std::exception& e) {
                // StopRun does not derive from std::exception, so it passes the catch above and
                // reaches the outer one. Thrown from here, it goes there as well.
                Fault(std::string("an exception escaped: ") + e.what());
            }
            progress.store(input_);
            {
                // Filled after the input, so a crash or hang during input 51 shows input 50 as the
                // last finished one.
                std::lock_guard lock(statusMutex);
                int n = std::snprintf(status, sizeof status, "monkey: seed %llu, input %ld on %s; the last inputs:\n",
                                      static_cast<unsigned long long>(options_.seed), input_, CurrentScene().c_str());
                // snprintf returns the length it wanted to write, so `n` can pass the buffer size.
                // The test then stops the appending before the remaining size would wrap around.
                for (const auto& line : lastInputs_)
                    if (n >= 0 && static_cast<std::size_t>(n) < sizeof status)
                        n += std::snprintf(status + n, sizeof status - static_cast<std::size_t>(n), "  %s\n", line.c_str());
            }
            if (input_ == 10000) rssAt10k = ResidentKiB();
            if (input_ == 1000 || input_ == 10000 || (options_.reportEvery > 0 && input_ % options_.reportEvery == 0))
                Report(input_, elapsed());
        }
        // The loop leaves the counter one past the end. After a StopRun it is not reached, and
        // `input_` stays at the failing input, the count a replay needs.
        --input_;
        // Inside the try, because the store check in Stop may find a last fault.
        Stop(true);
    } catch (const StopRun&) {
    }
    // Reached after a StopRun too. The thread has to be joined, as destroying a joinable
    // std::thread terminates the process.
    done = true;
    watchdog.join();

    Report(input_, elapsed());
    // Measured from input 10,000, when start-up growth is past, so the difference hints at memory
    // that keeps growing. Shorter runs leave it out.
    if (rssAt10k > 0)
        std::printf("monkey: RSS at 10,000 inputs %ld KiB, at %ld inputs %ld KiB (%+ld KiB)\n", rssAt10k, input_, ResidentKiB(),
                    ResidentKiB() - rssAt10k);
    std::printf("monkey: inputs by scene:");
    for (const auto& [scene, n] : inputsByScene_) std::printf(" %s %ld;", scene.c_str(), n);
    std::printf("\nmonkey: inputs by kind:");
    for (const auto& [kind, n] : counts_)
        if (kind.rfind("note: ", 0) != 0) std::printf(" %s %ld;", kind.c_str(), n);
    std::printf("\nmonkey: the most coins the player held: %ld\n", mostCoins_);
    // The offset 6 skips "note: ".
    for (const auto& [kind, n] : counts_)
        if (kind.rfind("note: ", 0) == 0) std::printf("monkey: %ldx %s\n", n, kind.c_str() + 6);
    // Status 1 for faults and 0 for none, including when the monkey kept going after the first.
    if (failed_) {
        std::printf("monkey: %zu distinct fault(s); replay with --seed %llu --inputs %ld; data kept in %s\n", faults_.size(),
                    static_cast<unsigned long long>(options_.seed), input_, dataDir_.c_str());
        return 1;
    }
    std::printf("monkey: no fault found\n");
    return 0;
}

}  // namespace monkey
