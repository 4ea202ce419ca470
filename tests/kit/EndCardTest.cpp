/*
 * Tests how an end card turns presses into an answer, first with hand-made presses and clock
 * readings and then with taps and keys that pass through a running engine. The hand-made cases
 * drive Open, Answer and Close directly, so they need no scene and can put a press at any time and
 * frame. The last test goes through Read with a Behaviour from the scene, and steps the engine
 * after each change of input before it reads the answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "kit/EndCard.h"

using orchard::CardAnswer;
using orchard::CardPresses;
using orchard::EndCard;

namespace {

// Time and frame are set apart from each other, so a case can place a press in the very frame the
// card opened in, or at a chosen time after it.
engine::Clock At(double time, std::int64_t frame) {
    engine::Clock clock;
    clock.time = time;
    clock.frameCount = frame;
    return clock;
}

}  // namespace

TEST(EndCard, AnswersOnlyOnceItHasSettledAndOnlyForItsButtonsOrKeys) {
    // The last value is the settling time in seconds. For a card opened at 2.0, a press at 2.29
    // has waited 0.29 and is refused, while one at 2.31 has waited 0.31 and counts.
    const EndCard::Buttons buttons{"Restart", "Back", false, 0.3};
    struct Case {
        const char* what;
        CardPresses presses;
        double time;
        std::int64_t frame;
        CardAnswer expected;
    };
    // The card opens at 2.0 s in frame 100.
    const Case cases[] = {
        {"a tap on its default button", {"Restart", false, false}, 2.5, 130, CardAnswer::Default},
        {"a tap on its other button", {"Back", false, false}, 2.5, 130, CardAnswer::Other},
        {"Return or Space", {std::nullopt, true, false}, 2.5, 130, CardAnswer::Default},
        {"the back key", {std::nullopt, false, true}, 2.5, 130, CardAnswer::Other},
        {"the back key beats Return in one frame", {std::nullopt, true, true}, 2.5, 130, CardAnswer::Other},
        {"a tap on something else", {"Board", false, false}, 2.5, 130, CardAnswer::None},
        {"a press on no object", {"", false, false}, 2.5, 130, CardAnswer::None},
        {"nothing pressed", {}, 9.0, 500, CardAnswer::None},
        {"the frame it opened in, even at once", {"Restart", true, false}, 2.0, 100, CardAnswer::None},
        {"its first moment", {"Restart", true, true}, 2.29, 117, CardAnswer::None},
        {"just after its first moment", {"Restart", false, false}, 2.31, 118, CardAnswer::Default},
    };
    EndCard card(buttons);
    card.Open(At(2.0, 100));
    // One card answers all the cases in turn, so an answer neither closes it nor uses it up. The
    // times need not rise either: the case at 9.0 s comes before one at 2.0 s.
    for (const Case& c : cases) EXPECT_EQ(card.Answer(c.presses, At(c.time, c.frame)), c.expected) << c.what;

    card.Close();
    EXPECT_EQ(card.Answer({"Restart", true, true}, At(9, 500)), CardAnswer::None) << "a closed card answers nothing";
    EndCard never(buttons);
    EXPECT_EQ(never.Answer({"Restart", true, true}, At(9, 500)), CardAnswer::None) << "nor one never opened";
}

TEST(EndCard, ACardWithoutAnOtherButtonOrTakingTapsAnywhere) {
    // A card whose whole face is its default button; the back key still answers Other.
    EndCard anywhere({"Again", "", true, 1.0});
    anywhere.Open(At(0, 1));
    EXPECT_EQ(anywhere.Answer({"Board", false, false}, At(0.5, 30)), CardAnswer::None);
    // The settling time of 1.0 s has passed exactly here, and the press already counts, so the
    // limit itself is included.
    EXPECT_EQ(anywhere.Answer({"Board", false, false}, At(1.0, 61)), CardAnswer::Default);
    // An empty name is a press that hit no object, and with taps taken anywhere it counts too.
    // std::nullopt in the next case means there was no tap at all.
    EXPECT_EQ(anywhere.Answer({"", false, false}, At(1.0, 61)), CardAnswer::Default);
    EXPECT_EQ(anywhere.Answer({std::nullopt, false, true}, At(1.0, 61)), CardAnswer::Other);
    // An empty other button is not the name of a press on no object.
    EndCard plain({"Again", "", false, 0});
    plain.Open(At(0, 1));
    EXPECT_EQ(plain.Answer({"", false, false}, At(1, 2)), CardAnswer::None);
}

// The card reads the engine's taps and keys, and none that an overlay takes.
TEST(EndCard, ReadsTheScenesTapsAndKeysButNotAnOverlays) {
    engine::Engine e;
    e.scenes().Register("Game", [](engine::SceneBuilder& scene) {
        scene.Camera();
        auto& restart = scene.Object("Restart");
        restart.AddComponent<engine::Collider2D>().size = {2, 2};
        scene.Object("Reader").AddComponent<engine::Behaviour>();
    });
    e.scenes().Register("Overlay", [](engine::SceneBuilder& scene) {
        scene.MarkOverlay();
        scene.Object("Cover");
    });
    e.scenes().LoadNow("Game");
    e.Step(1.0 / 60);
    const engine::Behaviour& reader = *e.Find("Reader")->GetComponent<engine::Behaviour>();
    EndCard card({"Restart", "Back"});
    card.Open(e.clock());
    // Thirty steps are about 0.5 s, which carries the clock past the opening frame and the card's
    // default settling time. Without them the Space press below would read None.
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);

    e.input().KeyDown(engine::Key::Space);
    e.Step(1.0 / 60);
    EXPECT_EQ(card.Read(reader), CardAnswer::Default);
    e.input().KeyUp(engine::Key::Space);
    e.Step(1.0 / 60);
    // With the key up and a frame gone by, the earlier answer is not kept: Read speaks for the
    // current frame.
    EXPECT_EQ(card.Read(reader), CardAnswer::None);

    // The pointer works in screen points, so the collider's centre is converted first.
    const engine::Vec2 restart = e.WorldToScreen(e.Find("Restart")->GetComponent<engine::Collider2D>()->WorldCenter());
    e.input().PointerDown(0, restart);
    e.Step(1.0 / 60);
    EXPECT_EQ(card.Read(reader), CardAnswer::Default);
    e.input().PointerUp(0, restart);
    e.Step(1.0 / 60);

    e.scenes().LoadNow("Overlay", true);
    e.input().KeyDown(engine::Key::Escape);
    e.Step(1.0 / 60);
    EXPECT_EQ(card.Read(reader), CardAnswer::None) << "the back key belongs to the overlay";
}
