#include <gtest/gtest.h>

#include <set>

#include "engine/Canvas.h"
#include "scenes/art/Pictures.h"

namespace {

namespace art = orchard::art;

float Alpha(const engine::Image& image, int x, int y) { return engine::Unpack(image.At(x, y)).a; }

// Shapes are signed distances: inside is filled, outside untouched, the edge soft.
TEST(Canvas, ShapesFillTheirInsideOnly) {
    struct Case {
        const char* what;
        engine::Canvas::Distance shape;
        std::vector<std::pair<int, int>> filled, empty;
    };
    const Case cases[] = {
        // 40 by 20 with corners of radius 8: the corner pixels lie outside the arcs.
        {"rounded rectangle", engine::RoundedRect(0, 0, 40, 20, 8), {{20, 10}, {1, 10}, {38, 10}, {20, 1}, {20, 18}}, {{0, 0}, {39, 0}, {0, 19}, {39, 19}, {1, 1}}},
        {"circle", engine::Circle(20, 10, 8), {{20, 10}, {13, 10}, {20, 3}}, {{11, 10}, {13, 4}, {0, 0}, {30, 10}}},
        {"ring", engine::Subtract(engine::Circle(20, 10, 9), engine::Circle(20, 10, 4)), {{20, 2}, {13, 10}}, {{20, 10}, {22, 10}, {0, 0}}},
        {"star", engine::Star(20, 10, 9, 4, 5), {{20, 10}, {20, 5}}, {{13, 3}, {27, 3}, {20, 18}}},
        {"segment", engine::Segment({5, 10}, {35, 10}, 2), {{5, 10}, {20, 10}, {34, 10}}, {{20, 13}, {1, 10}, {38, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Canvas canvas(40, 20);
        canvas.Fill(c.shape, engine::Color{1, 0, 0, 1});
        for (auto [x, y] : c.filled) EXPECT_EQ(canvas.image().At(x, y), 0xff0000ffu) << x << "," << y;
        for (auto [x, y] : c.empty) EXPECT_EQ(Alpha(canvas.image(), x, y), 0) << x << "," << y;
    }
}

TEST(Canvas, EdgesAreSoftAndOutlinesHollow) {
    engine::Canvas canvas(20, 20);
    // The left edge at x = 5.5 cuts the pixel column 5 through its middle.
    canvas.Fill(engine::RoundedRect(5.5f, 2, 10, 16, 0), engine::Color{0, 0, 1, 1});
    EXPECT_NEAR(Alpha(canvas.image(), 5, 10), 0.5f, 0.02f);
    EXPECT_EQ(Alpha(canvas.image(), 4, 10), 0);
    EXPECT_EQ(Alpha(canvas.image(), 6, 10), 1);

    engine::Canvas ring(20, 20);
    ring.Outline(engine::Circle(10, 10, 7), 2, engine::Color{0, 0, 0, 1});
    EXPECT_EQ(Alpha(ring.image(), 10, 10), 0);
    EXPECT_GT(Alpha(ring.image(), 10, 3), 0.9f);
    EXPECT_EQ(Alpha(ring.image(), 10, 0), 0);
}

// The canvas steps over runs of pixels that a true distance vouches for; asking every pixel
// of the same function (a plain lambda has no box and no such promise) must give the same.
TEST(Canvas, SteppingOverRunsDrawsWhatEveryPixelWouldShow) {
    const std::pair<const char*, engine::Canvas::Distance> shapes[] = {
        {"circle", engine::Circle(31.3f, 20.7f, 17.2f)},
        {"rounded rectangle", engine::RoundedRect(3.2f, 4.9f, 50.5f, 30.1f, 9)},
        {"star with a hole", engine::Subtract(engine::Star(32, 24, 22, 9, 5, 0.3f), engine::Circle(32, 24, 4))},
        {"strokes", engine::Union(engine::Segment({2, 40}, {60, 5}, 2.5f), engine::Circle(50, 40, 6))},
        {"ellipse", engine::Ellipse(32, 24, 28, 9)},
    };
    for (const auto& [what, shape] : shapes) {
        SCOPED_TRACE(what);
        engine::Canvas stepped(64, 48), everyPixel(64, 48);
        const engine::Canvas::Paint paint = engine::VerticalGradient(0, 48, {1, 0, 0, 1}, {0, 0, 1, 0.6f});
        stepped.Fill(shape, paint);
        everyPixel.Fill([&shape](float x, float y) { return shape(x, y); }, paint);
        stepped.Outline(shape, 3, {0, 1, 0, 0.8f});
        everyPixel.Outline([&shape](float x, float y) { return shape(x, y); }, 3, {0, 1, 0, 0.8f});
        EXPECT_EQ(stepped.image().pixels, everyPixel.image().pixels);
    }
}

// Painting over a half-transparent pixel mixes by coverage; scaling a picture down averages
// the colour of the covered pixels by their opacity, so transparent ones add no black.
TEST(Canvas, BlendingAndScalingKeepColours) {
    engine::Canvas canvas(2, 1);
    canvas.Fill([](float, float) { return -1.0f; }, engine::Color{1, 0, 0, 0.5f});
    canvas.Fill([](float, float) { return -1.0f; }, engine::Color{0, 0, 1, 0.5f});
    const engine::Color mixed = engine::Unpack(canvas.image().At(0, 0));
    EXPECT_NEAR(mixed.a, 0.75f, 0.01f);
    EXPECT_NEAR(mixed.b, 2.0f / 3, 0.01f);  // the later paint weighs 0.5 of 0.75
    EXPECT_NEAR(mixed.r, 1.0f / 3, 0.01f);

    engine::Image halfRed(2, 2, 0);
    halfRed.At(0, 0) = halfRed.At(1, 1) = 0xff0000ffu;
    engine::Canvas small(1, 1);
    small.Blit(halfRed, 0, 0, 1, 1);
    const engine::Color c = engine::Unpack(small.image().At(0, 0));
    EXPECT_NEAR(c.r, 1, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);

    engine::Canvas big(8, 8);
    big.Blit(halfRed, 0, 0, 8, 8);
    EXPECT_EQ(big.image().At(1, 1), 0xff0000ffu);
    EXPECT_EQ(Alpha(big.image(), 6, 1), 0);
}

// Without the emoji font every fruit kind still has a face of its own, inside its cell.
TEST(FruitPictures, EveryKindLooksDifferent) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int kind = 1; kind <= art::kFruitKinds; ++kind) {
        SCOPED_TRACE(kind);
        auto sprite = art::FruitSprite(kind, nullptr);
        ASSERT_TRUE(sprite && sprite->image);
        const engine::Image& image = *sprite->image;
        ASSERT_GT(image.width, 8);
        EXPECT_EQ(Alpha(image, 0, 0), 0);
        EXPECT_EQ(Alpha(image, image.width - 1, image.height - 1), 0);
        int filled = 0;
        for (auto p : image.pixels) filled += (p & 0xff) > 0;
        EXPECT_GT(filled, static_cast<int>(image.pixels.size()) / 10);
        EXPECT_TRUE(seen.insert(image.pixels).second) << "looks like an earlier kind";
    }
}

// A glyph from the font is fitted into the cell with its proportions kept.
TEST(FruitPictures, GlyphsFitTheCellKeepingTheirShape) {
    class Wide : public engine::GlyphSource {
    public:
        std::optional<engine::Image> Emoji(std::string_view, int) const override { return engine::Image(40, 20, 0x00ff00ffu); }
    };
    const Wide wide;
    auto sprite = art::FruitSprite(3, &wide);
    ASSERT_TRUE(sprite && sprite->image);
    const engine::Image& image = *sprite->image;
    const int w = image.width, h = image.height;
    EXPECT_EQ(image.At(w / 2, h / 2), 0x00ff00ffu);
    EXPECT_EQ(Alpha(image, w / 2, h / 8), 0);  // above the 2:1 glyph
    EXPECT_EQ(image.At(w / 10, h / 2), 0x00ff00ffu);
    EXPECT_EQ(Alpha(image, 0, h / 2), 0);  // the margin
}

}  // namespace
