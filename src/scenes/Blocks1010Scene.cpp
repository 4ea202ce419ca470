/*
 * Registers the block game's art, its object templates and its scene, and builds that scene when
 * it is asked for. The builder first turns the screen size into a Layout, and the Build functions
 * read it to place the top bar, tools, grid, slots and covering screens under one root, scaled
 * from interface units to world units. Pieces and bursts are not laid out with the scene: they are
 * templates stored by path, and the paths handed to Create must match the registered ones. The
 * game's components are added near the end and then wired to one another.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "blocks1010/ButtonEx.h"
#include "blocks1010/Create.h"
#include "blocks1010/MusicMgr.h"
#include "blocks1010/Rules1010.h"
#include "blocks1010/UiManager.h"
#include "blocks1010/View1010.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Sprite.h"
#include "engine/SceneBuilder.h"
#include "engine/Tween.h"
#include "kit/SaveOnLeave.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/Blocks1010Art.h"

namespace orchard {

namespace {

using namespace blocks1010;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float kInterfaceHeight = 2048;  // interface units from the bottom of the screen to the top
constexpr float kGridUnit = 100;          // a grid cell's pitch in grid units
// Fixed in grid units, so on the screen a slot shrinks with the grid: with a cell of 80 it is 240
// interface units high.
constexpr float kSlotHeight = 300;        // grid units
constexpr unsigned kInk = 0x3b2a73;

// Where things go on this screen, in interface units: the grid follows the screen's width.
struct Layout {
    // A 1080 by 1920 screen gives 2048 * 1080 / 1920 = 1152, the value here. LayoutFor sets each
    // of these fields again for the real screen.
    float width = 1152;
    float cell = 100;  // a grid cell's pitch
    float topBarY = 0, propsY = 0, gridY = 0, zoneY = 0, tipY = 0;
    float slotPitch = 360;  // grid units between the slots' centres
    // Interface units in one grid unit: a cell of 80 gives 0.8. The grid, the slots and the tool
    // markers take it as their scale, so what lies inside them can be placed in round grid units.
    float unit() const { return cell / kGridUnit; }
    // Leaves 20 grid units between neighbouring slots, so the full pitch of 360 gives a slot 340
    // wide.
    Vec2 slotSize() const { return {slotPitch - 20, kSlotHeight}; }
};

// Works down from the top edge with y 0 at the middle of the screen, each height hanging from the
// one before, so the order of the steps matters. On a 1080 by 1920 screen the cell is 100, the
// tools sit at 694, the grid at 79 and the slots at -661.
Layout LayoutFor(Vec2 screen) {
    Layout l;
    // The height is held at 2048 and the width follows the screen's proportions. The floor of 1
    // keeps a screen height of zero from being a divisor.
    l.width = kInterfaceHeight * screen.x / std::max(1.0f, screen.y);
    // Ten cells share the width less 70 for margins, so a width of 920 gives 85. The upper bound
    // stops a wide screen from making a grid too tall for the space under the tools.
    l.cell = std::clamp((l.width - 70) / 10, 40.0f, 100.0f);
    // The pitch is in grid units, so the width is divided by unit(), and the cell must be set
    // before this line. A width of 920 with a cell of 85 gives (1082 - 40) / 3, about 347.
    l.slotPitch = std::min(360.0f, (l.width / l.unit() - 40) / 3);
    const float top = kInterfaceHeight / 2;
    l.topBarY = top - 140;  // "SCORE" and the crown keep clear of the top edge
    l.propsY = l.topBarY - 190;
    // From the grid's centre to the board's edge: five cells and 20 grid units more, 520 when the
    // cell is 100.
    const float halfBoard = 5 * l.cell + 20 * l.unit();
    const float halfSlot = kSlotHeight / 2 * l.unit();
    l.gridY = l.propsY - 95 - halfBoard;
    const float gridBottom = l.gridY - halfBoard;
    l.zoneY = gridBottom - 70 - halfSlot;
    // A tall screen keeps the bar at the top and brings the play down towards the thumb.
    const float spare = l.zoneY - halfSlot + top - 280;
    if (spare > 0) {
        l.propsY -= spare / 3;
        l.gridY -= spare / 2;
        l.zoneY -= spare / 2;
    }
    // Worked out after the shift, from the final places: halfway between the grid's lower edge and
    // the slots' upper edge.
    l.tipY = (l.gridY - halfBoard + l.zoneY + halfSlot) / 2;
    return l;
}

std::shared_ptr<const engine::Sprite> Pic(engine::Engine& engine, const std::string& name) {
    return engine.resources().GetSprite(art::Blocks1010Sprite(name));
}

// A tappable picture whose press is the block game's own squeeze (ButtonEx), and with its own
// click sound when `ownClick`.
GameObject& PressButton(engine::SceneBuilder& scene, GameObject* parent, std::string name, Vec2 at,
                        const std::string& sprite, int order, bool ownClick = false) {
    // The picture's size sets the press area, so it is needed here as well as for drawing. With no
    // picture the area falls back to 1 by 1 rather than reading through a null pointer.
    const auto picture = Pic(scene.engine(), sprite);
    GameObject& b = scenekit::Picture(scene.engine(), parent, name, at, picture, order);
    b.AddComponent<engine::Collider2D>(engine::Collider2D::Box(picture ? picture->size : Vec2{1, 1}));
    b.AddComponent<ButtonEx>();
    if (ownClick) {
        b.AddComponent<engine::AudioSource>();
        b.AddComponent<UiAudioControl>();
    }
    return b;
}

// Draws at order 23 with its text at 24, which suits the panels in BuildScreens, drawn at 21. The
// text is a child of the button, so it moves and scales with it.
GameObject& WideButton(engine::SceneBuilder& scene, GameObject* parent, std::string name, Vec2 at,
                       const std::string& sprite, const std::string& key) {
    GameObject& b = PressButton(scene, parent, std::move(name), at, sprite, 23);
    scenekit::Text(scene.engine(), &b, "Text", {0, 8}, key, {56, Color::White(), 24, true});
    return b;
}

// Swells and shrinks the marker by 8 percent around its scale, once every 0.8 seconds. That scale
// is copied at the call, so set it beforehand: a later change would be overwritten as the
// animation runs.
void Pulse(GameObject& marker) {
    const Vec2 base = marker.localScale;
    marker.AddComponent<engine::Animator>().AddState(scenekit::State("Pulse", 0.8, true, [base](GameObject& g, float t) {
        g.localScale = base * (1 + 0.08f * std::sin(2 * std::numbers::pi_v<float> * t));
    }));
}


// A piece: one block a cell, a grid unit apart, centred on the object.
GameObject& BuildPiece(engine::Engine& engine, GameObject* parent, const Shape& shape) {
    GameObject& root = engine.CreateObject(std::string(shape.name), parent);
    // The size is measured from row 0 and column 0, so a shape's cells must start there for the
    // piece to come out centred.
    int rows = 0, cols = 0;
    for (CellPos p : shape.cells) {
        rows = std::max(rows, p.row + 1);
        cols = std::max(cols, p.col + 1);
    }
    const auto sprite = Pic(engine, "1");
    for (std::size_t i = 0; i < shape.cells.size(); ++i) {
        const CellPos p = shape.cells[i];
        GameObject& cell = engine.CreateObject("box" + std::to_string(i), &root);
        // Row 0 is the top row while y grows upwards, hence the opposite signs. In a piece 3 wide
        // and 2 high the columns sit at -100, 0 and 100 and the rows at 50 and -50.
        cell.localPosition = {(static_cast<float>(p.col) - static_cast<float>(cols - 1) / 2) * kGridUnit,
                              (static_cast<float>(rows - 1) / 2 - static_cast<float>(p.row)) * kGridUnit};
        cell.AddComponent<engine::SpriteRenderer>(sprite, 6);
    }
    return root;
}

// A burst in a block's colour: a flash, a ring, shards flying off and a few sparks.
GameObject& BuildExplosion(engine::Engine& engine, GameObject* parent, int kind) {
    static constexpr std::array<unsigned, 6> kColours = {0xff6b6b, 0xffa94d, 0xffd43b, 0x51cf66, 0x4dabf7, 0xb197fc};
    // Kinds count from 1, so 1 takes the first colour and 6 the last. A kind outside that range
    // would read beyond the table.
    const Color colour = Color::Hex(kColours[static_cast<std::size_t>(kind - 1)]);
    GameObject& root = engine.CreateObject("baozha" + std::to_string(kind), parent);
    // The return type is spelled out because plain deduction would drop the reference and return
    // the object by value.
    auto part = [&](std::string name, const char* sprite, Color tint, int order) -> GameObject& {
        GameObject& o = engine.CreateObject(std::move(name), &root);
        o.AddComponent<engine::SpriteRenderer>(Pic(engine, sprite), order).color = tint;
        return o;
    };
    // The order of creation matters, since the animation tells the parts apart by child index: 0
    // is the flash, 1 the ring, 2 to 9 the shards and 10 to 13 the sparks. A part added in between
    // would shift the others into the wrong branch.
    part("Flash", "Glow", colour, 7);
    part("Ring", "Ring", Color::White(), 7);
    constexpr int kShards = 8, kSparks = 4;
    for (int i = 0; i < kShards; ++i) part("Shard" + std::to_string(i), "Shard", colour, 8);
    for (int i = 0; i < kSparks; ++i) part("Spark" + std::to_string(i), "Spark", Color::Hex(0xfff3bf), 9);

    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState({"Explode", 0.6, false,
                       [](GameObject& g, double, float t) {
                           const auto& parts = g.children();
                           // Movement follows the eased value, quick at first and then slowing,
                           // while the fades follow t itself.
                           const float out = engine::EaseOutQuad(t);
                           for (std::size_t i = 0; i < parts.size(); ++i) {
                               GameObject& p = *parts[i];
                               if (i == 0) {
                                   p.localScale = Vec2{1, 1} * (0.3f + 0.5f * out);
                                   scenekit::SetAlpha(p, 0.9f * (1 - t));
                               } else if (i == 1) {
                                   p.localScale = Vec2{1, 1} * (0.3f + 0.8f * out);
                                   scenekit::SetAlpha(p, 0.8f * (1 - t));
                               } else if (i < 2 + kShards) {
                                   const float k = static_cast<float>(i - 2);
                                   // The eight shards leave 45 degrees apart, turned by 20 so that
                                   // none flies straight along an axis.
                                   const float angle = (k * 45 + 20) * std::numbers::pi_v<float> / 180;
                                   // Spreads the reach over 110, 160 and 210, so the shards do not
                                   // form a neat circle: child 2 gives 14 % 3 = 2 and reaches 210,
                                   // child 3 gives 0 and reaches 110.
                                   const float reach = 110 + 50 * static_cast<float>((i * 7) % 3);
                                   // The last term pulls the shards down as gravity would, slowly
                                   // at first and by 90 units at the end.
                                   p.localPosition = {std::cos(angle) * reach * out, std::sin(angle) * reach * out - 90 * t * t};
                                   p.localRotation = (i % 2 ? 1.0f : -1.0f) * 300 * t;
                                   p.localScale = Vec2{1, 1} * (1.3f - t);
                                   scenekit::SetAlpha(p, 1 - t * t);
                               } else {
                                   const float k = static_cast<float>(i - 2 - kShards);
                                   const float angle = (45 + k * 90) * std::numbers::pi_v<float> / 180;
                                   p.localPosition = Vec2{std::cos(angle), std::sin(angle)} * (70 * out);
                                   // Half a sine wave takes the spark from nothing to 1.1 at the
                                   // midpoint and back to nothing.
                                   p.localScale = Vec2{1, 1} * (1.1f * std::sin(std::numbers::pi_v<float> * t));
                                   scenekit::SetAlpha(p, 1 - t);
                               }
                           }
                       },
                       ""});
    return root;
}

void RegisterTemplates(engine::Engine& engine) {
    // The builder keeps a reference to the shape and not a copy, so the table behind Shapes() has
    // to outlive the templates.
    for (const Shape& shape : Shapes())
        engine.resources().AddTemplate("Star1010/Cubes/" + std::string(shape.name),
                                       [&shape](engine::Engine& e, GameObject* parent) -> GameObject& {
                                           return BuildPiece(e, parent, shape);
                                       });
    // Here the kind is captured by value, because the loop variable is gone by the time a burst is
    // built. BuildExplosion has six colours, so kColourCount must not go above 6.
    for (int kind = 1; kind <= kColourCount; ++kind)
        engine.resources().AddTemplate("Star1010/baozha" + std::to_string(kind),
                                       [kind](engine::Engine& e, GameObject* parent) -> GameObject& {
                                           return BuildExplosion(e, parent, kind);
                                       });
}


// The button hangs 105 from the left edge and the crown with its number 150 from the right, so
// they follow the screen's width while the score stays in the middle.
void BuildTopBar(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    GameObject& bar = scene.Object("TopBar", {0, l.topBarY}, &ui);
    // BuildScreens puts the music buttons at this same spot, so the two places have to change
    // together.
    GameObject& setting = scene.Object("playerSetting", {-l.width / 2 + 105, 0}, &bar);
    PressButton(scene, &setting, "button", {0, 0}, "Pause", 10, true);
    scenekit::Text(scene.engine(), &bar, "TextScore", {0, 62}, "blocks1010.score", {40, Color{1, 1, 1, 0.7f}, 10, true});
    scenekit::Plain(scene.engine(), &bar, "LabelScore", {0, -22}, "0", {110, Color::White(), 10, true});
    scenekit::Picture(scene.engine(), &bar, "Crown", {l.width / 2 - 150, 42}, art::Blocks1010Sprite("Crown"), 10);
    scenekit::Plain(scene.engine(), &bar, "LabelHighScore", {l.width / 2 - 150, -36}, "0", {56, Color::Hex(0xffe066), 10, true});
}

// The name and sprite arrays run in parallel, one entry a tool, and the holders stand at -200, 0
// and 200. Their children carry the same names in each holder, so a tool is told apart by its
// holder's name.
void BuildProps(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    GameObject& props = scene.Object("Props", {0, l.propsY}, &ui);
    const char* names[] = {"refreshButton", "delButton", "addButton"};
    const char* sprites[] = {"ToolRefresh", "ToolDelete", "ToolAdd"};
    for (int i = 0; i < 3; ++i) {
        GameObject& holder = scene.Object(names[i], {static_cast<float>(i - 1) * 200, 0}, &props);
        PressButton(scene, &holder, "Button", {0, 0}, sprites[i], 10, true);
        // Order 12 lifts the badge over the button at 10, and the count at 13 goes over the badge.
        scenekit::Picture(scene.engine(), &holder, "Badge", {46, 44}, art::Blocks1010Sprite("Badge"), 12);
        scenekit::Plain(scene.engine(), &holder, "LabelCount", {46, 44}, "2", {34, Color::Hex(0x5c3a00), 13, true});
    }
}

// The board object carries the scale, so the cells inside it stay 100 apart whatever the screen.
// Row 0 is at the top, at y 450, and column 0 at x -450. The offset of 4.5 centres ten rows and
// ten columns, so it goes with a kGridSize of 10.
void BuildGrid(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    GameObject& zone = scenekit::Picture(scene.engine(), &ui, "gameZoneBg", {0, l.gridY}, art::Blocks1010Sprite("Board"), 1);
    zone.localScale = {l.unit(), l.unit()};
    for (int row = 0; row < kGridSize; ++row) {
        GameObject& line = scene.Object("hang_" + std::to_string(row), {0, (4.5f - static_cast<float>(row)) * kGridUnit}, &zone);
        for (int col = 0; col < kGridSize; ++col) {
            GameObject& cell =
                scene.Object("BoxPrefab (" + std::to_string(col) + ")", {(static_cast<float>(col) - 4.5f) * kGridUnit, 0}, &line);
            scenekit::Picture(scene.engine(), &cell, "Sprite", {0, 0}, art::Blocks1010Sprite("Cell"), 2);
            // The block and the highlight are made with the cell and start hidden, at orders 3 and
            // 4 over the cell's 2, so filling a cell needs no new object.
            scenekit::Picture(scene.engine(), &cell, "Sprite_box", {0, 0}, art::Blocks1010Sprite("1"), 3).SetActive(false);
            scenekit::Picture(scene.engine(), &cell, "Sprite_select", {0, 0}, art::Blocks1010Sprite("Select"), 4).SetActive(false);
        }
    }
}

// The panel and the region of a slot are siblings, not parent and child, so the panel's stretch
// does not distort what is put in the region.
void BuildSlots(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    GameObject& zone = scene.Object("selectZone", {0, l.zoneY}, &ui);
    zone.localScale = {l.unit(), l.unit()};
    for (int i = 0; i < kSlotCount; ++i) {
        const Vec2 at{static_cast<float>(i - 1) * l.slotPitch, 0};
        GameObject& panel = scenekit::Picture(scene.engine(), &zone, "AddRegion" + std::to_string(i + 1) + "Bg", at, art::Blocks1010Sprite("Region"), 1);
        // The divisor is the slot's width at the full pitch, where the scale is 1. A pitch of 347
        // gives 327 / 340, about 0.96, and the height stays as it is.
        panel.localScale = {l.slotSize().x / 340, 1};
        // Pieces sit in the region at half their size on the grid.
        GameObject& region = scene.Object("AddRegion" + std::to_string(i + 1), at, &zone);
        region.localScale = {0.5f, 0.5f};
        // The collider shrinks with its region, so the doubled size cancels the scale of 0.5 and
        // the press area covers the slot.
        region.AddComponent<engine::Collider2D>(engine::Collider2D::Box(l.slotSize() * 2));
    }
}

void BuildToolMarkers(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    for (auto [name, sprite] : {std::pair{"animDel", "MarkerDelete"}, std::pair{"animAdd", "MarkerAdd"}}) {
        GameObject& marker = scenekit::Picture(scene.engine(), &ui, name, {0, l.gridY}, art::Blocks1010Sprite(sprite), 8);
        // Must come before Pulse, which takes the present scale as the one to swing around.
        marker.localScale = {l.unit(), l.unit()};
        Pulse(marker);
        marker.SetActive(false);
    }
    scenekit::Plain(scene.engine(), &ui, "LabelToolTip", {0, l.tipY}, "", {44, Color::Hex(0xfff3bf), 10, true}).SetActive(false);
}

// The pause panel, the lose ribbon and the reward window start inactive, and so does stopUi around
// them, so showing one means activating both it and stopUi. Orders from 20 up put them over the
// play, where the highest order is 13.
void BuildScreens(engine::SceneBuilder& scene, GameObject& ui, const Layout& l) {
    const Color ink = Color::Hex(kInk);
    GameObject& stop = scene.Object("stopUi", {0, 0}, &ui);
    GameObject& mask = scenekit::Picture(scene.engine(), &stop, "Mask", {0, 0}, art::Blocks1010Sprite("Plain"), 20);
    mask.GetComponent<engine::SpriteRenderer>()->color = Color{0.05f, 0.04f, 0.12f, 0.68f};
    // The collider is 1 by 1 and grows with this scale, so the press area covers the screen with 4
    // units to spare on each side.
    mask.localScale = {l.width + 8, kInterfaceHeight + 8};
    mask.AddComponent<engine::Collider2D>(engine::Collider2D::Box({1, 1}));

    // Over the pause button, which the screens cover.
    GameObject& winMain = scene.Object("WinMain", {-l.width / 2 + 105, l.topBarY}, &stop);
    // Both music buttons share one place, so one of the two has to be hidden at a time. The one
    // drawn with "MusicOff" starts hidden.
    PressButton(scene, &winMain, "btnMusic", {0, 0}, "MusicOn", 22);
    PressButton(scene, &winMain, "btnMusicClose", {0, 0}, "MusicOff", 22).SetActive(false);

    GameObject& pause = scenekit::Picture(scene.engine(), &stop, "WinPaues", {0, 40}, art::Blocks1010Sprite("Panel"), 21);
    GameObject& ribbon = scenekit::Picture(scene.engine(), &pause, "sptWin", {0, 440}, art::Blocks1010Sprite("RibbonGold"), 23);
    scenekit::Text(scene.engine(), &ribbon, "TextPause", {0, 30}, "blocks1010.paused", {72, Color::Hex(0x7a4100), 24, true});
    GameObject& cont = scene.Object("btnContinue", {0, 190}, &pause);
    WideButton(scene, &cont, "Button", {0, 0}, "ButtonGreen", "blocks1010.continue");
    WideButton(scene, &pause, "btnRetry", {0, 10}, "ButtonOrange", "blocks1010.new_game");
    WideButton(scene, &pause, "btnBack", {0, -170}, "ButtonBlue", "blocks1010.menu");
    scenekit::Text(scene.engine(), &pause, "TextHint", {0, -330}, "blocks1010.pause_hint", {38, ink, 23});
    pause.SetActive(false);

    // The labels hang below the ribbon, at 420, 330 and 230 in stopUi, with the hint down at -860.
    // The reward window's press area spans -580 to 60, between them, so the two can be shown
    // together.
    GameObject& lose = scenekit::Picture(scene.engine(), &stop, "sptLose", {0, 560}, art::Blocks1010Sprite("RibbonRed"), 23);
    scenekit::Text(scene.engine(), &lose, "TextLose", {0, 30}, "blocks1010.game_over", {76, Color::White(), 24, true});
    scenekit::Text(scene.engine(), &lose, "TextLoseScore", {0, -140}, "blocks1010.lose_score", {44, Color{1, 1, 1, 0.75f}, 24, true});
    scenekit::Plain(scene.engine(), &lose, "LabelLoseScore", {0, -230}, "0", {120, Color::Hex(0xffe066), 24, true});
    scenekit::Plain(scene.engine(), &lose, "LabelLoseBest", {0, -330}, "", {44, Color{1, 1, 1, 0.85f}, 24});
    scenekit::Text(scene.engine(), &lose, "TextLoseHint", {0, -1420}, "blocks1010.lose_hint", {42, Color{1, 1, 1, 0.8f}, 24});
    lose.SetActive(false);

    GameObject& window = scenekit::Picture(scene.engine(), &stop, "ADwindow", {0, -260}, art::Blocks1010Sprite("RewardPanel"), 21);
    window.AddComponent<engine::Collider2D>(engine::Collider2D::Box({780, 640}));
    scenekit::Plain(scene.engine(), &window, "LabelTitle", {0, 210}, "", {66, ink, 23, true});
    scenekit::Plain(scene.engine(), &window, "LabelDes", {0, 90}, "", {44, ink, 23});
    scenekit::Plain(scene.engine(), &window, "LabelTimes", {0, 10}, "", {40, Color::Hex(0x7b6fa8), 23});
    GameObject& close = scene.Object("close", {345, 275}, &window);
    PressButton(scene, &close, "Button", {0, 0}, "Close", 24);
    GameObject& watch = scene.Object("watchButton", {0, -170}, &window);
    WideButton(scene, &watch, "Button", {0, 0}, "ButtonGreen", "blocks1010.use");
    window.SetActive(false);
    stop.SetActive(false);
}

void BuildBlocks1010(engine::SceneBuilder& scene) {
    engine::Engine& engine = scene.engine();
    // The layout is worked out once, from the screen's size at the moment the scene is built.
    const Layout l = LayoutFor(engine.platform().screenSize);
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0x1f2f68);
    GameObject& ui = scene.Object("UI Root");
    const float k = 2 * 10 / kInterfaceHeight;  // the camera shows 20 world units from bottom to top
    ui.localScale = {k, k};

    GameObject& back = scenekit::Picture(scene.engine(), &ui, "Background", {0, 0}, art::Blocks1010Sprite("Background"), -10);
    back.localScale = {l.width + 8, kInterfaceHeight + 8};
    // Each entry is a centre and a scale. The x is a share of the width, so the glows keep to the
    // sides on a narrow screen, while y can be fixed because the height is 2048 on any screen.
    const std::array<std::pair<Vec2, float>, 4> glows = {
        {{{-l.width * 0.35f, 760}, 3.2f}, {{l.width * 0.42f, 180}, 2.6f}, {{-l.width * 0.3f, -620}, 2.2f}, {{l.width * 0.3f, -900}, 3}}};
    for (std::size_t i = 0; i < glows.size(); ++i) {
        GameObject& glow = scenekit::Picture(scene.engine(), &ui, "Glow" + std::to_string(i), glows[i].first, art::Blocks1010Sprite("Glow"), -9);
        glow.localScale = {glows[i].second, glows[i].second};
        glow.GetComponent<engine::SpriteRenderer>()->color = Color{0.85f, 0.75f, 1, 0.35f};
    }

    BuildTopBar(scene, ui, l);
    BuildProps(scene, ui, l);
    BuildGrid(scene, ui, l);
    BuildSlots(scene, ui, l);
    BuildToolMarkers(scene, ui, l);
    BuildScreens(scene, ui, l);

    // The screens run before the game each frame, so that a press on a slot is dragged at once.
    auto& screens = scene.Object("UiManager").AddComponent<UiManager>();
    GameObject& controller = scene.Object("Create");
    auto& create = controller.AddComponent<Create>();
    auto& view = controller.AddComponent<View1010>();
    create.saveOnLeave = &controller.AddComponent<SaveOnLeave>();
    auto& music = controller.AddComponent<MusicMgr>();
    auto& source = controller.AddComponent<engine::AudioSource>();
    // The components refer to one another through these fields, which is why they are added first
    // and joined afterwards.
    screens.root = &ui;
    screens.create = &create;
    music.musicAudio = &source;
    view.uiRoot = &ui;
    view.musicMgr = &music;
    create.view = &view;
    create.uiRoot = &ui;
    create.uiManager = &screens;
    create.musicMgr = &music;
    create.musicAudio = &source;
    // The paths go in by the order of Shapes(), and their prefix has to stay the same as in
    // RegisterTemplates.
    for (const Shape& shape : Shapes()) create.Cubes.push_back("Star1010/Cubes/" + std::string(shape.name));
}

}  // namespace

// Nothing is built here. Templates and scene look their sprites up by name when they are built, so
// the art is registered ahead of them.
void RegisterBlocks1010(engine::Engine& engine) {
    art::RegisterBlocks1010Art(engine);
    RegisterTemplates(engine);
    engine.scenes().Register(kSceneName, BuildBlocks1010);
}

}  // namespace orchard
