#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"

namespace engine {
class Engine;
}

namespace orchard::bridge {

// Modal dialogs drawn over the game, as the native side shows them: a shade over the whole
// screen, a panel, a title, the content and one or two buttons. One shows at a time; later
// ones wait. The keys answer too: Return or Space the focused button (the first at the
// start), Escape the last one (cancel, or the only button), Left and Right move the focus.
class NativeDialogs {
public:
    struct Button {
        std::string text;
        std::function<void()> onPress;  // may be empty
    };
    static constexpr int kOrder = 30000;

    explicit NativeDialogs(engine::Engine& engine) : engine_(engine) {}
    ~NativeDialogs();
    NativeDialogs(const NativeDialogs&) = delete;
    NativeDialogs& operator=(const NativeDialogs&) = delete;

    void Show(std::string title, std::string content, std::vector<Button> buttons);
    bool open() const { return !queue_.empty(); }
    std::string title() const { return open() ? queue_.front().title : ""; }
    std::vector<std::string> buttons() const;

    // Presses the open dialog's button by its text or its object name ("DialogButton0").
    bool Answer(const std::string& button, std::string& error);
    // A press at a world point while a dialog is open: a button answers, the rest is swallowed.
    void Press(engine::Vec2 world);
    // A key while a dialog is open; an answer takes effect on the next frame, so that the key
    // that closes a dialog does not also reach the scene below in the same frame.
    void Key(engine::Key key);
    std::size_t focus() const { return focus_; }

private:
    struct Dialog {
        std::string title, content;
        std::vector<Button> buttons;
    };
    void Build();
    void Close(std::size_t button);
    void ShowFocus();

    engine::Engine& engine_;
    std::deque<Dialog> queue_;
    engine::Ref<engine::GameObject> root_;
    std::vector<engine::Ref<engine::GameObject>> buttonObjects_;
    engine::Ref<engine::GameObject> focusRing_;
    std::size_t focus_ = 0;
};

// Breaks text into lines of about `width` units for labels of line height `size`.
std::string WrapText(const std::string& text, float width, float size);

}  // namespace orchard::bridge
