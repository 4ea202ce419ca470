// View tests: what the scene shows of the board's moves (objects, tweens, states, templates).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SceneBoardFixture.h"
#include "ShiftCases.h"
#include "engine/Behaviour.h"
#include "link/LevelCheck.h"

namespace orchard {
namespace {

using testing::BoardFixture;
using testing::Dealt;
using testing::Level;
using testing::PatternCase;

// Rows are drawn top first, so 4i is cell (1, 1) and the plain 4 is (2, 0). The test calls DoHint
// without calling FindCanLink first, and a frozen fruit counts as half of a pair to hint.
TEST(FindCanLink, TheHintShowsTheTwoFruitsLeft) {
    BoardFixture board(R"(
        . 4i .
        . . 4
    )");
    board.map.DoHint();
    EXPECT_TRUE(board.FruitPlayed(1, 1, "Hint"));
    EXPECT_TRUE(board.FruitPlayed(2, 0, "Hint"));
}

// The board has no empty cell, which is what lets the loop read Fruit on each slot without a
// check.
TEST(DoHint, PlaysOnTheFoundPairOnly) {
    BoardFixture board(R"(
        1 2 1 3
        2 3 4 4
    )");
    board.map.DoHint();
    // Counting over the whole board is what catches a third fruit that plays the hint; checking
    // the pair alone would miss it. Cell (3, 0) holds one of the two 4s, so with a count of 2 the
    // other is its partner at (2, 0).
    int hinted = 0;
    for (const Slot& s : board.map.Slots)
        hinted += s.Fruit->gameObject().GetComponent<engine::Animator>()->HasPlayed("Hint");
    EXPECT_EQ(hinted, 2);
    EXPECT_TRUE(board.FruitPlayed(3, 0, "Hint"));
}

TEST(DoRefresh, TheFruitsFollowTheShuffleAndTheTilesStay) {
    BoardFixture board(R"(
        1 2g . 3i
        S 4h 5 .
        1 2 # 3
    )", "", 7);
    Map& map = board.map;
    // Tiles are noted by slot index, so the later comparison shows that the same tile object
    // stayed on the same cell, which a comparison of sets would not.
    std::vector<engine::GameObject*> tiles;
    for (const Slot& s : map.Slots) tiles.push_back(s.Seg.get());
    // No engine step runs between the five shuffles, so a later one starts while the fruits have
    // yet to move for the one before. They must end where the last shuffle put them.
    for (int round = 0; round < 5; ++round) map.DoRefresh();
    for (std::size_t i = 0; i < map.Slots.size(); ++i) EXPECT_EQ(map.Slots[i].Seg.get(), tiles[i]);
    board.Settle(1);
    for (const Slot& s : map.Slots)
        if (s.occupied()) {
            // Position is the cell's own place in the world, and a finished tween may miss it by a
            // rounding error, hence a tolerance instead of equality.
            EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
        }
}

TEST(DoBomb, TheBombedFruitsVanishAndTheirTilesGo) {
    BoardFixture board(R"(
        3 1 3i
        2 3h 3
    )", "3");
    Slot& tapped = *board.map.GetSlot(0, 1);
    // Both handles are taken before the bomb changes the board. A Ref turns false once its object
    // is destroyed, which is how the checks below see the tile and the fruit go.
    engine::Ref<engine::GameObject> fruit = &tapped.Fruit->gameObject();
    engine::Ref<engine::GameObject> tile = tapped.Seg.get();
    board.map.DoBomb(tapped);
    EXPECT_TRUE(fruit->GetComponent<engine::Animator>()->HasPlayed("Vanish"));
    // The two objects leave at different times: by 0.5 s the tile is gone while the fruit is still
    // there for its Vanish animation, and by 0.5 + 0.7 = 1.2 s the fruit is gone too.
    board.Settle(0.5);
    EXPECT_FALSE(tile);
    EXPECT_TRUE(fruit);
    board.Settle(0.7);
    EXPECT_FALSE(fruit);
}

class PatternObjects : public ::testing::TestWithParam<PatternCase> {};

// The case gives its starting drawing and its move, with nothing waiting. The objects are held
// against the board's own slots, so this test does not say which cell a pattern should choose.
TEST_P(PatternObjects, EndOnTheirCells) {
    const PatternCase& c = GetParam();
    BoardFixture board(c.before, "", 1, c.move);
    board.map.DoMove();
    board.Settle();
    EXPECT_TRUE(board.ObjectsOnTheirCells());
}

// GoogleTest needs case names that are unique and made of letters, digits or underscores, so a new
// pattern case must be named that way.
INSTANTIATE_TEST_SUITE_P(Cases, PatternObjects, ::testing::ValuesIn(testing::ShiftPatterns()),
                         [](const auto& param) { return std::string(param.param.name); });

// The fruit's first move shows the corner it travels through.
TEST(Shift, SnakesAreSeenTurningThroughTheirCorner) {
    BoardFixture snake(R"(
        .  .  1
        .  .  .
    )", "", 1, MoveType::Zigzag);
    // The object is fetched before DoMove, because afterwards the fruit belongs to another slot.
    engine::GameObject& fruit = snake.map.GetSlot(2, 1)->Fruit->gameObject();
    snake.map.DoMove();
    // One short step leaves the fruit on the first leg of its walk. On a straight line to a cell
    // both left and below, x and y would change together, so an unchanged x shows the turn.
    snake.engine.Step(0.02);
    const engine::Vec2 p = fruit.WorldPosition();
    EXPECT_FLOAT_EQ(p.x, 2);  // downward first, to (2, 0)
    EXPECT_LT(p.y, 1);

    BoardFixture across(R"(
        .  1  .
        .  .  .
    )", "", 1, MoveType::Zigzag);
    engine::GameObject& second = across.map.GetSlot(1, 1)->Fruit->gameObject();
    across.map.DoMove();
    across.engine.Step(0.02);
    EXPECT_FLOAT_EQ(second.WorldPosition().y, 1);  // sideways first, to (0, 1)
    EXPECT_LT(second.WorldPosition().x, 1);
}

TEST(Shift, AStoppedShiftIsLogged) {
    for (const testing::LeavingWalk& c : testing::WalksThatLeaveTheGrid()) {
        BoardFixture board(c.board, "2", 1, c.move);
        // A drawing cannot carry a sequence, so a case that walks by one sets it here.
        // SequenceLength must be set with it, since the table and its used length are separate
        // fields.
        if (!c.sequence.empty()) {
            board.data.Sequence = c.sequence;
            board.data.SequenceLength = static_cast<int>(c.sequence.size());
        }
        board.map.DoMove();
        // The rules have no log and report through their BoardView; this checks that the report
        // arrives in the engine's log.
        EXPECT_TRUE(board.engine.log().Contains("shift stopped")) << MoveTypeName(c.move);
    }
}

TEST(Shift, DownAddsObjectsEndOnTheirCells) {
    // Three objects wait, a stake among them, and the drawing has one empty cell, so they cannot
    // all enter.
    BoardFixture board(R"(
        1  .
        1g 1
    )", "2 3 S", 1, MoveType::DownAdd);
    board.map.DoMove();
    board.Settle();
    EXPECT_TRUE(board.ObjectsOnTheirCells());
}

TEST(Shift, RandomAddsAreSeenGrowing) {
    for (MoveType move : {MoveType::NoneAdd1, MoveType::NoneAdd2}) {
        BoardFixture board(R"(
            . . 1
            1 . 1
        )", "1 1 1", 5, move);
        // Fetched while the fruit still sits in the waiting list, since it changes slots when it
        // enters.
        engine::GameObject& entering = board.map.SlotsAdd[0].Fruit->gameObject();
        board.map.DoMove();
        // Read with no engine step after DoMove: a growing fruit starts at a tenth of its size,
        // and a step would already have enlarged it.
        EXPECT_FLOAT_EQ(entering.localScale.x, 0.1f) << MoveTypeName(move);
    }
}

// Keeps the address of the slot last marked, null until the first call, so the test can tell the
// marker's move from the selection's and compare it with a board slot.
class MarkingSelection : public PlainSelection {
public:
    void PlaceMarker(const Slot& slot) override { marker = &slot; }
    const Slot* marker = nullptr;
};

TEST(Shift, TheSelectionFollowsItsFruitAndTheMarkerFollowsAfterTheWait) {
    BoardFixture board(R"(
        1g .
        .  1
    )", "", 1, MoveType::Down);
    MarkingSelection selection;
    selection.SetSelected(board.map.GetSlot(0, 1));
    board.map.selection = &selection;
    auto& host = board.engine.CreateObject("host").AddComponent<engine::Behaviour>();
    host.StartRoutine(ShiftAfterWait(board.map));
    EXPECT_EQ(selection.Selected(), board.map.GetSlot(0, 1));  // nothing before 0.4 s
    // The times straddle the 0.4 s wait: at 0.3 s the fruit is still in its old cell, and at 0.3 +
    // 0.15 = 0.45 s it has dropped to (0, 0) with both the selection and the marker.
    board.engine.Step(0.3);
    EXPECT_EQ(board.map.GetSlot(0, 1)->status, 1);
    board.engine.Step(0.15);
    EXPECT_EQ(selection.Selected(), board.map.GetSlot(0, 0));
    EXPECT_EQ(selection.marker, board.map.GetSlot(0, 0));
}

// Over the same random boards as the rules' invariants: each fruit object shows one cell and
// every object ends on its cell.
TEST(Shift, ObjectsFollowEveryPatternOverSeeds) {
    for (int type = 0; type < kMoveTypeCount; ++type) {
        const auto move = static_cast<MoveType>(type);
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            BoardFixture board(testing::RandomBoard(type, seed), testing::kRandomBoardWaiting, seed, move);
            // Set for every pattern, so the loop needs no special case for the ones that walk by a
            // sequence.
            board.data.Sequence = testing::kRandomBoardSequence;
            board.data.SequenceLength = static_cast<int>(testing::kRandomBoardSequence.size());
            board.map.DoMove();
            SCOPED_TRACE(std::string(MoveTypeName(move)) + " seed " + std::to_string(seed));
            std::set<const FruitItem*> objects;
            for (const Slot& s : board.map.Slots)
                if (s.occupied()) {
                    // insert reports false for a pointer it already holds, so two slots sharing
                    // one fruit fail here, before time passes and positions are looked at.
                    EXPECT_TRUE(objects.insert(s.Fruit.get()).second) << "a fruit object in two cells";
                }
            board.Settle();
            EXPECT_TRUE(board.ObjectsOnTheirCells());
        }
    }
}

TEST(Deal, AnUnsoundLevelIsLogged) {
    // The 5 ice and 3 hidden cells asked for would mark the whole 4 by 2 board. The deal leaves
    // out what it does not place, counts it in missingSpecials and warns, and the level still
    // loads.
    Dealt d(Level(4, 2, 0, 0, 5, 3));
    EXPECT_EQ(d.map.missingSpecials, 2);
    EXPECT_TRUE(d.engine.log().Contains("special cells left out"));
}

TEST(Setup, TilesAndFruitsAreNamedPlacedAndDropIn) {
    LevelData level = Level(3, 2, 1, 1, 1, 1);
    level.MapType[1] = 0;  // (1, 0) has no cell
    Dealt d(level, 4);
    d.map.InitSeg();
    d.map.InitFruits();
    EXPECT_EQ(d.engine.Find("Seg(1,0);"), nullptr);
    for (const Slot& s : d.map.Slots) {
        if (!s.occupied()) continue;
        ASSERT_TRUE(s.Fruit);
        ASSERT_TRUE(s.Seg);
        engine::GameObject& o = s.Fruit->gameObject();
        const std::string cell = "(" + std::to_string(s.X) + "," + std::to_string(s.Y) + ")";
        // For cell (0, 1), a fruit of kind 3 is named "fruit(0,1).3;", a stake "stake(0,1).1000;"
        // and the tile "Seg(0,1);".
        EXPECT_EQ(o.name(), s.isStake() ? "stake" + cell + ".1000;" : "fruit" + cell + "." + std::to_string(s.status) + ";");
        EXPECT_EQ(s.Seg->name(), "Seg" + cell + ";");
        // Tiles alternate like a chessboard: (1, 1) sums to 2 and plays a ToSeg2 state, while (0,
        // 1) sums to 1. An odd tile without grass plays none of the three states.
        const bool even = (s.X + s.Y) % 2 == 0;
        const bool grass = s.isSpecial == Slot::kGrass;
        auto* tile = s.Seg->GetComponent<engine::Animator>();
        EXPECT_EQ(tile->HasPlayed("ToSeg2"), even && !grass);
        EXPECT_EQ(tile->HasPlayed("ToSeg2Grass"), even && grass);
        EXPECT_EQ(tile->HasPlayed("ToSeg1Grass"), !even && grass);
        EXPECT_EQ(s.Fruit->ice(), s.isSpecial == Slot::kIce);
        if (!s.isStake()) {
            EXPECT_EQ(o.parent(), d.engine.Find("FruitBack"));
        }
        EXPECT_GT(o.WorldPosition().y, s.Position.y + 9);  // starts above the screen
    }
    // The parent is scaled, so fruits are compared by world position; their local positions would
    // not equal the cells.
    EXPECT_FLOAT_EQ(d.engine.Find("FruitBack")->localScale.x, 1.1f);
    // 25 steps of 0.05 s make 1.25 s, enough for the drop to finish.
    for (int i = 0; i < 25; ++i) d.engine.Step(0.05);
    for (const Slot& s : d.map.Slots)
        if (s.occupied()) {
            EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
        }
    // A waiting fruit keeps its place off the board, since no move has called it in.
    EXPECT_EQ(d.map.SlotsAdd[0].Fruit->gameObject().WorldPosition(), (engine::Vec2{-10, 12}));
}

TEST(Setup, TemplateNamesAndTheFallOff) {
    // Kinds below ten are padded to two digits.
    EXPECT_EQ(FruitTemplateName(3), "Prefabs/FruitItem03");
    EXPECT_EQ(FruitTemplateName(12), "Prefabs/FruitItem12");
    engine::Engine engine;
    // Registration comes first, because HasTemplate and Instantiate look the templates up by name.
    RegisterFruitLinkPrefabs(engine);
    // Every kind a level may deal has a face.
    for (int kind : {1, kMostFruitKinds}) EXPECT_TRUE(engine.resources().HasTemplate(FruitTemplateName(kind))) << kind;
    engine::GameObject* o = engine.Instantiate(FruitTemplateName(7));
    ASSERT_NE(o, nullptr);
    auto* fruit = o->GetComponent<FruitItem>();
    ASSERT_NE(fruit, nullptr);
    fruit->SetIce(true);
    EXPECT_TRUE(fruit->ice());
    fruit->Drop();
    EXPECT_EQ(fruit->gravity, -1);
    // The limit of 200 steps, 4 s in all, makes a fall that does not end fail the next check
    // instead of hanging the test. Gravity returns to 0 once the fruit is below the floor.
    for (int i = 0; i < 200 && fruit->gravity != 0; ++i) engine.Step(0.02);
    EXPECT_EQ(fruit->gravity, 0);
    EXPECT_LT(o->WorldPosition().y, FruitItem::kFallFloor);
}

}  // namespace
}  // namespace orchard
