#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "blocks1010/Rules1010.h"
#include "blocks1010/SavedGame1010.h"

namespace engine {
class Random;
}

namespace orchard::blocks1010 {

// The reward a watch button asks for.
enum class AdCallback { None = 0, Refresh = 1, Restart = 2, Clear = 3, Add = 4 };
// Tool mode: removing a block or adding one.
enum class toolsType { None = 0, del = 1, add = 2 };

// What a release of the pointer (or an applied tool) did, in the order the player sees it.
struct ReleasePlan {
    int slot = -1;                                // the piece let go, or -1 when none was held
    std::optional<std::vector<CellPos>> landed;  // where it landed; none: it goes back to its slot
    BoxType colour = BoxType::NONE;               // the landed piece's colour
    ClearPlan clear;                              // no lines: nothing clears
    std::optional<std::array<DealtPiece, kSlotCount>> dealt;  // all three were used: new ones
    EndTest end;
    bool lost = false;
};

// What a press does in tool mode.
struct ToolPress {
    enum class Kind { Ignored, Remembered, Applied } kind = Kind::Ignored;
    CellPos cell{};
    BoxType put = BoxType::NONE;  // for Applied: what the pressed cell holds now
    ReleasePlan release;          // for Applied: the release step that follows the tool
};

// The block game as rules and state, with no scene in it: the grid, the three slots, the
// score and the best, the tool counts and tool mode. Each move changes the state and says
// what it did, so that a view can play it; every draw comes from the random source passed in.
class Game1010 {
public:
    // The cells of each piece template, in the order of the templates (a save stores indices).
    explicit Game1010(std::vector<std::vector<CellPos>> templateCells = {});

    Grid1010 grid;
    SlotsSave slots;  // index -1: the slot is used
    int Score = 0;
    int RefreshTime = 2;
    int RestartTime = 1;
    int delTime = 2;
    int addTime = 2;
    int best = 0;
    bool lost = false;
    toolsType toolType = toolsType::None;
    int cashX = -1;  // the remembered tool target's row and column; -1 when none
    int cashY = -1;

    int templateCount() const { return static_cast<int>(templates_.size()); }
    const std::vector<std::vector<CellPos>>& templates() const { return templates_; }
    const std::vector<CellPos>& CellsOf(int templateIndex) const;
    bool waiting(int slot) const { return !slots[static_cast<std::size_t>(slot)].used(); }
    // The delete tool needs a block to delete, or tool mode could never end.
    bool CanDelete() const { return delTime > 0 && grid.AnyFilled(); }

    // A new game: three new pieces (drawn before anything else, as every start does), an
    // empty grid, the counts of a new game; tool mode off.
    std::array<DealtPiece, kSlotCount> OnRestart(engine::Random& random);
    // Takes a stored game over the new one.
    void Restore(const StoredGame& stored);
    // Three new pieces in every slot (`PrefabInit`).
    std::array<DealtPiece, kSlotCount> PrefabInit(engine::Random& random);

    // The release step: the piece in `slot` (-1: none) lands where `nearest` (the grid cell
    // found for each of its cells) allows, or goes back; full lines clear and score; a deal
    // when every slot is used; then the end test.
    ReleasePlan Release(engine::Random& random, int slot, const std::vector<std::optional<CellPos>>& nearest);
    // Which waiting pieces fit, and whether none does.
    EndTest OnCheckIsEnd() const;

    // Rewards, granted when their count allows (else none / false).
    // Refresh: three new pieces, then the release step.
    std::optional<std::pair<std::array<DealtPiece, kSlotCount>, ReleasePlan>> Refresh(engine::Random& random);
    // Revive (`OnReLife`): three single blocks in random colours, and play goes on.
    std::optional<std::array<DealtPiece, kSlotCount>> ReLife(engine::Random& random);
    // Enters tool mode for `del` (with a block to delete) or `add`.
    bool StartTool(toolsType type);
    // A press on `cell` in tool mode: the first valid one remembers it, a second valid one in
    // its row or column applies the tool to the pressed cell and runs the release step.
    ToolPress PressInToolMode(engine::Random& random, CellPos cell);

    // The best becomes the score if the score beats it; true if it changed.
    bool KeepBest();
    Counts counts() const { return {RestartTime, RefreshTime, addTime, delTime, Score}; }
    // The three stored texts of the game in progress.
    StoredTexts ToSave() const;

private:
    std::vector<std::vector<CellPos>> templates_;
};

}  // namespace orchard::blocks1010
