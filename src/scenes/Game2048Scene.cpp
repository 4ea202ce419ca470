/*
 * Builds the scene of the 2048 game and registers it under kSceneName. BuildGame2048 lays the
 * heading, board, tiles and end panel under one root, whose scale FitScale picks from the screen,
 * then creates the sound, score, game and input components. These parts are joined by raw pointers
 * set here: the tiles point at the shared TileStyleHolder, GameManager at the end panel and its
 * labels, and the input components at GameManager. An object therefore has to exist before the
 * component that points at it is wired, which fixes much of the order of the build.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "engine/Sprite.h"
#include "game2048/GameManager.h"
#include "game2048/InputManager.h"
#include "game2048/ScoreTracker.h"
#include "game2048/SoundManager.h"
#include "game2048/Tile.h"
#include "profile/Config.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/Game2048Art.h"
#include "scenes/art/ShellArt.h"

namespace orchard {

namespace {

using namespace game2048;
using engine::Color;
using engine::Vec2;
using scenekit::TextStyle;

// Distance between the centres of neighbouring cells, in the board's local units. Four columns put
// the centres at -3.15, -1.05, 1.05 and 3.15.
constexpr float kCellPitch = 2.1f;
constexpr Vec2 kBoardCentre{0, -1.5f};

constexpr unsigned kInk = 0x5b4636;  // labels on the page
constexpr unsigned kPage = 0xfaf3e6;

// The look of every number: warm fruit colours that cool towards the big numbers.
constexpr TileStyle kStyles[TileStyleHolder::kStyleCount] = {
    {2, 0xfff1d0ff, 0x6b4f3aff},    {4, 0xffe0a3ff, 0x6b4f3aff},    {8, 0xffb75eff, 0x4a2e16ff},
    {16, 0xff8f45ff, 0xffffffff},   {32, 0xf46a3cff, 0xffffffff},   {64, 0xdc4530ff, 0xffffffff},
    {128, 0x5fa83aff, 0xffffffff},  {256, 0x3d9460ff, 0xffffffff},  {512, 0x2b8088ff, 0xffffffff},
    {1024, 0x2e66a8ff, 0xffffffff}, {2048, 0x7048b8ff, 0xfff3c4ff}, {4096, 0x3a2f4aff, 0xffd166ff},
};

// The heading and the board span this many units either side of the centre and up to this
// height above it, and want a margin round them. Narrow screens (up to 9:21) shrink the page to
// their width; a tablet's wide screen grows it to its height.
constexpr float kContentHalfWidth = 4.65f;
constexpr float kContentTop = 7.5f;
constexpr float kMargin = 0.45f;

// The smaller of the two fits wins. A 9:16 phone has a half width of 5.625, so widthFit is 5.175 /
// 4.65 = 1.11 and the cap of 1 decides; at 9:21 the half width is 4.29 and the page shrinks to
// about 0.82. On a 3:4 pad widthFit is 7.05 / 4.65 = 1.52, so heightFit, 9.1 / 7.5 = 1.21,
// decides.
float FitScale(Vec2 screen, bool pad) {
    // The negated comparisons catch a NaN as well as zero and negative sizes, before the division
    // by the height; the page then keeps its design scale.
    if (!(screen.x > 0) || !(screen.y > 0)) return 1;
    const float halfWidth = 10 * screen.x / screen.y;  // the camera shows 20 units of height
    const float widthFit = (halfWidth - kMargin) / kContentHalfWidth;
    const float heightFit = (10 - 2 * kMargin) / kContentTop;
    return std::min(widthFit, pad ? heightFit : 1.0f);
}

// A short swell and back.
float MergeScale(float t) { return 1 + 0.18f * std::sin(t * std::numbers::pi_v<float>); }

// The closure overwrites localScale on both axes, so it suits objects whose rest scale is 1. A
// curve passed in should end at 1, or the object is left at another size: MergeScale gives 1 at
// the start, 1.18 halfway and 1 again at the end.
engine::AnimationState ScaleState(std::string name, double seconds, float (*scale)(float)) {
    return scenekit::State(
        std::move(name), seconds, false,
        [scale](engine::GameObject& g, float t) {
            const float s = scale(t);
            g.localScale = {s, s};
        },
        "Idle");
}

// Idle is registered with the two effects because ScaleState names it in its last argument.
void AddTileAnimations(engine::GameObject& tile) {
    auto& animator = tile.AddComponent<engine::Animator>();
    animator.AddState(scenekit::Idle());
    animator.AddState(ScaleState("Appear", 0.15, scenekit::EaseOutBack));  // grows from nothing, overshooting a little
    animator.AddState(ScaleState("Merge", 0.15, MergeScale));
}

// Orders 30 and 31 lie above the end panel at 20 and its texts at 21, which the Restart button
// needs as a child of that panel. The buttons share one sprite and differ by tint, so `colour` is
// a plain 0xRRGGBB value.
engine::GameObject& TextButton(engine::Engine& engine, engine::GameObject* parent, const std::string& name, Vec2 at,
                               const std::string& labelName, const std::string& key, unsigned colour) {
    auto& button = scenekit::Button(engine, parent, name, at, engine.resources().GetSprite(art::kGame2048Button), 30);
    button.GetComponent<engine::SpriteRenderer>()->color = Color::Hex(colour);
    scenekit::Text(engine, &button, labelName, {0, 0}, key,
                   TextStyle{.size = 0.5f, .color = Color::White(), .order = 31, .bold = true});
    return button;
}

// Hands back the object it was given, so it can wrap the Picture call that creates it. The
// renderer is used unchecked: the object must already carry a SpriteRenderer.
engine::GameObject& Tinted(engine::GameObject& picture, Color colour) {
    picture.GetComponent<engine::SpriteRenderer>()->color = colour;
    return picture;
}

void BuildGame2048(engine::SceneBuilder& scene) {
    engine::Engine& engine = scene.engine();
    using scenekit::Picture;
    using scenekit::Plain;
    using scenekit::Text;
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(kPage);
    auto& root = scene.Object("Game2048Root");
    // The heading, board and end panel hang under this root, so their positions are design units
    // and this one scale fits them to the screen.
    root.localScale = Vec2{1, 1} * FitScale(engine.platform().screenSize, Config::Of(engine).isPad);

    // Heading: title, score and best score, the line about the game, the two buttons.
    Text(engine, &root, "TitleText", {-2.6f, 6.6f}, "game2048.title",
         TextStyle{.size = 1.8f, .color = Color::Hex(kInk), .order = 10, .bold = true});
    auto scoreBox = engine.resources().GetSprite(art::kGame2048ScoreBox);
    const Color boxColour = Color::Hex(0xbfa58a);
    const TextStyle boxHeading = TextStyle{.size = 0.38f, .color = Color::Hex(0xfff5e6), .order = 2};
    const TextStyle boxValue = TextStyle{.size = 0.6f, .color = Color::White(), .order = 2, .bold = true};
    // The two boxes end where the board ends, on its right.
    auto& scoreBg = Tinted(Picture(engine, &root, "ScoreBox", {0.85f, 6.7f}, scoreBox, 1), boxColour);
    // Heading and value are children of their box, placed from its centre, so moving a box takes
    // its texts along.
    Text(engine, &scoreBg, "TextScore", {0, 0.38f}, "game2048.score", boxHeading);
    auto& scoreValue = Plain(engine, &scoreBg, "ScoreValue", {0, -0.22f}, "0", boxValue);
    auto& bestBg = Tinted(Picture(engine, &root, "HighScoreBox", {3.2f, 6.7f}, scoreBox, 1), boxColour);
    Text(engine, &bestBg, "TextHighScore", {0, 0.38f}, "game2048.record", boxHeading);
    auto& bestValue = Plain(engine, &bestBg, "HighScoreValue", {0, -0.22f}, "0", boxValue);
    Text(engine, &root, "TextAbout", {0, 5.0f}, "game2048.about", TextStyle{.size = 0.42f, .color = Color::Hex(kInk)});
    TextButton(engine, &root, "BackButton", {-2.3f, 3.85f}, "BackText", "game2048.back", 0x8f7a66);
    TextButton(engine, &root, "NewGameButton", {2.3f, 3.85f}, "NewGameText", "game2048.newGame", 0xe9894a);

    // Made before the tiles, because each of them stores a pointer to this one component. The copy
    // writes kStyleCount entries, so TileStyles must have room for at least that many.
    auto& styles = scene.Object("TileStyleHolder").AddComponent<TileStyleHolder>();
    std::copy(std::begin(kStyles), std::end(kStyles), styles.TileStyles.begin());

    // The board: its wooden frame, the empty slots, then the sixteen tiles over them.
    auto boardBox = engine.resources().GetSprite(art::kGame2048Board);
    auto& board = Tinted(Picture(engine, &root, "Board", kBoardCentre, boardBox, 0), Color::Hex(0xb59b7c));
    auto cell = engine.resources().GetSprite(art::kGame2048Cell);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            // Centres the grid on the board. Row 0, column 0 lands at (-3.15, 3.15) and row 3,
            // column 3 at (3.15, -3.15); rows count downwards while y grows upwards, hence the
            // swapped subtraction.
            const Vec2 at{(static_cast<float>(col) - 1.5f) * kCellPitch, (1.5f - static_cast<float>(row)) * kCellPitch};
            Tinted(Picture(engine, &board, "EmptySlot", at, cell, 1), Color::Hex(0xd9c8b0));
            // The tile is a sibling of its empty slot, not a parent, so the slot stays still while
            // the tile swells. The coloured cell and the number are the tile's children and scale
            // with it. Orders 1, 2 and 3 stack slot, cell and number over the board at 0.
            auto& tileObject = scene.Object("Tile", at, &board);
            Picture(engine, &tileObject, "NumberedCell", {0, 0}, cell, 2);
            Plain(engine, &tileObject, "TileText", {0, 0}, "",
                  TextStyle{.size = 0.95f, .color = Color::Hex(kInk), .order = 3, .bold = true});
            AddTileAnimations(tileObject);
            auto& tile = tileObject.AddComponent<Tile>();
            // The indices must agree with the position computed above, as nothing else here ties a
            // tile to its place in the grid.
            tile.indRow = row;
            tile.indCol = col;
            tile.styles = &styles;
        }

    // The end panel over the board, hidden until the game ends. Light enough that the final
    // board reads through it; the card stays until the player acts.
    auto& panel =
        Tinted(Picture(engine, &root, "GameOverPanel", kBoardCentre, boardBox, 20), Color::Hex(0xfff8ec, 0.7f));
    // This caption and GameOverText share the spot {0, 1.9}, so only one of them may be active at
    // a time. The win caption starts switched off.
    auto& youWin = Text(engine, &panel, "YouWinText", {0, 1.9f}, "game2048.youWin",
                        TextStyle{.size = 1.5f, .color = Color::Hex(0x7048b8), .order = 21, .bold = true});
    youWin.SetActive(false);
    auto& gameOverText = Text(engine, &panel, "GameOverText", {0, 1.9f}, "game2048.gameOver",
                              TextStyle{.size = 0.7f, .color = Color::Hex(kInk), .order = 21});
    auto& finalScore = Plain(engine, &panel, "GameOverScore", {0, 0}, "0",
                             TextStyle{.size = 1.3f, .color = Color::Hex(0xdc4530), .order = 21, .bold = true});
    auto& restart =
        TextButton(engine, &panel, "RestartButton", {0, -2.3f}, "TextRestart", "game2048.restart", 0xe9894a);
    // Return and Space press Restart: its ring shows it whenever the card is up.
    Picture(engine, &restart, "Focus", {0, 0},
            engine.resources().GetSprite(art::shell::FocusRing(engine, {3.4f, 1.1f}, 0.3f)), 32);
    // Hiding the panel takes its captions, score and Restart button with it. YouWinText also has
    // its own flag off, so showing the panel alone does not bring it up.
    panel.SetActive(false);

    // The controllers.
    auto& sounds = scene.Object("SoundManager").AddComponent<SoundManager>();
    sounds.mergeTile = engine.resources().GetClip(art::kGame2048MergeClip);
    sounds.clickButton = engine.resources().GetClip(art::kGame2048ClickClip);
    sounds.gameWin = engine.resources().GetClip(art::kGame2048WinClip);
    sounds.gameOver = engine.resources().GetClip(art::kGame2048GameOverClip);

    auto& score = scene.Object("ScoreTracker").AddComponent<ScoreTracker>();
    score.scoreText = scoreValue.GetComponent<engine::Label>();
    score.highScoreText = bestValue.GetComponent<engine::Label>();

    auto& gameManagerObject = scene.Object("GameManager");
    auto& gm = gameManagerObject.AddComponent<GameManager>();
    gm.delay = 0.07f;
    // GameManager gets the captions as objects, which can be shown and hidden, but the score as a
    // Label, whose text can be written.
    gm.youWinText = &youWin;
    gm.gameOverText = &gameOverText;
    gm.gameOverScoreText = finalScore.GetComponent<engine::Label>();
    gm.gameOverPanel = &panel;
    gameManagerObject.AddComponent<Game2048Buttons>().gameManager = &gm;

    // Both input components get the same GameManager, so whichever receives the input acts on one
    // game.
    auto& inputObject = scene.Object("InputManager");
    inputObject.AddComponent<InputManager>().gameManager = &gm;
    inputObject.AddComponent<TouchInputManager>().gameManager = &gm;
}

}  // namespace

// The art goes in ahead of the scene, because BuildGame2048 looks its sprites and clips up by the
// names in art::.
void RegisterGame2048(engine::Engine& engine) {
    art::RegisterGame2048Art(engine);
    engine.scenes().Register(kSceneName, BuildGame2048);
}

}  // namespace orchard
