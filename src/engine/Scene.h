#pragma once

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

class Engine;
class SceneBuilder;

class Scene {
public:
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    // An overlay (a page loaded over another scene) takes the presses while it is loaded.
    bool overlay() const { return overlay_; }
    void SetOverlay(bool overlay) { overlay_ = overlay; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(std::string_view name, bool includeInactive) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    bool persistent_;
    bool overlay_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene load in progress. Held loads wait at 90 % until their switch is allowed.
class SceneLoadOp {
public:
    const std::string& sceneName() const { return sceneName_; }
    bool additive() const { return additive_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSwitch() const { return allowSwitch_; }
    float progress() const { return done_ ? 1.0f : (loadedFrames_ > 0 ? 0.9f : 0.0f); }

private:
    friend class SceneManager;
    friend class SceneLoad;
    std::string sceneName_;
    bool additive_ = false;
    bool allowSwitch_ = true;
    bool done_ = false;
    bool failed_ = false;
    int loadedFrames_ = 0;
    int minFrames_ = 1;
};

// The caller's handle on a background load; `co_await load` waits until it is done.
class SceneLoad {
public:
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<SceneLoadOp> op) : op_(std::move(op)) {}
    void AllowSwitch() {
        if (op_) op_->allowSwitch_ = true;
    }
    bool isDone() const { return !op_ || op_->isDone(); }
    bool failed() const { return op_ && op_->failed(); }
    float progress() const { return op_ ? op_->progress() : 1.0f; }
    const std::shared_ptr<SceneLoadOp>& op() const { return op_; }

    bool await_ready() const noexcept { return isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SceneLoadOp> op_;
};

// Registered scene builders, the loaded scenes and the loads in progress.
class SceneManager {
public:
    using Builder = std::function<void(SceneBuilder&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }
    std::vector<std::string> Names() const;

    // At the end of this frame: replaces every scene (objects kept across loads stay).
    void Load(std::string_view name);
    void LoadAdditive(std::string_view name);
    // Loads over the following frames; with `holdSwitch` the switch waits for AllowSwitch().
    SceneLoad LoadInBackground(std::string_view name, bool additive = false, bool holdSwitch = true);
    // Builds a scene now, in place of the others (tests and start-up).
    bool LoadNow(std::string_view name, bool additive = false);
    void Unload(std::string_view name);

    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* Get(std::string_view name) const;
    // The scene that new root objects join: the one being built, else the last one loaded that
    // is neither the persistent one nor an overlay (a page over play must not adopt play's objects).
    Scene& Active();
    Scene& Persistent() { return *scenes_.front(); }
    const std::string& ActiveName() { return Active().name(); }

    // Called by the engine at the end of every frame.
    void ProcessLoads();
    // Whether a load will switch in a coming frame; a held load waiting for its switch does not.
    bool LoadsUnderWay() const;
    // An overlay whose objects are all gone is closed: it would otherwise keep the presses.
    void DropEmptyOverlays();

private:
    SceneLoad Request(std::string_view name, bool additive, bool holdSwitch, int minFrames);
    bool Build(const std::string& name, bool additive);
    void UnloadScene(Scene& scene);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // [0] holds objects kept across loads
    std::vector<std::shared_ptr<SceneLoadOp>> pending_;
    Scene* building_ = nullptr;
};

}  // namespace engine
