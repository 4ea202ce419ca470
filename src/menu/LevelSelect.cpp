/*
 * Runs the level chooser: a strip of up to four pages of level tiles that is dragged, swiped,
 * tapped or walked with keys. Start calls InitLevels, which scales the pages, finds the highest
 * open level of the mode and slides to its page. Update then sends touches through TouchBegun,
 * TouchMoved and TouchEnded, and key presses through Keys; taps and Enter meet in OpenLevel.
 * currentPage is an index from 0 while loadedPage is a count of pages set up, so page p is ready
 * when loadedPage > p. Clearing enableTouch stops input once a scene change begins.
 */
#include "menu/LevelSelect.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "bridge/NativeBridge.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "profile/Config.h"
#include "link/Playground.h"
#include "menu/LevelElement.h"
#include "menu/MainMenu.h"
#include "menu/MenuState.h"
#include "menu/ModeBanner.h"
#include "kit/SoundEffect.h"
#include "kit/Texts.h"

namespace orchard {

namespace {

// A page (its board round the tiles) spans this far either side of its centre.
constexpr float kContentHalfWidth = 5.85f;
constexpr float kSideMargin = 0.3f;
// A drag of more than this (squared, in world units) is no tap.
constexpr float kTapDistanceSquared = 2;
constexpr double kTapSeconds = 0.1;

// Does nothing for a null object or a disabled animator; LoadMorePage disables the animators of
// locked tiles.
void Play(engine::GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>(); animator && animator->enabled) animator->Play(state);
}

}  // namespace

// Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The caller's rounding
// mode is put back afterwards.
int RoundHalfToEven(float value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even unless changed.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(r);
}

engine::GameObject* LevelSelect::Page(int page) const {
    switch (page) {
        case 0: return LevelsBack0.get();
        case 1: return LevelsBack1.get();
        case 2: return LevelsBack2.get();
        case 3: return LevelsBack3.get();
        default: return nullptr;
    }
}

engine::Vec2 LevelSelect::ToWorld(engine::Vec2 screen) const {
    return engine().CameraOf(gameObject().scene()).ScreenToWorld(screen, engine().platform().screenSize);
}

void LevelSelect::Start() {
    Config& config = Config::Of(engine());
    const int mode = config.CurrentMode();
    if (const char* name = ModeNameKey(mode); Title && name) Title->text = Text(engine(), name);
    if (StarCount) StarCount->text = std::to_string(config.StarMode()) + "/300";
    InitLevels();
    // Its place, kept inside a screen narrower than a phone's.
    const engine::Vec2 screen = engine().platform().screenSize;
    // The view is taken as 10 units high each side of the middle, so a 9:16 screen is 5.625 wide
    // each side, which also serves when the height is 0.
    const float halfWidth = screen.y > 0 ? 10 * screen.x / screen.y : 5.625f;
    // Keeps the button 0.7 inside the left edge: at 9:21 the half width is about 4.29 and x
    // becomes about -3.59, while wider screens stop at -3.8.
    if (BtnBack) tweens().MoveTo(*BtnBack, {std::max(-3.8f, -(halfWidth - 0.7f)), -6}, 0.5).Delay(0.3);
    SoundEffect::Instance(engine());
    if (engine::GameObject* version = engine().Find("Version"))
        if (auto* label = version->GetComponent<engine::Label>()) label->text = engine().platform().version + " " + config.ChannelString;
}

