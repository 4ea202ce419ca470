// Start-up and footprint of the whole game, measured from outside as a player meets it:
// launch to the first frame in a window, peak memory, CPU while the screen does not change,
// and a headless one-frame run. Each figure is the median of several runs, one line each,
// so that two runs of this program compare line by line. benchmarks/startup.sh runs it
// (under Xvfb when there is no display).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
    std::string binary;
    int runs = 5;
    double idleSeconds = 10;
    double settleSeconds = 2;  // the opening animations end before the idle CPU is counted
    std::vector<std::string> extra;  // passed on to the game
    std::string stillScene = "Game2048/Scenes/Game2048";  // a screen that does not change once shown
    fs::path scratch;
};

double WallNow() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

struct Child {
    pid_t pid = -1;
    double launchedAt = 0;  // wall clock
    Clock::time_point started;
};

// Starts the game with its stderr in `errFile`; `env` entries are NAME=VALUE.
Child Launch(const Settings& s, const std::vector<std::string>& args, const fs::path& errFile,
             const std::vector<std::string>& env) {
    std::vector<std::string> all{s.binary};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), s.extra.begin(), s.extra.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ofstream{errFile};  // empty before the child starts, so that nothing of the last run is read
    Child c;
    c.launchedAt = WallNow();
    c.started = Clock::now();
    c.pid = fork();
    if (c.pid == 0) {
        for (const auto& e : env) {
            const auto eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

struct Finished {
    double wallSeconds = 0;
    double peakMiB = 0;
    int status = 0;
};

Finished Reap(const Child& c) {
    Finished f;
    rusage usage{};
    wait4(c.pid, &f.status, 0, &usage);
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - c.started).count();
    f.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return f;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The wall time the game printed for its first presented frame, once it has.
std::optional<double> FirstFrameStamp(const fs::path& errFile) {
    const std::string text = ReadFile(errFile);
    const std::string key = "first frame presented at ";
    const auto at = text.find(key);
    if (at == std::string::npos || text.find('\n', at) == std::string::npos) return std::nullopt;
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

// Without reaping it, so that its figures can still be read.
bool Alive(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// CPU seconds (user and system, all threads) the process has used so far.
double CpuSeconds(pid_t pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::strtod(field.c_str(), nullptr);
        if (i == 15) {
            stime = std::strtod(field.c_str(), nullptr);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakMiB(pid_t pid) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

void Stop(const Child& c) {
    kill(c.pid, SIGTERM);
    for (int i = 0; i < 300 && Alive(c.pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Alive(c.pid)) kill(c.pid, SIGKILL);
    Reap(c);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

struct Figures {
    std::vector<double> firstFrameMs, peakMiB, idleCores;
    std::string renderer;
    int failures = 0;
};

// One windowed run: to the first frame, then (when asked) the idle CPU; the peak memory at the end.
void WindowRun(const Settings& s, const fs::path& cache, bool idle, Figures& out, std::vector<std::string> args = {}) {
    const fs::path err = s.scratch / "window.err", log = s.scratch / "window.log";
    std::error_code ec;
    fs::remove(log, ec);
    args.insert(args.end(), {"--data-dir", (s.scratch / "data").string(), "--log", log.string()});
    const Child c = Launch(s, args, err, {"ORCHARD_REPORT_FIRST_FRAME=1", "XDG_CACHE_HOME=" + cache.string()});
    std::optional<double> stamp;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!(stamp = FirstFrameStamp(err)) && Alive(c.pid) && Clock::now() < limit) Sleep(0.002);
    if (!Alive(c.pid)) {
        ++out.failures;
        std::cerr << "the game ended early; it said:\n" << ReadFile(err);
        Reap(c);
        return;
    }
    // A game that reports no first frame (a build from before the report) is measured all the same.
    if (stamp) out.firstFrameMs.push_back((*stamp - c.launchedAt) * 1000);
    if (idle) {
        Sleep(s.settleSeconds);
        const double before = CpuSeconds(c.pid);
        Sleep(s.idleSeconds);
        out.idleCores.push_back((CpuSeconds(c.pid) - before) / s.idleSeconds);
    }
    out.peakMiB.push_back(PeakMiB(c.pid));
    std::istringstream lines(ReadFile(log));
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find("renderer "); at != std::string::npos) out.renderer = line.substr(at + 9);
    Stop(c);
}

// A whole process that stops by itself (`--frames 1`): its wall time and peak memory.
std::optional<Finished> WholeRun(const Settings& s, std::vector<std::string> args, const fs::path& cache) {
    args.insert(args.end(), {"--data-dir", (s.scratch / "data").string(), "--frames", "1"});
    const Child c = Launch(s, args, s.scratch / "whole.err", {"XDG_CACHE_HOME=" + cache.string()});
    const Finished f = Reap(c);
    if (!WIFEXITED(f.status) || WEXITSTATUS(f.status) != 0) {
        std::cerr << "the run failed:\n" << ReadFile(s.scratch / "whole.err");
        return std::nullopt;
    }
    return f;
}

void Print(const std::string& name, std::vector<double> v, const char* unit, int decimals) {
    if (v.empty()) {
        std::printf("%-38s n/a\n", name.c_str());
        return;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    std::printf("%-38s median %.*f %s (min %.*f, max %.*f, %zu runs)\n", name.c_str(), decimals, median, unit, decimals,
                v.front(), decimals, v.back(), n);
}

int Usage() {
    std::fputs(
        "usage: orchard_startup_bench BINARY [--runs N] [--idle SECONDS] [--settle SECONDS] [--still-scene NAME]\n"
        "                             [--window-only|--headless-only] [-- GAME OPTIONS]\n"
        "The idle CPU is counted from --settle seconds (2) after the first frame, for --idle seconds (10), in\n"
        "the game as it starts and in --still-scene (Game2048/Scenes/Game2048, a screen that does not\n"
        "change; \"\" for none).\n"
        "Window runs need a display (benchmarks/startup.sh brings Xvfb when there is none).\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    bool window = true, headless = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) s.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle" && i + 1 < argc) s.idleSeconds = std::max(1.0, std::atof(argv[++i]));
        else if (a == "--settle" && i + 1 < argc) s.settleSeconds = std::max(0.0, std::atof(argv[++i]));
        else if (a == "--still-scene" && i + 1 < argc) s.stillScene = argv[++i];
        else if (a == "--window-only") headless = false;
        else if (a == "--headless-only") window = false;
        else if (a == "--") {
            s.extra.assign(argv + i + 1, argv + argc);
            break;
        } else if (s.binary.empty() && a[0] != '-') s.binary = fs::absolute(a).string();
        else return Usage();
    }
    if (s.binary.empty()) return Usage();
    s.scratch = fs::temp_directory_path() / ("orchard-startup-" + std::to_string(getpid()));
    fs::create_directories(s.scratch / "data");
    const fs::path warmCache = s.scratch / "cache-warm";
    auto coldCache = [&](int run) { return s.scratch / ("cache-cold-" + std::to_string(run)); };

    std::printf("orchard start-up and footprint: %s, %d runs each, idle CPU over %.0f s\n", s.binary.c_str(), s.runs,
                s.idleSeconds);
    if (!s.stillScene.empty()) std::printf("unchanging screen: --scene %s\n", s.stillScene.c_str());
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fputs("no display: skipping the window (run benchmarks/startup.sh, which brings Xvfb)\n", stderr);
        window = false;
    }
    int failures = 0;
    if (window) {
        Figures warm, cold;
        Figures warmUp;
        WindowRun(s, warmCache, false, warmUp);  // fills the picture cache and the data folder
        for (int i = 0; i < s.runs; ++i) WindowRun(s, warmCache, true, warm);
        for (int i = 0; i < s.runs; ++i) WindowRun(s, coldCache(i), false, cold);
        Figures still;
        if (!s.stillScene.empty())
            for (int i = 0; i < s.runs; ++i) WindowRun(s, warmCache, true, still, {"--scene", s.stillScene});
        std::vector<double> wholeMs;
        for (int i = 0; i < s.runs; ++i)
            if (auto f = WholeRun(s, {}, warmCache)) wholeMs.push_back(f->wallSeconds * 1000);
            else ++failures;
        std::printf("window renderer: %s\n", warm.renderer.empty() ? "(not logged)" : warm.renderer.c_str());
        Print("window launch to first frame", warm.firstFrameMs, "ms", 1);
        Print("window launch to first frame, no cache", cold.firstFrameMs, "ms", 1);
        Print("window --frames 1, whole process", wholeMs, "ms", 1);
        Print("window peak RSS", warm.peakMiB, "MiB", 1);
        Print("window peak RSS, no cache", cold.peakMiB, "MiB", 1);
        Print("window idle CPU, as started", warm.idleCores, "cores", 4);
        if (!s.stillScene.empty()) Print("window idle CPU, unchanging screen", still.idleCores, "cores", 4);
        failures += warm.failures + cold.failures + still.failures;
    }
    if (headless) {
        std::vector<double> ms, mib, coldMs;
        WholeRun(s, {"--headless"}, warmCache);
        for (int i = 0; i < s.runs; ++i)
            if (auto f = WholeRun(s, {"--headless"}, warmCache)) {
                ms.push_back(f->wallSeconds * 1000);
                mib.push_back(f->peakMiB);
            } else {
                ++failures;
            }
        for (int i = 0; i < s.runs; ++i)
            if (auto f = WholeRun(s, {"--headless"}, s.scratch / ("cache-headless-" + std::to_string(i))))
                coldMs.push_back(f->wallSeconds * 1000);
        Print("headless --frames 1, whole process", ms, "ms", 1);
        Print("headless --frames 1, no cache", coldMs, "ms", 1);
        Print("headless peak RSS", mib, "MiB", 1);
    }
    std::error_code ec;
    fs::remove_all(s.scratch, ec);
    if (failures) std::printf("failed runs: %d\n", failures);
    return failures ? 1 : 0;
}
