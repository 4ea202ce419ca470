/*
 * Shows queued dialogs one at a time over the game and runs the callback of the chosen button.
 * Show adds to the queue and Build makes the scene objects for its front entry. A press, a key or
 * Answer ends in Close, which removes the front dialog, runs the callback and builds the next one.
 * The root, button and focus members describe the front dialog only. Text is wrapped by estimated
 * character widths, not by measuring a font.
 */
#include "bridge/NativeDialogs.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard::bridge {

namespace {

std::shared_ptr<const engine::Sprite> SpriteOr(engine::Engine& e, std::string_view path, engine::Vec2 size) {
    // When the picture is missing, an empty sprite of the wanted size takes its place. The
    // buttons' colliders take their box from the sprite, so they can still be pressed.
    if (auto s = e.resources().GetSprite(path)) return s;
    auto plain = std::make_shared<engine::Sprite>();
    plain->name = std::string(path);
    plain->size = size;
    return plain;
}

// Gives the length of a UTF-8 sequence from its first byte: 0xE4 shifted right by 4 is 0xE, so 3
// bytes. A stray continuation byte counts as 1, which keeps the wrapping loop moving forward.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;
}

// Reads the keys for the open dialog. The frame that built the dialog is skipped: its key
// belonged to whatever opened it.
class DialogKeys : public engine::Behaviour {
public:
    NativeDialogs* dialogs = nullptr;
    std::int64_t builtOnFrame = -1;

    void Update() override {
        if (!dialogs || time().frameCount <= builtOnFrame) return;
        for (engine::Key k : {engine::Key::Left, engine::Key::Right, engine::Key::Return, engine::Key::Space, engine::Key::Escape})
            if (input().GetKeyDown(k)) dialogs->Key(k);
    }
    // `answer` is taken by value so that the coroutine owns it across the wait. By the next frame
    // the key that chose the answer is no longer newly down, so it does not also act on whatever
    // the callback opens.
    engine::Routine AnswerNextFrame(std::function<void()> answer) {
        co_await engine::NextFrame();
        answer();
    }
};

}  // namespace

namespace {

std::string WrapGreedy(const std::string& text, float width, float size);

// A last line of one word (in a text of words) looks dropped: narrower lines, as many as
// before, bring a second word down to it.
bool EndsAlone(const std::string& wrapped) {
    const std::size_t cut = wrapped.rfind('\n');
    if (cut == std::string::npos) return false;
    const std::string last = wrapped.substr(cut + 1);
    // The ASCII test leaves out Chinese text, which has no spaces and would otherwise always look
    // like a single word.
    return !last.empty() && last.find(' ') == std::string::npos && static_cast<unsigned char>(last[0]) < 0x80;
}

}  // namespace

std::string WrapText(const std::string& text, float width, float size) {
    const std::string greedy = WrapGreedy(text, width, size);
    if (!EndsAlone(greedy)) return greedy;
    const auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    // Each try is 5% narrower, and the search stops at 60% of the width: 7.8 is followed by 7.41,
    // then about 7.04. A try that needs more lines than the greedy result ends the search, and the
    // greedy result stands.
    for (float narrower = width * 0.95f; narrower > width * 0.6f; narrower *= 0.95f) {
        const std::string tried = WrapGreedy(text, narrower, size);
        if (lines(tried) > lines(greedy)) break;
        if (!EndsAlone(tried)) return tried;
    }
    return greedy;
}

namespace {

std::string WrapGreedy(const std::string& text, float width, float size) {
    std::string out, word;
    float line = 0, wordWidth = 0;
    auto flushWord = [&] {
        // With `line` at 0 there is nothing to break after, so a word wider than the whole width
        // is put out as it is, without a blank line before it.
        if (line > 0 && line + wordWidth > width) {
            out += '\n';
            line = 0;
            // A word carries the space before it at its front. At a break that space is dropped,
            // and its width with it, so that the new line does not start indented.
            while (!word.empty() && word.front() == ' ') {
                word.erase(0, 1);
                wordWidth -= 0.3f * size;
            }
        }
        out += word;
        line += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        // The length is capped at what is left, so a sequence cut off at the end of the text is
        // not counted past it.
        const std::size_t n = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string cp = text.substr(i, n);
        i += n;
        if (cp == "\n") {
            flushWord();
            out += '\n';
            line = 0;
            continue;
        }
        if (cp == " ") flushWord();
        word += cp;
        // Estimated widths: at size 0.5 a letter counts 0.275, a space 0.15 and a multi-byte
        // character 0.5, so "ab cd" comes to 1.25.
        wordWidth += n == 1 ? (cp == " " ? 0.3f : 0.55f) * size : 1.0f * size;
        if (n > 1) flushWord();  // Chinese breaks between any two characters
    }
    flushWord();
    return out;
}

}  // namespace

