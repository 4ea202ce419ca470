#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/DiskCache.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "frontend/App.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kGlyphGreen = 0x20c040ffu;

// The desktop side's emoji font as the pictures see it, counting the glyphs it is asked for.
class FakeGlyphs : public engine::GlyphSource {
public:
    explicit FakeGlyphs(std::string identity) : identity_(std::move(identity)) {}
    std::optional<engine::Image> Emoji(std::string_view, int) const override {
        ++asked;
        return engine::Image(30, 30, kGlyphGreen);
    }
    std::string Identity() const override { return identity_; }
    mutable int asked = 0;

private:
    std::string identity_;
};

// Restores an environment variable at the end of the test.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) value_ = v;
    }
    ~SavedVariable() { Set(value_); }
    void Set(const std::optional<std::string>& value) const {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

void ExpectSameSprite(const engine::Sprite& a, const engine::Sprite& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.size, b.size);
    ASSERT_TRUE(a.image && b.image);
    EXPECT_EQ(a.image->width, b.image->width);
    EXPECT_EQ(a.image->height, b.image->height);
    EXPECT_TRUE(a.image->pixels == b.image->pixels) << "the pixels differ";
}

class ArtCache : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::ScratchDir("orchard-art-cache"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Folder() const { return dir_ / "cache"; }

    // An engine with every picture and sound of the game registered and a disk cache in
    // `folder` (the test's own by default); no cache at all with `noCache`.
    std::unique_ptr<engine::Engine> Game(const engine::GlyphSource* glyphs = nullptr, std::optional<fs::path> folder = {},
                                         std::string program = "test build", bool noCache = false) {
        auto e = std::make_unique<engine::Engine>();
        e->resources().SetGlyphs(glyphs);
        if (!noCache) e->resources().SetDiskCache(std::make_shared<engine::DiskCache>(folder.value_or(Folder()), program));
        orchard::RegisterGame(*e);
        return e;
    }

    std::shared_ptr<const engine::Sprite> Fresh(const std::string& path) {
        return Game(nullptr, std::nullopt, "", true)->resources().GetSprite(path);
    }

    fs::path dir_;
};

// Every registered picture and sound is read back exactly as it was made, and a second engine
// over the same folder makes none of them again (nor asks the font for a glyph).
TEST_F(ArtCache, WhatIsReadBackEqualsWhatWasMade) {
    FakeGlyphs glyphs("emoji font 1");
    auto first = Game(&glyphs);
    const engine::Resources& made = first->resources();
    std::vector<std::shared_ptr<const engine::Sprite>> sprites;
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const auto& path : made.SpritePaths()) {
        sprites.push_back(made.GetSprite(path));
        ASSERT_TRUE(sprites.back() && sprites.back()->image && sprites.back()->image->width > 0) << path;
    }
    for (const auto& path : made.ClipPaths()) {
        clips.push_back(made.GetClip(path));
        ASSERT_TRUE(clips.back() && !clips.back()->samples.empty()) << path;
    }
    EXPECT_GT(made.counts().made, 60);
    EXPECT_EQ(made.counts().read, 0);
    EXPECT_EQ(glyphs.asked, orchard::art::kFruitKinds);

    auto second = Game(&glyphs);
    const engine::Resources& read = second->resources();
    std::size_t i = 0;
    for (const auto& path : read.SpritePaths()) {
        SCOPED_TRACE(path);
        auto s = read.GetSprite(path);
        ASSERT_TRUE(s);
        ExpectSameSprite(*s, *sprites[i++]);
    }
    i = 0;
    for (const auto& path : read.ClipPaths()) {
        SCOPED_TRACE(path);
        auto c = read.GetClip(path);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, clips[i]->name);
        EXPECT_EQ(c->length, clips[i]->length);
        EXPECT_EQ(c->sampleRate, clips[i]->sampleRate);
        EXPECT_TRUE(c->samples == clips[i]->samples);
        ++i;
    }
    EXPECT_EQ(read.counts().made, 0);
    EXPECT_EQ(read.counts().read, made.counts().made);
    EXPECT_EQ(glyphs.asked, orchard::art::kFruitKinds);
}

