// The catalogs against the code: every key the code reads is in both complete catalogs, the
// two hold the same keys, and no player-facing text is left in src/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PoCatalog.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(ORCHARD_SOURCE_ASSETS).parent_path();

const std::set<std::string> kAreas = {"splash",  "menu",  "mode", "levels",  "extras",     "privacy", "store",
                                      "checkin", "notice", "play", "popstar", "blocks1010", "game2048", "gallery"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A string literal of the code, as written between its quotes (escapes left as they are).
struct Literal {
    std::string text;
    int line = 0;
    std::size_t at = 0;  // offset of its opening quote in the file
};

// The string literals of a C++ file, comments and character literals skipped. Raw strings keep
// their content; adjacent literals stay separate.
std::vector<Literal> Literals(const std::string& code) {
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
            --i;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            const std::size_t end = code.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
            line += static_cast<int>(std::count(code.begin() + static_cast<long>(i), code.begin() + static_cast<long>(stop), '\n'));
            i = stop - 1;
        } else if (c == '\'') {
            // A digit separator (10'000) follows a digit or letter; a character literal does not.
            if (i > 0 && std::isalnum(static_cast<unsigned char>(code[i - 1]))) continue;
            for (++i; i < code.size() && code[i] != '\''; ++i)
                if (code[i] == '\\') ++i;
        } else if (c == '"') {
            const bool raw = i > 0 && code[i - 1] == 'R';
            Literal literal{"", line, i};
            if (raw) {
                const std::size_t open = code.find('(', i);
                const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = code.find(close, open);
                literal.text = code.substr(open + 1, end - open - 1);
                line += static_cast<int>(std::count(literal.text.begin(), literal.text.end(), '\n'));
                i = end + close.size() - 1;
            } else {
                for (++i; i < code.size() && code[i] != '"' && code[i] != '\n'; ++i) {
                    if (code[i] == '\\') literal.text += code[i++];
                    literal.text += code[i];
                }
            }
            found.push_back(std::move(literal));
        }
    }
    return found;
}

// Chinese (CJK ideographs, their punctuation and full-width forms), in UTF-8.
bool HasChinese(const std::string& s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if ((b0 & 0xF0) != 0xE0) continue;
        const unsigned cp = (b0 & 0x0Fu) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        if ((cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    }
    return false;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Two letters in a row: a word, not a number, a sign or a lone "x". Escapes (a symbol
// written as "\xE2\x96\xB6") are not letters.
bool HasEnglishWord(const std::string& s) {
    bool letterBefore = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') {
            i += (i + 1 < s.size() && s[i + 1] == 'x') ? 3 : 1;
            letterBefore = false;
            continue;
        }
        if (IsLetter(s[i]) && letterBefore) return true;
        letterBefore = IsLetter(s[i]);
    }
    return false;
}

// A key the code reads: "area.name" of a known area, and not a file's name.
bool IsKey(const std::string& s) {
    static const std::set<std::string> kFileEndings = {"conf", "po", "txt", "png", "wav", "ogg", "json", "sqlite3", "ttf", "ttc"};
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos || !kAreas.contains(s.substr(0, dot))) return false;
    for (std::size_t i = dot; i < s.size(); ++i) {
        if (s[i] == '.' && (i + 1 == s.size() || s[i + 1] == '.')) return false;
        if (s[i] != '.' && !IsWordChar(s[i])) return false;
    }
    return !kFileEndings.contains(s.substr(s.rfind('.') + 1));
}

// The text arguments of label makers: which argument of which call is the label's text.
struct TextArgument {
    std::string call;  // up to its '('
    int index;
};

// Where `name` stands in the code as a whole word, as in `label->text` but not `subtext`.
std::vector<std::size_t> WordsAt(const std::string& code, const std::string& name) {
    std::vector<std::size_t> at;
    for (std::size_t i = code.find(name); i != std::string::npos; i = code.find(name, i + 1)) {
        const bool before = i > 0 && IsWordChar(code[i - 1]);
        const bool after = i + name.size() < code.size() && IsWordChar(code[i + name.size()]) && IsWordChar(name.back());
        if (!before && !after) at.push_back(i);
    }
    return at;
}

