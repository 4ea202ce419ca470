// CPU of the game's screens in a real window, as a player meets them: each scene left alone,
// and each game played at a person's pace (a tap, drag or key every 0.5 s, sent through the X
// server as a mouse and keyboard would). Several builds are measured in interleaved rounds, so
// that a busy machine weighs on each alike, and printed side by side: median and spread of the
// cores used, frames shown a second and CPU per frame shown. benchmarks/screens.sh runs it
// under Xvfb.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A file that can't be opened reads as an empty string, which the callers take as "nothing there":
// CpuSeconds then gives 0 and FramesShown gives no count.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The few calls of Xlib and its XTest extension that a mouse and keyboard need, loaded at run
// time so that the benchmark builds without their headers.
class FakeInput {
public:
    // Must return true before any other method is called, since they use the display and the
    // function pointers without testing them. A false result leaves the object fit only to be
    // destroyed.
    bool Open() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return false;
        load(x11_, "XOpenDisplay", open_);
        load(x11_, "XCloseDisplay", close_);
        load(x11_, "XFlush", flush_);
        load(x11_, "XDefaultRootWindow", root_);
        load(x11_, "XQueryTree", queryTree_);
        load(x11_, "XFree", free_);
        load(x11_, "XInternAtom", atom_);
        load(x11_, "XGetWindowProperty", property_);
        load(x11_, "XGetGeometry", geometry_);
        load(x11_, "XKeysymToKeycode", keycode_);
        load(xtst_, "XTestFakeMotionEvent", motion_);
        load(xtst_, "XTestFakeButtonEvent", button_);
        load(xtst_, "XTestFakeKeyEvent", key_);
        if (!open_ || !motion_ || !button_ || !key_ || !queryTree_ || !property_ || !geometry_) return false;
        // A null name makes Xlib take the display from DISPLAY, the same variable the game's
        // window uses.
        display_ = open_(nullptr);
        return display_ != nullptr;
    }
    ~FakeInput() {
        if (display_) close_(display_);
    }
    // The top-level window of process `pid` (SDL names it in _NET_WM_PID): x, y, w, h on the screen.
    std::optional<std::array<int, 4>> WindowOf(pid_t pid) {
        const unsigned long pidAtom = atom_(display_, "_NET_WM_PID", 1);
        unsigned long rootOut = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // Lists the direct children of the root, which is where the game's window sits when no
        // window manager has put a frame round it.
        if (!queryTree_(display_, root_(display_), &rootOut, &parent, &children, &count)) return std::nullopt;
        std::optional<std::array<int, 4>> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            unsigned long type = 0, items = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            // The call returns 0 on success even for a window without the property, so the item
            // count is tested too. Xlib hands 32-bit property items back as unsigned longs,
            // whatever the size of a long, hence the cast through that type before comparing with
            // the pid.
            if (property_(display_, children[i], pidAtom, 0, 1, 0, 0, &type, &format, &items, &after, &data) == 0 && data &&
                items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
                unsigned long r = 0;
                int x = 0, y = 0;
                unsigned w = 0, h = 0, border = 0, depth = 0;
                // X and y are relative to the parent. The parent here is the root, so they serve
                // as screen coordinates for Move.
                if (geometry_(display_, children[i], &r, &x, &y, &w, &h, &border, &depth))
                    found = std::array<int, 4>{x, y, static_cast<int>(w), static_cast<int>(h)};
            }
            // Xlib allocates this buffer for each window asked, so it is freed whether or not the
            // pid matched.
            if (data) free_(data);
        }
        if (children) free_(children);
        return found;
    }
    // Screen -1 means the one the pointer is on. Without the flush the event could wait in Xlib's
    // client-side buffer, and the pauses between a press, its moves and its release would not
    // reach the game.
    void Move(int x, int y) { motion_(display_, -1, x, y, 0), flush_(display_); }
    void Button(bool down) { button_(display_, 1, down, 0), flush_(display_); }
    // XTest takes keycodes, which depend on the keyboard map, so the keysym is translated first.
    // Press and release go out together with no pause between them.
    void Key(unsigned long keysym) {
        const unsigned code = keycode_(display_, keysym);
        key_(display_, code, 1, 0);
        key_(display_, code, 0, 0);
        flush_(display_);
    }

