#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace orchard {

// Keyboard use on the desktop: a focus that the arrow keys move over named objects laid out in
// rows, for Return to act on. The scene gives each target a hidden child named "Focus" that
// shows the focus; it stays hidden until an arrow key is first pressed, so that players of
// the mouse never see it.
class KeyFocus {
public:
    static constexpr const char* kMarker = "Focus";
    using Rows = std::vector<std::vector<std::string>>;

    // New targets (a page changed); the focus goes to `preferred` when that one is there.
    void SetRows(engine::Engine& engine, Rows rows, const std::string& preferred = "");
    // An arrow key: dx to the next target in the row, dy to the nearest one in the next row.
    // The first arrow only shows where the focus is.
    void Move(engine::Engine& engine, int dx, int dy);
    // The focused target, empty when there is none or it is hidden.
    std::string Current(engine::Engine& engine) const;
    bool shown() const { return shown_; }
    void Hide(engine::Engine& engine);

private:
    bool Available(engine::Engine& engine, int row, int col) const;
    bool FirstAvailable(engine::Engine& engine);
    void Mark(engine::Engine& engine, bool on) const;

    Rows rows_;
    int row_ = 0, col_ = 0;
    bool shown_ = false;
};

}  // namespace orchard
