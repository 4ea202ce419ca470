/*
 * Builds the level chooser: a strip of four pages of level tiles behind a clip panel, with a title
 * ribbon, page dots, a home button and a star count around it. The LevelSelect component is
 * created first because its own fields (nRow, nCol, x0, y0, dx, dy, pageWidth) supply the layout.
 * The builder then hands it pointers to the strip, the pages and the controls, while each tile
 * carries a LevelElement with its level number and its own renderers and label.
 */
#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/ShellArt.h"
#include "menu/LevelElement.h"
#include "menu/LevelSelect.h"

namespace orchard {

namespace {

using namespace scenekit;
namespace sh = art::shell;

// Base drawing orders. A tile uses 5 for its back, 7 for number and stars and 11 for the focus
// ring, which leaves it above the board at 0 and below the chrome at 40.
constexpr int kBoard = 0, kTile = 5, kChrome = 40;
constexpr Color kShadow = Color::Hex(0x3e2410, 0.55f);

// The back and star pictures given here are only starting values; LevelElement receives the
// renderers and the label, through which they can be changed per level.
GameObject& BuildTile(engine::Engine& e, GameObject& page, int level, Vec2 at) {
    GameObject& tile = Tappable(e, &page, "level" + std::to_string(level), at, LevelElement::kBackOpen, kTile,
                                {sh::kLevelTile, sh::kLevelTile});
    auto& element = tile.AddComponent<LevelElement>();
    element.level = level;
    element.BackSprite = tile.GetComponent<engine::SpriteRenderer>();
    GameObject& number = Plain(e, &tile, "LevelLabel", {0, 0.2f}, std::to_string(level),
                              {0.78f, Color::Hex(0x7a4a1e), kTile + 2, true});
    element.LevelLabel = number.GetComponent<engine::Label>();
    GameObject& stars = Picture(e, &tile, "StarSprite", {0, -0.5f}, std::string(LevelElement::kStarPrefix) + "0", kTile + 2);
    element.StarSprite = stars.GetComponent<engine::SpriteRenderer>();
    // One animator serves both the press and the "levelActive" state: the second is added to the
    // animator PressAnimator returns.
    auto& animator = PressAnimator(tile);
    animator.AddState(Breathe("levelActive", {1, 1}, 0.07f, 1.1));
    AddFocus(e, tile, {sh::kLevelTile, sh::kLevelTile}, 0.36f, kTile + 6);
    return tile;
}

void BuildLevelSelect(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0xa9e3f8);
    const float half = HalfWidth(e);
    GameObject& bg = scene.Object("bg");
    Scenery(e, &bg, false);

    GameObject& controllerObject = scene.Object("LevelSelect");
    auto& chooser = controllerObject.AddComponent<LevelSelect>();

    // The strip of four pages, clipped to one page's width so that the next one stays hidden.
    GameObject& clip = scene.Object("LevelsClip");
    // Never wider than the screen or than one page; the height of 20 is the full height of the
    // view.
    clip.AddComponent<engine::ClipPanel>(Vec2{std::min(2 * half, chooser.pageWidth), 20});
    GameObject& strip = e.CreateObject("LevelsBack", &clip);
    chooser.LevelsBack = &strip;
    const int perPage = chooser.nRow * chooser.nCol;
    for (int p = 0; p < 4; ++p) {
        GameObject& page = e.CreateObject("LevelsBack" + std::to_string(p), &strip);
        page.localPosition = {chooser.pageWidth * static_cast<float>(p), 0};
        // Two steps from the first tile is the middle of a grid of five by five. If nRow or nCol
        // becomes something else, this offset has to follow.
        Picture(e, &page, "LevelBoard", {chooser.x0 + 2 * chooser.dx, chooser.y0 + 2 * chooser.dy}, "Shell/LevelBoard", kBoard);
        for (int i = 0; i < perPage; ++i) {
            // Numbering runs on from page to page. With 25 tiles a page, tile 0 of page 1 has
            // index 25 and so shows level 26.
            const int index = p * perPage + i;
            // Tiles fill a row before starting the next: with nCol at 5, i = 7 gives column 2 of
            // row 1.
            const Vec2 at{chooser.x0 + static_cast<float>(i % chooser.nCol) * chooser.dx, chooser.y0 + static_cast<float>(i / chooser.nCol) * chooser.dy};
            BuildTile(e, page, index + 1, at);
        }
        if (p > 0) page.SetActive(false);
    }
    // These names must match the ones the loop above builds from p.
    chooser.LevelsBack0 = strip.Find("LevelsBack0");
    chooser.LevelsBack1 = strip.Find("LevelsBack1");
    chooser.LevelsBack2 = strip.Find("LevelsBack2");
    chooser.LevelsBack3 = strip.Find("LevelsBack3");

