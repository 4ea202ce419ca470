/*
 * Turns the program's arguments into an AppOptions plus one error text, and makes typed text fit
 * for a terminal. ParseCommandLine hands its result to Parse, which walks the arguments from left
 * to right, fills the options as it goes and stops at the first mistake with a message. The
 * checkers accept a value only when the whole text fits, so trailing junk is an error and not a
 * shorter number. The finished message goes through ShownText once, at the end.
 */
#include "frontend/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace orchard {

namespace {

// from_chars skips no white space and stops at the first character that does not fit, so ptr must
// reach the end: "12x" stops at the x and fails. A number too large for T comes back as an error
// code, and an unsigned T refuses "-1".
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// strtod also reads forms such as "1e-2", but "0.5s" fails because `end` stops at the s. A NaN
// fails too, since both range comparisons are false for it.
bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out > 0 && out <= 1;
}

// A locale's name as systems write them: "fr", "zh_TW", "sr-Latn", "de_DE.UTF-8", "ca@valencia".
bool IsLanguageCode(const std::string& code) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto word = [&](char c) { return letter(c) || (c >= '0' && c <= '9'); };
    const auto charset = [&](char c) { return word(c) || c == '-'; };
    std::size_t i = 0;
    // Passes the run of characters that `part` accepts and says whether its length is in range.
    const auto run = [&](auto part, std::size_t least, std::size_t most) {
        const std::size_t from = i;
        while (i < code.size() && part(code[i])) ++i;
        // The run is taken whole and then measured, so "engl" fails as four letters and is not
        // read as "eng" with a rest.
        return i - from >= least && i - from <= most;
    };
    // Steps over `mark` when it comes next. The ++i inside the condition yields the new index,
    // which is at least 1 and so counts as true.
    const auto after = [&](char mark) { return i < code.size() && code[i] == mark && ++i; };
    // "de_DE.UTF-8" passes as "de", then "_DE", then ".UTF-8", which leaves i at 11, the size.
    if (!run(letter, 2, 3)) return false;
    while (after('_') || after('-'))
        if (!run(word, 1, 8)) return false;
    if (after('.') && !run(charset, 1, 20)) return false;
    if (after('@') && !run(word, 1, 20)) return false;
    // Whatever no part took is left over and fails the code: "fr/x" stops at index 2 of 4.
    return i == code.size();
}

// The high half of the byte gives the first digit and the low half the second: 0x1b uses kHex[1]
// and kHex[11]. The byte has to be unsigned, or a value from 0x80 up could give a negative index.
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// The length of the well-formed UTF-8 character at the start of `text` that is no control
// character (C1 controls are written with two bytes); 0 when there is none.
std::size_t PrintableCharacter(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must not be empty, since its first byte is read without a test.
    const unsigned char c = at(0);
    if (c >= 0x20 && c < 0x7f) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    // The first byte tells the length and carries the top bits. 0xc0 and 0xc1 are left out because
    // they could start only overlong forms, and 0xf5 and up because their codes would pass
    // 0x10ffff.
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2;
        code = c & 0x1fu;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3;
        code = c & 0x0fu;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4;
        code = c & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xc0u) != 0x80u) return 0;
        // Each further byte adds six bits: for c3 a9 the code starts as 3 and becomes 3 * 64 + 41
        // = 233, which is U+00E9.
        code = code << 6 | (at(i) & 0x3fu);
    }
    const bool shortest = (length == 2 && code >= 0x80) || (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000);
    // Refuses overlong forms (e0 80 80 decodes to 0, below 0x800), surrogates, codes above
    // 0x10ffff and the C1 controls, so c2 85 gives 0 though it is well-formed.
    const bool valid = shortest && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff) && !(code >= 0x80 && code <= 0x9f);
    return valid ? length : 0;
}

}  // namespace

