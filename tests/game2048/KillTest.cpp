#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SqlitePrefs.h"
#include "game2048/GameManager.h"
#include "game2048/SavedGame2048.h"
#include "game2048/ScoreTracker.h"
#include "profile/KillHarness.h"
#include "scenes/Scenes.h"
#include "support/Process.h"

using namespace orchard::game2048;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

std::string Describe(const Board2048& board, int score) { return board.ToSlots() + " " + std::to_string(score); }

std::unique_ptr<engine::Engine> MakeEngine(std::unique_ptr<engine::Prefs> prefs, std::uint64_t seed) {
    engine::Engine::Options options;
    options.seed = seed;
    options.prefs = std::move(prefs);
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    orchard::RegisterGame2048(*engine);
    engine->scenes().LoadNow(kSceneName);
    engine->Step(kFrame);
    return engine;
}

GameManager& Game(engine::Engine& e) { return *e.Find("GameManager")->GetComponent<GameManager>(); }

// The child: plays random moves as fast as it can, reporting each completed one.
void Play(const fs::path& data, std::uint64_t seed, int fd) {
    engine::Log log;
    auto store = std::make_unique<killtest::ReportingPrefs>(engine::SqlitePrefs::Open(data, log), fd, kStateKey, [](const engine::Prefs& p) {
        return p.GetString(kSlotsKey) + " " + std::to_string(p.GetInt(kScoreKey));
    });
    auto e = MakeEngine(std::move(store), seed);
    engine::Random moves(seed * 31 + 7);
    constexpr engine::Key kKeys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down};
    for (int n = 0; n < 5000; ++n) {
        GameManager& gm = Game(*e);
        const Board2048 before = gm.Snapshot();
        const engine::Key key = kKeys[moves.RangeInclusive(0, 3)];
        e->input().KeyDown(key);
        e->Step(kFrame);
        e->input().KeyUp(key);
        for (int f = 0; f < 120 && gm.state == GameState2048::WaitingForMoveToEnd; ++f) e->Step(kFrame);
        // A move that ends the game leaves no save: the next start is a new game.
        if (gm.state == GameState2048::GameOver) return killtest::Report(fd, "X");
        if (gm.Snapshot() != before) killtest::Report(fd, "G " + Describe(gm.Snapshot(), ScoreTracker::instance->Score()));
    }
}

// What the next start restores after a kill, against what the child reported.
bool Restores(const fs::path& data, const killtest::Expected& expected) {
    engine::Log log;
    std::unique_ptr<engine::Prefs> prefs = engine::SqlitePrefs::Open(data, log);
    StoredValues2048 stored;
    if (prefs->HasKey(kStateKey)) stored.state = prefs->GetInt(kStateKey);
    if (prefs->HasKey(kScoreKey)) stored.score = prefs->GetInt(kScoreKey);
    if (prefs->HasKey(kSlotsKey)) stored.slots = prefs->GetString(kSlotsKey);
    const Read2048 read = ReadSavedGame2048(stored);
    if (!read) {
        EXPECT_TRUE(read.error.empty()) << read.error;
        EXPECT_TRUE(expected.mayBeCleared) << "the save of \"" << expected.last << "\" is gone";
        return false;
    }
    const std::string restored = Describe(read.game->board, read.game->score);
    EXPECT_TRUE(restored == expected.last || (expected.pending && restored == *expected.pending))
        << "restored \"" << restored << "\", the last move was \"" << expected.last << "\""
        << (expected.pending ? ", its successor's save \"" + *expected.pending + "\"" : std::string());
    // And the game itself comes back with exactly that.
    auto e = MakeEngine(std::move(prefs), 1);
    EXPECT_EQ(Describe(Game(*e).Snapshot(), ScoreTracker::instance->Score()), restored);
    return true;
}

}  // namespace

// Kills of a 2048 session at random moments mid-move, on the real store: the next start
// restores the board and score of the last completed move (or of the one whose save was being
// committed), never a mixture and never an older one. ORCHARD_KILLS sets how many.
TEST(Game2048Kill, TheNextStartRestoresTheLastCompletedMove) {
    killtest::KillRounds("orchard-2048-kill", 2048, killtest::KillCount(50), 40000, Play, Restores);
}
