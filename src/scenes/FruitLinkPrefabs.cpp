/*
 * Registers builders for the pieces of the fruit-link board: background squares, stakes, a fruit
 * for each kind, the light along a link and two notes. A builder puts together a small tree of
 * objects, and the looks that change are animator states, played by name, whose functions set
 * sprite, scale, colour or rotation from the time. A fruit has the most of them: its states reach
 * the child Face through ApplyLook and the ice through SetIceLook. Sprites come through SpriteOr,
 * so the trees can be built with no art registered.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "link/FruitItem.h"
#include "link/LevelCheck.h"
#include "link/Map.h"
#include "link/SceneBoardView.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/PlaygroundArt.h"

namespace orchard {

namespace {

using engine::AnimationState;
using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

// Art is drawn for a cell pitch of 192 hundredths; a fruit is a little smaller than its cell.
constexpr Vec2 kCellSize{1.92f, 1.92f};
// Like kCellSize, this is the size given to the plain sprite that SpriteOr makes. A registered
// picture keeps its own size.
constexpr Vec2 kFruitSize{1.6f, 1.6f};
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The sprite of that name, or a plain one of the right size where no art is registered (the
// level tools deal boards without pictures).
std::shared_ptr<const engine::Sprite> SpriteOr(engine::Engine& engine, const std::string& name, Vec2 size) {
    if (auto sprite = engine.resources().GetSprite(name)) return sprite;
    // Just the name and the size are filled in, which is enough for code that measures a sprite or
    // asks its name.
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
    // The function shares ownership of the sprite, so the picture stays alive as long as the state
    // does.
    s.apply = [sprite = std::move(sprite)](GameObject& o, double, float) {
        if (auto* r = o.GetComponent<SpriteRenderer>()) r->sprite = sprite;
    };
    return s;
}

// The four looks of a square are states that swap its sprite, so a square changes by playing a
// state and need not be replaced. Order -10 keeps it behind the other pieces.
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

// FruitType marks the item as a stake. It is drawn at order 0, over the background at -10 and
// under the fruit faces at 1, and its animator is given no states here.
GameObject& BuildStake(engine::Engine& engine, GameObject* parent) {
    GameObject& stake = engine.CreateObject("stake", parent);
    stake.AddComponent<SpriteRenderer>(SpriteOr(engine, "Sprites/Stake", kCellSize), 0);
    stake.AddComponent<engine::Animator>();
    stake.AddComponent<FruitItem>().FruitType = Slot::kStake;
    return stake;
}

// The fruit's states move and tint its face, a child, so that the fruit object itself keeps
// the scale and place the board gives it.
struct FaceLook {
    // Null means that the face keeps the sprite it has now, which Vanish relies on.
    std::shared_ptr<const engine::Sprite> sprite;
    float scale = 1;
    float squash = 0;  // > 0 wider and lower
    Color color = Color::White();
};

// Scale and colour are written on each call, so a state that leaves them at their defaults also
// clears what the state before it left behind. An object without a Face child is left alone.
void ApplyLook(GameObject& fruit, const FaceLook& look) {
    GameObject* face = fruit.Find("Face");
    if (!face) return;
    // Squash trades height for width: 0.12 gives 1.12 wide and 0.88 high, and a negative value
    // makes the face taller and narrower.
    face->localScale = {look.scale * (1 + look.squash), look.scale * (1 - look.squash)};
    if (auto* r = face->GetComponent<SpriteRenderer>()) {
        if (look.sprite) r->sprite = look.sprite;
        r->color = look.color;
    }
}

// Turns a function from t, the progress from 0 to 1, into a state that applies the look it
// returns. A state named in `next` follows when this one ends, as Idle does after Smile.
AnimationState FaceState(std::string name, double length, bool loop, std::function<FaceLook(float t)> look,
                         std::string next = "") {
    AnimationState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.next = std::move(next);
    s.apply = [look = std::move(look)](GameObject& o, double, float t) { ApplyLook(o, look(t)); };
    return s;
}

// Sets the scale and opacity of the ice but does not switch it on or off. A fruit whose item has
// no ice object is skipped.
void SetIceLook(GameObject& fruit, float scale, float alpha) {
    auto* item = fruit.GetComponent<FruitItem>();
    GameObject* ice = item ? item->IceSprite.get() : nullptr;
    if (!ice) return;
    ice->localScale = {scale, scale};
    if (auto* r = ice->GetComponent<SpriteRenderer>()) r->color = Color{1, 1, 1, alpha};
}

GameObject& BuildFruit(engine::Engine& engine, GameObject* parent, int kind) {
    char name[32];
    // The number is padded to two digits, so kind 7 asks for "Sprites/Fruit07".
    std::snprintf(name, sizeof name, "Sprites/Fruit%02d", kind);
    GameObject& fruit = engine.CreateObject("FruitItem", parent);
    const auto faceSprite = SpriteOr(engine, name, kFruitSize);
    const auto cover = SpriteOr(engine, "Sprites/HiddenCover", kFruitSize);
    GameObject& face = engine.CreateObject("Face", &fruit);
    face.AddComponent<SpriteRenderer>(faceSprite, 1);

    GameObject& ice = engine.CreateObject("Ice", &fruit);
    ice.AddComponent<SpriteRenderer>(SpriteOr(engine, "Sprites/Ice", kFruitSize), 2);
    // The ice lies over the face, at order 2 against 1, and stays hidden until it is switched on.
    ice.SetActive(false);
    auto& item = fruit.AddComponent<FruitItem>();
    // SetIceLook finds the ice through this field, so without it the ice states would leave the
    // ice unchanged.
    item.IceSprite = &ice;

    auto& animator = fruit.AddComponent<engine::Animator>();
    // Idle gives the default scale, squash and colour, so it undoes the look of the other face
    // states. Hide does the same but with the cover in place of the fruit.
    animator.AddState(FaceState("Idle", 0.1, false, [faceSprite](float) { return FaceLook{faceSprite}; }));
    animator.AddState(FaceState("Hide", 0.1, false, [cover](float) { return FaceLook{cover}; }));
    // Selected: the face lifts and bobs, a little brighter.
    animator.AddState(FaceState("ItemSelect", 0.9, true, [faceSprite](float t) {
        // Half a sine wave gives one bob a loop and ends where it began, so the loop runs without
        // a jump: the scale goes from 1.12 to 1.17 and back.
        const float bob = std::abs(std::sin(t * kTau / 2));
        return FaceLook{faceSprite, 1.12f + 0.05f * bob, 0, Color{1, 1, 0.85f, 1}};
    }));
    animator.AddState(FaceState("Hint", 0.7, true, [faceSprite](float t) {
        // Starts at 1 with the face at rest. Halfway it is 0, where the face is 1.1 times its size
        // and yellow, with blue down to 0.45, and then it returns.
        const float glow = 0.5f + 0.5f * std::cos(t * kTau);
        return FaceLook{faceSprite, 1 + 0.1f * (1 - glow), 0, Color{1, 1, 0.45f + 0.55f * glow, 1}};
    }));
    // A quick swell, then gone.
    animator.AddState(FaceState("Vanish", 0.35, false, [](float t) {
        // Swells to 1.3 at t 0.3 and then shrinks in a straight line, through 0.65 at t 0.65 to 0
        // at the end. Both branches give 1.3 at t 0.3, so they meet without a step.
        const float swell = t < 0.3f ? 1 + t : 1.3f * (1 - (t - 0.3f) / 0.7f);
        // With a null sprite the face stays as it was, so a covered fruit vanishes with its cover
        // on. The floor of 0 keeps rounding from producing a small negative scale.
        return FaceLook{nullptr, std::max(0.0f, swell), 0, Color{1, 1, 1, 1 - t * t}};
    }));
    // A hop with a squash on landing, then back to rest.
    animator.AddState(FaceState(
        "Smile", 0.6, false,
        [faceSprite](float t) {
            // The hop is made with scale alone. It peaks at t 0.35, with the face 1.14 times its
            // size and slightly narrowed, and is over at t 0.7. The squash then rises to 0.12 at t
            // 0.85 and is back to 0 at the end, so the change to Idle does not show.
            const float hop = std::sin(std::min(t / 0.7f, 1.0f) * std::numbers::pi_v<float>);
            const float land =
                t > 0.7f ? std::sin((t - 0.7f) / 0.3f * std::numbers::pi_v<float>) * 0.12f : -0.08f * hop;
            return FaceLook{faceSprite, 1 + 0.14f * hop, land};
        },
        "Idle"));

    AnimationState iceBreak;
    iceBreak.name = "IceBreak";
    iceBreak.length = 0.35;
    iceBreak.apply = [faceSprite](GameObject& o, double, float t) {
        // Puts the plain face back first, so that a cover or tint from an earlier state does not
        // stay under the breaking ice.
        ApplyLook(o, FaceLook{faceSprite});
        SetIceLook(o, 1 + 0.35f * t, 1 - t);
        // The ice is cleared at the end and not at the start, so that it can be seen growing and
        // fading. The reset after it matters for later use: the ice would otherwise keep a scale
        // of 1.35 and an opacity of 0 when switched on again.
        if (t >= 1)
            if (auto* f = o.GetComponent<FruitItem>()) {
                f->SetIce(false);
                SetIceLook(o, 1, 1);
            }
    };
    animator.AddState(iceBreak);
    // The shimmer of the ice, its phase set by "CycleOffset" so that neighbours differ.
    AnimationState shine;
    shine.name = "IceShine";
    shine.length = 4.5;
    shine.loop = true;
    shine.apply = [](GameObject& o, double seconds, float) {
        auto* self = o.GetComponent<engine::Animator>();
        const float offset = self ? self->GetFloat("CycleOffset") : 0.0f;
        // Works from the seconds and not from t so that the offset can shift the phase, and the
        // 4.5 has to match the state's length. With an offset of 0.5 the phase starts at 0.5 and
        // the next sweep begins 2.25 seconds later.
        const float phase = std::fmod(static_cast<float>(seconds) / 4.5f + offset, 1.0f);
        // A bright sweep for a short part of each cycle.
        const float sweep = std::max(0.0f, std::sin(phase * kTau * 2.0f)) * (phase < 0.5f ? 1.0f : 0.0f);
        // The sine is above zero for phases 0 to 0.25 and again from 0.5 to 0.75, where the second
        // factor cancels it. That leaves one sweep a cycle, brightest at 0.125, which lifts the
        // opacity from 0.8 to 1.
        SetIceLook(o, 1, 0.8f + 0.2f * sweep);
    };
    animator.AddState(shine);
    return fruit;
}

// The light that runs along a link's path: a spark that pulses as it goes.
GameObject& BuildLinkEffect(engine::Engine& engine, GameObject* parent) {
    GameObject& light = engine.CreateObject("LinkEffect", parent);
    GameObject& spark = engine.CreateObject("Spark", &light);
    spark.AddComponent<SpriteRenderer>(SpriteOr(engine, art::PlayPicture("Spark"), {1.5f, 1.5f}), 40);
    auto& animator = light.AddComponent<engine::Animator>();
    AnimationState glow;
    glow.name = "Glow";
    glow.length = 0.2;
    glow.loop = true;
    glow.apply = [](GameObject& o, double seconds, float t) {
        if (GameObject* s = o.Find("Spark")) {
            // Grows from nothing to full size by 0.125 seconds. The pulse then swings the size
            // between 0.7 and 1 while the spark turns once a second.
            const float grow = std::min(1.0f, static_cast<float>(seconds) * 8);
            const float pulse = 0.85f + 0.15f * std::sin(t * kTau);
            s->localScale = {grow * pulse, grow * pulse};
            s->localRotation = static_cast<float>(seconds) * 360;
        }
    };
    animator.AddState(glow);
    return light;
}

// Keeps a note's bubble on the screen and clear of the tool bar: above its cell when there
// is room, else below, pointing at the cell either way.
class NoteFit : public engine::Behaviour {
public:
    // Runs once, so the note must be on its cell by then; moving it later does not fit it again.
    // The offsets are in world units but written as local positions, which agree while the note's
    // parents are not scaled.
    void Start() override {
        GameObject& note = gameObject();
        GameObject* bubble = note.Find("Bubble");
        GameObject* tail = note.Find("Tail");
        if (!bubble || !tail) return;
        const engine::Vec2 screen = engine().platform().screenSize;
        // Half the view is 10 units high, so a 1080 by 1920 screen gives 5.625. The 5.6 serves
        // when the screen has no height.
        const float halfWide = screen.y > 0 ? 10 * screen.x / screen.y : 5.6f;
        const float halfBubble = 3.3f;
        const Vec2 at = note.WorldPosition();
        // Adds the tail's offset, some room and the bubble's height of 2.2 to the cell's centre.
        // The note goes below its cell once that centre is higher than 3.98.
        const bool below = at.y + 0.62f + 0.4f + 2.2f > 7.2f;
        tail->localPosition = {0, below ? -0.62f : 0.62f};
        tail->localRotation = below ? 180.0f : 0.0f;
        // Keeps the bubble's centre far enough in for its half width and a margin of 0.1, then
        // turns it back into an offset from the cell. With a half width of 5.625 the limit is
        // 2.225, so a cell at x -4 shifts the bubble by 1.775. The bounds stay in order as long as
        // halfWide is at least 3.4.
        const float x = std::clamp(at.x, -halfWide + halfBubble + 0.1f, halfWide - halfBubble - 0.1f) - at.x;
        // The 1.1 is half the height that BuildNote gives the bubble, so the two have to agree.
        bubble->localPosition = {x, below ? -(0.62f + 0.2f + 1.1f) : 0.62f + 0.2f + 1.1f};
    }
};

// NoteFit looks up Bubble and Tail by these names, and its distances are worked out for a bubble
// of 6.6 by 2.2.
GameObject& BuildNote(engine::Engine& engine, GameObject* parent, const char* name, const char* key) {
    GameObject& note = engine.CreateObject(name, parent);
    GameObject& bubble = engine.CreateObject("Bubble", &note);
    bubble.AddComponent<SpriteRenderer>(SpriteOr(engine, art::PlayPicture("Note"), {6.6f, 2.2f}), 60);
    scenekit::Text(engine, &bubble, "NoteText", {}, key, {.size = 0.42f, .color = Color::Hex(0x5d4037), .order = 61, .bold = true});
    GameObject& tail = engine.CreateObject("Tail", &note);
    tail.AddComponent<SpriteRenderer>(SpriteOr(engine, art::PlayPicture("NoteTail"), {0.6f, 0.42f}), 61);
    note.AddComponent<NoteFit>();
    // The note pops up.
    auto& animator = note.AddComponent<engine::Animator>();
    AnimationState show;
    show.name = "NoteShow";
    show.length = 0.25;
    show.apply = [](GameObject& o, double, float t) {
        // Eases from 0.6 to about 1.02, a slight overshoot, and then settles at exactly 1.
        const float s = t < 1 ? 0.6f + 0.4f * std::sin(t * std::numbers::pi_v<float> / 2) * 1.05f : 1.0f;
        o.localScale = {s, s};
    };
    animator.AddState(show);
    return note;
}

}  // namespace

void RegisterFruitLinkPrefabs(engine::Engine& engine) {
    auto& resources = engine.resources();
    resources.AddTemplate("Prefabs/BackSeg", BuildBackSeg);
    resources.AddTemplate("Prefabs/stake", BuildStake);
    // Kinds count from 1, and each builder captures its own by value because it runs after the
    // loop has ended.
    for (int kind = 1; kind <= kMostFruitKinds; ++kind)
        resources.AddTemplate(FruitTemplateName(kind), [kind](engine::Engine& e, GameObject* parent) -> GameObject& {
            return BuildFruit(e, parent, kind);
        });
    resources.AddTemplate("Prefabs/LinkEffect", BuildLinkEffect);
    // The two note paths start with a lower-case prefix, unlike the ones above, so keep that
    // spelling when asking for them.
    resources.AddTemplate("prefabs/noteStake", [](engine::Engine& e, GameObject* parent) -> GameObject& {
        return BuildNote(e, parent, "noteStake", "play.note_stake");
    });
    resources.AddTemplate("prefabs/noteIce", [](engine::Engine& e, GameObject* parent) -> GameObject& {
        return BuildNote(e, parent, "noteIce", "play.note_ice");
    });
}

}  // namespace orchard
