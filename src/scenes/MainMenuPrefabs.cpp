/*
 * Defines the templates for the three mode banners and the help page, and registers them as
 * "Prefabs/..." resources so that the menu can make instances by name. Both builders work across
 * two unit systems: the root lives in the menu's large UI units, and a child node scales its
 * content back to world units. BuildBanner also gives its ModeBanner component pointers to the
 * labels, back and lock, and gives the root an animator with its slide and press states.
 */
#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"
#include "scenes/art/ShellArt.h"
#include "menu/ModeBanner.h"

// The templates the menu makes its pages from: the three mode banners and the help page.
namespace orchard {

namespace {

using namespace scenekit;
namespace sh = art::shell;

constexpr Color kInk = Color::Hex(0x5d3a1a);
constexpr Color kShadow = Color::Hex(0x2a1a0a, 0.5f);
// Base drawing orders. The banner's highest layer is its focus ring at 68, so the help page,
// starting at 70, covers the banners completely.
constexpr int kBanner = 60, kHelp = 70;

// The banner's root is scaled by the menu to 1/100; its body brings it back to world units
// and to the screen's width.
GameObject& BuildBanner(engine::Engine& e, GameObject* parent, int mode) {
    const float half = HalfWidth(e);
    // Shrinks the banner to leave 0.3 units free on each side, and never enlarges it.
    const float fit = std::min(1.0f, (half - 0.3f) / (sh::kBanner.x / 2));
    GameObject& root = e.CreateObject("ModeBanner" + std::to_string(mode), parent);
    // The collider sits on the root, outside the body's scale, so it needs the factor 100 * fit
    // itself. With fit at 0.9 both are multiplied by 90, and the root's 1/100 brings them to 0.9.
    root.AddComponent<engine::Collider2D>(engine::Collider2D::Box(sh::kBanner * (100 * fit)));
    auto& banner = root.AddComponent<ModeBanner>();
    banner.Mode = mode;

    GameObject& body = e.CreateObject("BannerBody", &root);
    body.localScale = {100 * fit, 100 * fit};
    // A node of its own for the press effect: ModeClick sets this scale outright, which on the
    // body would wipe out 100 * fit.
    GameObject& pulse = e.CreateObject("BannerPulse", &body);
    GameObject& back = Picture(e, &pulse, "BannerBack", {}, "Shell/Banner" + std::to_string(mode), kBanner);
    banner.BackSprite = back.GetComponent<engine::SpriteRenderer>();

    const TextStyle name{0.82f, Color::White(), kBanner + 3, true, engine::TextAlign::Left};
    // Shadow and label are separate objects, and ModeBanner gets both, so a text has to be written
    // to each. The shadow lies one order lower and slightly down and to the right.
    banner.ModeLabelShadow = Plain(e, &pulse, "ModeLabelShadow", {-2.17f, 0.3f}, "", {0.82f, kShadow, kBanner + 2, true, engine::TextAlign::Left})
                                 .GetComponent<engine::Label>();
    banner.ModeLabel = Plain(e, &pulse, "ModeLabel", {-2.2f, 0.35f}, "", name).GetComponent<engine::Label>();
    banner.ScoreLabelShadow = Plain(e, &pulse, "ScoreLabelShadow", {-2.18f, -0.57f}, "", {0.44f, kShadow, kBanner + 2, false, engine::TextAlign::Left})
                                  .GetComponent<engine::Label>();
    banner.ScoreLabel = Plain(e, &pulse, "ScoreLabel", {-2.2f, -0.54f}, "", {0.44f, Color::Hex(0xfffde7), kBanner + 3, false, engine::TextAlign::Left})
                            .GetComponent<engine::Label>();
    // The icon is a child of the label, so hiding the label hides the star too.
    GameObject& stars = Plain(e, &pulse, "StarLabel", {2.95f, -0.54f}, "", {0.46f, Color::White(), kBanner + 3, true, engine::TextAlign::Left});
    Picture(e, &stars, "StarIcon", {-0.42f, 0.02f}, "Sprites/Star", kBanner + 3, 0.55f);
    banner.StarLabel = stars.GetComponent<engine::Label>();
    GameObject& lock = Picture(e, &pulse, "LockSprite", {3.55f, 0.05f}, "Shell/Lock", kBanner + 4);
    banner.LockSprite = &lock;
    lock.SetActive(false);

    // Sliding in from the right and out to the left, one after the other; a press swells.
    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddState(Idle());
    // The entries of the three arrays belong together by index. Each banner gets all three
    // variants whatever its mode, so the stagger depends on which state name is played on which
    // banner.
    const double delays[] = {0, 0.08, 0.16};
    const char* ins[] = {"ModeMovein", "ModeMovein2", "ModeMovein3"};
    const char* outs[] = {"ModeMoveout", "ModeMoveout2", "ModeMoveout3"};
    for (int i = 0; i < 3; ++i) {
        const double delay = delays[i];
        animator.AddState({ins[i], 0.5 + delay, false,
                           [delay](GameObject& o, double s, float) {
                               // During the delay t stays 0 and the banner waits at x = 16. For
                               // the third variant that lasts 0.16 s of a total of 0.66 s.
                               const float t = static_cast<float>(std::clamp((s - delay) / 0.5, 0.0, 1.0));
                               // World coordinates keep the distance of 16 independent of the
                               // scaled parent. The current y is read back each time, so the slide
                               // moves only x and the banner stays in its row.
                               const Vec2 at = o.WorldPosition();
                               // easeOutBack rises past 1 before settling, so the banner runs
                               // slightly left of the centre and returns to x = 0. The easing is
                               // called directly, so the name must be one EasingByName knows.
                               o.SetWorldPosition({16 * (1 - engine::EasingByName("easeOutBack")(t)), at.y});
                           },
                           ""});
        animator.AddState({outs[i], 0.3 + delay, false,
                           [delay](GameObject& o, double s, float) {
                               const float t = static_cast<float>(std::clamp((s - delay) / 0.3, 0.0, 1.0));
                               const Vec2 at = o.WorldPosition();
                               // easeInBack first dips below 0, so the banner draws back to the
                               // right a little before it leaves for x = -16.
                               o.SetWorldPosition({-16 * engine::EasingByName("easeInBack")(t), at.y});
                           },
                           ""});
    }
    animator.AddState({"ModeClick", 0.3, false,
                       [](GameObject& o, double, float t) {
                           // The path must match the node names given above; if it finds nothing,
                           // the press simply shows no swell. The scale peaks at 1.06 halfway and
                           // returns to 1.
                           if (GameObject* p = o.Find("BannerBody/BannerPulse")) {
                               const float s = 1 + 0.06f * std::sin(t * 3.14159265f);
                               p->localScale = {s, s};
                           }
                       },
                       ""});
    // Hangs from the root, not the pulse, so the ring holds still during a press; that is why it
    // repeats the body's scale.
    GameObject& ring = Picture(e, &root, "Focus", {}, sh::FocusRing(e, sh::kBanner, 0.55f), kBanner + 8, 100 * fit);
    ring.SetActive(false);
    return root;
}

// `title` and `text` are text keys, not the words shown. `icon` is a sprite path and must not be
// null, since its first character is read to see whether it is empty.
struct HelpSection {
    const char* icon;
    float iconScale;
    const char* title;
    const char* text;
};

constexpr HelpSection kSections[] = {
    {"", 0.8f, "menu.fruit_link", "menu.help_fruit_link"},
    {"Shell/IconStar", 0.62f, "menu.popstar", "menu.help_popstar"},
    {"Shell/Icon1010", 0.62f, "menu.blocks1010", "menu.help_blocks1010"},
    {"Shell/Icon2048", 0.62f, "menu.game2048", "menu.help_game2048"},
};

// The help page, in "UI Root" units at its root; its content is in world units.
GameObject& BuildHelp(engine::Engine& e, GameObject* parent) {
    GameObject& root = e.CreateObject("helpText", parent);
    GameObject& content = e.CreateObject("HelpContent", &root);
    // Maps the 20 world units of the view's height onto 2048 root units, a factor of 102.4.
    content.localScale = {2048.0f / 20, 2048.0f / 20};
    Picture(e, &content, "HelpBack", {0, 0.3f}, "Shell/HelpPanel", kHelp);
    Text(e, &content, "HelpTitle", {0, 7.55f}, "menu.help_title", {0.85f, kInk, kHelp + 3, true, engine::TextAlign::Center, Color::Hex(0xc98b4a, 0.5f)});
    // Sections start at y = 6.15, 2.9, -0.35 and -3.6. A fifth would start at -6.85, on top of the
    // key hints and the button, so adding one means a smaller step.
    float y = 6.15f;
    for (const HelpSection& s : kSections) {
        GameObject& section = e.CreateObject("HelpSection", &content);
        section.localPosition = {0, y};
        // An empty path selects the fruit picture, whose path comes from a function and so cannot
        // stand in the constant table.
        if (*s.icon) Picture(e, &section, "HelpIcon", {-3.75f, -0.75f}, s.icon, kHelp + 2, s.iconScale);
        else Picture(e, &section, "HelpIcon", {-3.75f, -0.75f}, art::FruitSpritePath(1), kHelp + 2, s.iconScale);
        Text(e, &section, "HelpHeading", {-2.75f, 0}, s.title, {0.56f, Color::Hex(0xc0561b), kHelp + 3, true, engine::TextAlign::Left});
        Text(e, &section, "HelpBody", {-2.75f, -1.25f}, s.text, {0.38f, kInk, kHelp + 3, false, engine::TextAlign::Left});
        y -= 3.25f;
    }
    // The desktop's ways to play beside the mouse: the keys and a game controller.
    Text(e, &content, "HelpKeys", {0, -5.95f}, "menu.help_keys", {0.3f, kInk, kHelp + 3, false, engine::TextAlign::Center});
    GameObject& ok = Tappable(e, &content, "helpIKnow", {0, -7.15f}, "Sprites/ButtonGreen", kHelp + 4, {3, 1.2f});
    ok.localScale = {1.15f, 1.1f};
    // The press must be given the button's own stretched scale, or it would leave the button at
    // {1, 1}.
    PressAnimator(ok, {1.15f, 1.1f});
    GameObject& okText = Text(e, &ok, "helpIKnowText", {0, 0.05f}, "menu.help_ok", {0.5f, Color::White(), kHelp + 6, true, engine::TextAlign::Center, Color::Hex(0x000000, 0.3f)});
    // Undoes the button's uneven stretch, 1.15 * (1 / 1.15) = 1, so that the letters keep their
    // proportions.
    okText.localScale = {1 / 1.15f, 1 / 1.1f};
    AddFocus(e, ok, {3, 1.2f}, 0.5f, kHelp + 8);
    return root;
}

}  // namespace

// `mode` is captured by value because the builder runs after the loop has moved on. The same
// number ends up in the template's name, in ModeBanner::Mode and in the path of the back picture,
// so a fourth mode would need its own "Shell/Banner4".
void RegisterMainMenuPrefabs(engine::Engine& engine) {
    auto& resources = engine.resources();
    for (int mode = 1; mode <= 3; ++mode)
        resources.AddTemplate("Prefabs/ModeBanner" + std::to_string(mode),
                              [mode](engine::Engine& e, GameObject* parent) -> GameObject& { return BuildBanner(e, parent, mode); });
    resources.AddTemplate("Prefabs/helpText", BuildHelp);
}

}  // namespace orchard