void LevelSelect::InitLevels() {
    const Config& config = Config::Of(engine());
    // The pages also fit the screen's width, down to 9:21.
    const engine::Vec2 screen = engine().platform().screenSize;
    const float halfWidth = screen.y > 0 ? 10 * screen.x / screen.y : 5.625f;
    // At 9:16 this is (5.625 - 0.3) / 5.85, about 0.91; at 9:21 it is about 0.68. The long and
    // full screen caps below can only lower it.
    float scale = std::min(1.0f, (halfWidth - kSideMargin) / kContentHalfWidth);
    if (config.isLongScreen) {
        scale = std::min(scale, 0.85f);
        if (engine::GameObject* container = engine().FindIncludingInactive("btnBackContainer")) container->localScale = {0.8f, 0.8f};
    } else if (config.isFullScreen) {
        scale = std::min(scale, 0.9f);
    }
    for (int p = 0; p < 4; ++p)
        if (engine::GameObject* page = Page(p)) page->localScale = {scale, scale};
    // The columns stand round x0 + 2 dx, a little left of the middle: each page moves them to
    // the middle of the screen, and taps are read back by the same shift.
    pageShift_ = -(x0 + 2 * dx) * scale;
    for (int p = 0; p < 4; ++p)
        if (engine::GameObject* page = Page(p)) page->localPosition.x = pageWidth * static_cast<float>(p) + pageShift_;

    currentPage = 0;
    // Rounds up, so a last page that is partly filled still counts: 26 levels at 25 a page would
    // need 2 pages.
    nPage = (nLevel + nRow * nCol - 1) / (nRow * nCol);
    switch (config.CurrentMode()) {
        case 1: maxLevelForThisMode = config.MaxLevelMode1(); break;
        case 2: maxLevelForThisMode = config.MaxLevelMode2(); break;
        case 3: maxLevelForThisMode = config.MaxLevelMode3(); break;
        default: break;
    }
    if (maxLevelForThisMode <= 0) maxLevelForThisMode = 1;  // level 1 of every mode is open
    levels.assign(static_cast<std::size_t>(nLevel), nullptr);
    // Pages are set up as far as the one holding the highest open level: at 25 a page, level 25
    // needs 1 page and level 26 needs 2.
    loadedPage = std::min((maxLevelForThisMode - 1) / (nRow * nCol) + 1, nPage);
    LoadMorePage();
    if (loadedPage > 1) {
        currentPage = loadedPage - 1;
        if (LevelsBack)
            stripMove_ = tweens()
                             .MoveTo(*LevelsBack, {-pageWidth * static_cast<float>(currentPage), 0}, 0.4 * currentPage)
                             .Delay(0.5)
                             .Ease("linear")
                             .id();
    }
    // The marker shows the page the chooser opens on, not the first one.
    PlaceIndicator();
    // An index from 0, held within the levels even when the stored progress runs past the last
    // one.
    focus_ = std::min(maxLevelForThisMode, nLevel) - 1;
}

// Sets up the tiles of the first loadedPage pages. Tiles already in levels are skipped, so it can
// be called again each time loadedPage grows; a tile missing from the scene leaves its entry null.
void LevelSelect::LoadMorePage() {
    for (int p = 1; p < 4; ++p)
        if (engine::GameObject* page = Page(p); page && loadedPage > p) page->SetActive(true);
    log().Info("Loaded Page = " + std::to_string(loadedPage));
    const Config& config = Config::Of(engine());
    const Config::Records* records = config.RecordsOf(config.CurrentMode());
    const int perPage = nRow * nCol;
    for (int i = 0; i < nLevel && i / perPage < loadedPage; ++i) {
        auto& slot = levels[static_cast<std::size_t>(i)];
        if (slot) continue;
        engine::GameObject* tile = engine().FindIncludingInactive("level" + std::to_string(i + 1));
        LevelElement* element = tile ? tile->GetComponent<LevelElement>() : nullptr;
        if (!element) continue;
        element->locked = maxLevelForThisMode < i + 1;
        if (auto* animator = tile->GetComponent<engine::Animator>()) animator->enabled = !element->locked;
        if (!element->locked) {
            element->level = i + 1;
            // The star count is the millions part of the record: 2345678 gives 2. Levels beyond
            // the end of the records keep the star value they had.
            if (records && i < static_cast<int>(records->size())) element->star = (*records)[static_cast<std::size_t>(i)] / 1000000;
        }
        element->UpdateLevelElement();
        slot = element;
        if (i + 1 == maxLevelForThisMode) {
            Play(tile, "levelActive");
            log().Info("ixLevel = " + std::to_string(i));
        }
    }
}

