#include <gtest/gtest.h>

#include <functional>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/DiskCache.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "support/Process.h"

namespace {

using engine::Unpack;

std::shared_ptr<const engine::Sprite> Picture(engine::Vec2 size, engine::Image image) {
    auto s = std::make_shared<engine::Sprite>();
    s->size = size;
    s->image = std::make_shared<const engine::Image>(std::move(image));
    return s;
}

// Frames drawn headless with the software renderer, as the benchmark and screenshots do.
class Painter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        fonts_ = orchard::sdl::Fonts::Open(why);
        if (!fonts_) GTEST_SKIP() << why;
    }
    // A screen of `w` by `h` pixels, 20 units tall; `build` fills the scene.
    void Load(int w, int h, std::function<void(engine::SceneBuilder&)> build) {
        engine::Engine::Options o;
        auto platform = std::make_unique<engine::Platform>();
        platform->screenSize = {static_cast<float>(w), static_cast<float>(h)};
        o.platform = std::move(platform);
        engine_ = std::make_unique<engine::Engine>(std::move(o));
        engine_->scenes().Register("S", [build](engine::SceneBuilder& b) {
            b.Camera().GetComponent<engine::Camera>()->background = engine::Color::Hex(0x1d2b3a);
            build(b);
        });
        engine_->scenes().LoadNow("S");
        drawer_ = std::make_unique<orchard::sdl::SoftwareDrawer>(*fonts_, engine_->platform().screenSize);
    }
    engine::Image Frame() {
        drawer_->Draw(*engine_);
        return drawer_->Pixels();
    }
    engine::SpriteRenderer& Renderer(const char* name) { return *engine_->Find(name)->GetComponent<engine::SpriteRenderer>(); }

    std::unique_ptr<orchard::sdl::Fonts> fonts_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<orchard::sdl::SoftwareDrawer> drawer_;
};

constexpr std::uint32_t kRed = 0xff0000ff, kCameraBackground = 0x1d2b3aff;

// The clear is left out under an opaque background that covers the screen; once the
// background no longer covers it, nothing of the last frame may show through.
TEST_F(Painter, NothingOfTheLastFrameShowsWhereTheBackgroundNoLongerCovers) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> change;
        int x, y;                // a pixel to look at
        float redShare;          // how much of it is the background's red
    };
    const Case cases[] = {
        {"moved half off", [](engine::GameObject& o) { o.localPosition.x = 5.625f; }, 10, 80, 0},
        {"shrunk", [](engine::GameObject& o) { o.localScale = {0.5f, 0.5f}; }, 2, 2, 0},
        {"faded", [](engine::GameObject& o) { o.GetComponent<engine::SpriteRenderer>()->color.a = 0.5f; }, 45, 80, 0.5f},
        {"hidden", [](engine::GameObject& o) { o.SetActive(false); }, 45, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(90, 160, [](engine::SceneBuilder& b) { b.Sprite(nullptr, "Back", {}, Picture({11.25f, 20}, engine::Image(4, 4, kRed)), -10); });
        const engine::Image first = Frame();
        EXPECT_EQ(first.At(c.x, c.y), kRed);
        EXPECT_TRUE(drawer_->painter()->skippedClear());
        c.change(*engine_->Find("Back"));
        const engine::Color seen = Unpack(Frame().At(c.x, c.y)), red = Unpack(kRed), clear = Unpack(kCameraBackground);
        EXPECT_NEAR(seen.r, clear.r + (red.r - clear.r) * c.redShare, 0.02f);
        EXPECT_NEAR(seen.g, clear.g + (red.g - clear.g) * c.redShare, 0.02f);
        EXPECT_NEAR(seen.b, clear.b + (red.b - clear.b) * c.redShare, 0.02f);
    }
}

// Pictures are kept without their transparent margins; mirrored, the margins swap sides.
TEST_F(Painter, PicturesLandInTheirBoxMirroredOrNot) {
    engine::Image stripe(8, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 6; x < 8; ++x) stripe.At(x, y) = 0x00ff00ff;
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "mirrored" : "as drawn");
        // 8 pixels a unit: the 2 by 1 unit picture is drawn at 16 by 8 pixels, left edge at 37.
        Load(90, 160, [&](engine::SceneBuilder& b) { b.Sprite(nullptr, "Stripe", {0, 0}, Picture({2, 1}, stripe), 0); });
        Renderer("Stripe").flipX = flip;
        const engine::Image frame = Frame();
        for (int x = 30; x < 60; ++x) {
            const bool inStripe = flip ? (x >= 37 && x < 41) : (x >= 49 && x < 53);
            EXPECT_EQ(frame.At(x, 80) == 0x00ff00ff, inStripe) << "x " << x;
        }
    }
}

