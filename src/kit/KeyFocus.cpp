/*
 * Keeps a keyboard focus as a row and column into a table of object names and shows it by
 * switching a marker child on and off. Objects are looked up by name at each use, so a target may
 * vanish or be hidden between calls. Whoever changes the position has to unmark the old target
 * first and mark the new one afterwards, since the marker is found through the current indices.
 */
#include "kit/KeyFocus.h"

#include <cmath>
#include <limits>

#include "engine/Collider2D.h"
#include "engine/Engine.h"

namespace orchard {

namespace {

engine::GameObject* Target(engine::Engine& engine, const std::string& name) { return engine.Find(name); }

}  // namespace

// A target counts only when it exists, is active in the hierarchy and has an enabled collider.
// Indices outside the table give false, so callers can probe freely.
bool KeyFocus::Available(engine::Engine& engine, int row, int col) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    const auto& names = rows_[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(names.size())) return false;
    engine::GameObject* o = Target(engine, names[static_cast<std::size_t>(col)]);
    if (!o || !o->activeInHierarchy()) return false;
    auto* collider = o->GetComponent<engine::Collider2D>();
    return collider && collider->enabled;
}

// Searches row by row from the top left; when nothing is available the position stays as it was.
bool KeyFocus::FirstAvailable(engine::Engine& engine) {
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows_[static_cast<std::size_t>(r)].size()); ++c)
            if (Available(engine, r, c)) {
                row_ = r;
                col_ = c;
                return true;
            }
    return false;
}

void KeyFocus::Mark(engine::Engine& engine, bool on) const {
    // Only the upper bounds need a test, as neither index is ever set below 0. An empty table
    // returns here.
    if (row_ >= static_cast<int>(rows_.size())) return;
    const auto& names = rows_[static_cast<std::size_t>(row_)];
    if (col_ >= static_cast<int>(names.size())) return;
    // Inactive objects are searched too, so that the marker can be switched off on a target that
    // has been hidden.
    if (engine::GameObject* o = engine.FindIncludingInactive(names[static_cast<std::size_t>(col_)]))
        if (engine::GameObject* marker = o->Find(kMarker)) marker->SetActive(on);
}

void KeyFocus::SetRows(engine::Engine& engine, Rows rows, const std::string& preferred) {
    // Must come before the rows are replaced: the old indices lead to the old marker only through
    // the old names.
    Mark(engine, false);
    rows_ = std::move(rows);
    row_ = col_ = 0;
    bool found = false;
    for (int r = 0; r < static_cast<int>(rows_.size()) && !found; ++r)
        for (int c = 0; c < static_cast<int>(rows_[static_cast<std::size_t>(r)].size()) && !found; ++c)
            if (rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == preferred && Available(engine, r, c)) {
                row_ = r;
                col_ = c;
                found = true;
            }
    if (!found) FirstAvailable(engine);
    if (shown_) Mark(engine, true);
}

void KeyFocus::Hide(engine::Engine& engine) {
    Mark(engine, false);
    shown_ = false;
}

void KeyFocus::Move(engine::Engine& engine, int dx, int dy) {
    // Past this line the position names an available target, so the indexing below stays in range.
    if (!Available(engine, row_, col_) && !FirstAvailable(engine)) return;
    if (!shown_) {
        shown_ = true;
        Mark(engine, true);
        return;
    }
    int row = row_, col = col_;
    if (dx != 0) {
        // Hidden targets are stepped over and the row does not wrap: from column 0 with column 1
        // hidden, dx = 1 lands on column 2, and another step from the last column changes nothing.
        for (int c = col_ + dx; c >= 0 && c < static_cast<int>(rows_[static_cast<std::size_t>(row_)].size()); c += dx)
            if (Available(engine, row_, c)) {
                col = c;
                break;
            }
    } else if (dy != 0) {
        // The nearest target by its place on the screen, in the first row that has one.
        const engine::GameObject* from = Target(engine, rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)]);
        const float x = from ? from->WorldPosition().x : 0;
        // Rows without an available target are passed over. From x = 1, targets at -2, 0.5 and 3
        // lie 3, 0.5 and 2 away, so the second wins; on a tie the earlier column stays.
        for (int r = row_ + dy; r >= 0 && r < static_cast<int>(rows_.size()); r += dy) {
            float best = std::numeric_limits<float>::max();
            for (int c = 0; c < static_cast<int>(rows_[static_cast<std::size_t>(r)].size()); ++c) {
                if (!Available(engine, r, c)) continue;
                const float d = std::abs(Target(engine, rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])->WorldPosition().x - x);
                if (d < best) {
                    best = d;
                    row = r;
                    col = c;
                }
            }
            if (row != row_) break;
        }
    }
    if (row == row_ && col == col_) return;
    Mark(engine, false);
    row_ = row;
    col_ = col;
    Mark(engine, true);
}

std::string KeyFocus::Current(engine::Engine& engine) const {
    if (!shown_ || !Available(engine, row_, col_)) return "";
    return rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(col_)];
}

}  // namespace orchard