// Each turn removes at least one byte, so the loop ends. After an escaped byte, reading goes on at
// the very next one, so good text behind it is kept: a, tab, b becomes a\x09b. A typed backslash
// stays as it is.
std::string ShownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = PrintableCharacter(text);
        if (n == 0) {
            AppendEscaped(out, static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

// The names are tried first, then the text is split at its first x: "800x1280" gives 800 and 1280,
// while "1x2x3" leaves "2x3", which is no number. Sides of exactly 64 and 8192 are still accepted.
std::optional<engine::Vec2> DeviceScreen(const std::string& device) {
    if (device == "phone") return engine::Vec2{720, 1280};
    if (device == "tablet") return engine::Vec2{1536, 2048};
    if (device == "full") return engine::Vec2{1080, 2160};
    if (device == "long") return engine::Vec2{1080, 2340};
    const auto x = device.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    if (!ParseNumber(device.substr(0, x), w) || !ParseNumber(device.substr(x + 1), h)) return std::nullopt;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
    return engine::Vec2{static_cast<float>(w), static_cast<float>(h)};
}

namespace {

// Options set before a mistake stay in `result` beside the error, and a repeated option overwrites
// its earlier value. --help and --version only set a flag and parsing goes on, so a bad option
// after them is still an error.
void Parse(const std::vector<std::string>& args, ParsedCommandLine& result) {
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--seed --headless" reads
        // "--headless" as the seed. Moving `i` here makes the loop skip the value; `a` stays bound
        // to the option itself and still names it in messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A path given as an empty text would quietly mean the current folder, or nothing.
        auto path = [&](std::optional<std::string>& out) {
            std::string given;
            if (!value(given)) return false;
            if (given.empty()) {
                result.error = a + " needs a path, not \"\"";
                return false;
            }
            out = std::move(given);
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-focus-pause") {
            o.focusPause = false;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return;
            if (!ParseNumber(v, seed)) {
                result.error = "--seed needs a whole number, not \"" + v + "\"";
                return;
            }
            o.seed = seed;
        } else if (a == "--data-dir") {
            if (!path(o.dataDir)) return;
        } else if (a == "--lang") {
            if (!value(v)) return;
            if (!IsLanguageCode(v)) {
                result.error = "--lang needs a language code such as zh, en or fr_FR, not \"" + v + "\"";
                return;
            }
            o.language = v;
        } else if (a == "--device") {
            if (!value(v)) return;
            // o.device and o.screenSize change together, and only once the size is known, so that
            // name and pixels agree.
            auto size = DeviceScreen(v);
            if (!size) {
                result.error = "--device is phone, tablet, full, long or WxH, not \"" + v + "\"";
                return;
            }
            o.device = v;
            o.screenSize = *size;
        } else if (a == "--scene") {
            if (!value(v)) return;
            o.scene = v;
        } else if (a == "--script") {
            if (!path(o.script)) return;
        } else if (a == "--frames") {
            long frames = 0;
            if (!value(v)) return;
            if (!ParseNumber(v, frames) || frames < 0) {
                result.error = "--frames needs a count, not \"" + v + "\"";
                return;
            }
            o.frames = frames;
        } else if (a == "--frame-time") {
            if (!value(v)) return;
            double seconds = 0;
            if (!ParseSeconds(v, seconds)) {
                result.error = "--frame-time needs seconds above 0 and at most 1, not \"" + v + "\"";
                return;
            }
            o.frameTime = seconds;
        } else if (a == "--renderer") {
            if (!value(v)) return;
            if (v == "software") o.renderer = RendererKind::Software;
            else if (v == "accelerated") o.renderer = RendererKind::Accelerated;
            else {
                result.error = "--renderer is software or accelerated, not \"" + v + "\"";
                return;
            }
        } else if (a == "--screenshot") {
            if (!path(o.screenshot)) return;
        } else if (a == "--app-id") {
            if (!value(v)) return;
            o.appId = v;
        } else if (a == "--channel") {
            if (!value(v)) return;
            o.channel = v;
        } else if (a == "--log") {
            if (!path(o.logFile)) return;
        } else if (a == "--assets") {
            if (!path(o.assets)) return;
        } else {
            result.error = "unknown option \"" + a + "\" (see --help)";
            return;
        }
    }
}

}  // namespace

// ShownText leaves an empty text empty and never empties another, so an empty error still means
// success after it.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Parse(args, result);
    // The message quotes what was typed.
    result.error = ShownText(result.error);
    return result;
}