// Pixel rows of `image` in [x0, x1) holding something other than `background`.
std::vector<int> InkRows(const engine::Image& image, int x0, int x1, std::uint32_t background) {
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.At(x, y) != background) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Text lines are kept as textures; the same words in two colours are two textures.
TEST_F(Painter, TheSameTextInTwoColoursShowsBoth) {
    Load(360, 640, [](engine::SceneBuilder& b) {
        b.Label(nullptr, "Red", {0, 5}, "Coins 1250", 1.0f, engine::Color::Hex(0xff0000));
        b.Label(nullptr, "Blue", {0, -5}, "Coins 1250", 1.0f, engine::Color::Hex(0x0000ff));
    });
    Frame();
    const engine::Image frame = Frame();  // the second frame draws from the cache
    auto count = [&](int y0, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 360; ++x) n += test(Unpack(frame.At(x, y)));
        return n;
    };
    auto reddish = [](engine::Color c) { return c.r > 0.8f && c.b < 0.4f; };
    auto bluish = [](engine::Color c) { return c.b > 0.8f && c.r < 0.4f; };
    // 32 pixels a unit: the red line is centred 160 pixels above the middle, the blue one below.
    EXPECT_GT(count(130, 190, reddish), 50);
    EXPECT_EQ(count(130, 190, bluish), 0);
    EXPECT_GT(count(450, 510, bluish), 50);
    EXPECT_EQ(count(450, 510, reddish), 0);
}

// A label's lines are stacked one line height apart, the block centred on the label.
TEST_F(Painter, LinesOfALabelStackAroundItsCentre) {
    Load(360, 640, [](engine::SceneBuilder& b) { b.Label(nullptr, "Two", {0, 0}, "HHH\nHHH", 1.5f); });
    const std::vector<int> rows = InkRows(Frame(), 0, 360, kCameraBackground);
    ASSERT_FALSE(rows.empty());
    // Two bands of ink with a gap between them at the centre line (row 320).
    std::vector<std::pair<int, int>> bands;
    for (int y : rows) {
        if (bands.empty() || y > bands.back().second + 1) bands.push_back({y, y});
        else bands.back().second = y;
    }
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_LT(bands[0].second, 320);
    EXPECT_GT(bands[1].first, 320);
    const int pitch = bands[1].first - bands[0].first;
    EXPECT_NEAR(pitch, 48, 6);  // about 1.5 units of 32 pixels
    EXPECT_NEAR((bands[0].first + bands[1].second) / 2.0, 320, 6);
}

// Texts written with "\r\n" line ends draw exactly like "\n" ones: no box for the "\r".
TEST_F(Painter, CarriageReturnsBeforeLineBreaksDrawNothing) {
    Load(360, 640, [](engine::SceneBuilder& b) { b.Label(nullptr, "Plain", {0, 0}, "Game Over! \n Score", 1.0f); });
    const engine::Image plain = Frame();
    Load(360, 640, [](engine::SceneBuilder& b) { b.Label(nullptr, "Windows", {0, 0}, "Game Over! \r\n Score", 1.0f); });
    const engine::Image windows = Frame();
    EXPECT_EQ(plain.pixels, windows.pixels);
}

