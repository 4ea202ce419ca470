/*
 * Flattens the engine's scene tree into sprites and labels placed in pixels, in the order they are
 * to be painted. The collecting function reads the main camera, walks every scene's roots depth
 * first while handing clip rectangles down, and sorts the result by order. Its list is reused from
 * frame to frame, so a new item field has to be written in both the sprite and the label branch or
 * it keeps an old value. The comparison operators let a window skip a frame that would look the
 * same.
 */
#include "frontend/DrawList.h"

#include <algorithm>
#include <functional>

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace orchard {

namespace {

// Areas that do not overlap give an empty rectangle rather than none, since none means unclipped.
// With x from 0 to 10 against 20 to 30, x0 is 20, x1 is 10 and the width becomes 0.
std::optional<PixelRect> Intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// spriteName is left out too, as the image pointer decides the picture. A new field that changes
// pixels must be compared here, or FramePacer would leave the old frame on screen.
bool operator==(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.image == b.image && a.rect == b.rect && a.angle == b.angle && a.flipX == b.flipX &&
           a.color == b.color && a.clip == b.clip && a.text == b.text && a.lineHeight == b.lineHeight && a.align == b.align &&
           a.bold == b.bold;
}

bool operator==(const DrawList& a, const DrawList& b) {
    return a.background == b.background && a.screen == b.screen && a.items == b.items;
}

DrawList CollectDrawList(engine::Engine& engine) {
    DrawList list;
    CollectDrawList(engine, list);
    return list;
}

void CollectDrawList(engine::Engine& engine, DrawList& list) {
    const engine::Camera& camera = engine.MainCamera();
    list.screen = engine.platform().screenSize;
    list.background = camera.background;
    const engine::Vec2 screen = list.screen;
    // World lengths are divided by this to get pixels: if 20 units fill 1280 pixels it is
    // 0.015625, and 1 unit becomes 64 pixels.
    const float upp = camera.UnitsPerPixel(screen);
    auto toPixels = [&](engine::Vec2 world) {
        const engine::Vec2 s = camera.WorldToScreen(world, screen);
        // Turns y over, since PixelRect counts down from the top: at a height of 1280, 1000
        // becomes 280.
        return engine::Vec2{s.x, screen.y - s.y};
    };
    auto toRect = [&](engine::Rect r) {
        const engine::Vec2 topLeft = toPixels({r.Left(), r.Top()});
        return PixelRect{topLeft.x, topLeft.y, r.size.x / upp, r.size.y / upp};
    };
    // Items of the last frame are overwritten in place, so their strings keep their storage.
    std::size_t used = 0;
    // The reference holds only until the next call, as emplace_back may move the items.
    auto next = [&]() -> DrawItem& {
        if (used == list.items.size()) list.items.emplace_back();
        return list.items[used++];
    };

    // `clip` is passed by value, so a panel narrows it for its own object and subtree but not for
    // siblings.
    std::function<void(engine::GameObject&, std::optional<PixelRect>)> walk = [&](engine::GameObject& o,
                                                                                std::optional<PixelRect> clip) {
        // Leaves out the whole subtree, while a disabled component below is skipped alone.
        if (!o.activeSelf() || o.destroyed()) return;
        if (auto* panel = o.GetComponent<engine::ClipPanel>(); panel && panel->enabled)
            clip = Intersect(clip, toRect(panel->WorldRect()));
        for (const auto& c : o.components()) {
            if (!c->enabled) continue;
            if (auto* s = dynamic_cast<engine::SpriteRenderer*>(c.get())) {
                if (!s->sprite || s->color.a <= 0) continue;
                const engine::Vec2 size = s->WorldSize() / upp;
                const engine::Vec2 centre = toPixels(o.WorldPosition());
                DrawItem& item = next();
                item.kind = DrawItem::Kind::Sprite;
                item.image = s->sprite->image;
                item.spriteName = s->sprite->name;
                item.rect = {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
                item.angle = -o.WorldRotation();
                // A flipped sprite under a negative x scale is mirrored twice, so the two cancel
                // out.
                item.flipX = s->flipX != (o.WorldScale().x < 0);
                item.color = s->color;
                item.clip = clip;
                item.text.clear();
                item.lineHeight = 0;
                item.align = engine::TextAlign::Center;
                item.bold = false;
                item.source = s;
                item.order = s->order;
            } else if (auto* l = dynamic_cast<engine::Label*>(c.get())) {
                if (l->text.empty() || l->color.a <= 0) continue;
                const float lineHeight = l->size * std::abs(o.WorldScale().y) / upp;
                if (lineHeight < 1) continue;
                const engine::Vec2 at = toPixels(o.WorldPosition());
                DrawItem& item = next();
                item.kind = DrawItem::Kind::Label;
                item.image.reset();
                item.spriteName.clear();
                item.rect = {at.x, at.y, 0, 0};
                item.angle = 0;
                item.flipX = false;
                item.color = l->color;
                item.clip = clip;
                item.text = l->text;
                item.lineHeight = lineHeight;
                item.align = l->align;
                item.bold = l->bold;
                item.source = l;
                item.order = l->order;
            }
        }
        for (const auto& child : o.children()) walk(*child, clip);
    };
    for (const auto& scene : engine.scenes().scenes())
        for (const auto& root : scene->roots()) walk(*root, std::nullopt);
    // Drops slots left from a longer earlier frame, which would otherwise be drawn again.
    list.items.resize(used);
    auto byOrder = [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; };
    // The sort must be stable: items of equal order keep the order of the walk, so later ones stay
    // on top.
    if (!std::is_sorted(list.items.begin(), list.items.end(), byOrder)) std::stable_sort(list.items.begin(), list.items.end(), byOrder);
}

}  // namespace orchard
