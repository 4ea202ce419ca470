/*
 * Turns queued input events into per-frame state. The event methods only append to `queue_`;
 * nothing a reader can query changes until `BeginFrame` drains that queue in arrival order. It
 * stops at the first press or release whose pointer, button or key has already changed in this
 * frame, leaving that event and all behind it for the next call. Down and up flags therefore last
 * one frame, while the held flags carry over between frames.
 */
#include "engine/Input.h"

#include <algorithm>
#include <set>
#include <utility>

namespace engine {

namespace {
constexpr std::pair<Key, std::string_view> kKeyNames[] = {
    {Key::Escape, "Escape"}, {Key::Left, "Left"},   {Key::Right, "Right"},         {Key::Up, "Up"},
    {Key::Down, "Down"},     {Key::Return, "Return"}, {Key::Space, "Space"}, {Key::Backspace, "Backspace"},
    {Key::Digit1, "1"},      {Key::Digit2, "2"},      {Key::Digit3, "3"},      {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"}, {Key::Pause, "Pause"},
};
}  // namespace

// A linear search of the name table, exact and case-sensitive. An unknown name gives `Key::Count`,
// which `KeyDown` and `KeyUp` ignore, so the result can be passed straight on.
Key KeyByName(std::string_view name) {
    for (auto [key, n] : kKeyNames)
        if (n == name) return key;
    return Key::Count;
}

std::string_view KeyName(Key key) {
    for (auto [k, n] : kKeyNames)
        if (k == key) return n;
    // Reached for `Key::Count`, which has no table entry.
    return "?";
}

// Looks at keyboard presses of this frame only; held keys, touches and mouse buttons do not count.
bool Input::anyKeyDown() const { return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }); }

void Input::PointerDown(int pointer, Vec2 screen) { queue_.push_back({Event::Type::PointerDown, pointer, screen}); }
void Input::PointerMove(int pointer, Vec2 screen) { queue_.push_back({Event::Type::PointerMove, pointer, screen}); }
void Input::PointerUp(int pointer, Vec2 screen) { queue_.push_back({Event::Type::PointerUp, pointer, screen}); }
void Input::MouseMove(Vec2 screen) { queue_.push_back({Event::Type::MouseMove, 0, screen}); }
void Input::MouseButtonDown(int button, Vec2 screen) { queue_.push_back({Event::Type::ButtonDown, button, screen}); }
void Input::MouseButtonUp(int button, Vec2 screen) { queue_.push_back({Event::Type::ButtonUp, button, screen}); }
void Input::KeyDown(Key key) {
    // `Key::Count` is one past the last slot of the key arrays, so it must not reach the queue,
    // where `BeginFrame` would index with it.
    if (key != Key::Count) queue_.push_back({Event::Type::KeyDown, 0, {}, key}); }
void Input::KeyUp(Key key) {
    if (key != Key::Count) queue_.push_back({Event::Type::KeyUp, 0, {}, key}); }

void Input::TextInput(std::string_view utf8) {
    // The text is copied because the event may outlive the caller's view.
    if (!utf8.empty()) queue_.push_back({Event::Type::Text, 0, {}, Key::Count, std::string(utf8)});
}

// Queues releases for what is held now; the state itself changes in a later `BeginFrame`.
void Input::ReleaseAll() {
    for (const auto& t : touches_) PointerUp(t.fingerId, t.position);
    // Starts at 1 because button 0 is released through touch 0.
    for (int b = 1; b < kButtons; ++b)
        if (held_[Index(b)]) MouseButtonUp(b, mouse_);
    for (std::size_t k = 0; k < kKeys; ++k)
        if (keyHeld_[k]) KeyUp(static_cast<Key>(k));
}

// The pointer is into `touches_`, so it holds only until a touch is added or erased.
Touch* Input::FindTouch(int id) {
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // `held_` and `keyHeld_` are left alone: they change only on a press or release event.
    down_.fill(false);
    up_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    typed_.clear();

    std::set<std::pair<int, int>> changed;  // (kind, id) that already changed state this frame
    while (!queue_.empty()) {
        // Copied before the pop, and popped only after the check below, so a blocked event stays
        // at the front.
        Event e = queue_.front();
        const bool isKey = e.type == Event::Type::KeyDown || e.type == Event::Type::KeyUp;
        const bool isPress = e.type == Event::Type::PointerDown || e.type == Event::Type::PointerUp ||
                             e.type == Event::Type::ButtonDown || e.type == Event::Type::ButtonUp;
        // The kind keeps equal numbers apart: pointer 1, mouse button 1 and `Key::Left` (value 1)
        // become (0,1), (2,1) and (1,1).
        const std::pair<int, int> slot{isKey ? 1 : (e.type == Event::Type::ButtonDown || e.type == Event::Type::ButtonUp) ? 2 : 0,
                                       isKey ? static_cast<int>(e.key) : e.id};
        // With down, move and up of pointer 0 queued, this frame takes the down and the move, then
        // stops at the up. The next frame reports the touch as Ended, and the one after erases it.
        if ((isKey || isPress) && changed.count(slot)) break;  // the rest waits for the next frame
        queue_.pop_front();
        switch (e.type) {
            case Event::Type::PointerDown: {
                // A second down for a touch that already exists is dropped, and does not count as
                // a change.
                if (FindTouch(e.id)) break;
                touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
                if (e.id == 0) {
                    down_[0] = held_[0] = true;
                    mouse_ = e.position;
                }
                changed.insert(slot);
                break;
            }
            case Event::Type::PointerMove: {
                if (Touch* t = FindTouch(e.id); t) {
                    // Deltas add up over the frame: moves from x 10 to 13 and then 18 give 3 + 5 =
                    // 8.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // A touch that began this frame stays Began even if it also moved, so readers
                    // don't miss its start.
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                if (e.id == 0) mouse_ = e.position;
                break;
            }
            case Event::Type::PointerUp: {
                if (Touch* t = FindTouch(e.id); t) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                    if (e.id == 0) {
                        up_[0] = true;
                        held_[0] = false;
                        mouse_ = e.position;
                    }
                    changed.insert(slot);
                }
                break;
            }
            case Event::Type::MouseMove: mouse_ = e.position; break;
            case Event::Type::Text: typed_ += e.text; break;
            case Event::Type::ButtonDown:
                // Button 0 is refused because pointer 0 drives it; a repeated down of a held
                // button has no effect.
                if (Valid(e.id) && e.id > 0 && !held_[Index(e.id)]) {
                    down_[Index(e.id)] = held_[Index(e.id)] = true;
                    mouse_ = e.position;
                    changed.insert(slot);
                }
                break;
            case Event::Type::ButtonUp:
                if (Valid(e.id) && e.id > 0 && held_[Index(e.id)]) {
                    up_[Index(e.id)] = true;
                    held_[Index(e.id)] = false;
                    changed.insert(slot);
                }
                break;
            case Event::Type::KeyDown:
                // Key repeats while the key is held are swallowed here, so `keyDown_` marks only
                // the first press.
                if (!keyHeld_[Index(e.key)]) {
                    keyDown_[Index(e.key)] = keyHeld_[Index(e.key)] = true;
                    changed.insert(slot);
                }
                break;
            case Event::Type::KeyUp:
                if (keyHeld_[Index(e.key)]) {
                    keyUp_[Index(e.key)] = true;
                    keyHeld_[Index(e.key)] = false;
                    changed.insert(slot);
                }
                break;
        }
    }
}

}  // namespace engine
