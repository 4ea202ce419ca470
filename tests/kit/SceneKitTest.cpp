/*
 * Tests the helpers that build pictures, buttons and panels by creating objects straight in an
 * engine and stepping it by hand. Each test plays an animation part of the way, reads alpha, scale
 * or the collider under a point, then plays on and checks where it came to rest.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "scenes/SceneKit.h"

namespace {

using namespace orchard::scenekit;

constexpr double kFrame = 1.0 / 50;

// The small margin keeps rounding from adding a frame: five steps of 0.02 may sum to just under
// 0.1, and a sixth would then run.
void Play(engine::Engine& e, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) e.Step(kFrame);
}

SpritePtr Square(Vec2 size) {
    auto s = std::make_shared<engine::Sprite>();
    s->size = size;
    return s;
}

// Expects an object with a picture or a label. The label is not checked, so an object with neither
// must not be passed in.
float AlphaOf(GameObject& o) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) return r->color.a;
    return o.GetComponent<engine::Label>()->color.a;
}

TEST(SceneKit, AFadeTweensEveryPictureAndLabelOfASubtreeAndLeavesItsMovesAlone) {
    engine::Engine e;
    GameObject& root = Picture(e, nullptr, "Card", {}, Square({1, 1}), 0);
    GameObject& caption = Plain(e, &root, "Caption", {}, "12", TextStyle{});
    bool done = false;
    e.tweens().MoveTo(root, {4, 0}, 1).Ease(Linear).Local();
    FadeTo(e, root, 0, 0.5, Linear).OnComplete([&] { done = true; });
    Play(e, 0.26);
    // After 13 frames of 0.02 s the fade is 0.26 s into its 0.5 s, so alpha is about 0.48.
    EXPECT_NEAR(AlphaOf(root), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(AlphaOf(caption), AlphaOf(root));
    Play(e, 0.26);
    EXPECT_TRUE(done);
    EXPECT_EQ(AlphaOf(caption), 0);
    EXPECT_NEAR(root.localPosition.x, 2.1f, 0.1f);  // the move runs on beside the fade

    // A fade in starts from nothing; a newer fade takes over from one still running.
    FadeIn(e, root, 1, Linear);
    EXPECT_EQ(AlphaOf(root), 0);
    Play(e, 0.5);
    // The fade in is half done here and has 0.5 s left. Were it still running beside this one, it
    // would end at 1 within the next second instead of staying at 0.2.
    FadeTo(e, root, 0.2f, 0.2, Linear);
    Play(e, 1);
    EXPECT_NEAR(AlphaOf(caption), 0.2f, 1e-4f);
    EXPECT_NEAR(root.localPosition.x, 4, 1e-4f);
}

TEST(SceneKit, AButtonTakesTapsOverItsPictureAndSquashesAroundItsScale) {
    engine::Engine e;
    GameObject& button = Button(e, nullptr, "btnPlay", {1, 2}, Square({2, 1}), 5, Squash{}, 0.8f);
    // The 2 by 1 picture at scale 0.8 reaches 0.8 and 0.4 from its centre (1, 2), so the box spans
    // x 0.2 to 1.8 and y 1.6 to 2.4. This point lies inside it, the next one above it.
    EXPECT_EQ(e.OverlapPoint({1.7f, 2.3f}), button.GetComponent<engine::Collider2D>());
    EXPECT_EQ(e.OverlapPoint({1, 2.5f}), nullptr);  // the box is the picture's, scaled with it
    auto* animator = button.GetComponent<engine::Animator>();
    animator->Play("btnClicked");
    Play(e, 0.1);
    EXPECT_LT(button.localScale.x, 0.8f * 0.95f);
    Play(e, 0.3);
    EXPECT_EQ(animator->currentState(), "btnIdle");
    // The button returns to the scale it was made with, not to 1.
    EXPECT_FLOAT_EQ(button.localScale.x, 0.8f);

    GameObject& round = RoundButton(e, nullptr, "btnHint", {}, Square({1.5f, 1.5f}), Square({1, 1}), 7, {0, 0.1f},
                                    Squash{.rest = "Rest", .depth = 0.14f});
    ASSERT_NE(round.Find("Icon"), nullptr);
    EXPECT_EQ(round.Find("Icon")->GetComponent<engine::SpriteRenderer>()->order, 8);
    EXPECT_TRUE(round.GetComponent<engine::Animator>()->HasState("Rest"));
}

TEST(SceneKit, APanelPopsInAndWhenItHidesLetsPressesThroughAtOnce) {
    engine::Engine e;
    GameObject& panel = e.CreateObject("PausePanel");
    GameObject& shade = Picture(e, &panel, "Shade", {}, Square({40, 40}), 100);
    GameObject& frame = e.CreateObject("Frame", &panel);
    GameObject& resume = Button(e, &frame, "btnResume", {}, Square({2, 1}), 102);
    // Only the panel is passed in, so the shade and frame that the states animate must be reached
    // through it. They are created first.
    auto& animator = AddPanelStates(panel);
    animator.Play("PanelShow");
    e.Step(kFrame);
    EXPECT_LT(frame.localScale.x, 0.5f);
    Play(e, 0.4);
    EXPECT_FLOAT_EQ(frame.localScale.x, 1);
    EXPECT_FLOAT_EQ(AlphaOf(shade), 0.5f);
    EXPECT_EQ(e.OverlapPoint({0, 0}), resume.GetComponent<engine::Collider2D>());

    animator.Play("PanelHide");
    e.Step(kFrame);
    // One frame into the hide the collider is already off, though the frame is still shrinking.
    // Otherwise a press during the animation would still land on the button.
    EXPECT_FALSE(resume.GetComponent<engine::Collider2D>()->enabled);
    EXPECT_EQ(e.OverlapPoint({0, 0}), nullptr);
    Play(e, 0.4);
    EXPECT_EQ(frame.localScale.x, 0);
    EXPECT_EQ(AlphaOf(shade), 0);
}

}  // namespace