void LevelSelect::EnsurePageLoaded(int page) {
    // Turns the index into a count before comparing: page 2 needs loadedPage to be at least 3.
    if (page + 1 <= loadedPage) return;
    loadedPage = std::min(page + 1, nPage);
    LoadMorePage();
}

void LevelSelect::PlaceIndicator() {
    if (PageIndicator) PageIndicator->localPosition = {0, 20.0f * static_cast<float>(currentPage) - 30};
}

void LevelSelect::TurnTo(int page) {
    // Callers may pass the page already shown; the strip then just slides back to its place, as
    // after a short drag.
    currentPage = std::clamp(page, 0, nPage - 1);
    EnsurePageLoaded(currentPage);
    PlaceIndicator();
    if (LevelsBack) stripMove_ = tweens().MoveTo(*LevelsBack, {-pageWidth * static_cast<float>(currentPage), 0}, 0.5).id();
}

void LevelSelect::Update() {
    if (!enableTouch) return;
    if (BackPressed()) {
        StartRoutine(GoBack());
        return;
    }
    if (isTouchDraging) {
        const auto& in = input();
        if (!PressesReachMe()) {
            // A dialog came up under the finger: the strip goes back to its page, nothing is tapped.
            isTouchDraging = false;
            isDragEffect = false;
            TurnTo(currentPage);
            if (LevelsBack) tweens().ScaleTo(*LevelsBack, {1, 1}, 0.2);
        } else if (in.touchCount() == 0 || in.GetTouch(0).phase == engine::TouchPhase::Ended ||
                   in.GetTouch(0).phase == engine::TouchPhase::Canceled) {
            // When the touch has already vanished from the input, lastPos still holds its last
            // known position and the drag ends there.
            if (in.touchCount() > 0) lastPos = in.GetTouch(0).position;
            TouchEnded(lastPos);
        } else {
            lastPos = in.GetTouch(0).position;
            TouchMoved(lastPos);
        }
    } else if (auto tap = TapThisFrame()) {
        lastPos = tap->screen;
        TouchBegun(tap->screen);
    }
    // Tested again because the touch handled above can start GoBack or GoPlayground, which clear
    // the flag.
    if (enableTouch) Keys();
}

LevelSelect::LevelSelect()
    : presses_{{"btnBack", {}, [this] {
                    Play(BtnBack.get(), "btnClicked");
                    StartRoutine(GoBack());
                }}} {}

void LevelSelect::TouchBegun(engine::Vec2 screen) {
    const engine::Vec2 w = ToWorld(screen);
    // A press that a registered button takes stops here, so it never begins a drag or counts as a
    // tap on a tile.
    if (auto* hit = engine().OverlapPoint(w, gameObject().scene()); hit && presses_.Dispatch(hit->gameObject().name())) return;
    // Despite their names, these hold where the drag began and stay fixed until the next press;
    // travel is measured from them.
    lastXPos = w.x;
    lastYPos = w.y;
    isTouchDraging = true;
    touchBeginTime = static_cast<float>(time().time);
}

void LevelSelect::TouchMoved(engine::Vec2 screen) {
    const engine::Vec2 w = ToWorld(screen);
    if (!isTouchDraging || !LevelsBack) return;
    // Follows the finger only while its travel is sideways enough: 2 across and 3 up moves the
    // strip, 1 across and 3 up does not.
    if (std::abs(lastYPos - w.y) < 2 * std::abs(lastXPos - w.x)) {
        tweens().Kill(stripMove_);  // the finger holds the strip now
        // Worked out from the page's resting place plus the whole travel, so no error builds up
        // from frame to frame.
        LevelsBack->localPosition = {-static_cast<float>(currentPage) * pageWidth + (w.x - lastXPos), 0};
        // Dragging on towards a page not set up yet sets it up; there are only nPage pages.
        if (loadedPage == currentPage + 1 && loadedPage < nPage && lastXPos - w.x > 1) {
            ++loadedPage;
            LoadMorePage();
        }
    }
    const float ddx = w.x - lastXPos, ddy = w.y - lastYPos;
    // Compares squares to spare a root: the limit of 2 is about 1.41 units. The flag lets the
    // shrinking start once per drag.
    if (!isDragEffect && ddx * ddx + ddy * ddy > kTapDistanceSquared) {
        isDragEffect = true;
        tweens().ScaleTo(*LevelsBack, {0.97f, 0.97f}, 0.2);
    }
}

