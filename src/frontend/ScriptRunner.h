#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace orchard {

class FrontEnd;

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // for "native", the third is the rest of the line (maybe empty)
};

// A parsed script, or the first line it could not understand or could not run: a wrong count
// of arguments, a number out of its range, an unknown key. Names are looked up when a command
// runs. Errors show control characters escaped.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;
};
ParsedScript ParseScript(const std::string& text, const std::string& source);
// One line of a script: a command, or none for a blank or comment line (or an error in `error`).
// Line 1 may begin with a UTF-8 byte-order mark.
std::optional<ScriptCommand> ParseScriptLine(const std::string& line, int lineNo, const std::string& source,
                                             std::string& error);

// Plays a script against the engine, a frame at a time through the front end.
class ScriptRunner {
public:
    enum class Outcome { Finished, Quit, Closed, Failed };

    ScriptRunner(engine::Engine& engine, FrontEnd& frontEnd, std::string source);
    // Answers the open native dialog; set by whoever shows native dialogs.
    std::function<bool(const std::string& button, std::string& error)> answerDialog;

    Outcome Run(const std::vector<ScriptCommand>& commands);
    // Runs each line as it arrives (a script on standard input, played by someone outside),
    // until `nextLine` has none left. The game stands still while it waits for a line.
    Outcome RunLines(const std::function<std::optional<std::string>()>& nextLine);
    // Where "board" writes; standard output, flushed, unless set.
    std::function<void(const std::string&)> print;
    // Script time is game time: every frame covers exactly this many seconds, in a window as
    // headless, so that a script with a seed replays the same. Unset: the front end's time.
    void SetFrameTime(double seconds) { frameTime_ = seconds; }
    const std::string& error() const { return error_; }

    // One frame through the front end; false once the app quit or its window closed.
    bool Frame();
    // The user closed the window (as opposed to the game quitting).
    bool closed() const { return closed_; }

private:
    bool Execute(const ScriptCommand& c);
    bool Fail(const ScriptCommand& c, const std::string& what);
    std::optional<engine::Vec2> Point(const ScriptCommand& c, std::size_t first);
    bool Frames(long n);

    engine::Engine& engine_;
    FrontEnd& frontEnd_;
    std::string source_;
    std::string error_;
    engine::Vec2 pointer_;  // world point of the last press
    bool pressed_ = false;
    bool stopped_ = false;
    bool closed_ = false;
    std::optional<double> frameTime_;
};

}  // namespace orchard
