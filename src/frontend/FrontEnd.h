#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace orchard {

// What runs the frames: a window, or nothing at all. The game itself does not know which.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Feeds the platform's events into the engine's input; false once the user closed the app.
    virtual bool PollEvents(engine::Engine& engine) = 0;
    // Shows the frame just stepped, pacing to the display where there is one.
    virtual void Present(engine::Engine& engine) = 0;
    // The seconds the next frame covers.
    virtual double FrameTime() = 0;
    // Saves the last frame as a PNG; false with a reason when it cannot.
    virtual bool Screenshot(engine::Engine& engine, const std::string& file, std::string& error) = 0;
    virtual bool interactive() const = 0;
    // Every frame covers a fixed game time (a script plays): a window then keeps the display's
    // pace, since sleeping while nothing moves would not move game time on.
    virtual void SetFixedFrames(bool) {}
};

// Draws the engine's current frame into pixels and saves them; the desktop side brings one
// that needs no display.
class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    virtual bool SavePng(engine::Engine& engine, const std::string& file, std::string& error) = 0;
};

// No window: frames of a fixed length, nothing shown; pictures only when a drawer is given.
class HeadlessFrontEnd : public FrontEnd {
public:
    explicit HeadlessFrontEnd(double frameTime, std::unique_ptr<FrameDrawer> drawer = nullptr)
        : frameTime_(frameTime), drawer_(std::move(drawer)) {}
    bool PollEvents(engine::Engine&) override { return true; }
    void Present(engine::Engine&) override {}
    double FrameTime() override { return frameTime_; }
    bool Screenshot(engine::Engine& engine, const std::string& file, std::string& error) override;
    bool interactive() const override { return false; }

private:
    double frameTime_;
    std::unique_ptr<FrameDrawer> drawer_;
};

}  // namespace orchard
