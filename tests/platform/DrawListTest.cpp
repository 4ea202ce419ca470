/*
 * Builds small scenes in a real engine, collects their draw list and checks which renderers are in
 * it, in what order, and at which pixels. Positions are given in world units around the screen's
 * centre with y upwards, while the expected values are pixels from the top left with y downwards.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "frontend/DrawList.h"

namespace {

// The sprite has a size but no image; the list is expected to include it all the same.
std::shared_ptr<engine::Sprite> Square(float size) {
    auto s = std::make_shared<engine::Sprite>();
    s->size = {size, size};
    return s;
}

// Draw order is the order taps are picked in: higher order on top, ties by tree order.
TEST(DrawList, SortsByOrderThenTreeAndPlacesInPixels) {
    engine::Engine e;
    e.scenes().Register("S", [](engine::SceneBuilder& b) {
        b.Camera();
        auto& top = b.Object("Top", {0, 0});
        // Added first but with order 5, so it must come last; the two objects of order 0 keep the
        // order they were added in.
        top.AddComponent<engine::SpriteRenderer>(Square(2), 5);
        auto& under = b.Object("Under", {5, 5});
        under.AddComponent<engine::SpriteRenderer>(Square(1), 0);
        auto& later = b.Object("Later", {0, 0});
        later.AddComponent<engine::SpriteRenderer>(Square(1), 0);
    });
    e.scenes().LoadNow("S");
    const orchard::DrawList list = orchard::CollectDrawList(e);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].source, e.Find("Under")->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(list.items[1].source, e.Find("Later")->GetComponent<engine::SpriteRenderer>());
    EXPECT_EQ(list.items[2].source, e.Find("Top")->GetComponent<engine::SpriteRenderer>());
    // 1280 pixels for 20 units: 64 pixels a unit, origin top-left.
    const orchard::PixelRect r = list.items[2].rect;
    EXPECT_FLOAT_EQ(r.w, 128);
    // The rectangle starts at the top left corner, half of its 128 pixels before the centre at
    // (360, 640).
    EXPECT_FLOAT_EQ(r.x, 360 - 64);
    EXPECT_FLOAT_EQ(r.y, 640 - 64);
    // Five units up is 320 pixels less and half the 64-pixel square 32 less, so y is 288.
    EXPECT_FLOAT_EQ(list.items[0].rect.y, 640 - 5 * 64 - 32);
}

TEST(DrawList, ClipPanelsNestAndHiddenThingsAreLeftOut) {
    engine::Engine e;
    e.scenes().Register("S", [](engine::SceneBuilder& b) {
        b.Camera();
        auto& outer = b.Object("Outer");
        outer.AddComponent<engine::ClipPanel>(engine::Vec2{4, 4});
        // Inner's position is relative to Outer. Across, Outer spans -2 to 2 and Inner 0 to 4,
        // leaving 0 to 2, or 128 pixels; both span -2 to 2 in height, or 256.
        auto& inner = b.Object("Inner", {2, 0}, &outer);
        inner.AddComponent<engine::ClipPanel>(engine::Vec2{4, 4});
        b.Object("Fruit", {}, &inner).AddComponent<engine::SpriteRenderer>(Square(1));
        b.Object("Off").AddComponent<engine::SpriteRenderer>(Square(1));
        b.Object("Clear").AddComponent<engine::SpriteRenderer>(Square(1)).color.a = 0;
        b.Object("Empty").AddComponent<engine::Label>("", 1.0f);
    });
    e.scenes().LoadNow("S");
    // Off, Clear and Empty each test another reason to be left out: inactive, fully transparent,
    // and without text.
    e.Find("Off")->SetActive(false);
    const orchard::DrawList list = orchard::CollectDrawList(e);
    ASSERT_EQ(list.items.size(), 1u);
    ASSERT_TRUE(list.items[0].clip.has_value());
    EXPECT_FLOAT_EQ(list.items[0].clip->x, 360);  // the inner panel's left edge is the outer's centre
    EXPECT_FLOAT_EQ(list.items[0].clip->w, 128);
    EXPECT_FLOAT_EQ(list.items[0].clip->h, 256);
}

}  // namespace
