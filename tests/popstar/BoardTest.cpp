/*
 * Plays pops and level ends on a PopStarMap in an engine stepped by hand, and checks what becomes
 * visible and when. The model works out each move first: Pop and EndLevel change its board at once
 * and return plans, and DoPop or DoLevelEnd then plays those plans over many frames as a routine
 * on a bare behaviour. The recording host stamps sounds, scores and the end of the level with the
 * engine's clock, so the tests can compare them with expected times. A test builds a board,
 * selects through the model, starts the routine and steps frames until isPoping falls.
 */
#include <gtest/gtest.h>

#include "popstar/BoardPicture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "popstar/PopStarItem.h"
#include "popstar/PopStarMap.h"
#include "popstar/PopStarModel.h"

using namespace orchard::popstar;

namespace {

// Waits end on a whole step, so 0.1 s takes 6 frames and 0.01 s takes one. The time tolerances in
// the tests allow for this rounding.
constexpr double kFrame = 1.0 / 60;

// The game as the board sees it: it records what the board asks of it, and when.
class RecordingHost : public PopStarHost {
public:
    explicit RecordingHost(engine::Engine& e) : engine_(e) {}

    // delay is what the board passed along with the score; at is the clock when the call came.
    struct Added {
        int score;
        double delay;
        double at;
    };
    std::vector<Added> added;
    std::vector<double> pops, landings;
    std::vector<double> levelDone;
    // Not owned: the label belongs to an engine object that SetUp creates, and it is null until
    // then.
    engine::Label* bonus = nullptr;

    // Any sound other than Pop is filed as a landing.
    void PlayBoardSound(Sound sound) override { (sound == Sound::Pop ? pops : landings).push_back(engine_.clock().time); }
    engine::Label* BonusLabel() override { return bonus; }
    engine::Vec2 ScoreTarget() const override { return {0, 8}; }
    void AddScore(int score, double delay) override { added.push_back({score, delay, engine_.clock().time}); }
    void LevelDone() override { levelDone.push_back(engine_.clock().time); }

    // Forgets what was recorded; the bonus label stays.
    void Reset() {
        // Tests that loop over cases share one host and count its records from zero, so they call
        // this before each case.
        added.clear();
        pops.clear();
        landings.clear();
        levelDone.clear();
    }

    int Total() const {
        int sum = 0;
        for (const auto& a : added) sum += a.score;
        return sum;
    }

private:
    engine::Engine& engine_;
};

// Adds nothing to Behaviour; the tests need an object on which to start the board's routines.
class Runner : public engine::Behaviour {};

// HasPlayed is asked about these states by name, so the names given here must match those the
// board plays.
engine::Animator& AnimatorWith(engine::GameObject& o, std::initializer_list<const char*> states) {
    auto& animator = o.AddComponent<engine::Animator>();
    animator.AddState({"Idle", 0.1, true, nullptr, ""});
    for (const char* s : states) animator.AddState({s, 0.3, false, nullptr, ""});
    return animator;
}

// One board on the screen in an engine of its own, with plain stand-ins for the star and label
// templates, and the game whose moves it plays.
class PopStarBoardTest : public ::testing::Test {
protected:
    // Static because it initialises engine_ while the fixture is still being built. The fixed seed
    // makes the engine's random draws repeat from run to run.
    static engine::Engine::Options Seeded() {
        engine::Engine::Options options;
        options.seed = 5;
        return options;
    }

    void SetUp() override {
        auto& resources = engine_.resources();
        // The templates capture the name by value, since they are called long after this loop has
        // ended.
        for (const char* fx : PopStarSlot::FXList)
            resources.AddTemplate(std::string("Prefabs/PopStar/") + fx,
                                  [fx](engine::Engine& e, engine::GameObject* parent) -> engine::GameObject& { return e.CreateObject(fx, parent); });
        for (const char* text : {"AddScoreText", "AddScoreTextEnd"})
            resources.AddTemplate(std::string("Prefabs/PopStar/") + text, [text](engine::Engine& e, engine::GameObject* parent) -> engine::GameObject& {
                auto& o = e.CreateObject(text, parent);
                o.AddComponent<engine::Label>("", 0.5f);
                return o;
            });
        engine_.CreateObject("UI Root").localScale = {20.0f / 2048, 20.0f / 2048};
        auto& bonus = engine_.CreateObject("BonusState");
        // Ten units to the left counts as out of sight. The level-end test expects x near 0 while
        // the end plays and below -9 afterwards.
        bonus.localPosition = {-10, 3.3f};
        host_.bonus = &bonus.AddComponent<engine::Label>("", 0.5f);
        AnimatorWith(bonus, {"ScoreIdle", "ScoreShowBonus"});
        runner_ = &engine_.CreateObject("Runner").AddComponent<Runner>();
        Frames(1);
    }

