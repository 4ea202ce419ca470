#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "link/FruitItem.h"
#include "link/Map.h"
#include "scenes/Scenes.h"

namespace orchard {

namespace {

using engine::AnimationState;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

// Art is drawn for a cell pitch of 192 hundredths; a fruit is a little smaller than its cell.
constexpr Vec2 kCellSize{1.92f, 1.92f};
constexpr Vec2 kFruitSize{1.6f, 1.6f};

// The sprite of that name, or a plain one of the right size until the art is drawn.
std::shared_ptr<const engine::Sprite> SpriteOr(engine::Engine& engine, const std::string& name, Vec2 size) {
    if (auto sprite = engine.resources().GetSprite(name)) return sprite;
    auto plain = std::make_shared<engine::Sprite>();
    plain->name = name;
    plain->size = size;
    return plain;
}

// A state that shows one sprite on the object's renderer and stays.
AnimationState ShowSprite(std::string state, std::shared_ptr<const engine::Sprite> sprite) {
    AnimationState s;
    s.name = std::move(state);
    s.length = 0.1;
    s.apply = [sprite = std::move(sprite)](GameObject& o, double, float) {
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->sprite = sprite;
    };
    return s;
}

AnimationState Tint(std::string state, double length, bool loop,
                    std::function<engine::Color(float normalized)> color) {
    AnimationState s;
    s.name = std::move(state);
    s.length = length;
    s.loop = loop;
    s.apply = [color = std::move(color)](GameObject& o, double, float t) {
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->color = color(t);
    };
    return s;
}

GameObject& BuildBackSeg(engine::Engine& engine, GameObject* parent) {
    GameObject& seg = engine.CreateObject("BackSeg", parent);
    // The template's own look is the odd square of the checkerboard.
    auto seg1 = SpriteOr(engine, "Sprites/BackSeg1", kCellSize);
    seg.AddComponent<SpriteRenderer>(seg1, -10);
    auto& animator = seg.AddComponent<engine::Animator>();
    animator.AddState(ShowSprite("ToSeg1", seg1));
    animator.AddState(ShowSprite("ToSeg2", SpriteOr(engine, "Sprites/BackSeg2", kCellSize)));
    animator.AddState(ShowSprite("ToSeg1Grass", SpriteOr(engine, "Sprites/BackSeg1Grass", kCellSize)));
    animator.AddState(ShowSprite("ToSeg2Grass", SpriteOr(engine, "Sprites/BackSeg2Grass", kCellSize)));
    return seg;
}

GameObject& BuildStake(engine::Engine& engine, GameObject* parent) {
    GameObject& stake = engine.CreateObject("stake", parent);
    stake.AddComponent<SpriteRenderer>(SpriteOr(engine, "Sprites/Stake", kCellSize), 0);
    stake.AddComponent<engine::Animator>();
    stake.AddComponent<FruitItem>().FruitType = Slot::kStake;
    return stake;
}

GameObject& BuildFruit(engine::Engine& engine, GameObject* parent, int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "Sprites/Fruit%02d", kind);
    GameObject& fruit = engine.CreateObject("FruitItem", parent);
    auto face = SpriteOr(engine, name, kFruitSize);
    fruit.AddComponent<SpriteRenderer>(face, 1);

    GameObject& ice = engine.CreateObject("Ice", &fruit);
    ice.AddComponent<SpriteRenderer>(SpriteOr(engine, "Sprites/Ice", kFruitSize), 2);
    ice.SetActive(false);
    auto& item = fruit.AddComponent<FruitItem>();
    item.IceSprite = &ice;

    auto& animator = fruit.AddComponent<engine::Animator>();
    AnimationState idle = ShowSprite("Idle", face);
    auto showFace = idle.apply;
    idle.apply = [showFace](GameObject& o, double s, float t) {
        showFace(o, s, t);
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->color = engine::Color::White();
    };
    animator.AddState(idle);
    animator.AddState(ShowSprite("Hide", SpriteOr(engine, "Sprites/HiddenCover", kFruitSize)));
    AnimationState select = ShowSprite("ItemSelect", face);
    select.apply = [showFace](GameObject& o, double s, float t) {
        showFace(o, s, t);
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->color = engine::Color::Hex(0xfff2a0);
    };
    animator.AddState(select);
    animator.AddState(Tint("Hint", 0.6, true, [](float t) {
        const float glow = 0.5f + 0.5f * std::cos(t * 6.2831853f);
        return engine::Color{1, 1, glow, 1};
    }));
    animator.AddState(Tint("Vanish", 0.5, false, [](float t) { return engine::Color{1, 1, 1, 1 - t}; }));
    AnimationState iceBreak;
    iceBreak.name = "IceBreak";
    iceBreak.length = 0.3;
    iceBreak.apply = [](GameObject& o, double, float t) {
        if (t >= 1)
            if (auto* f = o.GetComponent<FruitItem>()) f->SetIce(false);
    };
    animator.AddState(iceBreak);
    AnimationState shine;
    shine.name = "IceShine";
    shine.length = 4.5;
    shine.loop = true;
    shine.apply = [](GameObject& o, double, float t) {
        if (auto* f = o.GetComponent<FruitItem>())
            if (GameObject* overlay = f->IceSprite.get())
                if (auto* r = overlay->GetComponent<SpriteRenderer>())
                    r->color = engine::Color{1, 1, 1, 0.75f + 0.25f * std::sin(t * 6.2831853f)};
    };
    animator.AddState(shine);
    return fruit;
}

}  // namespace

void RegisterFruitLinkPrefabs(engine::Engine& engine) {
    auto& resources = engine.resources();
    resources.AddTemplate("Prefabs/BackSeg", BuildBackSeg);
    resources.AddTemplate("Prefabs/stake", BuildStake);
    for (int kind = 1; kind <= kMaxFruitKind; ++kind)
        resources.AddTemplate(FruitTemplateName(kind), [kind](engine::Engine& e, GameObject* parent) -> GameObject& {
            return BuildFruit(e, parent, kind);
        });
}

}  // namespace orchard