private:
    template <class F>
    void load(void* lib, const char* name, F& f) {
        // A missing symbol leaves the pointer null, which Open tests for the calls it lists. The
        // cast trusts the member's declared type: the compiler can't compare it with the library's
        // real signature.
        f = reinterpret_cast<F>(dlsym(lib, name));
    }
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    // These signatures are written by hand without Xlib's headers: void* stands for Display*,
    // unsigned long for Window, Atom, KeySym and Time, and int for Bool. A wrong width or argument
    // order here would compile and fail at run time.
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*flush_)(void*) = nullptr;
    unsigned long (*root_)(void*) = nullptr;
    int (*queryTree_)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*) = nullptr;
    int (*free_)(void*) = nullptr;
    unsigned long (*atom_)(void*, const char*, int) = nullptr;
    int (*property_)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*, unsigned long*,
                     unsigned long*, unsigned char**) = nullptr;
    int (*geometry_)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    int (*motion_)(void*, int, int, int, unsigned long) = nullptr;
    int (*button_)(void*, unsigned, int, unsigned long) = nullptr;
    int (*key_)(void*, unsigned, int, unsigned long) = nullptr;
};

// What a player does every half second, in fractions of the window.
enum class Play { None, Taps, Drags, Keys };
struct Screen {
    std::string name;     // as printed
    std::string scene;    // --scene
    std::string device;   // --device
    Play play = Play::None;
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;  // where taps land, or drags end
};

// A game that gave no frame count has -1 in both frame figures, which Spread leaves out. A value
// of 0.25 cores means a quarter of a second of CPU for each second that passed.
struct Sample {
    double cores = 0, framesPerSecond = 0, msPerFrame = 0;
};

// The game's own count of frames shown (ORCHARD_REPORT_FRAMES), printed when its window closes.
std::optional<long long> FramesShown(const std::string& err) {
    // The last match is taken, so earlier output holding the same words does not matter; strtoll
    // stops at the first character that is not a digit.
    const std::string key = "presented ";
    const auto at = err.rfind(key);
    if (at == std::string::npos) return std::nullopt;
    return std::strtoll(err.c_str() + at + key.size(), nullptr, 10);
}

double CpuSeconds(pid_t pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in brackets and may itself hold spaces or brackets, so fields are
    // counted from the last closing one.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping the bracket and the space after it makes field 3 the first one read. Fields 14 and
    // 15 are user and system time in clock ticks: at 100 ticks a second, 200 and 50 give 2.5 s.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; rest >> field && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Settings {
    std::vector<std::string> binaries;
    int rounds = 3;
    double settle = 6, seconds = 10, playSeconds = 30;
    fs::path scratch;
    std::vector<std::string> extra;
};