    // A game on a board of these colours, with a star object in every slot.
    PopStarMap& MakeBoard(const Board& board) {
        // Deal has to come before Restore: the deal draws the sweep order, and Restore then swaps
        // in the wanted board while keeping that order. The fixed seed gives each board the same
        // sweep.
        engine::Random random(5);
        model_.Deal(random);
        model_.Restore({1, 0, board});
        // A second call destroys the previous map, so a reference returned earlier must not be
        // used after it.
        map_ = std::make_unique<PopStarMap>(engine_, host_, geometry_);
        // Empty slots get a star object too, so a new board adds 100 objects named "star" whatever
        // its picture shows.
        for (PopStarSlot& slot : map_->slots) {
            auto& star = engine_.CreateObject("star");
            star.SetWorldPosition(slot.GetPosition());
            auto& item = star.AddComponent<PopStarItem>();
            AnimatorWith(star, {"StarSelect", "StarVanish"});
            item.Star = &engine_.CreateObject("Star", &star).AddComponent<engine::SpriteRenderer>();
            item.SelectFrame = &engine_.CreateObject("SelectFrame", &star).AddComponent<engine::SpriteRenderer>();
            item.SelectFrame->enabled = false;
            slot.Star = &star;
            slot.StarItem = &item;
        }
        return *map_;
    }
    PopStarMap& MakeBoard(const char* picture) { return MakeBoard(BoardOf(picture)); }
    // The model decides what is selected and the map merely shows it, so the model has to be asked
    // first. A lone star or an empty slot leaves an empty selection, which takes the frames away.
    void Select(int x, int y) {
        model_.Select(IndexOf(x, y));
        map_->ShowSelection(model_.selected());
    }
    // Whether each slot's star has begun to vanish.
    using StarObjects = std::vector<engine::Ref<engine::GameObject>>;
    // Whether each slot's star has begun to vanish (or is gone).
    static Mask Vanishing(const StarObjects& stars) {
        // Bit i belongs to entry i of the list, which is slot i only when the list came from
        // Stars. The null test comes first because a destroyed star has no animator to ask.
        Mask m{};
        for (std::size_t i = 0; i < stars.size(); ++i)
            m[i] = !stars[i] || stars[i]->GetComponent<engine::Animator>()->HasPlayed("StarVanish");
        return m;
    }
    // Taken before a pop, so that entry i goes on naming the star that began in slot i, whatever
    // slot.Star points to later.
    static StarObjects Stars(PopStarMap& map) {
        StarObjects stars;
        for (PopStarSlot& slot : map.slots) stars.emplace_back(slot.Star);
        return stars;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(kFrame);
    }
    // Rounds to the nearest whole frame. Without the 0.5, a quotient such as 5.9999 for 0.1 s
    // would be cut to 5 frames.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    double Now() const { return engine_.clock().time; }
    // Destroyed objects may still be visited, so they are skipped. An object of this name must
    // carry a Label, as the SetUp templates do.
    std::vector<std::string> Texts(const std::string& name) {
        std::vector<std::string> texts;
        engine_.ForEachObject([&](engine::GameObject& o) {
            if (o.name() == name && !o.destroyed()) texts.push_back(o.GetComponent<engine::Label>()->text);
        });
        return texts;
    }
    // Read from the slots and not from the model, so that comparing it with model_.selected()
    // tests the display.
    Mask Selected(const PopStarMap& map) {
        Mask m{};
        for (std::size_t i = 0; i < map.slots.size(); ++i) m[i] = map.slots[i].isSelected();
        return m;
    }

    // The order of these members matters: engine_ is built before host_, which keeps a reference
    // to it, and map_ comes last so that it is destroyed before the engine, host and geometry it
    // was given.
    engine::Engine engine_{Seeded()};
    RecordingHost host_{engine_};
    PopStarGeometry geometry_;
    PopStarModel model_;
    Runner* runner_ = nullptr;
    std::unique_ptr<PopStarMap> map_;
};

// The 3s at (1,8), (2,8) and (2,9) join. The 3 at (0,9) touches just a 2 and a 5, so it stays
// alone despite its colour.
constexpr const char* kThreeAndTwo = R"(
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    4 . . . . . . . . .
    2 3 3 . . . . . . .
    3 5 3 . . . . . . 1)";

}  // namespace