NativeDialogs::~NativeDialogs() {
    // The press grab holds `this`, so it must not stay with the engine after this object is gone.
    if (open()) engine_.SetPressGrab(nullptr);
}

std::vector<std::string> NativeDialogs::buttons() const {
    std::vector<std::string> names;
    if (open())
        for (const auto& b : queue_.front().buttons) names.push_back(b.text);
    return names;
}

void NativeDialogs::Show(std::string title, std::string content, std::vector<Button> buttons) {
    // Key and Build count on at least one button, so an empty list gets one that only closes the
    // dialog.
    if (buttons.empty()) buttons.push_back({"OK", {}});
    queue_.push_back({std::move(title), std::move(content), std::move(buttons)});
    // A size of 1 means nothing is showing ahead of this dialog. Otherwise it waits until Close
    // reaches it.
    if (queue_.size() == 1) Build();
}

void NativeDialogs::Build() {
    const Dialog& d = queue_.front();
    engine::Engine& e = engine_;
    engine::GameObject& root = e.CreateObject("NativeDialog");
    root.localPosition = e.MainCamera().gameObject().WorldPosition();
    e.DontDestroyOnLoad(root);
    root_ = &root;
    // While it is open, the dialog takes every press, headless and in a window alike.
    e.SetPressGrab([this](engine::Vec2 world) { Press(world); });
    auto& keys = root.AddComponent<DialogKeys>();
    keys.dialogs = this;
    keys.builtOnFrame = e.clock().frameCount;

    // The shade covers every screen shape; the panel narrows to the screen when it must.
    auto& shade = e.CreateObject("DialogShade", &root);
    shade.localScale = {200, 200};
    shade.AddComponent<engine::SpriteRenderer>(SpriteOr(e, "Sprites/White", {1, 1}), kOrder).color = {0, 0, 0, 0.55f};
    const engine::Vec2 screen = e.platform().screenSize;
    // The view is taken as 20 units high: a screen of 1080 by 1920 gives a width of 11.25, which
    // is also the value used when the height is unknown.
    const float screenWidth = screen.y > 0 ? 20 * screen.x / screen.y : 11.25f;
    auto& body = e.CreateObject("DialogBody", &root);
    // Leaves 0.4 units free on either side of the 9 unit panel. At a width of 11.25 the scale
    // stays 1; at 9 it is 8.2 / 9, about 0.91.
    const float fit = std::min(1.0f, (screenWidth - 0.8f) / 9.0f);
    body.localScale = {fit, fit};
    auto& panel = e.CreateObject("DialogPanel", &body);
    auto panelSprite = SpriteOr(e, "Sprites/DialogPanel", {9, 6});
    panel.AddComponent<engine::SpriteRenderer>(panelSprite, kOrder + 1);

    auto label = [&](std::string name, engine::Vec2 at, std::string text, float size, engine::Color color, int order) -> engine::Label& {
        auto& o = e.CreateObject(std::move(name), &body);
        o.localPosition = at;
        return o.AddComponent<engine::Label>(std::move(text), size, color, order);
    };
    label("DialogTitle", {0, 2.1f}, d.title, 0.7f, engine::Color::Hex(0x6d3b12), kOrder + 2).bold = true;
    label("DialogContent", {0, 0.4f}, WrapText(d.content, 7.8f, 0.5f), 0.5f, engine::Color::Hex(0x4e342e), kOrder + 2);

    buttonObjects_.clear();
    // Centres the row on x = 0: one button sits at 0, two at -1.8 and 1.8, three at -3.6, 0 and
    // 3.6.
    const float spacing = 3.6f, first = -spacing * 0.5f * static_cast<float>(d.buttons.size() - 1);
    for (std::size_t i = 0; i < d.buttons.size(); ++i) {
        // The first button is the one Return answers; the others step back in orange.
        const auto buttonSprite = SpriteOr(e, i == 0 ? "Sprites/ButtonGreen" : "Sprites/ButtonOrange", {3, 1.2f});
        auto& b = e.CreateObject("DialogButton" + std::to_string(i), &body);
        b.localPosition = {first + spacing * static_cast<float>(i), -2.0f};
        b.AddComponent<engine::SpriteRenderer>(buttonSprite, kOrder + 3);
        auto& collider = b.AddComponent<engine::Collider2D>(engine::Collider2D::Box(buttonSprite->size));
        collider.order = kOrder + 5;
        collider.orderSet = true;
        auto& text = e.CreateObject("Text", &b);
        text.localPosition = {0, 0.05f};
        auto& caption = text.AddComponent<engine::Label>(d.buttons[i].text, 0.55f, engine::Color::White(), kOrder + 4);
        caption.bold = true;
        buttonObjects_.push_back(&b);
    }
    auto& ring = e.CreateObject("DialogFocus", &body);
    ring.AddComponent<engine::SpriteRenderer>(SpriteOr(e, "Sprites/DialogFocus", {3.5f, 1.7f}), kOrder + 2);
    focusRing_ = &ring;
    focus_ = 0;
    ShowFocus();
}

