/*
 * Tests the way from a PO file to the text on a label. The parser, the language codes and the
 * placeholder filling are first tried alone on plain strings. The fixture then writes an English
 * catalog into a scratch folder, and each test arranges the other files before it builds an engine
 * on that folder. The last tests put labels in a scene and check what they show once they have
 * started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/PoCatalog.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "kit/Texts.h"
#include "scenes/SceneKit.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using orchard::Texts;

TEST(PoCatalog, ReadsEntriesWithContinuationsEscapesFlagsAndPlurals) {
    const engine::PoParse parse = engine::ParsePo(R"(# a translator's note
msgid ""
msgstr ""
"Language: fr\n"

#. a developer's note
#: src/scenes/PopStarScene.cpp:12
#, fuzzy, python-brace-format
msgid "popstar.level"
msgstr "Niveau "
"{level}"

msgctxt "menu"
msgid "menu.start"
msgstr "Tab\there \"quoted\" back\\slash\nnext line"

msgid "store.coins"
msgid_plural "store.coins.many"
msgstr[0] "one coin"
msgstr[1] "{n} coins"
)",
                                                  "fr.po");
    ASSERT_FALSE(parse.error) << parse.error->Message();
    EXPECT_EQ(parse.catalog.header, "Language: fr\n");
    // The source has four msgid blocks. The one with the empty id is the header and is not counted
    // among the entries.
    ASSERT_EQ(parse.catalog.entries.size(), 3u);
    const engine::PoEntry& level = parse.catalog.entries[0];
    EXPECT_EQ(level.id, "popstar.level");
    // The two quoted pieces are joined with nothing between them, so the space after Niveau has to
    // be inside the first piece.
    EXPECT_EQ(level.text, "Niveau {level}");
    EXPECT_TRUE(level.HasFlag("fuzzy"));
    EXPECT_TRUE(level.HasFlag("python-brace-format"));
    EXPECT_EQ(level.line, 9);
    EXPECT_EQ(parse.catalog.entries[1].context, "menu");
    EXPECT_EQ(parse.catalog.entries[1].text, "Tab\there \"quoted\" back\\slash\nnext line");
    // Flags belong to the next entry only: fuzzy on popstar.level must not carry over to this one.
    EXPECT_TRUE(parse.catalog.entries[1].flags.empty());
    const engine::PoEntry& coins = parse.catalog.entries[2];
    EXPECT_EQ(coins.idPlural, "store.coins.many");
    EXPECT_EQ(coins.plurals, (std::vector<std::string>{"one coin", "{n} coins"}));
    // For an entry with plurals, text holds the first form, so code that knows nothing of plurals
    // still gets a string.
    EXPECT_EQ(coins.text, "one coin");
}

TEST(PoCatalog, ToleratesWindowsLineEndsAByteOrderMarkAndNoFinalNewline) {
    // The three leading bytes are the UTF-8 byte order mark. The last hex escape ends at the m of
    // msgid because m is no hex digit; a letter from a to f there would be read as part of the
    // escape. The lines mix both kinds of line end.
    const engine::PoParse parse = engine::ParsePo("\xEF\xBB\xBFmsgid \"a.b\"\r\nmsgstr \"x\"\r\n\r\nmsgid \"a.c\"\nmsgstr \"\"", "t.po");
    ASSERT_FALSE(parse.error) << parse.error->Message();
    ASSERT_EQ(parse.catalog.entries.size(), 2u);
    EXPECT_EQ(parse.catalog.entries[0].text, "x");
    EXPECT_EQ(parse.catalog.entries[1].text, "");
}

TEST(PoCatalog, RefusesABadLineNamingTheFileAndTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"msgid \"a\"\nmsgstr \"b", 2, "no closing quote"},
        {"msgid \"a\"\nmsgstr \"b\\\"", 2, "no closing quote"},
        {"msgid \"a\"\nmsgstr \"\\q\"", 2, "unknown escape \\q"},
        {"msgid \"a\"\nmsgstr \"b\" extra", 2, "after the closing quote"},
        {"msgid a\nmsgstr \"b\"", 1, "double quotes expected after msgid"},
        {"msgstr \"b\"", 1, "msgid expected before msgstr"},
        {"\"lonely\"", 1, "continues nothing"},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"", 3, "msgstr expected"},
        {"msgid \"a\"\n", 2, "msgstr expected"},
        {"msgctxt \"c\"\nmsgstr \"b\"", 2, "msgid expected"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"", 3, "one msgstr"},
        {"msgid \"a\"\nmsgstr \"1\"\n\nmsgid \"a\"\nmsgstr \"2\"", 4, "appears twice"},
        {"msgid \"a\"\nmsgstr[0] \"1\"", 2, "needs msgid_plural"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"1\"", 3, "takes msgstr[0]"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[1] \"1\"", 3, "msgstr[0] expected"},
        {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[x] \"1\"", 3, "a number"},
        {"msgid \"a\"\n# note\nmsgstr \"b\"", 2, "inside an entry"},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgfoo \"c\"", 3, "not \"msgfoo\""},
        {"msgid \"\"\nmsgstr \"h\"\n\nmsgid \"\"\nmsgstr \"h\"", 4, "second header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const engine::PoParse parse = engine::ParsePo(c.text, "texts/xx.po");
        ASSERT_TRUE(parse.error);
        EXPECT_EQ(parse.error->line, c.line);
        EXPECT_NE(parse.error->Message().find("texts/xx.po:" + std::to_string(c.line) + ": "), std::string::npos)
            << parse.error->Message();
        EXPECT_NE(parse.error->what.find(c.says), std::string::npos) << parse.error->what;
        // One bad line refuses the whole file. Even a case whose first entry was complete, such as
        // the one with msgfoo, leaves no entries behind.
        EXPECT_TRUE(parse.catalog.entries.empty());
    }
}

TEST(Texts, LanguageCodesOfPlatformLanguages) {
    struct Case {
        const char* platform;
        const char* code;
    };
    // The code is the part before the first separator, in lower case: FR_fr gives fr and
    // zh_TW.UTF-8 gives zh. The names Chinese and ChineseTraditional also give zh. An empty name,
    // C, POSIX and ../x name no language and fall back to en, while fil shows that a code may have
    // three letters.
    for (const Case& c : {Case{"zh", "zh"}, Case{"zh_CN", "zh"}, Case{"zh_TW.UTF-8", "zh"}, Case{"zh-Hans", "zh"},
                          Case{"Chinese", "zh"}, Case{"ChineseTraditional", "zh"}, Case{"en_US", "en"}, Case{"FR_fr", "fr"},
                          Case{"de@euro", "de"}, Case{"", "en"}, Case{"C", "en"}, Case{"POSIX", "en"}, Case{"../x", "en"},
                          Case{"fil", "fil"}}) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(Texts::LanguageCode(c.platform), c.code);
    }
}

TEST(Texts, FormatFillsNamedPlaceholders) {
    struct Case {
        const char* pattern;
        const char* out;
    };
    // A name with no value stays as written, and so does a brace that never closes. Doubled braces
    // stand for single ones, so {{level}} comes out as {level} and is not filled in. Each
    // occurrence is replaced, which turns {level}{level} into 33.
    for (const Case& c : {Case{"Level {level}", "Level 3"}, Case{"{score} / {best}", "120 / 900"},
                          Case{"{missing} stays", "{missing} stays"}, Case{"{{level}} is literal", "{level} is literal"},
                          Case{"open { brace", "open { brace"}, Case{"{level}{level}", "33"}, Case{"", ""}}) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Texts::Format(c.pattern, {{"level", "3"}, {"score", "120"}, {"best", "900"}}), c.out);
    }
}

// An assets folder with catalogs written by the test.
class TextsInFolder : public ::testing::Test {
protected:
    // The texts folder has to exist before Write, which only opens a file in it. The three English
    // entries are what the other languages fall back to in the tests below.
    void SetUp() override {
        root_ = testsupport::ScratchDir("orchard-texts");
        fs::create_directories(root_ / "texts");
        Write("en.po", "msgid \"menu.start\"\nmsgstr \"Start\"\n\nmsgid \"menu.quit\"\nmsgstr \"Quit\"\n\n"
                       "#, python-brace-format\nmsgid \"popstar.level\"\nmsgstr \"Level {level}\"\n");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // engine reads it. Writing the same name again replaces the file.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / "texts" / file) << text; }
    // The language goes in before the engine is built. A test can still change it later through
    // platform().
    std::unique_ptr<engine::Engine> Make(const std::string& language) {
        engine::Engine::Options o;
        o.assets = root_;
        auto platform = std::make_unique<engine::Platform>();
        platform->language = language;
        o.platform = std::move(platform);
        return std::make_unique<engine::Engine>(std::move(o));
    }
    fs::path root_;
};

TEST_F(TextsInFolder, AThirdLanguageSwitchesWhatItHasAndLeavesTheRestEnglish) {
    // Partly filled: one text, one left empty, one only fuzzy (not yet checked by a translator).
    Write("fr.po", "msgid \"menu.start\"\nmsgstr \"Jouer\"\n\nmsgid \"menu.quit\"\nmsgstr \"\"\n\n"
                   "#, fuzzy, python-brace-format\nmsgid \"popstar.level\"\nmsgstr \"Niveau {level}\"\n");
    auto e = Make("fr_CA");
    EXPECT_EQ(Texts::Of(*e).language(), "fr");
    EXPECT_EQ(orchard::Text(*e, "menu.start"), "Jouer");
    // An empty translation counts as none, so the English text shows. The fuzzy one below is
    // passed over in the same way, though its string is filled in.
    EXPECT_EQ(orchard::Text(*e, "menu.quit"), "Quit");
    EXPECT_EQ(orchard::Text(*e, "popstar.level", {{"level", "3"}}), "Level 3");
    // Falling back to English is normal for a partly filled catalog and must not be logged as a
    // missing text.
    EXPECT_FALSE(e->log().Contains("No text"));
}

TEST_F(TextsInFolder, ALanguageWithoutAFileOrWithABrokenOneReadsEnglish) {
    Write("de.po", "msgid \"menu.start\"\nmsgstr \"Los\n");
    for (const char* language : {"pt_BR", "de_DE"}) {
        SCOPED_TRACE(language);
        auto e = Make(language);
        EXPECT_EQ(orchard::Text(*e, "menu.start"), "Start");
        EXPECT_EQ(orchard::Text(*e, "popstar.level", {{"level", "12"}}), "Level 12");
    }
    auto broken = Make("de");
    // The result does not matter here. Asking for a text makes sure the catalog has been read
    // before the log is searched.
    orchard::Text(*broken, "menu.start");
    EXPECT_TRUE(broken->log().Contains("texts/de.po:2: the string has no closing quote"));
}

TEST_F(TextsInFolder, AMissingKeyShowsAsItselfAndIsLoggedOnce) {
    auto e = Make("en");
    EXPECT_EQ(orchard::Text(*e, "menu.nothing"), "menu.nothing");
    EXPECT_EQ(orchard::Text(*e, "menu.nothing", {{"x", "1"}}), "menu.nothing");
    int lines = 0;
    // The key was asked for twice, with and without values, and both requests together may leave
    // only one line.
    for (const std::string& line : e->log().Lines()) lines += line.find("menu.nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TextsInFolder, NoCatalogsAtAllShowKeysAndSaySo) {
    fs::remove_all(root_ / "texts");
    auto e = Make("zh");
    EXPECT_EQ(orchard::Text(*e, "menu.start"), "menu.start");
    // The device language is zh, yet the log has to name the English file, since without it there
    // is nothing to fall back to.
    EXPECT_TRUE(e->log().Contains("texts/en.po"));
}

// A controller above a label starts first and may write it: the label's catalog text must not
// come back over what the controller wrote.
class WritesScore : public engine::Behaviour {
public:
    // Find is not checked, so the scene must hold an active object Level with a label by the time
    // this starts.
    void Start() override { engine().Find("Level")->GetComponent<engine::Label>()->text = "12 / 300"; }
};

TEST_F(TextsInFolder, ALabelKeepsWhatItsControllerWroteAtTheStart) {
    auto e = Make("en");
    e->scenes().Register("S", [](engine::SceneBuilder& b) {
        auto& root = b.Object("Root");
        root.AddComponent<WritesScore>();
        // Left alone, this label would show Level 1, so the check below can tell the catalog's
        // text from the controller's.
        orchard::scenekit::Text(b.engine(), &root, "Level", {}, "popstar.level", {}, {{"level", "1"}});
        orchard::scenekit::Text(b.engine(), &root, "Start", {}, "menu.start", {});
    });
    e->scenes().LoadNow("S");
    e->Step(1.0 / 60);
    EXPECT_EQ(e->Find("Level")->GetComponent<engine::Label>()->text, "12 / 300");
    EXPECT_EQ(e->Find("Start")->GetComponent<engine::Label>()->text, "Start");
}

TEST_F(TextsInFolder, TheCatalogFollowsALanguageChangeForLabelsStartedLater) {
    Write("zh.po", "msgid \"menu.start\"\nmsgstr \"开始\"\n");
    auto e = Make("zh_CN");
    e->scenes().Register("S", [](engine::SceneBuilder& b) {
        using namespace orchard::scenekit;
        Text(b.engine(), nullptr, "Start", {}, "menu.start", TextStyle{});
        Text(b.engine(), nullptr, "Level", {}, "popstar.level", TextStyle{}, {{"level", "7"}});
        auto& later = b.Object("Later");
        // The object is called Quit but uses the key menu.start, so the text to expect from it is
        // Start.
        Text(b.engine(), &later, "Quit", {}, "menu.start", TextStyle{});
        later.SetActive(false);
    });
    e->scenes().LoadNow("S");
    e->Step(1.0 / 60);
    EXPECT_EQ(e->Find("Start")->GetComponent<engine::Label>()->text, "开始");
    // zh.po has no entry for this key, so the label takes the English pattern and fills it with 7.
    EXPECT_EQ(e->Find("Level")->GetComponent<engine::Label>()->text, "Level 7");
    // The language changes after two labels have started and before the third has. A label reads
    // the catalog as it starts, so only the third follows the change, and Start keeps its Chinese
    // text.
    e->platform().language = "en";
    e->FindIncludingInactive("Later")->SetActive(true);
    e->Step(1.0 / 60);
    EXPECT_EQ(e->Find("Quit")->GetComponent<engine::Label>()->text, "Start");
    EXPECT_EQ(e->Find("Start")->GetComponent<engine::Label>()->text, "开始");
}

}  // namespace