TEST_F(PopStarBoardTest, TheSelectionShowsAsFramesAndEveryNewlyFramedStarPlaysItsSelect) {
    PopStarMap& map = MakeBoard(kThreeAndTwo);
    Select(2, 9);
    EXPECT_EQ(PictureOf(Selected(map)), PictureOf(model_.selected()));
    EXPECT_EQ(CountOf(Selected(map)), 3);
    // (1,8) belongs to the group though it was not the slot tapped; (0,8) is a 2 beside it.
    EXPECT_TRUE(map.GetSlot(1, 8).Star->GetComponent<engine::Animator>()->HasPlayed("StarSelect"));
    EXPECT_FALSE(map.GetSlot(0, 8).Star->GetComponent<engine::Animator>()->HasPlayed("StarSelect"));

    // A lone star takes the old frames away and shows none.
    Select(0, 9);
    EXPECT_EQ(CountOf(Selected(map)), 0);
}

// Eleven stars. Popping the three 3s makes column 1 fall by one and empties column 2, so this one
// pop needs both a fall and a shift.
constexpr const char* kPlayGoesOn = R"(
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . 1 . . . . . . . .
    4 4 . . . . . . . .
    2 3 3 . . . . . . .
    3 5 3 . . . . . 1 1)";

// The 1s from columns 8 and 9 have closed up to columns 2 and 3. They are still a pair, so the
// level goes on.
constexpr const char* kAfterThePop = R"(
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    4 1 . . . . . . . .
    2 4 . . . . . . . .
    3 5 1 1 . . . . . .)";

TEST_F(PopStarBoardTest, APopSweepsTheGroupStarByStarThenTheRestFallsAndShiftsLeft) {
    PopStarMap& map = MakeBoard(kPlayGoesOn);
    Select(1, 8);
    ASSERT_EQ(model_.SelectedNumber(), 3);
    // The sweep order covers the whole board, so it is narrowed to the group here. This has to
    // happen before Pop, which clears the selection.
    std::vector<int> order;
    for (int k : model_.sweepOrder())
        if (model_.IsSelected(k)) order.push_back(k);
    const StarObjects stars = Stars(map);

    const double start = Now();
    std::vector<int> popped;
    runner_->StartRoutine(map.DoPop(model_.Pop()));
    // The limit of 5 s turns a sequence that never finishes into a failed test instead of a hang.
    while (map.isPoping && Now() - start < 5) {
        Frames(1);
        const Mask vanishing = Vanishing(stars);
        // Looking after each frame keeps the real order, because pops are 6 frames apart. Two
        // stars that began to vanish within one frame would be noted in the expected order and
        // could hide a mistake.
        for (int k : order)
            if (vanishing[static_cast<std::size_t>(k)] && std::find(popped.begin(), popped.end(), k) == popped.end()) popped.push_back(k);
    }
    const double took = Now() - start;
    EXPECT_EQ(popped, order) << "the group is swept in the board's random order";
    // 0.01, three pops 0.1 apart, 0.1, the fall and 0.2, the shift and 0.2; in whole frames.
    EXPECT_NEAR(took, 0.81, 0.03);
    ASSERT_EQ(host_.pops.size(), 3u);
    EXPECT_NEAR(host_.pops[1] - host_.pops[0], 0.1, 0.01);
    EXPECT_NEAR(host_.pops[2] - host_.pops[1], 0.1, 0.01);
    EXPECT_EQ(host_.landings.size(), 2u) << "one for the fall, one for the shift";

    ASSERT_EQ(host_.added.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The i-th star swept brings StarScore(i), so the score depends on the place in the sweep
        // and not on the slot. The three add up to the group's 45.
        EXPECT_EQ(host_.added[static_cast<std::size_t>(i)].score, StarScore(i));
        EXPECT_EQ(host_.added[static_cast<std::size_t>(i)].delay, 0.5);
    }
    EXPECT_EQ(host_.Total(), GroupScore(3));

    EXPECT_FALSE(map.isPoping);
    EXPECT_TRUE(host_.levelDone.empty());
    // Every star object stands where the game's board has its star, and the popped ones are gone.
    Wait(0.6);
    int left = 0;
    for (PopStarSlot& slot : map.slots) {
        // Slots that are empty on the model's board are passed over, since their star objects
        // stand for nothing.
        if (model_.board()[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))] == 0) continue;
        ++left;
        ASSERT_TRUE(slot.Star) << slot.xIndex << "," << slot.yIndex;
        EXPECT_NEAR(slot.Star->WorldPosition().x, slot.GetPosition().x, 1e-4);
        EXPECT_NEAR(slot.Star->WorldPosition().y, slot.GetPosition().y, 1e-4);
    }
    EXPECT_EQ(left, 8);
    EXPECT_EQ(engine_.FindAll("star").size(), 100u - 3u);
}