void LevelSelect::TouchEnded(engine::Vec2 screen) {
    const engine::Vec2 w = ToWorld(screen);
    if (!isTouchDraging) return;
    isTouchDraging = false;
    isDragEffect = false;
    if (LevelsBack) tweens().ScaleTo(*LevelsBack, {1, 1}, 0.2);
    const float d = w.x - lastXPos;
    const int before = currentPage;
    int page = currentPage;
    // A swipe must cover more than a third of a page, and however long it is it turns one page at
    // most.
    if (d > pageWidth / 3 && currentPage > 0) --page;
    else if (d < -pageWidth / 3 && currentPage < nPage - 1) ++page;
    TurnTo(page);
    const float ddx = w.x - lastXPos, ddy = w.y - lastYPos;
    // A touch this short counts as a tap even if it moved beyond the tap distance, provided the
    // page did not turn.
    const bool quick = time().time - touchBeginTime < kTapSeconds;
    // A swipe that turned the page is not also a tap on the page it brought.
    if (currentPage == before && (quick || ddx * ddx + ddy * ddy <= kTapDistanceSquared)) HandleClickLevel(w);
}

void LevelSelect::HandleClickLevel(engine::Vec2 w) {
    // Tiles sit at (x0 + column dx, y0 + row dy) on a page at rest, scaled with the page.
    engine::GameObject* page = Page(currentPage);
    const float scale = page && page->localScale.x > 0 ? page->localScale.x : 1;
    const engine::GameObject* strip = LevelsBack ? LevelsBack->parent() : nullptr;
    const engine::Vec2 origin = strip ? strip->WorldPosition() : engine::Vec2{};
    // Measured from the strip's parent, not from the strip, which may still be sliding: the tap is
    // read as if the current page were at rest.
    const engine::Vec2 local = (w - origin - engine::Vec2{pageShift_, 0}) / scale;
    // Picks the nearest column, so -0.4 still gives column 0 while -0.6 gives -1 and is refused
    // below.
    const int column = RoundHalfToEven((local.x - x0) / dx);
    const int row = RoundHalfToEven((local.y - y0) / dy);
    if (column < 0 || column >= nCol || row < 0 || row >= nRow) return;
    // With 5 columns and 5 rows, column 3 of row 2 on page 1 is 3 + 5 * (2 + 5 * 1) = 38, which is
    // level 39.
    OpenLevel(column + nCol * (row + nRow * currentPage));
}

// Takes an index from 0 but stores the level number from 1. Entries of pages not set up are null
// and are ignored like locked ones. The level is stored before the scene load starts.
void LevelSelect::OpenLevel(int index) {
    if (index < 0 || index >= nLevel) return;
    LevelElement* element = levels[static_cast<std::size_t>(index)].get();
    if (!element || element->locked) return;
    Play(&element->gameObject(), "btnClicked");
    Config::Of(engine()).SetCurrentLevel(index + 1);
    SoundEffect::Instance(engine()).PlaySound(SoundEffect::Click, 0);
    StartRoutine(GoPlayground());
}

void LevelSelect::MarkFocus(bool on) {
    if (focus_ < 0 || focus_ >= nLevel) return;
    if (engine::GameObject* tile = engine().FindIncludingInactive("level" + std::to_string(focus_ + 1)))
        if (engine::GameObject* marker = tile->Find("Focus")) marker->SetActive(on);
}

