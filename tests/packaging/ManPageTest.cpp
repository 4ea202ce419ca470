#include <gtest/gtest.h>

#include <regex>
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

    // Every line of `help` from its usage line on is in `page`; a heading's name ("Scripts:")
    // may stand apart, as the title of its section.
    static void ExpectHelpIn(const std::string& help, const std::string& page, const std::string& what) {
        static const std::regex heading("^([A-Za-z][a-z]*(?: [a-z]+){0,2}):(?: +(.*))?$");
        const std::string lowerPage = Lower(page);
        std::istringstream in(help);
        bool usage = false;
        for (std::string line; std::getline(in, line);) {
            line = Collapse(line);
            if (line.empty()) continue;
            std::smatch m;
            if (std::regex_match(line, m, heading)) {
                const std::string name = Lower(m[1]);
                if (usage) {
                    EXPECT_NE(lowerPage.find(name), std::string::npos) << what << ": heading " << m[1];
                }
                usage = usage || name == "usage";  // whose section is the SYNOPSIS
                line = m[2];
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

    std::vector<std::string> commands;
    static const std::regex command("\n  ([a-z][a-z-]*)( |\n)");
    for (std::sregex_iterator it(help.begin(), help.end(), command), end; it != end; ++it) commands.push_back((*it)[1]);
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

// Options the parser knows are written as whole literals ("--seed") in its source.
TEST(HelpText, ListsEveryOptionTheParserKnowsAndNoOther) {
    const std::string source = ReadAll(SourceDir() / "src/frontend/CommandLine.cpp");
    std::set<std::string> parsed;
    static const std::regex literal("\"(--[a-z][a-z0-9-]*)\"");
    for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) parsed.insert((*it)[1]);
    ASSERT_GE(parsed.size(), 10u) << "the parser's options are no longer literals in CommandLine.cpp";

    const std::string help = orchard::HelpText();
    std::set<std::string> listed;
    static const std::regex option("\n  (--[a-z][a-z0-9-]*)");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) listed.insert((*it)[1]);
    EXPECT_EQ(listed, parsed);

    for (const auto& name : listed) {
        const auto result = orchard::ParseCommandLine({name, "x"});
        EXPECT_EQ(result.error.find("unknown option \"" + name + "\""), std::string::npos) << result.error;
    }
}

}  // namespace