TEST_F(PopStarBoardTest, SpeedUpDropsTheShortWaitsOfTheRestOfTheSequence) {
    const struct {
        const char* name;
        int popsBeforeSpeedUp;  // -1: never
        double took;
    } cases[] = {
        {"without SpeedUp", -1, 0.81},
        {"SpeedUp from the start", 0, 0.017},
        {"SpeedUp after the first pop", 1, 0.117},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.Reset();
        PopStarMap& map = MakeBoard(kPlayGoesOn);
        Select(1, 8);
        if (c.popsBeforeSpeedUp == 0) map.SpeedUp = true;
        const double start = Now();
        runner_->StartRoutine(map.DoPop(model_.Pop()));
        while (map.isPoping && Now() - start < 5) {
            Frames(1);
            // With -1 neither this test nor the one before the start holds, so that case keeps the
            // full timing.
            if (c.popsBeforeSpeedUp > 0 && static_cast<int>(host_.pops.size()) == c.popsBeforeSpeedUp) map.SpeedUp = true;
        }
        EXPECT_NEAR(Now() - start, c.took, 0.02);
        EXPECT_EQ(host_.Total(), 45) << "every star still scores";
        EXPECT_FALSE(map.SpeedUp) << "the next sequence keeps its timing";
        // The stars still end in their slots.
        Wait(0.5);
        // This star is the right-hand 1, which had the longest way to go: six columns, from 9 to
        // 3.
        EXPECT_NEAR(map.GetSlot(3, 9).Star->WorldPosition().x, map.GetSlot(3, 9).GetPosition().x, 1e-4);
    }
}

TEST_F(PopStarBoardTest, ASecondPopPlannedBehindTheFirstWaitsAndShowsNothingWhenItsGroupIsGone) {
    PopStarMap& map = MakeBoard(kPlayGoesOn);
    Select(1, 8);
    runner_->StartRoutine(map.DoPop(model_.Pop()));
    // The first Pop has already cleared the selection and changed the model's board, so this plan
    // is empty. Its routine starts while the first is still playing and must add no sound or
    // score.
    runner_->StartRoutine(map.DoPop(model_.Pop()));
    Wait(2);
    EXPECT_FALSE(map.isPoping);
    EXPECT_EQ(host_.added.size(), 3u);
    EXPECT_EQ(host_.pops.size(), 3u);
    EXPECT_EQ(PictureOf(model_.board()), PictureOf(BoardOf(kAfterThePop)));
}

namespace {

// A pair of 1s at the bottom left, and `left` stars that no pop can join: twos and threes
// alternating along the bottom row from column 2, then in the row above.
Board EndBoard(int left) {
    Board board{};
    board[IndexOf(0, 9)] = board[IndexOf(1, 9)] = 1;
    for (int i = 0; i < left; ++i) {
        // Colour follows the parity of x + y, like a chessboard, so neighbours differ: (2,9) is a
        // 2, (3,9) a 3, and the ninth star, at (2,8), a 3 above a 2. Once the pair is popped, the
        // rest shifts by two columns together and stays unjoinable. There is room for 80 stars.
        const int x = 2 + i % 8, y = 9 - i / 8;
        board[IndexOf(x, y)] = (x + y) % 2 ? 2 : 3;
    }
    return board;
}

}  // namespace

