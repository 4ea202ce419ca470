#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"

namespace engine {
class Engine;
}

namespace orchard {

// A rectangle in window pixels: origin top-left, y downward, as drawing libraries count.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One thing to draw, already placed in pixels. Items come in drawing order (bottom first).
struct DrawItem {
    enum class Kind { Sprite, Label } kind = Kind::Sprite;
    std::shared_ptr<const engine::Image> image;  // sprites; empty draws a plain rectangle
    std::string spriteName;
    PixelRect rect;          // sprites: the quad; labels: centre point in x, y
    float angle = 0;         // degrees clockwise on screen
    bool flipX = false;
    engine::Color color;
    std::optional<PixelRect> clip;
    // Labels.
    std::string text;
    float lineHeight = 0;  // pixels
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    const void* source = nullptr;  // the renderer or label, for tests
    int order = 0;
};

// Items draw the same pixels: the same picture (the same image, not an equal one), place,
// turn, tint, clip and text. Who draws them (source) and the order they were sorted by do
// not count.
bool operator==(const DrawItem& a, const DrawItem& b);

struct DrawList {
    engine::Color background;
    engine::Vec2 screen;  // pixels
    std::vector<DrawItem> items;
};

// Lists draw the same frame; a window shows a frame again only when it differs.
bool operator==(const DrawList& a, const DrawList& b);

// Everything visible in the engine's loaded scenes, placed by the main camera and sorted
// as taps are picked: higher order on top, ties by tree order (later on top).
DrawList CollectDrawList(engine::Engine& engine);
// The same into `list`, reusing its storage (front ends call this every frame).
void CollectDrawList(engine::Engine& engine, DrawList& list);

}  // namespace orchard