    GameObject& ribbon = Picture(e, nullptr, "TitleRibbon", {0, 8.75f}, "Shell/Ribbon", kChrome);
    // Shrinks the ribbon to leave 0.2 units free on each side of a narrow screen, and never
    // enlarges it.
    ribbon.localScale = Vec2{1, 1} * std::min(1.0f, (half - 0.2f) / (sh::kRibbon.x / 2));
    chooser.Title = Plain(e, &ribbon, "Title", {0, 0.2f}, "", {0.7f, Color::White(), kChrome + 3, true, engine::TextAlign::Center, kShadow})
                        .GetComponent<engine::Label>();

    // The page marker moves along the four dots (the row of dots turned on its side).
    GameObject& dots = scene.Object("PageDots", {0, -5.25f});
    // The scale of 0.04 turns the local spacing of 20 into 0.8 units, and the quarter turn lays
    // the column flat: local y of -30, -10, 10 and 30 become x of -1.2, -0.4, 0.4 and 1.2. The
    // picture scale of 25 cancels the 0.04, so the dots keep their natural size. Moving the
    // indicator by one page therefore means adding 20 to its local y.
    dots.localScale = {0.04f, 0.04f};
    dots.localRotation = -90;
    for (int p = 0; p < 4; ++p) Picture(e, &dots, "PageDot", {0, 20.0f * static_cast<float>(p) - 30}, "Shell/PageDot", kChrome, 25);
    chooser.PageIndicator = &Picture(e, &dots, "PageIndicator", {0, -30}, "Shell/PageDotOn", kChrome + 1, 25);

    GameObject& backContainer = scene.Object("btnBackContainer");
    // At y = -12 the button starts below the lower edge of the view, which is at -10, and stays
    // out of sight until it is moved up.
    GameObject& back = Tappable(e, &backContainer, "btnBack", {-3.8f, -12}, "Shell/BtnHome", kChrome,
                                {sh::kRoundButton * 0.9f, sh::kRoundButton * 0.9f});
    PressAnimator(back);
    chooser.BtnBack = &back;

    // Text and icon keep clear of the right edge: at 9:16 the half width of 5.625 leaves x at 3.6,
    // while at 9:21 it becomes 4.29 - 1.3, about 2.99.
    GameObject& count = Plain(e, nullptr, "StarCount", {std::min(3.6f, half - 1.3f), -6.05f}, "",
                             {0.5f, Color::White(), kChrome, true, engine::TextAlign::Left, kShadow});
    Picture(e, &count, "StarCountIcon", {-0.45f, 0.02f}, "Sprites/Star", kChrome, 0.6f);
    chooser.StarCount = count.GetComponent<engine::Label>();
    Plain(e, nullptr, "Version", {half - 0.25f, -7.9f}, "", {0.3f, Color::Hex(0x4e6b2e), kChrome, false, engine::TextAlign::Right});
}

}  // namespace

void RegisterLevelSelect(engine::Engine& engine) { engine.scenes().Register(LevelSelect::kSceneName, BuildLevelSelect); }

}  // namespace orchard