// The text repeats facts that live elsewhere and must change with them: the defaults in
// AppOptions, the sizes in DeviceScreen, the options in Parse and the script commands. The raw
// literal ends at the first closing parenthesis followed by a quote, so that pair cannot appear
// inside.
std::string HelpText() {
    return R"(Orchard: a fruit-link puzzle game with PopStar, 1010 and 2048 beside it.

Usage: orchard [options]

  --headless           run without a window (frames are stepped, nothing is shown)
  --seed N             seed of the random source (a run with the same seed replays exactly)
  --data-dir DIR       where the profile and saved games live
                       (default $XDG_DATA_HOME/orchard, else ~/.local/share/orchard)
  --lang CODE          language of the texts, any code: zh, zh_TW, en, fr_FR... (fr_FR reads
                       texts/fr.po; English where it has no file or no text; default: $LANG)
  --device NAME|WxH    screen: phone (720x1280, default), tablet (1536x2048), full (1080x2160),
                       long (1080x2340), or a size in pixels such as 800x1280
  --scene NAME         the first scene (default: the first scene of the game)
  --script FILE        play a script (below), then exit; "-" reads it from standard input and
                       runs each line as it arrives (the game stands still between lines)
  --frames N           run N frames, then exit
  --frame-time S       seconds per headless frame (default 1/60)
  --screenshot FILE    save the last frame as a PNG when the run ends
  --fullscreen         start fullscreen (F11 or Alt+Enter switches; the window's size, place
                       and fullscreen are kept for the next start)
  --no-focus-pause     keep playing while the window is not focused (minimised or hidden, the
                       game still pauses)
  --renderer software|accelerated
                       how the window draws (default: software where GL is only a software
                       rasteriser, such as llvmpipe under Xvfb, else the GPU)
  --app-id ID          the application identifier the game reports
  --channel NAME       the app-store channel the native side reports
  --log FILE           write the log to FILE as well
  --assets DIR         the assets folder (default: found beside the program)
  --verbose            show every log line on stderr
  --version            print the version
  --help               print this text

Scripts: one command a line; blank lines and lines starting with # are skipped.
Points are world units (the screen is 20 units high, the origin at its centre).
  wait SECONDS              run frames for that long
  frames N                  run N frames
  tap NAME | tap X Y        press and release on the centre of the object's collider, or a point
  press NAME | press X Y    press and hold
  move X Y                  move the held press
  release                   let go
  swipe X1 Y1 X2 Y2 SECONDS press, drag over that time, release
  key NAME                  Escape, Left, Right, Up, Down, Return, Space, Backspace, 1, 2, 3,
                            PageUp, PageDown or Pause: down for one frame, then up
  type TEXT                 type TEXT on the keyboard (the rest of the line) in one frame
  pause | resume            the app goes to the background or comes back
  quit                      the app quits (saves happen), then the run ends with 0
  screenshot FILE           save the current frame as a PNG
  native OBJECT METHOD TEXT a message from the native side to a scene object
  dialog BUTTON             answer the open native dialog
  board                     print the fruit-link board in play as "orchard-levels board"
                            prints a deal, then "State=... TimeLeft=... MyCoin=...
                            remainingBlocks=..."; with --seed N the first board a run deals is
                            the one "orchard-levels board FILE LEVEL --seed N" prints, the
                            next one that of N+1, and so on
An unknown command or key, a value that cannot run (a frame count that is not whole or too
large, a point beyond 1000000 units, a negative time) or a name that no object has stops the
run with exit code 2. A UTF-8 byte-order mark at the start of the file is skipped.
)";
}

}  // namespace orchard
