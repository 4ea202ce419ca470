#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SqlitePrefs.h"
#include "popstar/PopStarGamePlay.h"
#include "popstar/SavedGamePopStar.h"
#include "profile/KillHarness.h"
#include "scenes/Scenes.h"
#include "support/Process.h"

using namespace orchard::popstar;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

std::string Describe(int level, int score, const Board& board) {
    return std::to_string(level) + " " + std::to_string(score) + " " + ToSlots(board);
}

std::unique_ptr<engine::Engine> MakeEngine(std::unique_ptr<engine::Prefs> prefs, std::uint64_t seed) {
    engine::Engine::Options options;
    options.seed = seed;
    options.prefs = std::move(prefs);
    auto platform = std::make_unique<engine::Platform>();
    platform->screenSize = {720, 1280};
    options.platform = std::move(platform);
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    orchard::RegisterPopStar(*engine);
    engine->scenes().LoadNow(kSceneName);
    engine->Step(kFrame);
    return engine;
}

void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kFrame);
}

// The board stands still: no pop or end sequence, no level set-up, no score on its way.
bool Still(const PopStarGamePlay& game) {
    return game.map && !game.map->isPoping && !game.isLevelUp && game.SettledScore() == game.CurrentScore;
}

void TapSlot(engine::Engine& e, const PopStarGamePlay& game, int index) {
    const PopStarGeometry& g = game.geometry;
    const int x = index % kColumns, y = index / kColumns;
    const engine::Vec2 at = e.WorldToScreen({static_cast<float>(x) * g.delta + g.xOffset, g.yOffset - g.delta * static_cast<float>(y)});
    e.input().PointerDown(0, at);
    e.Step(kFrame);
    e.input().PointerUp(0, at);
    e.Step(kFrame);
}


// The child: pops the largest group (ties at random) as fast as it can, reporting the board
// each time it stands still after a pop or a level's set-up.
void Play(const fs::path& data, std::uint64_t seed, int fd) {
    engine::Log log;
    auto store = std::make_unique<killtest::ReportingPrefs>(engine::SqlitePrefs::Open(data, log), fd, kStateKey, [](const engine::Prefs& p) {
        return Describe(p.GetInt(kLevelKey), p.GetInt(kScoreKey), FromSlots(p.GetString(kSlotsKey)).value_or(Board{}));
    });
    auto e = MakeEngine(std::move(store), seed);
    engine::Random pick(seed * 17 + 3);
    Frames(*e, 360);  // the first level's stars fly in
    for (int n = 0; n < 400; ++n) {
        PopStarGamePlay& game = *PopStarGamePlay::Instance;
        for (int f = 0; f < 2000 && !Still(game); ++f) e->Step(kFrame);
        if (game.isGameOver()) return killtest::Report(fd, "X");
        const Board board = game.model.board();
        killtest::Report(fd, "G " + Describe(game.currentLevel(), game.CurrentScore, board));
        int best = -1, bestSize = 0;
        for (int i = 0; i < kSlots; ++i) {
            if (board[static_cast<std::size_t>(i)] == 0 || !HasEqualNeighbour(board, i)) continue;
            const Mask group = GroupOf(board, i);
            const int size = static_cast<int>(std::count(group.begin(), group.end(), true));
            if (size > bestSize || (size == bestSize && pick.RangeInclusive(0, 1) == 0)) best = i, bestSize = size;
        }
        if (best < 0) {
            Frames(*e, 60);  // the level's end runs by itself
            continue;
        }
        TapSlot(*e, game, best);
        TapSlot(*e, game, best);
        Frames(*e, 2);
    }
}

// What the next start restores after a kill, against what the child reported.
bool Restores(const fs::path& data, const killtest::Expected& expected) {
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::SqlitePrefs::Open(data, log);
    StoredValuesPopStar stored;
    if (prefs->HasKey(kStateKey)) stored.state = prefs->GetInt(kStateKey);
    if (prefs->HasKey(kLevelKey)) stored.level = prefs->GetInt(kLevelKey);
    if (prefs->HasKey(kScoreKey)) stored.score = prefs->GetInt(kScoreKey);
    if (prefs->HasKey(kSlotsKey)) stored.slots = prefs->GetString(kSlotsKey);
    const ReadPopStar read = ReadSavedGamePopStar(stored);
    if (!read) {
        EXPECT_TRUE(read.error.empty()) << read.error;
        EXPECT_TRUE(expected.mayBeCleared) << "the save of \"" << expected.last << "\" is gone";
        return false;
    }
    const std::string saved = Describe(read.game->level, read.game->score, read.game->board);
    EXPECT_TRUE(saved == expected.last || (expected.pending && saved == *expected.pending))
        << "restored \"" << saved << "\", the last move was \"" << expected.last << "\""
        << (expected.pending ? ", its successor's save \"" + *expected.pending + "\"" : std::string());
    auto e = MakeEngine(std::move(prefs), 1);
    Frames(*e, 10);
    const PopStarGamePlay& game = *PopStarGamePlay::Instance;
    EXPECT_EQ(Describe(game.currentLevel(), game.CurrentScore, game.model.board()), saved);
    return true;
}

}  // namespace

// Kills of a PopStar session at random moments, mid-pop and mid-level-change, on the real
// store: the next start restores the level, score and board of the last completed pop or dealt
// level, never a mixture and never an older one. ORCHARD_KILLS sets how many.
TEST(PopStarKill, TheNextStartRestoresTheLastCompletedMove) {
    killtest::KillRounds("orchard-popstar-kill", 4242, killtest::KillCount(20), 60000, Play, Restores);
}