// Launches one game, waits for it to settle, then measures CPU over a span in which it is played
// or left alone, stops it and reads its frame count. The result is empty just when a screen meant
// to be played had no window to send input to.
std::optional<Sample> Measure(const Settings& s, const std::string& binary, const Screen& screen, FakeInput* input, int round) {
    const fs::path err = s.scratch / "game.err";
    // A fresh profile each run: a saved game that another run ended would change what is played.
    static int runs = 0;
    const fs::path data = s.scratch / ("data-" + std::to_string(++runs));
    fs::create_directories(data);
    std::vector<std::string> args{binary,         "--scene", screen.scene, "--device", screen.device, "--data-dir", data.string(),
                                  "--seed",       "7"};
    args.insert(args.end(), s.extra.begin(), s.extra.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change between here and execv,
    // which also needs the null at the end.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("ORCHARD_REPORT_FRAMES", std::to_string(s.settle).c_str(), 1);  // counted from then on
        // The cache is shared by all runs, unlike the data folder, so the warm-up runs in main can
        // fill it for the measured ones.
        setenv("XDG_CACHE_HOME", (s.scratch / "cache").c_str(), 1);
        // Truncating the file on each launch keeps the frame count of an earlier run from being
        // read as this one's.
        const int out = open("/dev/null", O_WRONLY), e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent, which would otherwise be run and flushed twice.
        _exit(127);
    }
    Sleep(s.settle);
    std::optional<std::array<int, 4>> window;
    // Looked up after the settling time, since the window does not exist yet right after the fork.
    if (screen.play != Play::None && input) window = input->WindowOf(pid);
    const double seconds = screen.play == Play::None ? s.seconds : s.playSeconds;
    const double before = CpuSeconds(pid);
    // The seed depends on the round alone, so each build meets the same sequence in a round and
    // another in the next: round 1 seeds with 7936, round 2 with 15855.
    std::mt19937 random(static_cast<unsigned>(round * 7919 + 17));
    std::uniform_real_distribution<float> unit(0, 1);
    const auto start = Clock::now();
    if (window) {
        const auto [wx, wy, ww, wh] = *window;
        // Turns fractions of the window into screen pixels: 0.5 across a window 720 wide at x =
        // 100 gives 460. The copies in the capture list are there because C++17 does not let a
        // lambda capture structured bindings directly.
        auto at = [&, wx = wx, wy = wy, ww = ww, wh = wh](float fx, float fy) {
            input->Move(wx + static_cast<int>(fx * static_cast<float>(ww)), wy + static_cast<int>(fy * static_cast<float>(wh)));
        };
        at(0.5f, 0.5f);  // keys go to the window under the pointer when no window manager gives focus
        for (int step = 1; Clock::now() - start < std::chrono::duration<double>(seconds); ++step) {
            const float fx = screen.x0 + (screen.x1 - screen.x0) * unit(random), fy = screen.y0 + (screen.y1 - screen.y0) * unit(random);
            if (screen.play == Play::Keys) {
                static const unsigned long arrows[] = {0xff51, 0xff52, 0xff53, 0xff54};  // left, up, right, down
                input->Key(arrows[random() % 4]);
            } else if (screen.play == Play::Taps) {
                at(fx, fy);
                input->Button(true);
                Sleep(0.06);
                input->Button(false);
            } else {
                at(0.2f + 0.3f * static_cast<float>(random() % 3), 0.81f);  // one of the three pieces
                input->Button(true);
                // The button stays down through eight moves 25 ms apart, so the game sees a drag
                // of about 0.2 s and not a single jump.
                for (int i = 1; i <= 8; ++i) {
                    Sleep(0.025);
                    at(0.2f + 0.3f * static_cast<float>(random() % 3) * (1 - i / 8.0f) + fx * (i / 8.0f), 0.81f + (fy - 0.81f) * (i / 8.0f));
                }
                input->Button(false);
            }
            // Waiting for a point counted from the start, not for a fixed pause, keeps the time
            // spent in a tap or drag from adding up. Over 30 s this makes 60 inputs, the last
            // begun at 29.5 s.
            std::this_thread::sleep_until(start + std::chrono::duration<double>(0.5 * step));
        }
    } else {
        // A screen to be played whose window was not found also waits here; it is reported once
        // the game has been stopped.
        Sleep(seconds);
    }
    // Read before the signal is sent, so that the work of shutting down is not counted.
    const double used = CpuSeconds(pid) - before;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // SIGTERM lets the game close its window and print its frame count, which SIGKILL would
    // prevent. It has about 3 s (300 waits of 10 ms) before it is killed.
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) Sleep(0.01);
    // If the loop has already reaped the child, this returns -1, not 0, so no SIGKILL goes to a
    // pid the system may have given to another process.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    Sample sample;
    sample.cores = used / elapsed;
    if (screen.play != Play::None && !window) {
        std::cerr << screen.name << ": the game's window was not found; it said:\n" << ReadFile(err);
        return std::nullopt;
    }
    if (auto frames = FramesShown(ReadFile(err))) {
        // Relies on the game starting its count at the settling time passed to it above. With 1800
        // frames and 9 s of CPU over 30 s, this gives 60 frames a second and 5 ms a frame; a count
        // of zero gives 0 ms, not a division by zero.
        sample.framesPerSecond = static_cast<double>(*frames) / elapsed;
        sample.msPerFrame = *frames > 0 ? used * 1000 / static_cast<double>(*frames) : 0;
    } else {
        sample.framesPerSecond = sample.msPerFrame = -1;
    }
    return sample;
}

std::string Spread(std::vector<double> v, int decimals) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    if (v.empty()) return "n/a";
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An even count has no middle value, so the two nearest it are averaged.
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, median, decimals, v.front(), decimals, v.back());
    return text;
}

