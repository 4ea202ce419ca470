/*
 * Turns script text into checked commands and plays them against the engine, frame by frame. A
 * line is split, its argument count looked up in a table and its values tested before it can run;
 * object names wait until then, since the object may not exist earlier. A whole list and lines
 * that arrive one by one both go through Execute, which feeds the input and steps the engine
 * through Frame. A mistake leaves its text in error_ and fails the run, while a closed window or a
 * quit sets stopped_, an ordinary end.
 */
#include "frontend/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"
#include "link/BoardReports.h"

namespace orchard {

namespace {

struct Arity {
    std::size_t min, max;
};
// The table decides which names the parser knows, and Execute needs a branch for each. Both bounds
// are included: tap takes a name (1) or X Y (2), and native is {3, 3} because ParseScriptLine adds
// its text even when that is empty.
const std::map<std::string, Arity, std::less<>>& Commands() {
    static const std::map<std::string, Arity, std::less<>> commands = {
        {"wait", {1, 1}},   {"frames", {1, 1}}, {"tap", {1, 2}},    {"press", {1, 2}},  {"move", {2, 2}},
        {"release", {0, 0}}, {"swipe", {5, 5}}, {"key", {1, 1}},    {"pause", {0, 0}},  {"resume", {0, 0}},
        {"quit", {0, 0}},   {"screenshot", {1, 1}}, {"native", {3, 3}}, {"dialog", {1, 1}},
        {"board", {0, 0}},  {"type", {1, 1}},
    };
    return commands;
}

bool ToNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Frame counts are longs: 2^63 and beyond do not fit (and wrapped into "run nothing").
constexpr double kFrameCountEnd = 9223372036854775808.0;
// Far beyond any screen, yet small enough that the screen point of it stays finite.
constexpr double kFarthestPoint = 1e6;

std::string ExpectedFrames(const std::string& text) {
    return "expected a whole number of frames from 0 to 9223372036854775807, not \"" + text + "\"";
}

bool ToFrameCount(const std::string& s, long& out) {
    // Digits are read exactly; other forms of a whole number ("1e3") as a double.
    const char* end = s.data() + s.size();
    // Whole numbers up to 9223372036854775807 keep their last digit here, where a double would
    // round that one to 2^63. "1e3" stops at the e and goes on to the double below, which gives
    // 1000.
    if (auto [ptr, ec] = std::from_chars(s.data(), end, out); ec == std::errc() && ptr == end) return out >= 0;
    double v = 0;
    if (!ToNumber(s, v) || v < 0 || v >= kFrameCountEnd || std::floor(v) != v) return false;
    out = static_cast<long>(v);
    return true;
}

bool ToSeconds(const std::string& s, double& out) { return ToNumber(s, out) && out >= 0; }

bool ToCoordinate(const std::string& s, double& out) {
    return ToNumber(s, out) && std::fabs(out) <= kFarthestPoint;
}

// The frames that cover `seconds` at `dt` a frame, at least one; none when they are too many to count.
std::optional<long> FramesFor(double seconds, double dt) {
    // The quotient is rounded up, less a small slack so that rounding noise just above a whole
    // number adds no frame: 0.51 s at 1/60 is 30.6 and gives 31 frames, 0.5 s gives 30.
    const double frames = std::ceil(seconds / dt - 1e-6);
    // Written as a negated comparison so that NaN is refused as well as infinity; a `dt` of 0
    // would give one or the other.
    if (!(frames < kFrameCountEnd)) return std::nullopt;
    return frames < 1 ? 1L : static_cast<long>(frames);
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && IsWhite(s[a])) ++a;
    while (b > a && IsWhite(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string UnknownKey(const std::string& name) {
    return "unknown key \"" + name + "\" (Escape, Left, Right, Up, Down, Return, Space, Backspace, 1, 2, 3, PageUp, PageDown, Pause)";
}

// What is wrong with the values of a command whose count of arguments is right; empty when
// nothing is. Names are looked up only when the command runs.
std::string ValueProblem(const ScriptCommand& c) {
    // The count must have been checked first, because the arguments are read by index.
    const std::string& n = c.name;
    double v = 0;
    long frames = 0;
    if (n == "wait" && !ToSeconds(c.args[0], v)) return "expected a number of seconds from 0 up, not \"" + c.args[0] + "\"";
    if (n == "frames" && !ToFrameCount(c.args[0], frames)) return ExpectedFrames(c.args[0]);
    if ((n == "tap" || n == "press" || n == "move") && c.args.size() == 2) {
        if (!ToCoordinate(c.args[0], v) || !ToCoordinate(c.args[1], v))
            return n == "move" ? "expected X Y, world units from -1000000 to 1000000"
                               : "expected a name or X Y, world units from -1000000 to 1000000";
    }
    if (n == "swipe") {
        for (std::size_t i = 0; i < 4; ++i)
            if (!ToCoordinate(c.args[i], v)) return "expected X1 Y1 X2 Y2 (world units from -1000000 to 1000000) SECONDS";
        if (!ToSeconds(c.args[4], v)) return "expected SECONDS from 0 up, not \"" + c.args[4] + "\"";
    }
    if (n == "key" && engine::KeyByName(c.args[0]) == engine::Key::Count) return UnknownKey(c.args[0]);
    return "";
}

}  // namespace

// An empty result means one of two things: with `error` untouched the line was blank or a comment,
// with `error` set it was wrong. Callers pass `error` in empty and test it before they look at the
// command.
std::optional<ScriptCommand> ParseScriptLine(const std::string& raw, int lineNo, const std::string& source,
                                             std::string& error) {
    // An editor may begin the file with a UTF-8 byte-order mark.
    std::string_view text = raw;
    if (lineNo == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Trimming also drops the carriage return that getline leaves on a CRLF line.
    const std::string line = Trim(std::string(text));
    if (line.empty() || line[0] == '#') return std::nullopt;
    const std::string where = source + ":" + std::to_string(lineNo) + ": ";
    std::istringstream words(line);
    ScriptCommand c;
    c.line = lineNo;
    words >> c.name;
    const auto it = Commands().find(c.name);
    if (it == Commands().end()) {
        error = ShownText(where + "unknown command \"" + c.name + "\"");
        return std::nullopt;
    }
    std::string word;
    if (c.name == "type") {
        // The rest of the line as typed, spaces and all.
        std::string rest;
        std::getline(words, rest);
        // Takes away just the one space that separates the command from its text: "type  hi" with
        // two spaces sends " hi".
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (!rest.empty()) c.args.push_back(rest);
    } else if (c.name == "native") {
        // OBJECT METHOD, then the rest of the line as one text, which may be empty.
        for (int i = 0; i < 2 && words >> word; ++i) c.args.push_back(word);
        // With a single word after "native" no text is added, and the count below refuses the
        // line.
        if (c.args.size() == 2) {
            std::string rest;
            std::getline(words, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            c.args.push_back(rest);
        }
    } else {
        while (words >> word) c.args.push_back(word);
    }
    if (c.args.size() < it->second.min || c.args.size() > it->second.max) {
        error = ShownText(where + "wrong number of arguments for \"" + c.name + "\"");
        return std::nullopt;
    }
    if (const std::string problem = ValueProblem(c); !problem.empty()) {
        error = ShownText(where + c.name + ": " + problem);
        return std::nullopt;
    }
    return c;
}

// Reading stops at the first bad line, and the result then holds the commands before it beside the
// error. Blank and comment lines are counted too, so the number in a message is the one an editor
// shows.
ParsedScript ParseScript(const std::string& text, const std::string& source) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        auto command = ParseScriptLine(raw, ++lineNo, source, result.error);
        if (!result.error.empty()) return result;
        if (command) result.commands.push_back(std::move(*command));
    }
    return result;
}

ScriptRunner::ScriptRunner(engine::Engine& engine, FrontEnd& frontEnd, std::string source)
    : engine_(engine), frontEnd_(frontEnd), source_(std::move(source)) {
    print = [](const std::string& text) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);  // a player at the other end of a pipe reads it now
    };
}

// Returns false so that Execute can report and leave in one statement. The message reads
// source:line: command: reason, and passes through ShownText because it can quote the script.
bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    error_ = ShownText(source_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + what);
    return false;
}

