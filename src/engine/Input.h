#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// PageUp and PageDown turn pages or pick the neighbouring piece; Pause asks a game to pause (a
// game controller's shoulder buttons and Start come as these).
enum class Key { Escape, Left, Right, Up, Down, Return, Space, Backspace, Digit1, Digit2, Digit3, PageUp, PageDown, Pause, Count };
// "Escape", "Left", ... ; Key::Count when the name is unknown.
Key KeyByName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// This frame's touches, mouse buttons and keys. Front ends and scripts feed events; the
// engine turns them into frame state at the start of every frame. As on a phone, the first
// pointer (finger 0 or the left mouse button) reads both as touch 0 and as mouse button 0.
// A press and its release never fall in the same frame: the release waits for the next one.
class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[Index(button)]; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[Index(button)]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[Index(button)]; }
    Vec2 mousePosition() const { return mouse_; }
    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    bool anyKeyDown() const;
    // Text typed this frame (UTF-8), as the keyboard's layout makes it; keys are read apart.
    const std::string& typedText() const { return typed_; }

    // Events. Pointer 0 is the primary pointer (left mouse button, first finger).
    void PointerDown(int pointer, Vec2 screen);
    void PointerMove(int pointer, Vec2 screen);
    void PointerUp(int pointer, Vec2 screen);
    void MouseMove(Vec2 screen);
    void MouseButtonDown(int button, Vec2 screen);  // buttons 1 and 2 (right, middle)
    void MouseButtonUp(int button, Vec2 screen);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TextInput(std::string_view utf8);
    void ReleaseAll();

    void BeginFrame();

private:
    struct Event {
        enum class Type { PointerDown, PointerMove, PointerUp, MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Text } type;
        int id = 0;
        Vec2 position;
        Key key = Key::Count;
        std::string text{};
    };
    static constexpr int kButtons = 3;
    static bool Valid(int button) { return button >= 0 && button < kButtons; }
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    Touch* FindTouch(int id);

    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    Vec2 mouse_;
    std::array<bool, kButtons> down_{}, held_{}, up_{};
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyUp_{};
    std::string typed_;
};

}  // namespace engine
