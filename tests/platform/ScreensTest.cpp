/*
 * Drives the whole game through a fixture that builds an engine, loads scenes, steps time in
 * sixtieths of a second and feeds in taps and keys, then judges the pixels that come out. The
 * recurring method is to draw a frame, hide one object, draw again and compare, so the difference
 * is what that object adds to the picture. No time passes between two such frames, or animation
 * would count as a difference. Each case calls Make first, then opens a scene, since the other
 * helpers need its engine and drawer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "frontend/App.h"
#include "link/FruitItem.h"
#include "link/Playground.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "profile/Config.h"
#include "support/Process.h"

// Every scene as the player sees it, drawn headless at every screen shape the game supports.
namespace {

namespace fs = std::filesystem;

// The sizes are pixels. Some tests take shapes from kShapes by index (0 tablet, 2 phone, 5 the
// 9x21 one), so a new shape belongs at the end of the list.
struct Shape {
    const char* name;
    float w, h;
};
// 3:4 at tablet and at window sizes, phones from 9:16 to 9:21, and a maximised window.
constexpr Shape kShapes[] = {{"tablet", 1536, 2048}, {"3x4 window", 768, 1024}, {"phone", 720, 1280},
                             {"full", 720, 1440},    {"long", 720, 1560},        {"9x21", 1080, 2520},
                             {"maximised", 1000, 1400}};

// Starts inside out, so the first pixel merged by min and max sets all four edges. The edges are
// inclusive. The area counts the merged pixels, not the rectangle: two pixels at opposite corners
// of a large box give an area of 2.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long area = 0;
    bool empty() const { return area == 0; }
};

// The members are public because the cases are plain lambdas outside the class, which call Load,
// Tap and Wait on a Screens reference.
class Screens : public ::testing::Test {
public:
    void SetUp() override {
        // Pictures are drawn into a cache of the test's own, shared by its engines.
        cache_ = testsupport::ScratchDir("orchard-screens-cache");
        // Must be set before Make builds an engine. The last argument replaces any value the
        // variable already has, and the setting holds for the whole process.
        setenv("ORCHARD_CACHE_DIR", cache_.c_str(), 1);
        std::string why;
        fonts_ = orchard::sdl::Fonts::Open(why);
        // A skip here leaves the test body out, but TearDown still runs, with no glyphs, engine or
        // data folder made.
        if (!fonts_) GTEST_SKIP() << why;
        glyphs_ = std::make_unique<orchard::sdl::SdlGlyphs>(*fonts_);
    }
    // The engine goes before the folder it was given for its data. After a skip the pointers are
    // null and data_ is empty, which is why the path is tested before it is removed.
    void TearDown() override {
        drawer_.reset();
        engine_.reset();
        if (!data_.empty()) fs::remove_all(data_);
        fs::remove_all(cache_);
    }

    // Starts the game afresh, and may be called many times in one test. The last engine's data
    // folder is deleted, so coins or progress saved in one case do not reach the next; the picture
    // cache stays, which spares drawing the pictures again for each engine.
    void Make(Shape shape, const std::string& language = "en") {
        drawer_.reset();
        engine_.reset();
        if (!data_.empty()) fs::remove_all(data_);
        data_ = testsupport::ScratchDir("orchard-screens");
        orchard::AppOptions o;
        // A fixed seed, so that chance in the game does not differ from run to run.
        o.seed = 7;
        o.dataDir = data_.string();
        o.language = language;
        o.screenSize = {shape.w, shape.h};
        o.assets = ORCHARD_SOURCE_ASSETS;
        orchard::DeviceParts parts;
        // The engine gets a bare pointer; the fixture keeps ownership, so glyphs_ has to outlive
        // every engine made here.
        parts.glyphs = glyphs_.get();
        engine_ = orchard::MakeGameEngine(o, parts);
        drawer_ = std::make_unique<orchard::sdl::SoftwareDrawer>(*fonts_, o.screenSize);
    }
    engine::Engine& e() { return *engine_; }
    void Wait(double seconds) {
        // Game time, not real time: 2.5 seconds are 150 steps. Adding 0.5 rounds to the nearest
        // step, so a product such as 17.999 still gives 18 steps and not 17.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) e().Step(1.0 / 60);
    }
    // The settling time lets opening animations end before anything is tapped or compared; a scene
    // with a longer entrance passes a larger value.
    void Load(const std::string& scene, double settle = 2.5) {
        e().scenes().LoadNow(scene);
        Wait(settle);
    }
    // Press and release each get a step of their own, so the game sees the pointer down for one
    // frame before it lifts. A tap therefore moves the game on by two frames.
    void TapAt(engine::Vec2 world) {
        const engine::Vec2 screen = e().WorldToScreen(world);
        e().input().PointerDown(0, screen);
        e().Step(1.0 / 60);
        e().input().PointerUp(0, screen);
        e().Step(1.0 / 60);
    }
    void Tap(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        // A failed assertion returns from Tap only. The caller carries on with its next action, so
        // the first failure reported is the one to read.
        ASSERT_NE(o, nullptr) << name;
        auto* c = o->GetComponent<engine::Collider2D>();
        ASSERT_NE(c, nullptr) << name;
        TapAt(c->WorldCenter());
    }
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        e().Step(1.0 / 60);
        e().input().KeyUp(key);
        e().Step(1.0 / 60);
    }
    engine::Image Frame() {
        drawer_->Draw(e());
        return drawer_->Pixels();
    }
    // Both images must have the same size, as the loops follow the first one's width and height.
    static Box Difference(const engine::Image& a, const engine::Image& b) {
        Box box;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) {
                    box.x0 = std::min(box.x0, x);
                    box.y0 = std::min(box.y0, y);
                    box.x1 = std::max(box.x1, x);
                    box.y1 = std::max(box.y1, y);
                    ++box.area;
                }
        return box;
    }

    // Every control the player can see (an active collider of the scenes shown): its pixels,
    // found as what changes when it is hidden, lie inside the screen with a margin. Controls
    // wholly outside the screen (the level chooser's other pages) are not seen, and full-screen
    // catchers (shades, backgrounds) have no edge to keep.
    void ExpectControlsInside(const std::string& where) {
        const engine::Image whole = Frame();
        const int W = whole.width, H = whole.height;
        // 1.5 percent of the shorter side, but at least 6 pixels. At 720 by 1280 that is 10.8, cut
        // to 10, so a control may cover columns 10 to 709.
        const int margin = std::max(6, static_cast<int>(0.015f * static_cast<float>(std::min(W, H))));
        std::vector<engine::GameObject*> controls;
        // Collected before any is hidden, so the list reflects the screen as it was drawn in the
        // first frame.
        e().ForEachObject([&](engine::GameObject& o) {
            auto* c = o.GetComponent<engine::Collider2D>();
            if (o.activeInHierarchy() && c && c->enabled) controls.push_back(&o);
        });
        int seen = 0;
        for (engine::GameObject* o : controls) {
            auto* c = o->GetComponent<engine::Collider2D>();
            const engine::Vec2 centre = e().WorldToScreen(c->WorldCenter());
            const engine::Vec2 scale = o->WorldScale();
            // Any shape other than a box is measured as a circle, its diameter used both ways.
            const engine::Vec2 local = c->shape == engine::Collider2D::Shape::Box ? c->size : engine::Vec2{2 * c->radius, 2 * c->radius};
            // The view is taken as 20 units tall, so a unit is H / 20 pixels: on a 1280 pixel
            // screen 64, and a box 3 units wide at scale 1 reaches 96 pixels from its centre. The
            // absolute value covers mirrored objects, whose scale is negative.
            const engine::Vec2 half{std::abs(local.x * scale.x) * 0.5f * static_cast<float>(H) / 20.0f,
                                    std::abs(local.y * scale.y) * 0.5f * static_cast<float>(H) / 20.0f};
            // Skips only what lies wholly outside. A control cut by the edge goes on to the pixel
            // check and fails there, as it should.
            if (centre.x + half.x < 0 || centre.x - half.x > W || centre.y + half.y < 0 || centre.y - half.y > H) continue;
            o->SetActive(false);
            const Box box = Difference(whole, Frame());
            o->SetActive(true);
            // An empty box means that hiding the control changed nothing, for instance because it
            // draws nothing itself or something covers it. The upper limit is half the screen,
            // 460800 changed pixels at 720 by 1280.
            if (box.empty() || box.area > static_cast<long>(W) * H / 2) continue;
            ++seen;
            EXPECT_TRUE(box.x0 >= margin && box.y0 >= margin && box.x1 < W - margin && box.y1 < H - margin)
                << where << ": \"" << o->name() << "\" spans x " << box.x0 << "-" << box.x1 << ", y " << box.y0 << "-"
                << box.y1 << " of " << W << "x" << H;
        }
        // Without this the check would pass on a screen that never opened or where every control
        // was skipped.
        EXPECT_GT(seen, 0) << where << ": no control seen";
    }

    fs::path cache_;
    fs::path data_;
    // Members are destroyed in reverse order, which this order relies on: the drawer and the
    // engine go first, then the glyphs the engine points to, then the fonts that the glyphs and
    // the drawer were made from.
    std::unique_ptr<orchard::sdl::Fonts> fonts_;
    std::unique_ptr<orchard::sdl::SdlGlyphs> glyphs_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<orchard::sdl::SoftwareDrawer> drawer_;
};

// The screens a player meets, by the way a player gets there.
struct ScreenCase {
    const char* name;
    std::function<void(Screens&)> open;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class EveryControl : public Screens, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EveryControl, LiesInsideTheScreenAtEveryShapeAndLanguage) {
    // Seven shapes in English and two in Chinese make nine fresh engines for each screen.
    for (const Shape& shape : kShapes)
        for (const char* language : {"en", "zh"}) {
            // Chinese texts are checked at the two extremes of the shapes.
            if (std::string(language) == "zh" && std::string(shape.name) != "9x21" && std::string(shape.name) != "tablet") continue;
            Make(shape, language);
            GetParam().open(*this);
            ExpectControlsInside(std::string(GetParam().name) + " at " + shape.name + " in " + language);
        }
}

// The case names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Scenes, EveryControl,
    ::testing::Values(ScreenCase{"Menu", [](Screens& s) { s.Load("MainMenu"); }},
                      ScreenCase{"ModePage", [](Screens& s) { s.Load("MainMenu"); s.Tap("TapStart"); s.Wait(1.5); }},
                      ScreenCase{"LevelChooser", [](Screens& s) { s.Load("LevelSelect"); }},
                      ScreenCase{"Play", [](Screens& s) { s.Load("Playground"); }},
                      ScreenCase{"PlayPaused", [](Screens& s) { s.Load("Playground"); s.Tap("btnPause"); s.Wait(1.8); }},
                      ScreenCase{"PopStar", [](Screens& s) { s.Load("PopStar", 3.5); }},
                      ScreenCase{"Blocks1010", [](Screens& s) { s.Load("1010game"); }},
                      ScreenCase{"Game2048", [](Screens& s) { s.Load("Game2048/Scenes/Game2048"); }}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The first press after a page, panel or notice has closed reaches what it was aimed at: the
// close leaves nothing behind that swallows it, and what comes back is where it shows.
TEST_F(Screens, APressRightAfterAPanelClosesReachesItsTarget) {
    struct Case {
        const char* name;
        std::function<void(Screens&)> open, close;
        std::function<bool(Screens&)> closed;
        const char* target;
        std::function<bool(Screens&)> reached;
    };
    // These build the conditions for the table. The lambdas keep the bare pointer, which is fine
    // for string literals as they last for the whole run.
    auto gone = [](const char* name) { return [name](Screens& s) { return s.e().Find(name) == nullptr; }; };
    auto shows = [](const char* name) { return [name](Screens& s) { return s.e().Find(name) != nullptr; }; };
    const Case cases[] = {
        {"help page", [](Screens& s) { s.Load("MainMenu"); s.Tap("btnHelp"); s.Wait(1.5); },
         [](Screens& s) { s.Tap("helpIKnow"); }, gone("HelpPage"), "TapStart", shows("EasyModeBanner")},
        {"notice in play", [](Screens& s) { s.Load("Playground"); s.Tap("btnHint"); },
         [](Screens& s) { s.Tap("DialogButton0"); }, gone("NativeDialog"), "btnPause", shows("PausedPanel")},
        {"pause panel", [](Screens& s) { s.Load("Playground"); s.Tap("btnPause"); s.Wait(1.5); },
         [](Screens& s) { s.Tap("btnContinue"); }, gone("PausedPanel"), "btnPause", shows("PausedPanel")},
        {"mode page", [](Screens& s) { s.Load("MainMenu"); s.Tap("TapStart"); s.Wait(1.5); },
         [](Screens& s) { s.Tap("btnHome"); }, gone("EasyModeBanner"), "btnHelp", shows("HelpPage")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(kShapes[2]);
        c.open(*this);
        c.close(*this);
        // Steps until the very first frame on which the panel is gone, at most 300 steps or 5
        // seconds. A fixed wait would give a leftover blocker time to vanish and hide the fault
        // this test looks for.
        for (int frame = 0; frame < 300 && !c.closed(*this); ++frame) e().Step(1.0 / 60);
        ASSERT_TRUE(c.closed(*this)) << orchard::DescribeScreen(e());
        Tap(c.target);
        Wait(2);
        EXPECT_TRUE(c.reached(*this)) << "the press on " << c.target << " was lost";
    }
}

}  // namespace

namespace {

// Pixels that differ between two frames in a box of `half` pixels round a screen point.
int ChangedAround(const engine::Image& a, const engine::Image& b, engine::Vec2 screen, int half) {
    int n = 0;
    // Screen points count y from the bottom and image rows from the top, so y is turned over: in a
    // 1280 pixel high frame, y 0 is row 1279.
    const int cx = static_cast<int>(screen.x), cy = a.height - 1 - static_cast<int>(screen.y);
    for (int y = std::max(0, cy - half); y < std::min(a.height, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(a.width, cx + half); ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

// A paid hint marks its pair in the picture, plainly, until the pair is linked or some
// seconds have passed.
TEST_F(Screens, AHintMarksItsPairInThePictureUntilALinkOrAFewSeconds) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "linked" : "waited");
        Make(kShapes[2]);
        // The hint is paid for, so the coins have to be there before the scene is played.
        orchard::Config::Of(e()).SetMyCoin(5000);
        orchard::Config::Of(e()).SetEnterFirstLevel(true);  // not the first play, which shows a pair by itself
        Load("Playground");
        orchard::Playground& play = *orchard::Playground::Instance.get();
        Tap("btnHint");
        Wait(0.3);
        orchard::Slot* a = play.map->lastLink1;
        orchard::Slot* b = play.map->lastLink2;
        ASSERT_TRUE(a && b);
        // What the mark adds to the picture: the frame with it, and without it.
        engine::GameObject* mark = e().Find("HintMark");
        ASSERT_NE(mark, nullptr);
        const engine::Image hinted = Frame();
        mark->SetActive(false);
        const engine::Image unmarked = Frame();
        mark->SetActive(true);
        // Half of 1.92 units in pixels, at 64 pixels a unit on this phone shape; a cell scale of 1
        // gives 61. The box is twice that on each side, so the limit of half * half / 2 asks for
        // an eighth of its pixels to change.
        const int half = static_cast<int>(1.92f * play.map->CellScale() * 64 * 0.5f);
        for (const orchard::Slot* s : {a, b})
            EXPECT_GT(ChangedAround(hinted, unmarked, e().WorldToScreen(s->Position), half), half * half / 2)
                << "the hinted fruit is not plainly framed";
        if (link) {
            TapAt(a->Position);
            TapAt(b->Position);
            Wait(0.1);
        } else {
            // The 0.3 seconds waited above come on top, so the full hint time has surely passed
            // when the mark is checked.
            Wait(orchard::Playground::kHintSeconds);
        }
        EXPECT_FALSE(mark->activeSelf()) << "the mark stays";
        // Only the waiting run looks at the fruits, as there the pair is still unlinked; after a
        // link the slots' fruits are not relied on.
        if (!link) {
            for (const orchard::Slot* s : {a, b})
                EXPECT_FALSE(s->Fruit->gameObject().GetComponent<engine::Animator>()->IsPlaying("Hint")) << "the fruit still glows";
        }
    }
}

}  // namespace

namespace {

// Where there are no adverts nothing stands in for them: after the menu has asked for its
// banner, the bottom rows of play are the play scene's own.
TEST_F(Screens, TheBottomOfPlayIsThePlaySceneOwnAfterTheMenuAskedForItsBanner) {
    for (const Shape& shape : {kShapes[2], kShapes[5]}) {
        SCOPED_TRACE(shape.name);
        Make(shape);
        Load("MainMenu");
        Load("Playground");
        const engine::Image play = Frame();
        std::vector<engine::GameObject*> others;
        // Finds what outlived the change of scene: active root objects that belong to a scene
        // other than play. Roots are enough, since hiding one hides its children too.
        e().ForEachObject([&](engine::GameObject& o) {
            if (!o.parent() && o.activeSelf() && o.scene() && o.scene()->name() != "Playground") others.push_back(&o);
        });
        for (engine::GameObject* o : others) o->SetActive(false);
        const engine::Image own = Frame();
        int differing = 0;
        // The bottom tenth: rows 1152 to 1279 on the phone, 2268 to 2519 on the 9x21 shape.
        for (int y = play.height * 9 / 10; y < play.height; ++y)
            for (int x = 0; x < play.width; ++x) differing += play.At(x, y) != own.At(x, y);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace

namespace {

// Adds the red, green and blue bytes, 0 to 765, and leaves out the lowest byte, which is alpha.
int Brightness(std::uint32_t p) { return static_cast<int>(p >> 24) + static_cast<int>((p >> 16) & 0xff) + static_cast<int>((p >> 8) & 0xff); }

// An overlay dims the whole screen, at every shape: each corner and the middle of each edge
// is darker with it than without it.
TEST_F(Screens, OverlaysDimTheWholeScreen) {
    struct Case {
        const char* name;
        std::function<void(Screens&)> open;
        const char* overlay;
    };
    // The lost game is reached by leaving play alone for 75 seconds, 4500 steps. If a round is
    // ever made longer than that, FailedPanel will be missing and this case fails before any pixel
    // is compared.
    const Case cases[] = {
        {"play paused", [](Screens& s) { s.Load("Playground"); s.Tap("btnPause"); s.Wait(1.8); }, "PausedPanel"},
        {"play lost", [](Screens& s) { s.Load("Playground"); s.Wait(75); }, "FailedPanel"},
        {"notice", [](Screens& s) { s.Load("Playground"); s.Tap("btnHint"); s.Wait(0.5); }, "NativeDialog"},
        {"1010 paused", [](Screens& s) { s.Load("1010game"); s.Key(engine::Key::Escape); s.Wait(0.5); }, "stopUi"},
        {"PopStar paused", [](Screens& s) { s.Load("PopStar", 3.5); s.Key(engine::Key::Escape); s.Wait(1); }, "PausePanel"},
    };
    for (const Shape& shape : {kShapes[0], kShapes[2], kShapes[5]})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + shape.name);
            Make(shape);
            orchard::Config::Of(e()).SetEnterFirstLevel(true);
            c.open(*this);
            engine::GameObject* overlay = e().Find(c.overlay);
            ASSERT_NE(overlay, nullptr);
            const engine::Image with = Frame();
            overlay->SetActive(false);
            const engine::Image without = Frame();
            overlay->SetActive(true);
            // Samples lie two pixels in from every edge: at width 720 the columns are 2 and 717.
            // The comparison is strict, so a spot that is black even without the overlay would
            // fail.
            const int W = with.width - 3, H = with.height - 3;
            for (const auto& [x, y] : {std::pair{2, 2}, std::pair{W, 2}, std::pair{2, H}, std::pair{W, H}, std::pair{W / 2, 2},
                                       std::pair{W / 2, H}, std::pair{2, H / 2}, std::pair{W, H / 2}})
                EXPECT_LT(Brightness(with.At(x, y)), Brightness(without.At(x, y))) << "not dimmed at " << x << "," << y;
        }
}

}  // namespace