// A window repaints only where the frame changed: the rest of the last frame stays on its
// surface. The picture must come out as a repaint of everything would, and the rectangles
// repainted must hold what changed and little else.
TEST_F(Painter, ARepaintOfWhatChangedEqualsAWholeRepaint) {
    struct Case {
        const char* what;
        std::function<void(engine::Engine&)> change;
        bool changes;
    };
    auto object = [](engine::Engine& e, const char* name) -> engine::GameObject& { return *e.Find(name); };
    const Case cases[] = {
        {"nothing", [](engine::Engine&) {}, false},
        {"less than a pixel", [&](engine::Engine& e) { object(e, "Ball").localPosition.x += 0.01f; }, false},
        {"a picture moved", [&](engine::Engine& e) { object(e, "Ball").localPosition += {1.3f, -0.7f}; }, true},
        {"a picture faded", [&](engine::Engine& e) { object(e, "Ball").GetComponent<engine::SpriteRenderer>()->color.a = 0.4f; }, true},
        {"a picture turned", [&](engine::Engine& e) { object(e, "Ball").localRotation = 30; }, true},
        {"a picture hidden", [&](engine::Engine& e) { object(e, "Ball").SetActive(false); }, true},
        {"a text changed", [&](engine::Engine& e) { object(e, "Score").GetComponent<engine::Label>()->text = "1290"; }, true},
        {"two pictures swapped their order",
         [&](engine::Engine& e) { object(e, "Ball").GetComponent<engine::SpriteRenderer>()->order = 6; }, true},
        {"a clipped picture moved inside its panel", [&](engine::Engine& e) { object(e, "Clipped").localPosition.x += 0.8f; }, true},
    };
    auto scene = [](engine::SceneBuilder& b) {
        engine::Image ball(8, 8, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) < 14) ball.At(x, y) = 0xffcc00c0;
        b.Sprite(nullptr, "Back", {}, Picture({11.25f, 20}, engine::Image(4, 4, 0x3366ccff)), -10);
        b.Sprite(nullptr, "Ball", {-1, 2}, Picture({2, 2}, ball), 4);
        b.Sprite(nullptr, "Over", {-0.5f, 2.5f}, Picture({1.5f, 1.5f}, engine::Image(2, 2, 0x00ff0080)), 5);
        b.Label(nullptr, "Score", {0, -4}, "1250", 1.0f, engine::Color::Hex(0xffffff));
        auto& panel = b.Object("Panel");
        panel.localPosition = {0, -7};
        panel.AddComponent<engine::ClipPanel>(engine::Vec2{4, 2});
        b.Sprite(&panel, "Clipped", {-1.5f, 0}, Picture({3, 3}, engine::Image(2, 2, 0xff00ffff)), 3);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(180, 320, scene);
        drawer_->Draw(*engine_, orchard::sdl::Repaint::Changed);
        c.change(*engine_);
        EXPECT_EQ(drawer_->Draw(*engine_, orchard::sdl::Repaint::Changed), c.changes);
        const engine::Image partial = drawer_->Pixels();
        long repainted = 0;
        for (const SDL_Rect& r : drawer_->painter()->damage()) repainted += static_cast<long>(r.w) * r.h;
        orchard::sdl::SoftwareDrawer whole(*fonts_, engine_->platform().screenSize);
        whole.Draw(*engine_);
        const engine::Image full = whole.Pixels();
        ASSERT_EQ(partial.pixels.size(), full.pixels.size());
        long differing = 0;
        for (std::size_t i = 0; i < full.pixels.size(); ++i) differing += partial.pixels[i] != full.pixels[i];
        EXPECT_EQ(differing, 0) << "pixel for pixel";
        if (c.changes) {
            EXPECT_GT(repainted, 0);
            EXPECT_LT(repainted, 180 * 320 / 6) << "only around what changed";
        }
    }
}

// Pictures scaled to the screen's size are kept on disk once drawn in two frames: the next
// start reads them, scales none, and draws the same pixels.
TEST_F(Painter, AWarmStartReadsScaledPicturesInsteadOfScalingThem) {
    const auto folder = testsupport::ScratchDir("orchard-painter-cache");
    auto scene = [](engine::SceneBuilder& b) {
        engine::Image ball(8, 8, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 2; x < 7; ++x) ball.At(x, y) = 0xffcc00ff - static_cast<std::uint32_t>(y * 0x100);
        auto named = [](const char* name, std::shared_ptr<const engine::Sprite> s) {
            auto copy = std::make_shared<engine::Sprite>(*s);
            copy->name = name;  // what the cache files them under
            return copy;
        };
        b.Sprite(nullptr, "Back", {}, named("Back", Picture({11.25f, 20}, engine::Image(4, 4, 0x3366ccff))), -10);
        b.Sprite(nullptr, "Ball", {-1, 2}, named("Ball", Picture({2.3f, 2.3f}, ball)), 4);
    };
    std::vector<std::uint32_t> first;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        Load(180, 320, scene);
        drawer_->SetDiskCache(std::make_shared<engine::DiskCache>(folder, "painter test"));
        Frame();
        const engine::Image frame = Frame();
        if (start == 0) {
            EXPECT_GE(drawer_->painter()->picturesScaled(), 2);
            first = frame.pixels;
        } else {
            EXPECT_EQ(drawer_->painter()->picturesScaled(), 0);
            EXPECT_GE(drawer_->painter()->picturesRead(), 2);
            EXPECT_TRUE(frame.pixels == first) << "the same pixels";
        }
    }
}

}  // namespace
