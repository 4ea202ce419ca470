#pragma once

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Sprite.h"

namespace engine {

// Draws a sprite centred on its object, tinted by `color`; higher `order` draws on top.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<const Sprite> s, int drawOrder = 0) : sprite(std::move(s)), order(drawOrder) {}
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    int order = 0;
    bool flipX = false;
    // Drawn size in world units (sprite size times the object's world scale).
    Vec2 WorldSize() const;
};

enum class TextAlign { Left, Center, Right };

// A line (or lines, split at '\n') of text; `size` is the line height in world units.
class Label : public Component {
public:
    Label() = default;
    Label(std::string t, float lineHeight, Color c = Color::White(), int drawOrder = 10)
        : text(std::move(t)), color(c), size(lineHeight), order(drawOrder) {}
    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    int order = 10;
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// Clips the drawing (and the taps) of its object's descendants to a rectangle around it.
class ClipPanel : public Component {
public:
    ClipPanel() = default;
    explicit ClipPanel(Vec2 s, Vec2 o = {}) : size(s), offset(o) {}
    Vec2 size{1, 1};  // local units
    Vec2 offset;
    Rect WorldRect() const;
};

}  // namespace engine
