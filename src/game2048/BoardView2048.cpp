/*
 * Shows a planned 2048 move on the scene's tiles, step by step or all at once. Begin stores a plan
 * and zeroes a count of shown steps for each line; PlayLine and FinishNow both advance those
 * counts through Show, so no step is shown twice whichever of them reaches it. Scene parts may be
 * null, and whatever needs a missing one is skipped.
 */
#include "game2048/BoardView2048.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "game2048/ScoreTracker.h"
#include "game2048/SoundManager.h"

namespace orchard::game2048 {

Tile* BoardView2048::At(std::pair<int, int> cell) const {
    return parts_.tiles[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
}

void BoardView2048::ShowBoard(const Board2048& board) {
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c)
            if (Tile* tile = parts_.tiles[r][c]) tile->SetNumber(board.cells[r][c]);
}

void BoardView2048::ShowScore(int score) {
    if (parts_.score) parts_.score->SetScore(score);
}

int BoardView2048::shownScore() const { return parts_.score ? parts_.score->Score() : 0; }

void BoardView2048::ShowNewTile(const NewTile& tile) {
    Tile* shown = At({tile.row, tile.col});
    if (!shown) return;
    shown->SetNumber(tile.number);
    shown->PlayAppearAnimation();
}

void BoardView2048::Begin(MovePlan plan, std::function<void()> onWin) {
    plan_ = std::move(plan);
    shown_.fill(0);
    onWin_ = std::move(onWin);
    for (const auto& row : parts_.tiles)
        for (Tile* tile : row)
            if (tile) tile->mergedThisTurn = false;
}

void BoardView2048::Show(const PlannedStep& step) {
    Tile* to = At(step.to);
    Tile* from = At(step.from);
    if (to) to->SetNumber(step.step.number);
    if (from) from->SetNumber(0);
    if (step.step.kind != LineStep::Kind::Merge) return;
    if (to) {
        to->mergedThisTurn = true;
        to->PlayMergeAnimation();
    }
    // The score goes up before the callback because GameManager::YouWin reads shownScore() for the
    // end card; the other way round, the card would miss the winning merge.
    ShowScore(step.scoreAfter);
    if (step.wins && onWin_) onWin_();
}

engine::Routine BoardView2048::PlayLine(int index, float delay) {
    const auto li = static_cast<std::size_t>(index);
    while (shown_[li] < plan_.lines[li].size()) {
        // The count moves on before the wait, so if the routine is stopped while waiting,
        // FinishNow goes on from the next step. With two steps and a delay of 0.2, the line ends
        // after its second wait, about 0.4 seconds in.
        Show(plan_.lines[li][shown_[li]++]);
        co_await engine::Seconds(delay);
    }
}

void BoardView2048::FinishNow() {
    for (std::size_t li = 0; li < kSize; ++li)
        while (shown_[li] < plan_.lines[li].size()) Show(plan_.lines[li][shown_[li]++]);
}

void BoardView2048::ShowEndCard(bool won, int score) {
    if (won) {
        if (parts_.gameOverText) parts_.gameOverText->SetActive(false);
        if (parts_.youWinText) parts_.youWinText->SetActive(true);
    }
    if (parts_.gameOverScoreText) parts_.gameOverScoreText->text = std::to_string(score);
    if (parts_.gameOverPanel) parts_.gameOverPanel->SetActive(true);
    if (parts_.sounds) Play(won ? parts_.sounds->gameWin : parts_.sounds->gameOver);
}

void BoardView2048::Play(const std::shared_ptr<const engine::AudioClip>& clip) const {
    if (!clip || !engine_ || !parts_.sounds || !parts_.sounds->fxEnable) return;
    engine_->audio().Play(*clip, 1.0f, false);
}

}  // namespace orchard::game2048
