#include "frontend/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "frontend/FrontEnd.h"
#include "link/Playground.h"

namespace orchard {

namespace {

struct Arity {
    std::size_t min, max;
};
const std::map<std::string, Arity, std::less<>>& Commands() {
    static const std::map<std::string, Arity, std::less<>> commands = {
        {"wait", {1, 1}},   {"frames", {1, 1}}, {"tap", {1, 2}},    {"press", {1, 2}},  {"move", {2, 2}},
        {"release", {0, 0}}, {"swipe", {5, 5}}, {"key", {1, 1}},    {"pause", {0, 0}},  {"resume", {0, 0}},
        {"quit", {0, 0}},   {"screenshot", {1, 1}}, {"native", {2, 3}}, {"dialog", {1, 1}},
        {"board", {0, 0}},  {"type", {1, 1}},
    };
    return commands;
}

bool ToNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(const std::string& raw, int lineNo, const std::string& source,
                                             std::string& error) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return std::nullopt;
    std::istringstream words(line);
    ScriptCommand c;
    c.line = lineNo;
    words >> c.name;
    const auto it = Commands().find(c.name);
    if (it == Commands().end()) {
        error = source + ":" + std::to_string(lineNo) + ": unknown command \"" + c.name + "\"";
        return std::nullopt;
    }
    std::string word;
    if (c.name == "type") {
        // The rest of the line as typed, spaces and all.
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (!rest.empty()) c.args.push_back(rest);
    } else if (c.name == "native") {
        // OBJECT METHOD, then the rest of the line as one text.
        for (int i = 0; i < 2 && words >> word; ++i) c.args.push_back(word);
        std::string rest;
        std::getline(words, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        c.args.push_back(rest);
    } else {
        while (words >> word) c.args.push_back(word);
    }
    if (c.args.size() < it->second.min || c.args.size() > it->second.max) {
        error = source + ":" + std::to_string(lineNo) + ": wrong number of arguments for \"" + c.name + "\"";
        return std::nullopt;
    }
    return c;
}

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

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    error_ = source_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + what;
    return false;
}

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
    if (!ToNumber(c.args[first], x) || !ToNumber(c.args[first + 1], y)) {
        Fail(c, "expected a name or two numbers");
        return std::nullopt;
    }
    return engine::Vec2{static_cast<float>(x), static_cast<float>(y)};
}

bool ScriptRunner::Execute(const ScriptCommand& c) {
    auto& input = engine_.input();
    auto screen = [&](engine::Vec2 world) { return engine_.WorldToScreen(world); };
    const double dt = frameTime_ ? *frameTime_ : frontEnd_.FrameTime();
    auto framesFor = [dt](double seconds) { return std::max(1L, std::lround(std::ceil(seconds / dt - 1e-6))); };
    const std::string& n = c.name;

    if (n == "wait" || n == "frames") {
        double v = 0;
        if (!ToNumber(c.args[0], v) || v < 0) return Fail(c, "expected a number of " + std::string(n == "wait" ? "seconds" : "frames"));
        Frames(n == "wait" ? framesFor(v) : std::lround(v));
        return true;
    }
    if (n == "tap" || n == "press") {
        auto p = Point(c, 0);
        if (!p) return false;
        if (pressed_) input.PointerUp(0, screen(pointer_));
        pointer_ = *p;
        pressed_ = true;
        input.PointerDown(0, screen(pointer_));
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
        for (int i = 0; i < 5; ++i)
            if (!ToNumber(c.args[static_cast<std::size_t>(i)], v[i])) return Fail(c, "expected X1 Y1 X2 Y2 SECONDS");
        const engine::Vec2 from{static_cast<float>(v[0]), static_cast<float>(v[1])};
        const engine::Vec2 to{static_cast<float>(v[2]), static_cast<float>(v[3])};
        input.PointerDown(0, screen(from));
        if (!Frame()) return true;
        const long steps = framesFor(v[4]);
        for (long i = 1; i <= steps; ++i) {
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
        if (key == engine::Key::Count) return Fail(c, "unknown key \"" + c.args[0] + "\" (Escape, Left, Right, Up, Down, Return, Space, Backspace, 1, 2, 3)");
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
        const std::string text = c.args.size() > 2 ? c.args[2] : "";
        if (engine_.SendMessage(c.args[0], c.args[1], text) == engine::Engine::MessageResult::NoObject)
            return Fail(c, "no object is named \"" + c.args[0] + "\"");
        Frame();
        return true;
    }
    if (n == "dialog") {
        std::string why = "no native dialog is open";
        if (!answerDialog || !answerDialog(c.args[0], why)) return Fail(c, why);
        Frame();
        return true;
    }
    if (n == "board") {
        const Playground* play = Playground::Instance.get();
        if (!play || &play->engine() != &engine_) return Fail(c, "no fruit-link level is being played");
        print(play->BoardReport());
        return true;
    }
    return Fail(c, "unknown command");
}

ScriptRunner::Outcome ScriptRunner::RunLines(const std::function<std::optional<std::string>()>& nextLine) {
    int lineNo = 0;
    while (!stopped_) {
        const std::optional<std::string> line = nextLine();
        if (!line) break;
        auto command = ParseScriptLine(*line, ++lineNo, source_, error_);
        if (!error_.empty()) return Outcome::Failed;
        if (command && !Execute(*command)) return Outcome::Failed;
    }
    if (engine_.platform().quitRequested()) return Outcome::Quit;
    return stopped_ ? Outcome::Closed : Outcome::Finished;
}

ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands) {
        if (stopped_) break;
        if (!Execute(c)) return Outcome::Failed;
    }
    if (engine_.platform().quitRequested()) return Outcome::Quit;
    return stopped_ ? Outcome::Closed : Outcome::Finished;
}

}  // namespace orchard