std::size_t SkipBlanks(const std::string& code, std::size_t i) {
    while (i < code.size() && (code[i] == ' ' || code[i] == '\n' || code[i] == '\t')) ++i;
    return i;
}

// The arguments of the call whose '(' is at `open`, split at its top-level commas.
std::vector<std::string> Arguments(const std::string& code, std::size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t start = i;
            for (++i; i < code.size() && code[i] != '"'; ++i)
                if (code[i] == '\\') ++i;
            args.back() += code.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) return args;
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.emplace_back();
            continue;
        }
        args.back() += c;
    }
    return args;
}

// Where the code hands a label an English text of its own: a literal with a word in it given
// to a label's `text` (or LabelEn's), to SceneBuilder::Label, to a Label component made with
// its text, or to the scene kit's Plain.
std::vector<std::string> EnglishLabelTexts(const std::string& code, const std::vector<Literal>& literals) {
    std::vector<std::string> found;
    // What a catalog lookup is given (its key, its placeholders' names) is no text of the code's.
    std::vector<std::pair<std::size_t, std::size_t>> lookups;
    for (const std::size_t at : WordsAt(code, "Text")) {
        const std::size_t open = SkipBlanks(code, at + 4);
        if (open >= code.size() || code[open] != '(') continue;
        std::size_t length = 0;
        for (const std::string& arg : Arguments(code, open)) length += arg.size() + 1;
        lookups.emplace_back(open, open + length);
    }
    auto looksUp = [&](std::size_t at) {
        return std::any_of(lookups.begin(), lookups.end(), [&](const auto& call) { return at > call.first && at <= call.second; });
    };
    auto lineOf = [&](std::size_t at) { return 1 + std::count(code.begin(), code.begin() + static_cast<long>(at), '\n'); };
    for (const std::size_t from : WordsAt(code, "text")) {
        // A member `text` (after . or ->) given a value with = or +=.
        std::size_t before = from;
        while (before > 0 && (code[before - 1] == ' ' || code[before - 1] == '\n')) --before;
        const bool member = (before >= 1 && code[before - 1] == '.') || (before >= 2 && code.compare(before - 2, 2, "->") == 0);
        std::size_t op = SkipBlanks(code, from + 4);
        if (op < code.size() && code[op] == '+') ++op;
        if (!member || op + 1 >= code.size() || code[op] != '=' || code[op + 1] == '=') continue;
        const std::size_t to = code.find(';', from);
        for (const Literal& l : literals)
            if (l.at > from && l.at < to && HasEnglishWord(l.text) && !looksUp(l.at))
                found.push_back(std::to_string(l.line) + ": \"" + l.text + "\" set as a label's text");
    }
    static const std::vector<TextArgument> kMakers = {
        {"scene.Label", 3}, {"builder.Label", 3}, {"b.Label", 3}, {"s.Label", 3},
        {"AddComponent<engine::Label>", 0}, {"AddComponent<Label>", 0}, {"Plain", 4},
    };
    for (const TextArgument& maker : kMakers) {
        for (const std::size_t at : WordsAt(code, maker.call)) {
            const std::size_t open = SkipBlanks(code, at + maker.call.size());
            if (open >= code.size() || code[open] != '(') continue;
            const std::vector<std::string> args = Arguments(code, open);
            if (static_cast<int>(args.size()) <= maker.index) continue;
            const std::string& text = args[static_cast<std::size_t>(maker.index)];
            if (text.find("Text(") != std::string::npos) continue;  // a catalog text
            for (const Literal& l : Literals(text))
                if (HasEnglishWord(l.text))
                    found.push_back(std::to_string(lineOf(open)) + ": \"" + l.text + "\" given to a label");
        }
    }
    return found;
}

