#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Taps.h"

namespace engine {

class Input;
class Log;
class Prefs;
class Random;
class Resources;
class SceneManager;
class Tweens;
struct Clock;

// A controller: the engine calls Start before its first frame, Update every frame,
// FixedUpdate every fixed step, and tells it of pause, resume and quit.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Once the builder or template that made this object has finished (so the fields it wired
    // are set); at once for a behaviour added to an object outside any build.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // Starts a routine owned by this behaviour: it runs to its first wait at once.
    std::uint64_t StartRoutine(Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines();

    // Named messages from outside (the native side, a script), like a method call by name.
    void OnMessage(std::string method, std::function<void(const std::string&)> handler);
    bool ReceiveMessage(std::string_view method, const std::string& argument);

    // This frame's tap for this behaviour's scene; empty without a new press, or while an
    // overlay above or a native dialog takes the presses.
    std::optional<Tap> TapThisFrame() const;
    // Whether presses and keys reach this scene now (for code that reads drags or keys itself).
    bool PressesReachMe() const;
    // The back key (Escape) went down this frame and reaches this scene.
    bool BackPressed() const;

    bool awake() const { return awake_; }
    bool started() const { return started_; }
    bool isActiveAndEnabled() const { return enabled && gameObject().activeInHierarchy(); }

    // Services of the engine that owns this behaviour's object.
    Engine& engine() const { return gameObject().engine(); }
    const Clock& time() const;
    Input& input() const;
    Random& random() const;
    Log& log() const;
    Prefs& prefs() const;
    Resources& resources() const;
    SceneManager& scenes() const;
    Tweens& tweens() const;

private:
    friend class Engine;
    bool awake_ = false;
    bool started_ = false;
    std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;
};

}  // namespace engine
