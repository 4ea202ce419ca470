// Model against scene: the board alone and the play scene, played from one seed, agree.
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "playground/PlayFixture.h"

// The board alone and the play scene, dealt from one seed and played pair by pair, must be
// in the same state after every move: the scene only shows what the board decides.

namespace orchard::testing {
namespace {

struct SameGameCase {
    const char* name;
    const char* move;
    const char* extra;
    std::uint64_t seed;
};

// Waiting fruits, stakes, ice and hidden fruits.
constexpr const char* kAll = "ADD 8\nSTAKE 2\nICE 2\nHIDE 2\n";

void PrintTo(const SameGameCase& c, std::ostream* os) { *os << c.name; }

class BoardAndScene : public PlayFixture, public ::testing::WithParamInterface<SameGameCase> {
protected:
    // The state the two must share: the cells, the waiting fruits still to enter and the counts.
    static std::string StateOf(const Map& map) {
        return DrawOf(map, map.data()) + "waiting " + std::to_string(map.RemainingWait) + " remaining " +
               std::to_string(map.remainingBlocks) + " frozen " + std::to_string(map.nIce);
    }

    // Waits until the next smile of the scene's clock is a second away or more: a smile draws
    // from the random source the board shares, so a move must not straddle one.
    void ClearOfTheNextSmile() {
        for (int i = 0; i < 120 && Play().millisLeft() % 4000 < 1000; ++i) Frames(1);
    }
};

TEST_P(BoardAndScene, PlayTheSameGamePairByPair) {
    const SameGameCase& c = GetParam();
    WriteLevels("Challenge1", LevelBlock(1, 6, 6, c.extra, 900, 800, 700, c.move));
    MakeEngine(3, 1, c.seed);
    Start();
    ASSERT_EQ(Play().State, GameState::Playing);

    LevelData data = Board().data();
    engine::Random random(c.seed);
    Map board(random, data);
    board.InitMap();
    board.InitSeg();
    board.InitFruits();
    ASSERT_EQ(StateOf(board), StateOf(Board())) << "the deal";

    int links = 0;
    while (board.remainingBlocks > 0 && links < 40) {
        ASSERT_TRUE(board.FindCanLink());
        Slot* tapped = board.lastLink1;
        Slot* selected = board.lastLink2;
        if (!tapped || !selected || tapped == selected || !tapped->occupied() || !selected->occupied()) {
            ASSERT_TRUE(board.FindLastTwo(selected, tapped));
        }
        ASSERT_TRUE(board.canLink(*tapped, *selected));

        ClearOfTheNextSmile();
        // The shift to come draws from the scene's source as it stands now.
        random = e().random();
        TapCell(*Board().GetSlot(selected->X, selected->Y));
        TapCell(*Board().GetSlot(tapped->X, tapped->Y));
        board.Link(*tapped, *selected);
        board.ThawIfDue();
        ++links;
        if (board.remainingBlocks > 0) {
            board.DoMove();
            Wait(0.5);
        }
        ASSERT_EQ(StateOf(board), StateOf(Board())) << "after link " << links;
    }
    EXPECT_EQ(board.remainingBlocks, 0);
    Wait(1);
    EXPECT_EQ(Play().State, GameState::GameOver);
}

INSTANTIATE_TEST_SUITE_P(Patterns, BoardAndScene,
                         ::testing::Values(SameGameCase{"DropsIntoRandomColumns", "DownAdd2", kAll, 3},
                                           SameGameCase{"GrowsInRandomCells", "NoneAdd1", kAll, 5},
                                           SameGameCase{"ZigzagsAndShuffles", "Zigzag", "ICE 2\nHIDE 2\n", 7},
                                           SameGameCase{"RollsInAndFills", "RollInAdd", kAll, 11}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orchard::testing