// Lines that choose by the profile's language (IsChinese), outside comments.
std::vector<std::string> ChoicesByLanguage(const std::string& code) {
    std::vector<std::string> found;
    std::istringstream lines(code);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const std::size_t call = line.find("IsChinese()");
        if (call != std::string::npos && line.find("//") > call)
            found.push_back(std::to_string(n) + ": chooses a text by language (IsChinese)");
    }
    return found;
}

// Scene and controller code: where a label's text is chosen.
bool IsSceneOrControllerCode(const std::string& path) {
    for (const char* folder : {"src/engine/", "src/frontend/", "src/platform/", "src/app/", "src/profile/", "src/bridge/"})
        if (path.rfind(folder, 0) == 0) return false;
    return true;
}

struct SourceFile {
    std::string path;  // from the project's root: "src/menu/MainMenu.cpp"
    std::string code;
};

const std::vector<SourceFile>& Sources() {
    static const std::vector<SourceFile> files = [] {
        std::vector<SourceFile> all;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            all.push_back({fs::relative(entry.path(), kRoot).generic_string(), ReadFile(entry.path())});
        }
        std::sort(all.begin(), all.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
        return all;
    }();
    return files;
}

// What each file leaves in the code that a player reads, line by line.
std::map<std::string, std::vector<std::string>> PlayerTextsInCode() {
    std::map<std::string, std::vector<std::string>> flagged;
    for (const SourceFile& file : Sources()) {
        const std::vector<Literal> literals = Literals(file.code);
        for (const Literal& l : literals)
            if (HasChinese(l.text)) flagged[file.path].push_back(std::to_string(l.line) + ": \"" + l.text + "\" is Chinese");
        if (!IsSceneOrControllerCode(file.path)) continue;
        for (std::string& found : EnglishLabelTexts(file.code, literals)) flagged[file.path].push_back(std::move(found));
        // The language switches of the scenes may ask; anything else reads its text by key.
        if (file.path != "src/kit/LanguageSwitch.cpp")
            for (const std::string& line : ChoicesByLanguage(file.code)) flagged[file.path].push_back(line);
    }
    return flagged;
}

struct Catalog {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> areaOf;  // the "# area:" block each key stands in
    std::string error;
};

Catalog ReadCatalog(const std::string& name) {
    Catalog catalog;
    const std::string text = ReadFile(kRoot / "assets/texts" / name);
    const engine::PoParse parse = engine::ParsePo(text, "assets/texts/" + name);
    if (parse.error) {
        catalog.error = parse.error->Message();
        return catalog;
    }
    std::vector<std::pair<int, std::string>> blocks;  // line of each "# area: x" heading
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        if (line.rfind("# area: ", 0) == 0) blocks.emplace_back(n, line.substr(8));
    for (const engine::PoEntry& e : parse.catalog.entries) {
        catalog.texts[e.id] = e.text;
        for (const auto& [at, area] : blocks)
            if (at < e.line) catalog.areaOf[e.id] = area;
    }
    return catalog;
}

std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        if (end < text.size() && text[end] == '}' && end > open + 1) names.insert(text.substr(open + 1, end - open - 1));
    }
    return names;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace

TEST(Catalogs, BothAreWholeAndHoldTheSameKeysInTheirAreasWithTheSamePlaceholders) {
    const Catalog en = ReadCatalog("en.po");
    const Catalog zh = ReadCatalog("zh.po");
    ASSERT_EQ(en.error, "");
    ASSERT_EQ(zh.error, "");
    for (const auto& [name, catalog, other] : {std::tuple{"en.po", &en, &zh}, std::tuple{"zh.po", &zh, &en}}) {
        for (const auto& [key, text] : catalog->texts) {
            SCOPED_TRACE(std::string(name) + ": " + key);
            EXPECT_TRUE(other->texts.contains(key)) << "only in " << name;
            EXPECT_NE(text, "") << "left empty";
            const std::string area = key.substr(0, key.find('.'));
            EXPECT_TRUE(kAreas.contains(area) && key.size() > area.size() + 1) << "a key is area.name, of a known area";
            EXPECT_EQ(catalog->areaOf.count(key) ? catalog->areaOf.at(key) : "", area) << "stands outside its area's block";
            if (other->texts.contains(key)) {
                EXPECT_EQ(Placeholders(text), Placeholders(other->texts.at(key)));
            }
        }
    }
}

