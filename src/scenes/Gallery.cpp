/*
 * Shows the sprites and sound clips registered with the engine, a page at a time. BuildGallery
 * lays them out under objects named GalleryPage1, GalleryPage2 and so on, pictures first and
 * sounds after, and adds the controller last. At its start GalleryController finds the labels and
 * pages by name, and from then on it keeps one page active as keys and swipes turn them. A sound
 * button is named by its clip's path, which is how a tap finds the sound to play.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "kit/Texts.h"
#include "scenes/Scenes.h"

namespace orchard {

namespace {

// A page holds 20 pictures, or 16 sounds.
constexpr int kColumns = 4, kRows = 5, kPerPage = kColumns * kRows;
constexpr int kSoundColumns = 2, kSoundRows = 8, kSoundsPerPage = kSoundColumns * kSoundRows;
constexpr float kCell = 2.8f, kFit = 2.0f;

// Pages of every picture and sound the game has made, for the people who make the game.
// Arrows or a swipe turn the pages; tapping a sound's button plays it.
class GalleryController : public engine::Behaviour {
public:
    void Start() override {
        pageLabel_ = engine().Find("PageLabel")->GetComponent<engine::Label>();
        played_ = engine().Find("PlayedLabel")->GetComponent<engine::Label>();
        // Counts up until a name is not found, so the pages must be numbered from 1 without a gap.
        // Hidden pages have to be found too, hence the search that includes inactive objects.
        for (int i = 0;; ++i) {
            engine::GameObject* page = engine().FindIncludingInactive("GalleryPage" + std::to_string(i + 1));
            if (!page) break;
            pages_.push_back(page);
        }
        Show(0);
    }

    void Update() override {
        auto& in = input();
        if (in.GetKeyDown(engine::Key::Right)) Show(page_ + 1);
        if (in.GetKeyDown(engine::Key::Left)) Show(page_ - 1);
        if (BackPressed()) engine().Quit();
        if (auto tap = TapThisFrame()) {
            // Stored before the swipe test below, which measures from this point.
            pressAt_ = tap->world;
            Tapped(tap->name);
        }
        // A swipe reads the touch itself: where the press that began it lifts.
        if (in.touchCount() == 0 || !PressesReachMe()) return;
        const engine::Touch& t = in.GetTouch(0);
        const engine::Vec2 world = engine().ScreenToWorld(t.position);
        if (t.phase == engine::TouchPhase::Ended) {
            // A move of 2 units or less turns nothing. A press at x 3 that lifts at -0.5 gives
            // -3.5 and shows the next page.
            const float dx = world.x - pressAt_.x;
            if (std::abs(dx) > 2.0f) Show(page_ + (dx < 0 ? 1 : -1));  // a swipe to the left shows the next page
        }
    }

private:
    // Every sound's button is named by its path, whoever registered it.
    void Tapped(const std::string& name) {
        // A tap can carry the name of something that is not a sound, and such names are dropped
        // here.
        if (!resources().HasClip(name)) return;
        if (auto clip = resources().GetClip(name)) {
            gameObject().GetComponent<engine::AudioSource>()->PlayOneShot(clip);
            // Shows the path after its first slash. With no slash, find returns npos, and adding 1
            // wraps it to 0, so the whole name is shown.
            played_->text = orchard::Text(engine(), "gallery.played", {{"sound", name.substr(name.find('/') + 1)}});
        }
    }

    // Turning beyond either end stays on that end's page. The check for no pages comes first
    // because the clamp's upper bound would otherwise be -1, below its lower one.
    void Show(int page) {
        if (pages_.empty()) return;
        page_ = std::clamp(page, 0, static_cast<int>(pages_.size()) - 1);
        for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetActive(static_cast<int>(i) == page_);
        pageLabel_->text = orchard::Text(engine(), "gallery.page",
                                         {{"page", std::to_string(page_ + 1)}, {"pages", std::to_string(pages_.size())}});
    }

    std::vector<engine::GameObject*> pages_;
    engine::Label* pageLabel_ = nullptr;
    engine::Label* played_ = nullptr;
    engine::Vec2 pressAt_;
    int page_ = 0;
};

// Fills row by row from the top left, with the columns centred on x 0. Four columns of 2.8 run
// from -4.2 to 4.2, and index 5 falls in column 1 of row 1, at x -1.4 and one height below the
// top.
engine::Vec2 CellAt(int index, int columns, float width, float height, float top) {
    const int col = index % columns, row = index / columns;
    const float left = -width * 0.5f * static_cast<float>(columns - 1);
    return {left + width * static_cast<float>(col), top - height * static_cast<float>(row)};
}

void BuildGallery(engine::SceneBuilder& b) {
    engine::Engine& e = b.engine();
    b.Camera().GetComponent<engine::Camera>()->background = engine::Color::Hex(0x263238);
    auto& root = b.Object("GalleryRoot");
    b.Label(&root, "TitleLabel", {0, 9.0f}, orchard::Text(e, "gallery.title"), 0.9f, engine::Color::Hex(0xffe082)).GetComponent<engine::Label>()->bold = true;
    b.Label(&root, "PageLabel", {0, -8.6f}, "", 0.5f, engine::Color::White());
    b.Label(&root, "PlayedLabel", {0, -9.4f}, "", 0.45f, engine::Color::Hex(0x80cbc4));

    int pageCount = 0;
    engine::GameObject* page = nullptr;
    int index = 0;
    // The fruit-link game's own pictures first, then each game's in the order of their paths.
    std::vector<std::string> paths = e.resources().SpritePaths();
    std::stable_partition(paths.begin(), paths.end(), [](const std::string& p) { return p.rfind("Sprites/", 0) == 0; });
    for (const std::string& path : paths) {
        const auto sprite = e.resources().GetSprite(path);
        // Skipped before the index moves on, so a missing sprite leaves no empty cell.
        if (!sprite) continue;
        // Opens a page when the one before is full: index 20 starts the second.
        if (index % kPerPage == 0) page = &b.Object("GalleryPage" + std::to_string(++pageCount), {}, &root);
        const engine::Vec2 at = CellAt(index % kPerPage, kColumns, kCell, kCell * 1.08f, 6.4f);
        auto& item = b.Sprite(page, path, at, sprite, 1);
        // Brings the longer side to 2 units and keeps the proportions: a 4 by 1 picture gets 0.5
        // and shows as 2 by 0.5.
        const float fit = kFit / std::max(sprite->size.x, sprite->size.y);
        item.localScale = {fit, fit};
        b.Label(page, "Name:" + path, at + engine::Vec2{0, -1.28f}, path.substr(path.find('/') + 1), 0.36f,
                engine::Color::Hex(0xeceff1));
        ++index;
    }
    auto button = e.resources().GetSprite("Sprites/ButtonBlue");
    // The index starts over, so the sounds open on a page of their own, while pageCount runs on
    // and keeps the page names unbroken for the controller.
    index = 0;
    for (const std::string& path : e.resources().ClipPaths()) {
        if (index % kSoundsPerPage == 0) page = &b.Object("GalleryPage" + std::to_string(++pageCount), {}, &root);
        const engine::Vec2 at = CellAt(index % kSoundsPerPage, kSoundColumns, 5.2f, 1.75f, 7.2f);
        // The path has to be the button's name, since Tapped looks the clip up by it.
        auto& item = b.Button(page, path, at, button, 1);
        item.localScale = {1.5f, 1.15f};
        auto& text = b.Label(&item, "Text", {0, 0.05f}, "\xE2\x96\xB6 " + path.substr(path.find('/') + 1), 0.42f, engine::Color::White(), 2);
        // Cancels the button's uneven scale, so that the letters are not stretched.
        text.localScale = {1 / 1.5f, 1 / 1.15f};
        ++index;
    }
    // Tapped plays through the audio source on its own object, so both components go on the root.
    root.AddComponent<engine::AudioSource>();
    root.AddComponent<GalleryController>();
}

}  // namespace

void RegisterGallery(engine::Engine& engine) { engine.scenes().Register("Gallery", BuildGallery); }

}  // namespace orchard