// The order is events, step, show, so the frame in which the game quits is still presented. False
// means that the run is over, not that something failed; once stopped_ is set, later calls do
// nothing.
bool ScriptRunner::Frame() {
    if (stopped_) return false;
    if (!frontEnd_.PollEvents(engine_)) {
        stopped_ = closed_ = true;
        return false;
    }
    const double frontEndTime = frontEnd_.FrameTime();  // asked every frame: a window keeps its pace
    engine_.Step(frameTime_.value_or(frontEndTime));
    frontEnd_.Present(engine_);
    if (engine_.platform().quitRequested()) stopped_ = true;
    return !stopped_;
}

bool ScriptRunner::Frames(long n) {
    for (long i = 0; i < n; ++i)
        if (!Frame()) return false;
    return true;
}

// Reads a place from the argument at `first` on: one argument is an object's name, two are X and
// Y. When nothing comes back, Fail has already stored the reason, so the caller simply returns
// false.
std::optional<engine::Vec2> ScriptRunner::Point(const ScriptCommand& c, std::size_t first) {
    if (c.args.size() == first + 1) {
        engine::GameObject* o = engine_.Find(c.args[first]);
        if (!o) {
            Fail(c, "no object is named \"" + c.args[first] + "\"");
            return std::nullopt;
        }
        auto* collider = o->GetComponent<engine::Collider2D>();
        if (!collider) {
            Fail(c, "\"" + c.args[first] + "\" has no collider to tap");
            return std::nullopt;
        }
        return collider->WorldCenter();
    }
    double x = 0, y = 0;
    if (!ToCoordinate(c.args[first], x) || !ToCoordinate(c.args[first + 1], y)) {
        Fail(c, "expected a name or X Y, world units from -1000000 to 1000000");
        return std::nullopt;
    }
    return engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
}

