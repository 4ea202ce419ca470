#pragma once

#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// The 2048 page's pictures are white rounded boxes that its renderers tint.
inline constexpr const char* kGame2048Button = "Game2048/Sprites/Button";
inline constexpr const char* kGame2048ScoreBox = "Game2048/Sprites/ScoreBox";
inline constexpr const char* kGame2048Board = "Game2048/Sprites/Board";  // also the end panel over it
inline constexpr const char* kGame2048Cell = "Game2048/Sprites/Cell";

inline constexpr const char* kGame2048MergeClip = "Game2048/Audio/MergeTile";
inline constexpr const char* kGame2048ClickClip = "Game2048/Audio/ClickButton";
inline constexpr const char* kGame2048WinClip = "Game2048/Audio/GameWin";
inline constexpr const char* kGame2048GameOverClip = "Game2048/Audio/GameOver";

// A cell, and the board that holds four of them a row at a pitch of 2.1 world units.
inline constexpr float kGame2048CellSize = 1.9f;
inline constexpr float kGame2048BoardSize = 2.1f * 4 + 0.2f;

// Registers those pictures and the page's short tones, made on first use.
void RegisterGame2048Art(engine::Engine& engine);

}  // namespace orchard::art
