#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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
#include "engine/Taps.h"
#include "engine/Tween.h"

namespace engine {

class Animator;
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
    // The store being replaced stays alive with the engine, so nothing bound to it dangles.
    void SetPrefs(std::unique_ptr<Prefs> prefs);
    Log& log() { return log_; }
    SceneManager& scenes() { return *scenes_; }
    const SceneManager& scenes() const { return *scenes_; }
    Tweens& tweens() { return tweens_; }
    AudioBackend& audio() { return *audio_; }
    Platform& platform() { return *platform_; }
    RoutineRunner& routines() { return routines_; }

    // One frame of `dt` seconds: input, Start of new behaviours, fixed steps, Update,
    // routines, tweens and animators, delayed destruction, then pending scene loads.
    // While the app is paused nothing advances: game time stands still.
    void Step(double dt);
    // Tells every behaviour once per change (OnApplicationPause).
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Unscaled seconds since the player last touched, clicked or pressed a key (since the start
    // when never): decorations rest once it is long.
    double SecondsSinceInput() const { return clock_.unscaledTime - lastInputAt_; }
    bool stepping() const { return stepping_; }
    // Called by objects when the tree changes, so that per-frame lists are walked anew.
    void MarkTreeChanged() { ++treeVersion_; }

    // For a front end that sleeps when nothing moves. Whether the next frame must follow at the
    // display's pace: a tween or an animator moves something, a routine waits on the next frame
    // or on a condition, input is still settling, a load is under way.
    bool NeedsEveryFrame() const;
    // Real seconds until the next timed thing is due: a routine's Seconds or RealSeconds, a
    // delayed destruction, a tween's delay, the end of an animator state; none when nothing
    // is. Both ask nothing of a paused engine, whose time stands still.
    std::optional<double> NextWakeIn() const;

    // The engine whose frame or build is running, else the one made last that still exists;
    // null when there is none. For the few class-wide instances the game names.
    static Engine* Current();
    // One T per engine, made on first use by `make` (or T's default constructor), destroyed
    // with the engine after its scenes.
    template <class T, class Make>
    T& Shared(Make&& make);
    template <class T>
    T& Shared() {
        return Shared<T>([] { return std::make_unique<T>(); });
    }

    // Taps. A new press this frame (the first pointer down while none was at the last frame),
    // as the given scene sees it; empty while an overlay above or a grab takes the presses.
    std::optional<Tap> TapFor(const Scene* scene);
    bool PressesReach(const Scene* scene) const;
    // While set, every new press goes to `grab` (a world point by the main camera) and no scene
    // receives presses or keys: an open native dialog.
    void SetPressGrab(std::function<void(Vec2 world)> grab) { grab_ = std::move(grab); }
    bool pressGrabbed() const { return static_cast<bool>(grab_); }
    // The topmost overlay scene that is loaded, or null.
    const Scene* TopOverlay() const;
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
    // The first camera of that scene, else the main camera.
    const Camera& CameraOf(const Scene* scene) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The topmost collider under a world point, in one scene only when `only` is given.
    Collider2D* OverlapPoint(Vec2 world, const Scene* only = nullptr) const;
    // Draw order of an object: the highest order of its renderers and labels.
    static int DrawOrderOf(const GameObject& object);

    // Delivers a named message with a text to the active object of that name.
    enum class MessageResult { Delivered, NoObject, NoReceiver };
    MessageResult SendMessage(std::string_view objectName, std::string_view method, const std::string& argument);

    // Awake waits while a scene or template is being built; see Behaviour::Awake.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
        Engine* previous_;
    };

private:
    friend class SceneManager;
    friend class GameObject;
    void BehaviourAdded(Behaviour& behaviour);
    void AwakePending();
    void UpdateTapState();
    void StartNewBehaviours();
    void ForEachBehaviour(const std::function<void(Behaviour&)>& call);
    // The behaviours and animators on active objects, in tree order; walked again only after
    // the tree changed (an object made, destroyed, moved, shown or hidden, a component added).
    std::vector<Behaviour*> ActiveBehaviours() const;
    std::vector<Animator*> ActiveAnimators() const;
    void RefreshActiveLists() const;
    void FinishDestroys();
    struct Wake {
        bool everyFrame = false;
        std::optional<double> in;  // real seconds
    };
    Wake NextWake() const;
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
    bool stepping_ = false;
    double fixedAccumulator_ = 0;
    int buildDepth_ = 0;
    std::uint64_t treeVersion_ = 0;
    mutable std::uint64_t listsVersion_ = ~std::uint64_t{0};
    mutable std::vector<Behaviour*> activeBehaviours_;
    mutable std::vector<Animator*> activeAnimators_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<std::unique_ptr<Prefs>> retiredPrefs_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
    // Taps: whether the first pointer was down at the last frame, and this frame's new press.
    bool pointerWasDown_ = false;
    double lastInputAt_ = 0;
    std::optional<Vec2> press_;
    std::vector<std::pair<const Scene*, std::optional<Tap>>> tapsThisFrame_;
    std::function<void(Vec2)> grab_;
};

template <class T, class Make>
T& Engine::Shared(Make&& make) {
    auto& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<T>(make());
    return *static_cast<T*>(slot.get());
}

}  // namespace engine
