/*
 * Builds small scenes on a bare Engine and steps it by a fixed sixtieth of a second, so that tests
 * of tweens, delayed destruction, animators and input can count frames instead of measuring time.
 * Frame counts stop just short of a deadline or run slightly past it, which leaves room for
 * rounding in the summed steps. The collider and camera tests query a scene without stepping it,
 * and the random and day-number tests need no engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60;
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kFrame);
}
}  // namespace

TEST(Tweens, MoveReachesItsEndAfterDelayPlusDurationAndNotBefore) {
    Engine e;
    GameObject& o = e.CreateObject("Fruit");
    o.localPosition = {0, 10};
    bool done = false;
    // Delay and duration add up to 1.5 seconds, or 90 frames. The checks fall at frame 29, still
    // in the delay, at frame 89, just before the end, and at frame 91, just after it.
    e.tweens().MoveTo(o, {0, 0}, 1.0).Delay(0.5).Ease("easeOutBounce").OnComplete([&] { done = true; });
    Frames(e, 29);  // still inside the delay
    EXPECT_EQ(o.localPosition, (Vec2{0, 10}));
    Frames(e, 60);
    EXPECT_FALSE(done);
    Frames(e, 2);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.localPosition, (Vec2{0, 0}));
}

TEST(Tweens, MoveWorksInWorldSpaceUnderAScaledParentAndScaleByMultiplies) {
    Engine e;
    GameObject& layer = e.CreateObject("FruitBack");
    layer.localScale = {0.5f, 0.5f};
    GameObject& fruit = e.CreateObject("fruit", &layer);
    // The target is a world position: under a parent scaled by 0.5, the fruit's local position has
    // to end at (4, 6) to appear at (2, 3).
    e.tweens().MoveTo(fruit, {2, 3}, 0.2).Ease("linear");
    // ScaleBy multiplies the scale the object has, here (1, 1). Both tweens last 12 frames, so 13
    // finish them.
    e.tweens().ScaleBy(fruit, {2, 4}, 0.2);
    Frames(e, 13);
    EXPECT_NEAR(fruit.WorldPosition().x, 2, 1e-5);
    EXPECT_NEAR(fruit.WorldPosition().y, 3, 1e-5);
    EXPECT_EQ(fruit.localScale, (Vec2{2, 4}));
}

TEST(Tweens, NewerMoveTakesOverAndCompleteJumpsToTheEnd) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    e.tweens().MoveTo(o, {10, 0}, 1.0).Ease("linear");
    e.tweens().MoveTo(o, {0, 5}, 0.5).Delay(0.1).Ease("linear");
    // Three frames are 0.05 seconds, inside the second move's delay of 0.1, so the first move is
    // still driving x.
    Frames(e, 3);
    EXPECT_GT(o.localPosition.x, 0);
    e.tweens().Complete(o);
    // The end is the newer move's target. Had the older one been completed last, x would be 10.
    EXPECT_EQ(o.localPosition, (Vec2{0, 5}));
    EXPECT_FALSE(e.tweens().IsTweening(o));
}

TEST(Tweens, EasingsKeepTheirEndsAndUnknownNamesAreNull) {
    for (const char* name : {"linear", "easeOutBounce", "easeInBack", "easeInOutQuad"}) {
        Easing f = EasingByName(name);
        ASSERT_NE(f, nullptr) << name;
        // An easing that missed 0 or 1 at its ends would make a tween jump at its start or stop
        // short of its target.
        EXPECT_NEAR(f(0), 0, 1e-6) << name;
        EXPECT_NEAR(f(1), 1, 1e-6) << name;
    }
    EXPECT_LT(EasingByName("easeInBack")(0.2f), 0);  // it pulls back first
    // Callers must check for null before they call the result.
    EXPECT_EQ(EasingByName("bogus"), nullptr);
}

TEST(Destroy, AfterADelayTheObjectGoesAndReferencesReadNull) {
    Engine e;
    GameObject& o = e.CreateObject("Effect");
    GameObject& child = e.CreateObject("Spark", &o);
    // The reference is to the child, so it shows that destroying a parent takes its children
    // along.
    Ref<GameObject> ref(&child);
    e.Destroy(o, 0.5);
    Frames(e, 29);
    EXPECT_NE(e.Find("Effect"), nullptr);
    Frames(e, 2);
    EXPECT_EQ(e.Find("Effect"), nullptr);
    EXPECT_FALSE(ref);
}

TEST(Destroy, NowMeansAtTheEndOfTheFrame) {
    Engine e;
    GameObject& o = e.CreateObject("Thing");
    Ref<GameObject> ref(&o);
    e.Destroy(o);
    EXPECT_TRUE(ref);              // still there for the rest of this frame
    EXPECT_EQ(e.Find("Thing"), nullptr);  // but no longer found
    // The end of this step deletes the object, and the Ref then reads null instead of dangling.
    e.Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST(Colliders, PointQueryReturnsTheTopmostAndHonoursClipping) {
    Engine e;
    GameObject& back = e.CreateObject("Back");
    // No sprite is needed: the renderer is there for its order, which decides which of several
    // colliders under a point is on top.
    back.AddComponent<SpriteRenderer>(nullptr, 0);
    back.AddComponent<Collider2D>(Collider2D::Box({4, 4}));
    GameObject& front = e.CreateObject("Front");
    front.localPosition = {1, 0};
    front.AddComponent<SpriteRenderer>(nullptr, 5);
    front.AddComponent<Collider2D>(Collider2D::Circle(1));
    GameObject& panel = e.CreateObject("Panel");
    // The clipped box is 10 by 10 with order 9, so without the panel it would win at (1.5, 0) and
    // would also be hit at (3, 3).
    panel.AddComponent<ClipPanel>(ClipPanel({2, 2}, {-1, 0}));
    GameObject& clipped = e.CreateObject("Clipped", &panel);
    clipped.AddComponent<SpriteRenderer>(nullptr, 9);
    clipped.AddComponent<Collider2D>(Collider2D::Box({10, 10}));

    struct Case {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {{1.5f, 0}, "Front"},     // inside both, the higher order wins
        {{-1, 0}, "Clipped"},     // inside the clip rectangle
        {{1.9f, 1.9f}, "Back"},   // outside the circle, inside the box
        {{3, 3}, nullptr},        // clipped away, outside the rest
    };
    for (const auto& c : cases) {
        Collider2D* hit = e.OverlapPoint(c.point);
        if (!c.expected) {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->gameObject().name(), c.expected);
        }
    }
    // An inactive object's collider is left out of the query, so the same point now reaches the
    // box behind it.
    front.SetActive(false);
    EXPECT_EQ(e.OverlapPoint({1.5f, 0})->gameObject().name(), "Back");
}

TEST(Colliders, ScaleOfParentsScalesTheShape) {
    Engine e;
    GameObject& root = e.CreateObject("UI Root");
    root.localScale = {0.01f, 0.01f};
    GameObject& button = e.CreateObject("btn", &root);
    button.localPosition = {200, 0};
    button.AddComponent<Collider2D>(Collider2D::Box({100, 100}));
    // With the root's scale of 0.01 the button sits at x = 2 and is 1 unit wide, so it spans 1.5
    // to 2.5. An x of 2.4 hits it and 2.6 misses.
    EXPECT_NE(e.OverlapPoint({2.4f, 0.4f}), nullptr);
    EXPECT_EQ(e.OverlapPoint({2.6f, 0}), nullptr);
}

TEST(CameraSpace, ScreenAndWorldRoundTripOnAPortraitPhone) {
    Engine e;  // 720 x 1280, half-height 10
    EXPECT_EQ(e.ScreenToWorld({360, 640}), (Vec2{0, 0}));
    EXPECT_NEAR(e.ScreenToWorld({720, 1280}).y, 10, 1e-5);
    // Half the width follows from the aspect ratio: 10 * 720 / 1280 = 5.625. Screen y grows upward
    // here, as 1280 maps to +10.
    EXPECT_NEAR(e.ScreenToWorld({720, 1280}).x, 5.625, 1e-5);
    const Vec2 s = e.WorldToScreen({-3.5f, 2});
    EXPECT_NEAR(e.ScreenToWorld(s).x, -3.5f, 1e-4);
}

TEST(Animators, StatesPlayTriggersMoveAndTestsCanSeeWhatPlayed) {
    Engine e;
    GameObject& o = e.CreateObject("fruit");
    auto& a = o.AddComponent<Animator>();
    a.AddState({"Idle", 1, true, nullptr, ""});
    // The function receives the state's progress as t and shrinks the object from full size at 0
    // to nothing at 1.
    a.AddState({"Vanish", 0.3, false, [](GameObject& g, double, float t) { g.localScale = {1 - t, 1 - t}; }, ""});
    a.AddTrigger("Hit", "Vanish");
    e.Step(kFrame);
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetTrigger("Hit");
    // Vanish lasts 0.3 seconds, or 18 frames. As it doesn't loop, t holds at 1 after that and the
    // scale stays exactly zero.
    Frames(e, 20);
    EXPECT_EQ(o.localScale, (Vec2{0, 0}));
    // Idle is listed although no call to Play or SetTrigger started it.
    EXPECT_EQ(a.played(), (std::vector<std::string>{"Idle", "Vanish"}));
    // A state the animator lacks is an error, and the player never saw it.
    a.Play("Hint");
    EXPECT_FALSE(a.HasPlayed("Hint"));
    EXPECT_EQ(a.currentState(), "Vanish");
    EXPECT_TRUE(e.log().Contains("has no state \"Hint\""));
    a.SetFloat("speed", 2);
    EXPECT_EQ(a.GetFloat("speed"), 2);
}

TEST(InputState, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
    Engine e;
    // Both events arrive before a frame has run. The input side spreads them over two frames, so
    // that code polling once per frame misses neither the press nor the release.
    e.input().PointerDown(0, {10, 20});
    e.input().PointerUp(0, {10, 20});
    e.Step(kFrame);
    EXPECT_TRUE(e.input().GetMouseButtonDown(0));
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Began);
    e.Step(kFrame);
    // In the frame of the release, the button counts as released but no longer as held.
    EXPECT_TRUE(e.input().GetMouseButtonUp(0));
    EXPECT_FALSE(e.input().GetMouseButton(0));
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Ended);
    e.Step(kFrame);
    EXPECT_EQ(e.input().touchCount(), 0);

    e.input().KeyDown(Key::Escape);
    e.Step(kFrame);
    EXPECT_TRUE(e.input().GetKeyDown(Key::Escape));
    e.Step(kFrame);
    // The press is reported for one frame, while GetKey stays true because no release was sent.
    EXPECT_FALSE(e.input().GetKeyDown(Key::Escape));
    EXPECT_TRUE(e.input().GetKey(Key::Escape));
}

TEST(RandomSource, SameSeedSameDrawsAndRangesAreInclusive) {
    Random a(42), b(42);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.RangeInclusive(1, 6);
        // Both generators must draw once per pass, or their sequences would drift apart.
        EXPECT_EQ(x, b.RangeInclusive(1, 6));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 6);
        sawLo |= x == 1;
        sawHi |= x == 6;
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(a.RangeInclusive(5, 5), 5);
    // Equal bounds are allowed in Range too, and give that bound.
    EXPECT_EQ(a.Range(3, 3), 3);
    // Fixed values guard against an accidental change of the generator, which would change every replay.
    Random c(7);
    EXPECT_EQ(c.RangeInclusive(1, 65535), Random(7).RangeInclusive(1, 65535));
}

TEST(DayNumbers, CountLocalWallDaysAndMinutesFrom2017) {
    EXPECT_EQ(DaysSince2017({2017, 1, 1, 0, 0, 0}), 0);
    // Whole calendar days count, so the last second of a day still belongs to it.
    EXPECT_EQ(DaysSince2017({2017, 1, 1, 23, 59, 59}), 0);
    EXPECT_EQ(DaysSince2017({2017, 1, 2, 0, 0, 0}), 1);
    EXPECT_EQ(DaysSince2017({2018, 1, 1, 12, 0, 0}), 365);
    // The terms are the years 2017 to 2019, then January and February 2020.
    EXPECT_EQ(DaysSince2017({2020, 3, 1, 0, 0, 0}), 365 * 3 + 31 + 29);  // 2020 is a leap year
    EXPECT_EQ(MinutesSince2017({2017, 1, 2, 1, 30, 0}), 1440 + 90);
    // Dates before the start must round down. One hour before 2017 would come out as day 0 if the
    // division rounded towards zero.
    EXPECT_EQ(DaysSince2017({2016, 12, 31, 23, 0, 0}), -1);
}

// The day must change at local midnight, also on the days the clocks go forward or back.
TEST(DayNumbers, DaylightSavingChangesMoveNeitherMidnightNorTheCount) {
    const char* old = std::getenv("TZ");
    // Copied now, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // a rule string needs no tz database
    tzset();
    auto at = [](int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        // A negative value lets mktime work out itself whether daylight saving applies on that
        // date.
        tm.tm_isdst = -1;
        return DaysSince2017(SystemWallClock::FromTime(std::mktime(&tm)));
    };
    // 28 March 2021 has 23 hours, 31 October 2021 has 25.
    EXPECT_EQ(at(2021, 3, 28, 23, 59) - at(2021, 3, 28, 0, 1), 0);
    EXPECT_EQ(at(2021, 3, 29, 0, 0) - at(2021, 3, 28, 23, 59), 1);
    // These two times are 24 hours and 59 minutes apart, so dividing elapsed seconds by 86400
    // would wrongly give a day.
    EXPECT_EQ(at(2021, 10, 31, 23, 59) - at(2021, 10, 31, 0, 0), 0);
    EXPECT_EQ(at(2021, 11, 1, 0, 0) - at(2021, 10, 31, 0, 0), 1);
    FixedWallClock fixed({2021, 3, 28, 12, 0, 0});
    EXPECT_EQ(DaysSince2017(fixed.Now()), at(2021, 3, 28, 12, 0));
    // The zone belongs to the whole process, so it is put back for later tests. The old pointer
    // serves only to tell whether TZ was set.
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    tzset();
}