TEST(Catalogs, HoldEveryKeyTheCodeReads) {
    const Catalog en = ReadCatalog("en.po");
    const Catalog zh = ReadCatalog("zh.po");
    std::vector<std::string> missing;
    for (const SourceFile& file : Sources())
        for (const Literal& l : Literals(file.code))
            if (IsKey(l.text))
                for (const Catalog* c : {&en, &zh})
                    if (!c->texts.contains(l.text))
                        missing.push_back(file.path + ":" + std::to_string(l.line) + ": \"" + l.text + "\" is not in " +
                                          (c == &en ? "en.po" : "zh.po"));
    EXPECT_TRUE(missing.empty()) << Lines(missing);
}

TEST(Catalogs, NoPlayerTextIsLeftInTheCode) {
    std::vector<std::string> left;
    for (const auto& [path, found] : PlayerTextsInCode())
        for (const std::string& what : found) left.push_back(path + ":" + what);
    EXPECT_TRUE(left.empty()) << "texts belong in assets/texts/*.po, read by key:\n" << Lines(left);
}

// The check itself, on a small file: what it must find and what it must leave alone.
TEST(Catalogs, TheCheckFindsTextsAndLeavesNamesAlone) {
    const std::string code = R"cpp(
// 注释里的中文 is a comment
const char* kScene = "PopStar";  /* "菜单" in a comment */
int coins = 10'000'000;
char quote = '"';
void Build(engine::SceneBuilder& scene) {
    scene.Label(root, "ScoreTitle", {0, 1}, "SCORE", 0.5f);
    scene.Label(root, "Score", {0, 1}, "0", 0.5f);
    label->text = chinese ? "暂停" : "Paused";
    title.text = std::to_string(level);
    o.AddComponent<LabelEn>().text = "Retry";
    o.AddComponent<engine::Label>("Best", 0.4f);
    Plain(e, &root, "Count", {0, 0}, "x2", style);
    Plain(e, &root, "Tip", {0, 0}, std::string("Tap ") + "twice", style);
    animator.Play("PanelShow");
    const std::string raw = R"(原文)";
    label->text = Text(e, "popstar.level", {{"level", std::to_string(level)}});
    scene.Label(root, "Title", {0, 1}, Text(e, "gallery.title"), 0.5f);
    scene.Label(root, "Sound", {0, 1}, "\xE2\x96\xB6 " + name, 0.5f);
    if (Config::Of(e).IsChinese()) size = 0.4f;  // IsChinese() here is a comment
}
// IsChinese() in a comment
)cpp";
    const std::vector<Literal> literals = Literals(code);
    std::vector<std::string> chinese;
    for (const Literal& l : literals)
        if (HasChinese(l.text)) chinese.push_back(std::to_string(l.line) + ":" + l.text);
    EXPECT_EQ(chinese, (std::vector<std::string>{"9:暂停", "16:原文"}));
    EXPECT_EQ(EnglishLabelTexts(code, literals),
              (std::vector<std::string>{"9: \"Paused\" set as a label's text", "11: \"Retry\" set as a label's text",
                                        "7: \"SCORE\" given to a label", "12: \"Best\" given to a label",
                                        "14: \"Tap \" given to a label", "14: \"twice\" given to a label"}));
    EXPECT_EQ(ChoicesByLanguage(code), (std::vector<std::string>{"20: chooses a text by language (IsChinese)"}));
    for (const char* key : {"popstar.level", "menu.start", "game2048.best_score"}) EXPECT_TRUE(IsKey(key)) << key;
    for (const char* name : {"extras.conf", "PopStar", "Shell/Logo", "btnStart", "menu", "play.wav", "other.key"})
        EXPECT_FALSE(IsKey(name)) << name;
}