TEST_F(PopStarBoardTest, TheLevelEndsWithTheBlinkThenABonusForFewStarsLeft) {
    const struct {
        int left;
        const char* lastLabel;
    } cases[] = {
        {0, ""},
        {1, "1 star left, Add score = 1980"},
        {10, "10 stars left, Add score = 0"},
        {11, "10 stars left, Add score = 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " stars left");
        host_.Reset();
        // Contains matches part of a line, and "Star = 1" is also the start of "Star = 10", so the
        // log must hold nothing but this case.
        engine_.log().Clear();
        PopStarMap& map = MakeBoard(EndBoard(c.left));
        // Collected before the pop, so it holds the pair as well as the leftovers: left + 2 stars.
        StarObjects starred;
        for (PopStarSlot& slot : map.slots)
            if (model_.board()[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))] > 0) starred.emplace_back(slot.Star);
        Select(0, 9);
        ASSERT_EQ(model_.SelectedNumber(), 2);
        // SpeedUp leaves the blink and the bonus as slow as ever.
        map.SpeedUp = true;
        const double start = Now();
        // Pop needs a statement of its own. EndLevel has to see the board after the pop, and the
        // order in which two arguments of one call are evaluated is not fixed.
        PopPlan pop = model_.Pop();
        ASSERT_FALSE(pop.canContinue);
        runner_->StartRoutine(map.DoPop(std::move(pop), model_.EndLevel()));
        Wait(0.5);
        EXPECT_TRUE(map.isPoping) << "the end sequence holds the board";
        EXPECT_NEAR(host_.bonus->gameObject().WorldPosition().x, 0, 1e-4);
        std::vector<std::string> endTexts;
        while (map.isPoping && Now() - start < 10) {
            Frames(1);
            // The third score is the end bonus, after the two stars of the pair. The floating text
            // is read while the sequence is still running.
            if (host_.added.size() == 3 && endTexts.empty()) endTexts = Texts("AddScoreTextEnd");
        }

        // One leftover star takes 0.3 s and those past the tenth take none, so 10 and 11 stars
        // both give 3 s. The total adds the sped-up pop of one frame, 1 s of blinking and 2.1 s at
        // the close: about 6.12 s.
        const double sweep = 0.3 * std::min(c.left, 10);
        ASSERT_EQ(host_.levelDone.size(), 1u);
        EXPECT_NEAR(host_.levelDone[0] - start, 0.017 + 1.0 + sweep + 2.1, 0.05);
        EXPECT_EQ(host_.bonus->text, c.lastLabel);
        EXPECT_TRUE(engine_.log().Contains("Game Ended， Remaining Star = " + std::to_string(c.left)));
        ASSERT_EQ(host_.added.size(), 3u);
        // The bonus is reported even when it is 0, as with 10 stars left, but then no floating
        // text appears.
        EXPECT_EQ(host_.added[2].score, EndBonus(c.left));
        EXPECT_EQ(host_.added[2].delay, 1.8);
        EXPECT_EQ(host_.pops.size(), 2u + static_cast<std::size_t>(c.left));
        if (c.left == 11) {
            // Entries 0 and 1 are the pair, so 11 is the tenth leftover and 12 the eleventh. Both
            // come in the same frame and read the same clock, hence the exact comparison.
            EXPECT_EQ(host_.pops[12], host_.pops[11]) << "past the tenth, stars pop at once";
        }
        EXPECT_EQ(endTexts, EndBonus(c.left) > 0 ? std::vector<std::string>{"+" + std::to_string(EndBonus(c.left))}
                                                               : std::vector<std::string>{});
        Wait(0.5);
        EXPECT_EQ(CountOf(Vanishing(starred)), static_cast<int>(starred.size())) << "every star is gone";
        EXPECT_EQ(PictureOf(model_.board()), PictureOf(Board{}));
        EXPECT_LT(host_.bonus->gameObject().WorldPosition().x, -9) << "the bonus label is out of sight again";
        Wait(1);
    }
}

TEST_F(PopStarBoardTest, TheBlinkHidesTheStarsOnEvenStepsAndEndsWithThemShown) {
    PopStarMap& map = MakeBoard(EndBoard(3));
    PopStarItem& item = *map.GetSlot(2, 9).StarItem;
    runner_->StartRoutine(map.DoLevelEnd(model_.EndLevel()));
    // Read before any frame has run: the routine does its first step, which hides the stars,
    // inside StartRoutine.
    std::vector<bool> seen{item.Star->enabled};
    // Ten readings 0.1 s apart, steps 0 to 9. The last comes at 0.9 s, before the blink's full
    // second is over and the leftovers begin to pop.
    for (int step = 1; step < 10; ++step) {
        Wait(0.1);
        seen.push_back(item.Star->enabled);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false, true, false, true}));
}
