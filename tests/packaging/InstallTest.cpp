/*
 * Runs the build's own install step into a scratch folder and checks the result: which files land
 * where, whether the game finds its data from there, and whether the launcher entry, metainfo,
 * icons and program agree. The lookup of the data folder is first tested alone on made-up folder
 * trees. The other tests share a fixture that installs afresh before each of them and deletes
 * everything afterwards, so they need a finished build but no order among themselves. Small text
 * and PNG readers take single values out of the installed files for comparison.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "packaging/Packaging.h"

namespace {

using namespace packaging;
using testsupport::Quoted;
using testsupport::ReadAll;

TEST(AssetsBeside, FindsTheInstalledDataElseTheTreeItWasBuiltIn) {
    // Two layouts are covered: share/orchard next to the program's folder, and assets one or two
    // levels above it. So src/out/debug/orchard has to reach src/assets, two levels up from debug.
    struct Case {
        const char* exe;
        std::vector<const char*> folders;
        const char* found;  // "" for none
    } cases[] = {
        {"usr/games/orchard", {"usr/share/orchard/Maps"}, "usr/share/orchard"},
        {"opt/bin/orchard", {"opt/share/orchard/Maps"}, "opt/share/orchard"},
        {"src/build/orchard", {"src/assets/Maps"}, "src/assets"},
        {"src/out/debug/orchard", {"src/assets/Maps"}, "src/assets"},
        // An installation inside a source tree uses its own data.
        {"src/stage/games/orchard", {"src/stage/share/orchard/Maps", "src/assets/Maps"}, "src/stage/share/orchard"},
        // A share/orchard without the level texts is someone else's folder.
        {"usr/games/orchard", {"usr/share/orchard"}, ""},
        {"usr/games/orchard", {}, ""},
    };
    for (const auto& c : cases) {
        const fs::path dir = testsupport::ScratchDir("orchard-assets-beside");
        // Only the data folders are made. The program file itself never exists here, so the lookup
        // has to work from its path alone.
        for (const char* folder : c.folders) fs::create_directories(dir / folder);
        const fs::path found = engine::Resources::AssetsBeside(dir / c.exe);
        // An empty `found` has to become an empty path, since joining it to `dir` would give `dir`
        // with a slash, which is not empty.
        EXPECT_EQ(found, *c.found ? dir / c.found : fs::path()) << c.exe;
        fs::remove_all(dir);
    }
}

// `cmake --install` of this build into a fresh prefix.
class InstalledTree : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, while TearDown still runs and removes whatever
    // was installed.
    void SetUp() override {
        root_ = testsupport::ScratchDir("orchard-install");
        prefix_ = root_ / "usr";
        const auto run = Shell(Quoted(CacheValue("CMAKE_COMMAND")) + " --install " + Quoted(BuildDir().string()) +
                                   " --prefix " + Quoted(prefix_.string()),
                               root_);
        ASSERT_EQ(run.status, 0) << run.err << "(the default target makes the manual pages and icons: build it first)";
        // The configured folder has to be relative: joining an absolute path would discard prefix_
        // and point at the real system.
        games_ = prefix_ / CacheValue("ORCHARD_INSTALL_GAMESDIR");
    }
    void TearDown() override { fs::remove_all(root_); }

    // prefix_ and games_ lie below root_, as do the screenshot, cache and data a test makes, so
    // removing root_ clears them all.
    fs::path root_, prefix_, games_;
};

// Width and height from a PNG's header.
std::pair<unsigned, unsigned> PngSize(const fs::path& file) {
    // The first 24 bytes reach exactly to the end of the height. The name check starts at 1
    // because the signature's first byte is not a letter. Anything shorter or different gives 0 by
    // 0.
    const std::string head = ReadAll(file).substr(0, 24);
    if (head.size() < 24 || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        unsigned v = 0;
        // Numbers in a PNG are stored high byte first: 00 00 02 D0 becomes 2 * 256 + 208 = 720.
        // Without the cast, a byte such as D0 could be negative as a char and spoil the higher
        // bits.
        for (std::size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(head[i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST_F(InstalledTree, PutsEachFileWhereDebianAndFreedesktopLookAndNothingElse) {
    const std::string id = kAppId;
    const std::vector<fs::path> wanted = {
        games_ / "orchard",
        games_ / "orchard-levels",
        prefix_ / "share/orchard/Maps/Easy1.txt",
        prefix_ / "share/orchard/MapsHD/Challenge10.txt",
        prefix_ / "share/orchard/texts/en.po",
        prefix_ / "share/orchard/texts/zh.po",
        prefix_ / "share/applications" / (id + ".desktop"),
        prefix_ / "share/metainfo" / (id + ".metainfo.xml"),
        prefix_ / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
        prefix_ / "share/man/man6/orchard.6.gz",
        prefix_ / "share/man/man6/orchard-levels.6.gz",
    };
    for (const auto& file : wanted) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (const char* program : {"orchard", "orchard-levels"})
        EXPECT_NE(fs::status(games_ / program).permissions() & fs::perms::others_exec, fs::perms::none) << program;
    // The size is read from the picture itself, so an icon of the wrong size in a correctly named
    // folder fails.
    for (unsigned size : {48u, 64u, 128u, 256u, 512u}) {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = prefix_ / "share/icons/hicolor" / box / "apps" / (id + ".png");
        EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png << " (rendered by rsvg-convert, Debian package librsvg2-bin)";
    }

    const std::vector<fs::path> places = {games_, prefix_ / "share/orchard", prefix_ / "share/applications",
                                          prefix_ / "share/metainfo", prefix_ / "share/icons/hicolor",
                                          prefix_ / "share/man/man6"};
    for (const auto& entry : fs::recursive_directory_iterator(prefix_)) {
        if (!entry.is_regular_file()) continue;
        bool known = false;
        // The added slash makes this a match on whole folder names: share/orchard does not cover
        // share/orchard-old/file.
        for (const auto& place : places)
            known = known || entry.path().string().rfind(place.string() + "/", 0) == 0;
        EXPECT_TRUE(known) << "installed where nothing of ours belongs: " << entry.path();
    }
}

TEST_F(InstalledTree, TheGameFindsItsInstalledDataAndStartsFromAnyFolder) {
    EXPECT_EQ(engine::Resources::AssetsBeside(games_ / "orchard"), prefix_ / "share/orchard");

    const fs::path shot = root_ / "first.png";
    // Starting in / with ORCHARD_ASSETS unset keeps a developer's folder or setting from supplying
    // the data in place of the installed copy.
    const auto run = Shell("cd / && env -u ORCHARD_ASSETS ORCHARD_CACHE_DIR=" + Quoted((root_ / "cache").string()) + " " +
                               Quoted((games_ / "orchard").string()) + " --headless --frames 1 --data-dir " +
                               Quoted((root_ / "data").string()) + " --screenshot " + Quoted(shot.string()),
                           root_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(shot), std::make_pair(720u, 1280u));
}

TEST_F(InstalledTree, LauncherEntryValidates) {
    if (!HasProgram("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const fs::path entry = prefix_ / "share/applications" / (std::string(kAppId) + ".desktop");
    const auto run = Shell("desktop-file-validate " + Quoted(entry.string()), root_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");  // hints are worth mending too
}

TEST_F(InstalledTree, MetainfoValidatesWithTheTreeItDescribes) {
    if (!HasProgram("appstreamcli")) GTEST_SKIP() << "appstreamcli (appstream) is not installed";
    // The tool expects the root of a file system and looks for usr/share below it, hence root_ and
    // not prefix_. Colour is off so that the searches below see plain "W: " and "I: " marks.
    const auto run = Shell("appstreamcli validate-tree --no-net --no-color " + Quoted(root_.string()), root_);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("W: "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("I: "), std::string::npos) << run.out;
}

// The value of `key` in a desktop entry.
std::string Key(const std::string& entry, const std::string& key) {
    // The newline and the equals sign pin the whole key, so "Name" matches neither GenericName=
    // nor Name[zh_CN]=. They are also the 2 added below to reach the value.
    const auto at = entry.find("\n" + key + "=");
    if (at == std::string::npos) return "";
    const auto from = at + key.size() + 2;
    return entry.substr(from, entry.find('\n', from) - from);
}

// The text between the first `open` and the `</...>` after it.
std::string Element(const std::string& xml, const std::string& open) {
    const auto at = xml.find(open);
    if (at == std::string::npos) return "";
    const auto from = at + open.size();
    // `open` is a complete tag, which keeps "<name>" apart from "<name xml:lang=...>". Nested
    // elements would cut the text short at the first closing tag.
    return xml.substr(from, xml.find("</", from) - from);
}

TEST_F(InstalledTree, LauncherMetainfoIconAndProgramNameEachOther) {
    const std::string id = kAppId;
    const std::string entry = ReadAll(prefix_ / "share/applications" / (id + ".desktop"));
    const std::string meta = ReadAll(prefix_ / "share/metainfo" / (id + ".metainfo.xml"));

    // Only the program's name is kept, without arguments. With no space in the value, find gives
    // npos and substr returns all of it.
    const std::string exec = Key(entry, "Exec").substr(0, Key(entry, "Exec").find(' '));
    EXPECT_TRUE(fs::is_regular_file(games_ / exec)) << "Exec=" << exec;
    EXPECT_EQ(Key(entry, "Icon"), id);
    EXPECT_EQ(Key(entry, "Name"), Element(meta, "<name>"));
    // Desktop entries write the locale with an underscore, XML with a hyphen; both must carry the
    // same translated name.
    EXPECT_EQ(Key(entry, "Name[zh_CN]"), Element(meta, "<name xml:lang=\"zh-CN\">"));
    EXPECT_EQ(Element(meta, "<id>"), id);
    EXPECT_EQ(Element(meta, "<launchable type=\"desktop-id\">"), id + ".desktop");
    EXPECT_EQ(Element(meta, "<binary>"), exec);
}

}  // namespace