void LevelSelect::MoveFocus(int to) {
    // The old marker must go before focus_ changes, since MarkFocus finds the tile through focus_.
    MarkFocus(false);
    focus_ = std::clamp(to, 0, nLevel - 1);
    MarkFocus(true);
    const int perPage = nRow * nCol;
    if (focus_ / perPage != currentPage) TurnTo(focus_ / perPage);
}

void LevelSelect::Keys() {
    const auto& in = input();
    if (!PressesReachMe()) return;
    const bool left = in.GetKeyDown(engine::Key::Left), right = in.GetKeyDown(engine::Key::Right);
    const bool up = in.GetKeyDown(engine::Key::Up), down = in.GetKeyDown(engine::Key::Down);
    const bool enter = in.GetKeyDown(engine::Key::Return);
    const int perPage = nRow * nCol;
    // PageUp and PageDown (a game controller's shoulder buttons) turn the page, the focus with it.
    if (const int turn = (in.GetKeyDown(engine::Key::PageDown) ? 1 : 0) - (in.GetKeyDown(engine::Key::PageUp) ? 1 : 0)) {
        const int page = std::clamp(currentPage + turn, 0, nPage - 1);
        // Keeps the same place on the new page: at 25 a page, index 7 goes to 32. The clamp
        // matters where the last page is not full.
        if (focusShown_) MoveFocus(std::clamp(focus_ + (page - focus_ / perPage) * perPage, 0, nLevel - 1));
        else TurnTo(page);
        return;
    }
    if (!left && !right && !up && !down && !enter) return;
    if (!focusShown_) {
        // The first key shows the focus, on the page shown.
        focusShown_ = true;
        // After a swipe the focus may lie on another page; it then starts at the first tile of the
        // page shown.
        if (focus_ / perPage != currentPage) focus_ = currentPage * perPage;
        MarkFocus(true);
        // The first key is used up by showing the focus, so Enter cannot open a level whose marker
        // was not yet visible.
        return;
    }
    // With 5 by 5 tiles, index 35 is page 1, row 2, column 0; Left then goes to the last column of
    // the same row on page 0, index 14.
    const int page = focus_ / perPage, row = focus_ % perPage / nCol, column = focus_ % nCol;
    if (enter) OpenLevel(focus_);
    else if (left && column > 0) MoveFocus(focus_ - 1);
    else if (left && page > 0) MoveFocus((page - 1) * perPage + row * nCol + nCol - 1);
    else if (right && column < nCol - 1) MoveFocus(focus_ + 1);
    else if (right && page < nPage - 1) MoveFocus((page + 1) * perPage + row * nCol);
    else if (up && row > 0) MoveFocus(focus_ - nCol);
    else if (down && row < nRow - 1) MoveFocus(focus_ + nCol);
}

engine::Routine LevelSelect::GoPlayground() {
    enableTouch = false;
    engine::SceneLoad load = scenes().LoadInBackground(Playground::kSceneName);
    if (load.failed()) {
        log().Warning("the level cannot start: the scene \"Playground\" is not in this build");
        // Input was shut off at the top, so a failed load must give it back or the chooser would
        // stay dead.
        enableTouch = true;
        co_return;
    }
    // The scene loads behind the click animation, and the switch is let through after this wait.
    co_await engine::Seconds(0.4);
    load.AllowSwitch();
}

engine::Routine LevelSelect::GoBack() {
    enableTouch = false;
    // Set before the load is requested, so the flag is in place by the time the menu scene runs.
    MenuStateOf(engine()).openModePage = true;
    engine::SceneLoad load = scenes().LoadInBackground(MainMenu::kSceneName);
    co_await engine::Seconds(0.4);
    load.AllowSwitch();
}

void LevelSelect::GoRate() {
    Config& config = Config::Of(engine());
    // The rating and its date are recorded when the request is made; the native call's result is
    // not looked at.
    config.SetRated(true);
    config.SetRateDate(engine().MinuteNumber());
    bridge::Native(engine()).Call("GoRate", {1});
}

}  // namespace orchard
