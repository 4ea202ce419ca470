#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace engine {

class Behaviour;
class Camera;
class Collider2D;

// The one context through which the game reaches every service. There may be several in a
// process (tests make their own); nothing here is a hidden global.
class Engine {
public:
    struct Options {
        std::uint64_t seed = 1;
        std::filesystem::path assets = Resources::DefaultRoot();
        std::unique_ptr<Prefs> prefs;                 // a MemoryPrefs when empty
        std::unique_ptr<AudioBackend> audio;          // silent when empty
        std::unique_ptr<Platform> platform;           // a plain Platform when empty
        std::unique_ptr<WallClock> wallClock;         // the system clock when empty
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    const WallClock& wallClock() const { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    // Whole days and whole minutes of local wall time since 1 January 2017 00:00.
    int DayNumber() const { return static_cast<int>(DaysSince2017(wallClock_->Now())); }
    int MinuteNumber() const { return static_cast<int>(MinutesSince2017(wallClock_->Now())); }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    Prefs& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<Prefs> prefs) {
        if (prefs) prefs_ = std::move(prefs);
    }
    Log& log() { return log_; }
    SceneManager& scenes() { return *scenes_; }
    const SceneManager& scenes() const { return *scenes_; }
    Tweens& tweens() { return tweens_; }
    AudioBackend& audio() { return *audio_; }
    Platform& platform() { return *platform_; }
    RoutineRunner& routines() { return routines_; }

    // One frame of `dt` seconds: input, Start of new behaviours, fixed steps, Update,
    // routines, tweens and animators, delayed destruction, then pending scene loads.
    void Step(double dt);
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Tells every behaviour that the app quits, then asks the platform to quit.
    void Quit();

    // Objects. Find looks through every loaded scene for an active object of that name.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    std::vector<GameObject*> FindAll(std::string_view name) const;
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of the template registered under `path`; null (and a log line) if there is none.
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    // Now means at the end of this frame; a delay counts in scaled seconds.
    void Destroy(GameObject& object, double delay = 0);
    void DontDestroyOnLoad(GameObject& object);
    // Every object of every loaded scene, depth first.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // The scene's first camera, or a default one when no scene has any.
    const Camera& MainCamera() const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The topmost collider under a world point.
    Collider2D* OverlapPoint(Vec2 world) const;
    // Draw order of an object: the highest order of its renderers and labels.
    static int DrawOrderOf(const GameObject& object);

    // Delivers a named message with a text to the active object of that name.
    enum class MessageResult { Delivered, NoObject, NoReceiver };
    MessageResult SendMessage(std::string_view objectName, std::string_view method, const std::string& argument);

private:
    friend class SceneManager;
    friend class GameObject;
    void StartNewBehaviours();
    void ForEachBehaviour(const std::function<void(Behaviour&)>& call);
    std::vector<Behaviour*> ActiveBehaviours() const;
    void FinishDestroys();
    void DestroyNow(GameObject& object);

    Clock clock_;
    std::unique_ptr<WallClock> wallClock_;
    Log log_;
    Random random_;
    Input input_;
    Resources resources_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Platform> platform_;
    Tweens tweens_;
    RoutineRunner routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Camera> defaultCamera_;
    std::unique_ptr<GameObject> defaultCameraObject_;
    struct Doomed {
        Ref<GameObject> object;
        double at;
    };
    std::vector<Doomed> doomed_;
    bool paused_ = false;
    double fixedAccumulator_ = 0;
};

}  // namespace engine