// False means that the command failed and error_ is set. A run that ends in the middle of a
// command returns true, and the callers learn of it from stopped_, so the results of Frame and
// Frames can be dropped here.
bool ScriptRunner::Execute(const ScriptCommand& c) {
    auto& input = engine_.input();
    auto screen = [&](engine::Vec2 world) { return engine_.WorldToScreen(world); };
    const double dt = frameTime_ ? *frameTime_ : frontEnd_.FrameTime();
    const std::string& n = c.name;
    const std::string tooLong = "that many seconds are more frames than a run can count";

    if (n == "wait") {
        double seconds = 0;
        if (!ToSeconds(c.args[0], seconds)) return Fail(c, "expected a number of seconds from 0 up, not \"" + c.args[0] + "\"");
        const auto frames = FramesFor(seconds, dt);
        if (!frames) return Fail(c, tooLong);
        Frames(*frames);
        return true;
    }
    if (n == "frames") {
        long frames = 0;
        if (!ToFrameCount(c.args[0], frames)) return Fail(c, ExpectedFrames(c.args[0]));
        Frames(frames);
        return true;
    }
    if (n == "tap" || n == "press") {
        auto p = Point(c, 0);
        if (!p) return false;
        // A press that is still held is let go at its old place before the new one begins, since
        // both use pointer 0.
        if (pressed_) input.PointerUp(0, screen(pointer_));
        pointer_ = *p;
        pressed_ = true;
        input.PointerDown(0, screen(pointer_));
        // The press gets a frame of its own; a release sent before it would fall into the same
        // step.
        if (!Frame()) return true;
        if (n == "press") return true;
        input.PointerUp(0, screen(pointer_));
        pressed_ = false;
        Frames(2);  // the release, then a frame with no touch so that the next tap counts
        return true;
    }
    if (n == "move") {
        auto p = Point(c, 0);
        if (!p) return false;
        // The new place is kept so that a later release lands where the pointer was last moved.
        pointer_ = *p;
        input.PointerMove(0, screen(pointer_));
        Frame();
        return true;
    }
    if (n == "release") {
        if (pressed_) input.PointerUp(0, screen(pointer_));
        pressed_ = false;
        Frames(2);
        return true;
    }
    if (n == "swipe") {
        double v[5];
        for (std::size_t i = 0; i < 4; ++i)
            if (!ToCoordinate(c.args[i], v[i])) return Fail(c, "expected X1 Y1 X2 Y2 (world units from -1000000 to 1000000) SECONDS");
        if (!ToSeconds(c.args[4], v[4])) return Fail(c, "expected SECONDS from 0 up, not \"" + c.args[4] + "\"");
        const auto frames = FramesFor(v[4], dt);
        if (!frames) return Fail(c, tooLong);
        const engine::Vec2 from{static_cast<float>(v[0]), static_cast<float>(v[1])};
        const engine::Vec2 to{static_cast<float>(v[2]), static_cast<float>(v[3])};
        input.PointerDown(0, screen(from));
        if (!Frame()) return true;
        const long steps = *frames;
        for (long i = 1; i <= steps; ++i) {
            // `i` starts at 1 because the frame at `from` has just run, and ends at `steps`, where
            // the factor is exactly 1. Half a second at 1/60 makes 30 moves, and 33 frames with
            // the first one and the two after the release.
            input.PointerMove(0, screen(engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))));
            if (!Frame()) return true;
        }
        input.PointerUp(0, screen(to));
        pointer_ = to;
        pressed_ = false;
        Frames(2);
        return true;
    }
    if (n == "key") {
        const engine::Key key = engine::KeyByName(c.args[0]);
        if (key == engine::Key::Count) return Fail(c, UnknownKey(c.args[0]));
        input.KeyDown(key);
        if (!Frame()) return true;
        input.KeyUp(key);
        Frame();
        return true;
    }
    if (n == "type") {
        input.TextInput(c.args[0]);
        Frame();
        return true;
    }
    if (n == "pause" || n == "resume") {
        engine_.SetPaused(n == "pause");
        Frame();
        return true;
    }
    if (n == "quit") {
        engine_.Quit();
        stopped_ = true;
        return true;
    }
    if (n == "screenshot") {
        std::string why;
        if (!frontEnd_.Screenshot(engine_, c.args[0], why)) return Fail(c, why);
        return true;
    }
    if (n == "native") {
        if (c.args.size() < 2 || c.args[1].empty()) return Fail(c, "expected OBJECT METHOD [TEXT]");
        const std::string text = c.args.size() > 2 ? c.args[2] : "";
        // A missing object stops the script; any other result of SendMessage lets it go on.
        if (engine_.SendMessage(c.args[0], c.args[1], text) == engine::Engine::MessageResult::NoObject)
            return Fail(c, "no object is named \"" + c.args[0] + "\"");
        Frame();
        return true;
    }
    if (n == "dialog") {
        // The reason is set beforehand because without a handler nothing else would fill it. The
        // handler is tested before the call, since an unset one cannot answer.
        std::string why = "no native dialog is open";
        if (!answerDialog || !answerDialog(c.args[0], why)) return Fail(c, why);
        Frame();
        return true;
    }
    if (n == "board") {
        const std::optional<std::string> report = BoardReports::Of(engine_).Report();
        if (!report) return Fail(c, "no fruit-link level is being played");
        print(*report);
        return true;
    }
    return Fail(c, "unknown command");
}

// A line is asked for only after the command before it has run, so whoever writes the lines can
// react to what was printed. A mistake further down shows up only when its line is reached.
ScriptRunner::Outcome ScriptRunner::RunLines(const std::function<std::optional<std::string>()>& nextLine) {
    int lineNo = 0;
    while (!stopped_) {
        const std::optional<std::string> line = nextLine();
        if (!line) break;
        auto command = ParseScriptLine(*line, ++lineNo, source_, error_);
        if (!error_.empty()) return Outcome::Failed;
        if (command && !Execute(*command)) return Outcome::Failed;
    }
    // A quit also sets stopped_ in Frame, so the platform is asked first; otherwise a quit would
    // be reported as Closed.
    if (engine_.platform().quitRequested()) return Outcome::Quit;
    return stopped_ ? Outcome::Closed : Outcome::Finished;
}

// Commands left over when the run stops are dropped without an error, so a script that goes on
// past a quit does not fail for it.
ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands) {
        if (stopped_) break;
        if (!Execute(c)) return Outcome::Failed;
    }
    if (engine_.platform().quitRequested()) return Outcome::Quit;
    return stopped_ ? Outcome::Closed : Outcome::Finished;
}

}  // namespace orchard