// The game as it starts: a scene loaded and a frame stepped. A first start makes only what it
// shows; a second start over the same cache folder makes nothing at all.
TEST_F(ArtCache, AStartWithAWarmCacheMakesNothing) {
    SavedVariable cacheVariable("ORCHARD_CACHE_DIR");
    cacheVariable.Set(Folder().string());
    const FakeGlyphs glyphs("emoji font 1");
    for (const std::string& scene : {orchard::DefaultFirstScene(), std::string("Gallery")}) {
        SCOPED_TRACE(scene);
        fs::remove_all(Folder());
        auto start = [&] {
            orchard::AppOptions options;
            options.headless = true;
            options.seed = 1;
            options.dataDir = (dir_ / "data").string();
            orchard::DeviceParts parts;
            parts.glyphs = &glyphs;
            auto e = orchard::MakeGameEngine(options, parts);
            EXPECT_TRUE(e->scenes().LoadNow(scene));
            e->Step(1.0 / 60);
            return e->resources().counts();
        };
        const auto cold = start();
        EXPECT_GT(cold.made, 0);
        EXPECT_EQ(cold.read, 0);
        const auto warm = start();
        EXPECT_EQ(warm.made, 0);
        EXPECT_EQ(warm.read, cold.made);
    }
}

// Whatever happened to an entry, what is shown is a fresh drawing, and the entry is written
// anew so that the next engine reads it.
TEST_F(ArtCache, ADamagedEntryIsMadeAgainAndReplaced) {
    const std::string path = "Sprites/Coin";
    const auto fresh = Fresh(path);
    auto flipByte = [](std::streamoff from) {
        return [from](const fs::path& file) {
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            const std::streamoff at = from >= 0 ? from : static_cast<std::streamoff>(fs::file_size(file)) + from;
            f.seekg(at);
            const char c = static_cast<char>(f.get() ^ 0x5a);
            f.seekp(at);
            f.put(c);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 100); }},
        {"cut to the header", [](const fs::path& file) { fs::resize_file(file, 20); }},
        {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"longer", [](const fs::path& file) { std::ofstream(file, std::ios::app | std::ios::binary) << "more"; }},
        {"a pixel changed", flipByte(-400)},
        {"the checksum changed", flipByte(32)},
        {"another format", flipByte(8)},
        {"not an entry at all", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "hello"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        Game()->resources().GetSprite(path);
        const fs::path file = engine::DiskCache(Folder(), "test build").FileFor(path);
        ASSERT_TRUE(fs::exists(file));
        c.damage(file);

        auto e = Game();
        auto shown = e->resources().GetSprite(path);
        ASSERT_TRUE(shown);
        ExpectSameSprite(*shown, *fresh);
        EXPECT_EQ(e->resources().counts().made, 1);
        EXPECT_EQ(e->resources().counts().read, 0);

        auto next = Game();
        ExpectSameSprite(*next->resources().GetSprite(path), *fresh);
        EXPECT_EQ(next->resources().counts().read, 1);
        EXPECT_EQ(next->resources().counts().made, 0);
    }
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) leftovers += entry.path().extension() == ".tmp";
    EXPECT_EQ(leftovers, 0u);
}

