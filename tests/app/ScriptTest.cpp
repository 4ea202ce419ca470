/*
 * Tests scripted play at three levels: the parser and command line alone, a runner on an engine
 * inside the test process, and the built program started through a shell. The fixture loads a
 * small scene with a button and a Probe; Play parses a text and runs it, and the tests then read
 * the probe's counts, the engine's clock and the runner's error. The parser and command line tests
 * need no engine and compare error texts word for word. The last test works in a temporary
 * directory and judges the program by its exit code, its output and the files it leaves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/NativeDialogs.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"

using namespace engine;
using namespace orchard;

namespace {

// Counts presses on "Button" the way controllers read taps, and remembers messages and keys.
class Probe : public Behaviour {
public:
    int taps = 0, lefts = 0, pauses = 0, quits = 0;
    std::string message;
    Probe() {
        // Keeps the text as it arrives, so a test can see that the spaces inside it survive.
        OnMessage("OnPaySuccess", [this](const std::string& text) { message = text; });
    }
    void Update() override {
        if (auto tap = TapThisFrame(); tap && tap->name == "Button") ++taps;
        // Counted only while presses reach this object, which is how a test sees an open dialog
        // hold keys back.
        if (input().GetKeyDown(Key::Left) && PressesReachMe()) ++lefts;
    }
    // A call with false adds nothing, so a pause followed by a resume counts 1.
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
    void OnApplicationQuit() override { ++quits; }
};

// GoogleTest builds a new fixture for each test, so counts and clock do not carry over from one
// test to the next. The front end's step of 1/60 s turns script seconds into frames: 0.5 s is 30
// frames. `probe` points at a component of the loaded scene and stays null until the scene's
// builder has run.
struct ScriptFixture : ::testing::Test {
    Engine engine;
    HeadlessFrontEnd frontEnd{1.0 / 60};
    Probe* probe = nullptr;
    void SetUp() override {
        engine.scenes().Register("Test", [this](SceneBuilder& s) {
            s.Camera();
            auto& b = s.Object("Button", {2, 3});
            b.AddComponent<Collider2D>(Collider2D::Box({2, 2}));
            probe = &s.Object("Probe").AddComponent<Probe>();
        });
        engine.scenes().LoadNow("Test");
    }
    // Each call makes a new runner on the same engine, so the probe's counts and the clock add up
    // over several calls in one test. A parse error is reported with EXPECT because GoogleTest's
    // ASSERT cannot be used in a function that returns a value. The error is copied out before the
    // runner goes.
    ScriptRunner::Outcome Play(const std::string& text, std::string* error = nullptr) {
        auto parsed = ParseScript(text, "test.script");
        EXPECT_EQ(parsed.error, "");
        ScriptRunner runner(engine, frontEnd, "test.script");
        auto outcome = runner.Run(parsed.commands);
        if (error) *error = runner.error();
        return outcome;
    }
};

}  // namespace

TEST_F(ScriptFixture, TapsByNameAndByPointKeysAndWaitsAdvanceTheGame) {
    // Three taps, two hits: one by name, one at a point on the button, whose centre is (2, 3), and
    // one at a point far below it. The comment and the blank line in front must run as nothing.
    EXPECT_EQ(Play("# comment\n\ntap Button\ntap 2.5 3.5\ntap 0 -8\nkey Left\nwait 1\n"), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(probe->taps, 2);
    EXPECT_EQ(probe->lefts, 1);
    // The wait alone accounts for one second; the frames of the taps and the key push the clock
    // past it.
    EXPECT_GT(engine.clock().time, 1.0);
}

TEST_F(ScriptFixture, SwipeHoldsThePressOverTheFramesBetween) {
    Play("swipe 0 0 4 0 0.5\n");
    // Six frames down + 30 moving frames + release: the clock moved by over half a second.
    EXPECT_GT(engine.clock().frameCount, 30);
    // The swipe must end with its release inside the same command, or the finger would still be
    // down for whatever follows.
    EXPECT_EQ(engine.input().touchCount(), 0);
}

TEST_F(ScriptFixture, NativeMessagesPauseAndQuitReachTheScene) {
    // Everything after the method name travels as one text, "pack 3 ok". The outcome is Quit, not
    // Finished, and the wait of 5 s behind it must not run, which the clock check below shows.
    EXPECT_EQ(Play("native Probe OnPaySuccess pack 3 ok\npause\nresume\nquit\nwait 5\n"), ScriptRunner::Outcome::Quit);
    EXPECT_EQ(probe->message, "pack 3 ok");
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_LT(engine.clock().time, 1.0);  // nothing ran after quit
}

// A script's tap under an open native dialog does not reach the game; `dialog` answers it.
TEST_F(ScriptFixture, ATapUnderAnOpenDialogDoesNotReachTheGame) {
    bridge::NativeDialogs dialogs(engine);
    std::string answer;
    dialogs.Show("Notice", "Text", {{"OK", [&] { answer = "OK"; }}, {"NO", {}}});
    // Run without Play, since the runner needs its answerDialog hook set before the script starts.
    // The tap and the key come while the dialog is open, and the second tap after it is answered.
    auto parsed = ParseScript("tap Button\nkey Left\ndialog OK\ntap Button\n", "test.script");
    ScriptRunner runner(engine, frontEnd, "test.script");
    // Passes the button's name on to the dialogs; an error text they set goes back to the runner
    // through the reference.
    runner.answerDialog = [&](const std::string& button, std::string& error) { return dialogs.Answer(button, error); };
    ASSERT_EQ(runner.Run(parsed.commands), ScriptRunner::Outcome::Finished) << runner.error();
    EXPECT_EQ(answer, "OK");
    EXPECT_EQ(probe->taps, 1);  // only the tap after the dialog closed
    EXPECT_EQ(probe->lefts, 0);
}

TEST_F(ScriptFixture, ErrorsNameTheLine) {
    std::string error;
    // The first line runs and the second fails, so the number in the message is the line in the
    // script.
    EXPECT_EQ(Play("wait 0.1\ntap Nobody\n", &error), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(error, "test.script:2: tap: no object is named \"Nobody\"");
    EXPECT_EQ(Play("native Nobody Method x\n", &error), ScriptRunner::Outcome::Failed);
    // Play sets no answerDialog, so a `dialog` command has nothing to answer and fails the run.
    EXPECT_EQ(Play("dialog OK\n", &error), ScriptRunner::Outcome::Failed);
    EXPECT_NE(error.find("no native dialog"), std::string::npos);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\nfly away\n", "test.script:2: unknown command \"fly\""},
        {"tap\n", "test.script:1: wrong number of arguments for \"tap\""},
        {"swipe 1 2 3\n", "test.script:1: wrong number of arguments for \"swipe\""},
    };
    // These come from the parser, before a runner exists: in the first case the valid `wait 1`
    // above the unknown command does not hide it.
    for (const auto& c : cases) EXPECT_EQ(ParseScript(c.text, "test.script").error, c.error);
}

// What a script asks for that cannot run is refused before anything runs, naming the line.
TEST(ScriptParse, RefusesWhatItCannotRun) {
    // 9223372036854775807 is the largest signed 64-bit value, and the case after 1e30 is one above
    // it. The literal "\xc2\x9b" "31m" is split because a hex escape in C++ takes in all hex
    // digits that follow, and would swallow the 31.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"native Probe\n", "test.script:1: wrong number of arguments for \"native\""},
        {"frames 1e30\n", "test.script:1: frames: expected a whole number of frames from 0 to 9223372036854775807, not \"1e30\""},
        {"frames 9223372036854775808\n", "test.script:1: frames: expected a whole number of frames from 0 to 9223372036854775807, not \"9223372036854775808\""},
        {"frames 2.5\n", "test.script:1: frames: expected a whole number of frames from 0 to 9223372036854775807, not \"2.5\""},
        {"wait -1\n", "test.script:1: wait: expected a number of seconds from 0 up, not \"-1\""},
        {"tap 1e300 0\n", "test.script:1: tap: expected a name or X Y, world units from -1000000 to 1000000"},
        {"move 0 nan\n", "test.script:1: move: expected X Y, world units from -1000000 to 1000000"},
        {"swipe 0 0 1 1 -0.5\n", "test.script:1: swipe: expected SECONDS from 0 up, not \"-0.5\""},
        {"key Nope\n", "test.script:1: key: unknown key \"Nope\" (Escape, Left, Right, Up, Down, Return, Space, Backspace, 1, 2, 3, PageUp, PageDown, Pause)"},
        // Control characters are shown, not sent to the terminal.
        {"fly\x1b[2J\n", "test.script:1: unknown command \"fly\\x1b[2J\""},
        {"key \xc2\x9b" "31m\n", "test.script:1: key: unknown key \"\\xc2\\x9b31m\" (Escape, Left, Right, Up, Down, Return, Space, Backspace, 1, 2, 3, PageUp, PageDown, Pause)"},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = ParseScript(c.text, "test.script");
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // An error must leave no commands behind, so a caller cannot run part of a refused script.
        EXPECT_TRUE(parsed.commands.empty()) << c.text;
    }
}

TEST(ScriptParse, SkipsAByteOrderMarkAndEveryKindOfBlank) {
    // The second line holds only a vertical tab, a form feed and a line end, yields no command,
    // and leaves three commands from four lines. The frame count is the largest one accepted, the
    // neighbour of the refused value in the test above.
    const ParsedScript parsed = ParseScript("\xEF\xBB\xBFtap Button\r\n\v\f\r\nframes 9223372036854775807\nnative Probe Hello\n", "test.script");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 3u);
    EXPECT_EQ(parsed.commands[0].name, "tap");
    EXPECT_EQ(parsed.commands[0].line, 1);
    // A `native` command without a text gets an empty one, so its arguments number three either
    // way.
    EXPECT_EQ(parsed.commands[2].args, (std::vector<std::string>{"Probe", "Hello", ""}));
    // Only a file begins with the mark; later in the text it is no command.
    EXPECT_NE(ParseScript("wait 0\n\xEF\xBB\xBFtap Button\n", "test.script").error, "");
}

TEST_F(ScriptFixture, RunsRefuseWhatTheyCannotCountOrShow) {
    std::string error;
    // At 1/60 s a frame this is more frames than fit in a count; it used to run a single frame.
    EXPECT_EQ(Play("wait 1e300\n", &error), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(error, "test.script:1: wait: that many seconds are more frames than a run can count");
    // The refusal comes before the first frame, not after a partial wait.
    EXPECT_EQ(engine.clock().frameCount, 0);
    EXPECT_EQ(Play("swipe 0 0 1 1 1e300\n", &error), ScriptRunner::Outcome::Failed);
    // The parser lets the bell character in the name through; it is the runner, finding no such
    // object, that writes it as \x07 in its message.
    EXPECT_EQ(Play("tap No\abody\n", &error), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(error, "test.script:1: tap: no object is named \"No\\x07body\"");

    // Lines typed one by one go through the same checks.
    ScriptRunner runner(engine, frontEnd, "standard input");
    // A byte order mark is skipped on the first typed line, as at the start of a file. The second
    // line is refused, so `quit` is not reached and the outcome is Failed rather than Quit.
    std::vector<std::string> lines{"\xEF\xBB\xBFkey Left", "frames 1e30", "quit"};
    std::size_t next = 0;
    // The runner pulls one line at a time, and an empty optional ends the input.
    const auto outcome = runner.RunLines([&]() -> std::optional<std::string> {
        if (next == lines.size()) return std::nullopt;
        return lines[next++];
    });
    EXPECT_EQ(outcome, ScriptRunner::Outcome::Failed);
    EXPECT_EQ(probe->lefts, 1);
    EXPECT_EQ(runner.error(), "standard input:2: frames: expected a whole number of frames from 0 to 9223372036854775807, not \"1e30\"");
}

TEST(CommandLine, RefusesEmptyPathsAndShowsWhatWasTypedSafely) {
    // An empty path is refused for each of these options with the same wording, quoting what was
    // given.
    for (const char* option : {"--data-dir", "--script", "--screenshot", "--log", "--assets"})
        EXPECT_EQ(ParseCommandLine({option, ""}).error, std::string(option) + " needs a path, not \"\"");
    EXPECT_EQ(ParseCommandLine({"--lang", "\x1b[31mzh"}).error,
              "--lang needs a language code such as zh, en or fr_FR, not \"\\x1b[31mzh\"");
    EXPECT_EQ(ParseCommandLine({"--bogus\n"}).error, "unknown option \"--bogus\\x0a\" (see --help)");
    const auto p = ParseCommandLine({"--frame-time", "0.5", "--frame-time", "2"});
    EXPECT_NE(p.error, "");
    EXPECT_EQ(p.options.frameTime, 0.5);  // a refused value leaves the earlier one

    // Valid UTF-8 passes unchanged, while control characters and broken sequences are written byte
    // by byte as \x and two hex digits. The last case holds four kinds of broken sequence: an
    // overlong form (c0 af), a surrogate (ed a0 80), a code point above U+10FFFF (f4 90 80 80) and
    // a character cut short (e6 9e).
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain text", "plain text"},
        {"caf\xc3\xa9 \xe6\x9e\x9c \xf0\x9f\x8d\x8e", "caf\xc3\xa9 \xe6\x9e\x9c \xf0\x9f\x8d\x8e"},  // UTF-8 stays
        {"tab\tdel\x7f", "tab\\x09del\\x7f"},
        {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},          // a C1 control in UTF-8
        {"\x9b" "2J", "\\x9b2J"},                   // a bare one
        {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe6\x9e", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xe6\\x9e"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.text;
}

TEST(CommandLine, LangTakesAnyLanguageCode) {
    // The language may have two or three letters, with parts joined by _ or -, and an encoding or
    // a modifier after it; the code is kept exactly as typed.
    for (const char* good : {"zh", "en", "fr", "fil", "zh_TW", "zh-Hans", "sr-Latn-RS", "de_DE.UTF-8", "ca@valencia", "pt_BR.utf8@x"})
        EXPECT_EQ(ParseCommandLine({"--lang", good}).options.language, good);
    // Refused here are languages of one and four letters, empty parts, path characters, a blank, a
    // leading digit and a part of nine characters.
    for (const char* bad : {"", "f", "fren", "zh_", "zh__TW", "../fr", "fr/x", "fr.", "zh TW", "1fr", "fr_TW_123456789"})
        EXPECT_NE(ParseCommandLine({"--lang", bad}).error, "") << bad;
}

TEST(CommandLine, OptionsAndDevices) {
    auto p = ParseCommandLine({"--headless", "--seed", "42", "--device", "tablet", "--lang", "zh", "--frames", "10"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.seed, 42u);
    // A device can be a known name, which stands for a fixed size, or a size written as
    // WIDTHxHEIGHT, as in the 800x1280 check below.
    EXPECT_EQ(p.options.screenSize, (Vec2{1536, 2048}));
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(ParseCommandLine({"--device", "800x1280"}).options.screenSize, (Vec2{800, 1280}));
    EXPECT_EQ(ParseCommandLine({}).options.renderer, orchard::RendererKind::Automatic);
    EXPECT_EQ(ParseCommandLine({"--renderer", "software"}).options.renderer, orchard::RendererKind::Software);
    EXPECT_EQ(ParseCommandLine({"--renderer", "accelerated"}).options.renderer, orchard::RendererKind::Accelerated);
    // `--frames` stands alone to test a missing value; the other entries are unknown options or
    // values out of range. The option's name is printed when a case fails.
    for (auto bad : std::vector<std::vector<std::string>>{{"--device", "huge"},
                                                          {"--seed", "x"},
                                                          {"--lang", "f"},
                                                          {"--frames"},
                                                          {"--bogus"},
                                                          {"--frame-time", "0"},
                                                          {"--renderer", "gpu"}})
        EXPECT_NE(ParseCommandLine(bad).error, "") << bad[0];
}

namespace {
// `code` is the program's exit code, or -1 when it could not be started or did not exit normally.
struct Run {
    int code;
    std::string out;
};
Run RunOrchard(const std::string& args) {
    // The text goes through the shell, so callers may use quotes and $(printf ...) in it. Standard
    // error is joined to standard output, which lets one string be searched for messages from
    // both.
    const std::string cmd = std::string(ORCHARD_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // pclose waits for the program and returns a wait status, not the exit code: on Linux an exit
    // with 2 arrives as 512, and WEXITSTATUS turns it back into 2.
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test runs at the same time apart; clearing the directory first removes
    // what an earlier process with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("orchard-script-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TEST(OrchardExecutable, ScriptRunsASceneAndStoresWhatItPlayed) {
    const auto dir = TempDir("run");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the program opens it.
    std::ofstream(dir / "s.txt") << "tap NewGameButton\nkey Left\nquit\n";
    auto run = RunOrchard("--headless --seed 3 --scene Game2048/Scenes/Game2048 --data-dir " + (dir / "data").string() + " --script " + (dir / "s.txt").string() +
                          " --log " + (dir / "log.txt").string());
    EXPECT_EQ(run.code, 0) << run.out;
    std::ifstream log(dir / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("seed=3"), std::string::npos);
    // The test itself does not create `data`; the program has to make the directory and its store
    // there.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.sqlite3"));

    std::ofstream(dir / "bad.txt") << "wait 0.1\ntap NoSuchThing\n";
    run = RunOrchard("--headless --data-dir " + (dir / "data").string() + " --script " + (dir / "bad.txt").string());
    // A script that fails while running ends the program with 2, the same code as the unknown
    // option and the unknown scene below.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.out.find("bad.txt:2"), std::string::npos) << run.out;

    EXPECT_EQ(RunOrchard("--bogus").code, 2);
    EXPECT_EQ(RunOrchard("--headless --scene Nowhere --data-dir " + (dir / "data").string()).code, 2);
    // What was typed is shown escaped, so a control sequence in it cannot drive the terminal.
    run = RunOrchard("--headless --scene \"$(printf 'No\\033[2J')\" --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.out.find("No\\x1b[2J"), std::string::npos) << run.out;
    // Finding the escaped form is not enough: the raw escape byte must also be absent from the
    // whole output.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    // The same check for a script path: the shell's printf turns \007 into a bell character, which
    // must come back as \x07.
    run = RunOrchard("--headless --script \"$(printf '/nowhere/\\007.txt')\" --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.out.find("/nowhere/\\x07.txt"), std::string::npos) << run.out;
    auto help = RunOrchard("--help");
    EXPECT_EQ(help.code, 0);
    // The help must describe the script commands too, not just the options.
    EXPECT_NE(help.out.find("swipe X1 Y1 X2 Y2 SECONDS"), std::string::npos);
    std::filesystem::remove_all(dir);
}