int Usage() {
    std::fputs(
        "usage: orchard_screens_bench BINARY [BINARY...] [--rounds N] [--settle S] [--idle S] [--play S] [--only NAME]\n"
        "                             [-- GAME OPTIONS]\n"
        "Each scene is left alone for --idle seconds (10) after --settle seconds (6), and each game is played\n"
        "for --play seconds (30), in --rounds interleaved rounds (3) of every BINARY. Needs an X display.\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last without its value fails this test, falls through to the dash check
        // and ends in Usage. Text that is not a number reads as 0 and is raised to the least value
        // allowed, here one round.
        if (a == "--rounds" && i + 1 < argc) s.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle" && i + 1 < argc) s.settle = std::max(0.0, std::atof(argv[++i]));
        else if (a == "--idle" && i + 1 < argc) s.seconds = std::max(1.0, std::atof(argv[++i]));
        else if (a == "--play" && i + 1 < argc) s.playSeconds = std::max(1.0, std::atof(argv[++i]));
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--") {
            // Whatever follows the bare -- goes to every game launched, unread here.
            s.extra.assign(argv + i + 1, argv + argc);
            break;
        } else if (a[0] != '-') s.binaries.push_back(fs::absolute(a).string());
        else return Usage();
    }
    if (s.binaries.empty()) return Usage();
    if (!std::getenv("DISPLAY")) {
        std::fputs("orchard_screens_bench: no X display (benchmarks/screens.sh brings Xvfb)\n", stderr);
        return 2;
    }
    FakeInput input;
    // A failure here is not fatal: the played screens are left out of the list and the idle ones
    // are still measured.
    const bool canPlay = input.Open();
    if (!canPlay) std::fputs("no XTest (libxtst6): the games are not played, only left alone\n", stderr);

    const std::string game2048 = "Game2048/Scenes/Game2048";
    std::vector<Screen> screens;
    for (const char* device : {"phone", "tablet"}) {
        // One side is made a std::string so that the text is compared, not the addresses of two
        // literals.
        const std::string at = device == std::string("phone") ? "" : ", tablet";
        screens.push_back({"idle level chooser" + at, "LevelSelect", device});
        screens.push_back({"idle fruit-link play" + at, "Playground", device});
        screens.push_back({"idle menu" + at, "MainMenu", device});
        screens.push_back({"idle PopStar" + at, "PopStar", device});
        screens.push_back({"idle 1010" + at, "1010game", device});
        screens.push_back({"idle 2048" + at, game2048, device});
    }
    if (canPlay) {
        // The four numbers are the left, top, right and bottom of the area aimed at, as fractions
        // of the window. They fit the phone's layout, the one device these screens are played on.
        screens.push_back({"playing fruit-link", "Playground", "phone", Play::Taps, 0.17f, 0.30f, 0.83f, 0.66f});
        screens.push_back({"playing PopStar", "PopStar", "phone", Play::Taps, 0.05f, 0.45f, 0.95f, 0.95f});
        screens.push_back({"playing 1010", "1010game", "phone", Play::Drags, 0.08f, 0.22f, 0.92f, 0.68f});
        screens.push_back({"playing 2048", game2048, "phone", Play::Keys});
    }
    if (!only.empty())
        screens.erase(std::remove_if(screens.begin(), screens.end(), [&](const Screen& sc) { return sc.name.find(only) == std::string::npos; }),
                      screens.end());

    s.scratch = fs::temp_directory_path() / ("orchard-screens-" + std::to_string(getpid()));
    fs::create_directories(s.scratch);
    // A first start of each build fills its picture cache, as a player's second start finds it.
    for (const auto& b : s.binaries) {
        // Changing a copy leaves the real settling and idle times as they were. The sample is
        // thrown away, and no input is needed because the screen's play defaults to None.
        Settings quick = s;
        quick.settle = 2;
        quick.seconds = 1;
        Measure(quick, b, {"warm-up", "MainMenu", "phone"}, nullptr, 0);
    }
    std::map<std::pair<std::size_t, std::size_t>, std::vector<Sample>> samples;  // (screen, binary)
    // Builds change fastest, so for two of them each screen runs as 1, 2 and then the next screen,
    // and a slow spell of the machine tends to touch both. A run without a sample is left out, so
    // a median may rest on fewer rounds.
    for (int round = 1; round <= s.rounds; ++round)
        for (std::size_t sc = 0; sc < screens.size(); ++sc)
            for (std::size_t b = 0; b < s.binaries.size(); ++b)
                if (auto sample = Measure(s, s.binaries[b], screens[sc], canPlay ? &input : nullptr, round))
                    samples[{sc, b}].push_back(*sample);

    std::printf("orchard screens in a window: %d rounds, idle %.0f s after %.0f s, playing %.0f s at a tap, drag or key every 0.5 s\n",
                s.rounds, s.seconds, s.settle, s.playSeconds);
    for (std::size_t b = 0; b < s.binaries.size(); ++b) std::printf("  [%zu] %s\n", b + 1, s.binaries[b].c_str());
    std::printf("median (min-max) per screen; cores = CPU seconds a second, frames shown a second, CPU ms a frame shown\n");
    for (std::size_t sc = 0; sc < screens.size(); ++sc) {
        std::printf("%-28s", screens[sc].name.c_str());
        for (std::size_t b = 0; b < s.binaries.size(); ++b) {
            std::vector<double> cores, fps, ms;
            // Indexing creates an empty list for a pair with no samples, which Spread then prints
            // as n/a.
            for (const Sample& x : samples[{sc, b}]) {
                cores.push_back(x.cores);
                fps.push_back(x.framesPerSecond);
                ms.push_back(x.msPerFrame);
            }
            std::printf(" | [%zu] %s cores, %s f/s, %s ms/f", b + 1, Spread(cores, 4).c_str(), Spread(fps, 1).c_str(),
                        Spread(ms, 2).c_str());
        }
        std::printf("\n");
    }
    std::error_code ec;
    // With the error code, a folder that can't be removed does not throw after the results are
    // printed.
    fs::remove_all(s.scratch, ec);
    return 0;
}