// An entry made by another build of the game or for another key (an older art version,
// another size) is stale: the picture is drawn as this program and key say.
TEST_F(ArtCache, AnEntryMadeForSomethingElseIsNotShown) {
    auto square = [](std::uint32_t colour) {
        return [colour] {
            auto s = std::make_shared<engine::Sprite>();
            s->image = std::make_shared<const engine::Image>(4, 4, colour);
            return std::shared_ptr<const engine::Sprite>(s);
        };
    };
    constexpr std::uint32_t kRed = 0xff0000ffu, kBlue = 0x0000ffffu;
    struct Case {
        const char* what;
        std::string program, key;
    };
    const Case cases[] = {
        {"the same", "build 2", "art 2 picture 4x4"},
        {"another build", "build 1", "art 2 picture 4x4"},
        {"another art version", "build 2", "art 1 picture 4x4"},
        {"another size", "build 2", "art 2 picture 8x8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        engine::Resources before;
        before.SetDiskCache(std::make_shared<engine::DiskCache>(Folder(), c.program));
        before.AddSprite("Test/Square", c.key, square(kRed));
        ASSERT_EQ(before.GetSprite("Test/Square")->image->pixels[0], kRed);

        engine::Resources now;
        now.SetDiskCache(std::make_shared<engine::DiskCache>(Folder(), "build 2"));
        now.AddSprite("Test/Square", "art 2 picture 4x4", square(kBlue));
        const bool same = std::string(c.what) == "the same";
        EXPECT_EQ(now.GetSprite("Test/Square")->image->pixels[0], same ? kRed : kBlue);
        EXPECT_EQ(now.counts().made, same ? 0 : 1);
    }
}

// A cache folder that cannot be made just means that nothing is kept.
TEST_F(ArtCache, AFolderThatCannotBeWrittenKeepsNothing) {
    std::ofstream(dir_ / "file") << "in the way";
    const fs::path folder = dir_ / "file" / "cache";
    for (int start = 0; start < 2; ++start) {
        auto e = Game(nullptr, folder);
        for (const auto& path : e->resources().SpritePaths()) ASSERT_TRUE(e->resources().GetSprite(path)) << path;
        for (const auto& path : e->resources().ClipPaths()) ASSERT_TRUE(e->resources().GetClip(path)) << path;
        EXPECT_GT(e->resources().counts().made, 60);
        EXPECT_EQ(e->resources().counts().read, 0);
    }
    EXPECT_FALSE(fs::exists(folder));
}

// A face is made once, from the font's glyph when there is a font, and kept for that font
// only; glyphs that cannot say which font they come from are not kept at all.
TEST_F(ArtCache, FruitFacesAreMadeOnceAndKeptPerFont) {
    const std::string path = orchard::art::FruitSpritePath(3);
    auto centre = [](const engine::Sprite& s) { return s.image->At(s.image->width / 2, s.image->height / 2); };
    FakeGlyphs font1("emoji font 1"), font2("emoji font 2"), unknown("");
    struct Case {
        const char* what;
        FakeGlyphs* font;
        int asked, made;  // glyphs asked of that font so far, faces made by this engine (one entry a path)
    };
    const Case cases[] = {
        {"first start", &font1, 1, 1},   {"again", &font1, 1, 0},        {"another font", &font2, 1, 1},
        {"back to the first", &font1, 2, 1}, {"unknown font", &unknown, 1, 1}, {"unknown again", &unknown, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Game(c.font);
        auto face = e->resources().GetSprite(path);
        e->resources().GetSprite(path);
        ASSERT_TRUE(face);
        EXPECT_EQ(centre(*face), kGlyphGreen);
        EXPECT_EQ(c.font->asked, c.asked);
        EXPECT_EQ(e->resources().counts().made, c.made);
    }
    auto shapes = Game();
    auto face = shapes->resources().GetSprite(path);
    EXPECT_NE(centre(*face), kGlyphGreen);
    EXPECT_EQ(shapes->resources().counts().made, 1);
}

TEST(CacheFolder, ChoosesTheVariableThenXdgThenHome) {
    SavedVariable cacheDir("ORCHARD_CACHE_DIR"), xdg("XDG_CACHE_HOME"), home("HOME");
    struct Case {
        std::optional<std::string> cacheDir, xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/c", "/xdg", "/home/p", "/tmp/c"},
        {"", "/xdg", "/home/p", "/xdg/orchard"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/orchard"},
        {std::nullopt, "relative", "/home/p", "/home/p/.cache/orchard"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.cache/orchard"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        cacheDir.Set(c.cacheDir);
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(engine::CacheFolder().string(), c.expected)
            << c.cacheDir.value_or("-") << " " << c.xdg.value_or("-") << " " << c.home.value_or("-");
    }
}

}  // namespace
