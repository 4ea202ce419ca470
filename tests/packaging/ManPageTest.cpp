#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/CommandLine.h"
#include "packaging/Packaging.h"

namespace {

using namespace packaging;
using testsupport::Quoted;
using testsupport::ReadAll;

// The manual pages are written from the programs' --help when they are built; these tests
// catch a page that lost some of it, and a help that lost an option of the parser.
class ManPage : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::ScratchDir("orchard-man"); }
    void TearDown() override { fs::remove_all(dir_); }

    static fs::path Page(const std::string& program) { return BuildDir() / "packaging/man" / (program + ".6"); }

    std::string Run(const std::string& command) {
        const auto run = Shell(command, dir_);
        EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
        return run.out;
    }

    // The page as plain text, one space between words, with no line breaks of its own.
    std::string Rendered(const std::string& program) {
        if (!HasProgram("groff")) return "";
        return Collapse(Run("groff -man -Tascii -P-cbou -rLL=2000n -rHY=0 " + Quoted(Page(program).string())));
    }

    static std::string Collapse(const std::string& text) {
        std::string out;
        for (char c : text) {
            const bool space = c == ' ' || c == '\n' || c == '\t';
            if (space && (out.empty() || out.back() == ' ')) continue;
            out += space ? ' ' : c;
        }
        if (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // "Word: ..." or "two words:" opening an unindented line of help: a heading, whose name
    // the page may show apart from the rest, as the title of a section.
    static bool Heading(const std::string& line, std::string& name, std::string& rest) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 24) return false;
        if (colon + 1 < line.size() && line[colon + 1] != ' ') return false;
        name = line.substr(0, colon);
        for (char c : name)
            if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ') return false;
        rest = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
        return true;
    }

    // Every line of `help` from its usage line on is in `page`.
    static void ExpectHelpIn(const std::string& help, const std::string& page, const std::string& what) {
        const std::string lowerPage = Lower(page);
        std::istringstream in(help);
        bool usage = false;
        for (std::string line; std::getline(in, line);) {
            const bool indented = line.rfind(' ', 0) == 0;
            line = Collapse(line);
            if (line.empty()) continue;
            if (std::string name, rest; !indented && Heading(line, name, rest)) {
                name = Lower(name);
                if (usage) {
                    EXPECT_NE(lowerPage.find(name), std::string::npos) << what << ": heading " << name;
                }
                usage = usage || name == "usage";  // whose section is the SYNOPSIS
                line = rest;
            }
            if (!usage || line.empty()) continue;
            if (line.rfind("- ", 0) == 0) line.erase(0, 2);  // a list item: the page draws its bullet
            EXPECT_NE(lowerPage.find(Lower(line)), std::string::npos) << what << ": " << line;
        }
        EXPECT_TRUE(usage) << what << " has no usage line";
    }

    fs::path dir_;
};

TEST_F(ManPage, OrchardShowsAllOfItsHelp) {
    if (!HasProgram("groff")) GTEST_SKIP() << "groff (groff-base) is not installed";
    ExpectHelpIn(Run(Quoted(ORCHARD_BINARY) + " --help"), Rendered("orchard"), "orchard(6)");
}

TEST_F(ManPage, OrchardLevelsShowsItsHelpAndEachCommandsHelp) {
    if (!HasProgram("groff")) GTEST_SKIP() << "groff (groff-base) is not installed";
    const std::string page = Rendered("orchard-levels");
    const std::string help = Run(Quoted(ORCHARD_LEVELS_BINARY) + " --help");
    ExpectHelpIn(help, page, "orchard-levels(6)");

    // The commands: the first words of the lines indented by two.
    std::vector<std::string> commands;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  ", 0) == 0 && line.size() > 2 && std::islower(static_cast<unsigned char>(line[2])))
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    EXPECT_GE(commands.size(), 5u);
    for (const auto& name : commands)
        ExpectHelpIn(Run(Quoted(ORCHARD_LEVELS_BINARY) + " " + name + " --help"), page, "orchard-levels(6), " + name);
}

TEST_F(ManPage, PagesHaveNoRoffWarnings) {
    if (!HasProgram("groff")) GTEST_SKIP() << "groff (groff-base) is not installed";
    for (const char* program : {"orchard", "orchard-levels"}) {
        const auto run = Shell("groff -man -ww -z " + Quoted(Page(program).string()), dir_);
        EXPECT_EQ(run.status, 0) << program;
        EXPECT_EQ(run.err, "") << program;
    }
}

// The option word ("--seed") that starts at `at` in `text`, or "".
std::string OptionAt(const std::string& text, std::size_t at) {
    if (text.compare(at, 2, "--") != 0) return "";
    std::size_t end = at + 2;
    while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) ||
                                 std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '-'))
        ++end;
    return end > at + 2 ? text.substr(at, end - at) : "";
}

// Options the parser knows are written as whole literals ("--seed") in its source.
TEST(HelpText, ListsEveryOptionTheParserKnowsAndNoOther) {
    const std::string source = ReadAll(SourceDir() / "src/frontend/CommandLine.cpp");
    std::set<std::string> parsed;
    for (auto at = source.find("\"--"); at != std::string::npos; at = source.find("\"--", at + 1))
        if (const auto name = OptionAt(source, at + 1); !name.empty() && source[at + 1 + name.size()] == '"')
            parsed.insert(name);
    ASSERT_GE(parsed.size(), 10u) << "the parser's options are no longer literals in CommandLine.cpp";

    const std::string help = orchard::HelpText();
    std::set<std::string> listed;
    for (auto at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1))
        listed.insert(OptionAt(help, at + 3));
    EXPECT_EQ(listed, parsed);

    for (const auto& name : listed) {
        const auto result = orchard::ParseCommandLine({name, "x"});
        EXPECT_EQ(result.error.find("unknown option \"" + name + "\""), std::string::npos) << result.error;
    }
}

}  // namespace