void NativeDialogs::ShowFocus() {
    engine::GameObject* ring = focusRing_.get();
    engine::GameObject* button = focus_ < buttonObjects_.size() ? buttonObjects_[focus_].get() : nullptr;
    // The ring and the buttons are children of the same body, so the local position can be copied
    // as it is.
    if (ring && button) ring->localPosition = button->localPosition;
}

void NativeDialogs::Key(engine::Key key) {
    if (!open() || buttonObjects_.empty()) return;
    const std::size_t n = buttonObjects_.size();
    if (key == engine::Key::Left || key == engine::Key::Right) {
        // Adding n before taking 1 away keeps the unsigned index from going below zero: with two
        // buttons, Left from 0 gives 1.
        focus_ = key == engine::Key::Left ? (focus_ + n - 1) % n : (focus_ + 1) % n;
        ShowFocus();
        return;
    }
    // Return and Space take the focused button, Escape takes the last one; with a single button
    // they are the same.
    std::size_t answer = 0;
    if (key == engine::Key::Return || key == engine::Key::Space)
        answer = focus_;
    else if (key == engine::Key::Escape)
        answer = n - 1;
    else
        return;
    auto* keys = root_ ? root_->GetComponent<DialogKeys>() : nullptr;
    if (!keys) return;
    keys->dialogs = nullptr;  // one answer per dialog
    engine::GameObject* dialog = root_.get();
    keys->StartRoutine(keys->AnswerNextFrame([this, dialog, answer] {
        // A press may have closed this dialog during the wait. Comparing the root keeps the key's
        // answer from landing on the dialog that followed.
        if (root_.get() == dialog && answer < buttonObjects_.size()) Close(answer);
    }));
}

void NativeDialogs::Close(std::size_t button) {
    // The dialog is moved out of the queue first, because its callback may call Show and change
    // the queue while it runs.
    Dialog d = std::move(queue_.front());
    queue_.pop_front();
    if (auto* r = root_.get()) engine_.Destroy(*r);
    root_ = nullptr;
    buttonObjects_.clear();
    focusRing_ = nullptr;
    engine_.log().Info("native dialog \"" + d.title + "\": " + d.buttons[button].text);
    // The grab is released before the callback. Done afterwards, it could take away the grab of a
    // dialog that the callback has just opened.
    if (queue_.empty()) engine_.SetPressGrab(nullptr);
    if (d.buttons[button].onPress) d.buttons[button].onPress();
    // If the callback called Show on an empty queue, that dialog is already built and root_ is
    // set, so it must not be built a second time.
    if (!queue_.empty() && !root_) Build();
}

bool NativeDialogs::Answer(const std::string& button, std::string& error) {
    if (!open()) {
        error = "no native dialog is open";
        return false;
    }
    const auto& buttons = queue_.front().buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].text == button || "DialogButton" + std::to_string(i) == button) {
            // Close removes the dialog that `buttons` refers to, so nothing may read the list
            // after this call.
            Close(i);
            return true;
        }
    error = "the dialog \"" + queue_.front().title + "\" has no button \"" + button + "\" (it has";
    for (const auto& b : buttons) error += " \"" + b.text + "\"";
    error += ")";
    return false;
}

void NativeDialogs::Press(engine::Vec2 world) {
    // A press that hits no button is swallowed: the dialog stays open and the game does not see
    // it. After Close the button list is empty, hence the immediate return.
    for (std::size_t i = 0; i < buttonObjects_.size(); ++i) {
        engine::GameObject* b = buttonObjects_[i].get();
        if (auto* c = b ? b->GetComponent<engine::Collider2D>() : nullptr; c && c->OverlapPoint(world)) {
            Close(i);
            return;
        }
    }
}

}  // namespace orchard::bridge
