/*
 * Runs the game frame by frame and ties clock, input, sound, scenes, routines and tweens together.
 * Step fixes the order within a frame, from the clock and input through the behaviours to
 * destruction and scene loads. Objects come into being at once, but Awake waits for the outermost
 * BuildScope to end, and Destroy only queues an object for FinishDestroys. Behaviours and
 * animators are walked through lists rebuilt when the tree version has moved, so methods that
 * alter the tree call MarkTreeChanged first. Between frames, NextWake tells whether frames are
 * needed without a break or when the next one is due.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <limits>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Renderers.h"

namespace engine {

namespace {

// Engines alive, oldest first, and the one whose frame or build runs now.
std::vector<Engine*>& LiveEngines() {
    // A local static is built on first use, so an engine made during static initialisation finds
    // it ready.
    static std::vector<Engine*> live;
    return live;
}
// Null outside frames, builds and the other calls that set it. Each of them restores the previous
// value, so one engine may run inside another's frame.
Engine* running = nullptr;

}  // namespace

Engine* Engine::Current() {
    if (running) return running;
    const auto& live = LiveEngines();
    // Outside a frame or build the newest living engine answers; with none alive the result is
    // null.
    return live.empty() ? nullptr : live.back();
}

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine), previous_(running) {
    running = &engine;
    ++engine.buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    // Awake runs before `running` is restored, so Current() still gives this engine inside it.
    // Inner scopes only lower the depth.
    if (--engine_.buildDepth_ == 0) engine_.AwakePending();
    running = previous_;
}

Engine::Engine() : Engine(Options{}) {}

// Services left null in the options get a default, so the rest of the class uses these pointers
// without testing them.
Engine::Engine(Options options)
    : wallClock_(options.wallClock ? std::move(options.wallClock) : std::make_unique<SystemWallClock>()),
      random_(options.seed),
      resources_(options.assets),
      prefs_(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPrefs>()),
      audio_(options.audio ? std::move(options.audio) : std::make_unique<SilentAudio>()),
      platform_(options.platform ? std::move(options.platform) : std::make_unique<Platform>()),
      routines_(clock_, log_),
      scenes_(std::make_unique<SceneManager>(*this)) {
    platform_->SetLog(&log_);
    // This object belongs to no scene, so searches through the scenes do not meet it; MainCamera
    // falls back on it.
    defaultCameraObject_ = std::make_unique<GameObject>(*this, "Default Camera");
    defaultCameraObject_->AddComponent<Camera>();
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    // Scenes go first, while every service they may call in their destructors still exists.
    {
        Engine* previous = running;
        running = this;
        scenes_.reset();
        // If the engine is destroyed during its own frame, restoring `previous` would leave a
        // pointer to a dead engine, so null is set.
        running = previous == this ? nullptr : previous;
    }
    defaultCameraObject_.reset();
    shared_.clear();
    std::erase(LiveEngines(), this);
}

void Engine::SetPrefs(std::unique_ptr<Prefs> prefs) {
    if (!prefs) return;
    // The replaced object is kept, so references to it taken earlier remain valid.
    retiredPrefs_.push_back(std::move(prefs_));
    prefs_ = std::move(prefs);
}

void Engine::BehaviourAdded(Behaviour& behaviour) {
    // During a build the object may still lack components or children that Awake looks for, so the
    // call is put off until the scope ends.
    if (buildDepth_ > 0) {
        pendingAwake_.emplace_back(&behaviour);
        return;
    }
    behaviour.awake_ = true;
    behaviour.Awake();
}

void Engine::AwakePending() {
    // An Awake may build more (a template); those wake in this same pass.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        // A template built inside Awake ends its own scope, which runs this method again on the
        // same list and clears it. The outer loop then sees size 0 and stops. Hence the index
        // instead of an iterator, and awake_ set before the call, so that nothing wakes twice.
        Behaviour* b = pendingAwake_[i].get();
        if (!b || b->awake_) continue;
        b->awake_ = true;
        b->Awake();
    }
    pendingAwake_.clear();
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    for (const auto& scene : scenes_->scenes())
        for (std::size_t i = 0; i < scene->roots().size(); ++i) scene->roots()[i]->ForEach(visit);
}

void Engine::RefreshActiveLists() const {
    if (listsVersion_ == treeVersion_) return;
    listsVersion_ = treeVersion_;
    activeBehaviours_.clear();
    activeAnimators_.clear();
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // An inactive or destroyed object hides its whole subtree.
        if (!o.activeSelf() || o.destroyed()) return;
        for (const auto& c : o.components()) {
            // Disabled components are listed too. Switching `enabled` is tested by the users of
            // the lists and needs no rebuild.
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) activeBehaviours_.push_back(b);
            else if (auto* a = dynamic_cast<Animator*>(c.get())) activeAnimators_.push_back(a);
        }
        for (const auto& child : o.children()) walk(*child);
    };
    for (const auto& scene : scenes_->scenes())
        for (const auto& root : scene->roots()) walk(*root);
}

// Copies: a call made while walking them may change the tree.
std::vector<Behaviour*> Engine::ActiveBehaviours() const {
    RefreshActiveLists();
    std::vector<Behaviour*> result;
    result.reserve(activeBehaviours_.size());
    for (Behaviour* b : activeBehaviours_)
        if (b->enabled) result.push_back(b);
    return result;
}

std::vector<Animator*> Engine::ActiveAnimators() const {
    RefreshActiveLists();
    return activeAnimators_;
}

void Engine::ForEachBehaviour(const std::function<void(Behaviour&)>& call) {
    // An earlier call in this walk may have destroyed or switched off a later behaviour, so each
    // is tested right before its turn. Destroy only marks and queues, so the pointers in the copy
    // outlast it.
    for (Behaviour* b : ActiveBehaviours())
        if (!b->gameObject().destroyed() && b->isActiveAndEnabled()) call(*b);
}

void Engine::StartNewBehaviours() {
    // A Start may make more behaviours; they start in the same frame.
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        for (Behaviour* b : ActiveBehaviours()) {
            if (b->started_ || !b->awake_ || b->gameObject().destroyed() || !b->isActiveAndEnabled()) continue;
            // Set before the call, so a Start that leads back here does not run twice.
            b->started_ = true;
            any = true;
            b->Start();
        }
        if (!any) return;
    }
}

namespace {
bool InputSettled(const Input& in);
}  // namespace

void Engine::Step(double dt) {
    if (paused_) return;  // as a phone stops an app in the background: nothing moves, nothing catches up
    Engine* previous = running;
    running = this;
    stepping_ = true;
    // A stall of 3 seconds counts as 1, and a negative step as 0.
    dt = std::clamp(dt, 0.0, 1.0);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    // At time scale 0 the scaled clock stands still while the unscaled one goes on.
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;

    input_.BeginFrame();
    if (input_.touchCount() > 0 || !InputSettled(input_)) lastInputAt_ = clock_.unscaledTime;
    UpdateTapState();
    audio_->Update(clock_.unscaledTime);
    StartNewBehaviours();

    // Fixed steps catch up with the frame time (at most a few per frame after a stall).
    fixedAccumulator_ += clock_.deltaTime;
    // Absorbs rounding, so a frame a hair shorter than the fixed step still gets its step.
    constexpr double kEpsilon = 1e-9;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
    for (int steps = 0; fixedAccumulator_ + kEpsilon >= clock_.fixedDeltaTime && steps < 8; ++steps) {
        fixedAccumulator_ -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        ForEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    }
    // After a full second at 0.02, eight steps use 0.16; the remaining 0.84 is cut to 0.02 so that
    // later frames are not flooded.
    fixedAccumulator_ = std::min(fixedAccumulator_, clock_.fixedDeltaTime);

    ForEachBehaviour([](Behaviour& b) {
        // A behaviour made during the fixed steps has not started yet and gets no Update this
        // frame.
        if (b.started_) b.Update();
    });
    routines_.ResumeDue();
    tweens_.Advance(clock_.deltaTime);
    for (Animator* a : ActiveAnimators())
        if (a->enabled && !a->gameObject().destroyed() && a->gameObject().activeInHierarchy()) a->Advance(clock_.deltaTime);
    // Comes after all behaviour, routine, tween and animator calls, so none of them loses its
    // object halfway.
    FinishDestroys();
    scenes_->DropEmptyOverlays();
    stepping_ = false;
    scenes_->ProcessLoads();
    // What was made, shown or loaded during the frame starts before the frame is drawn.
    StartNewBehaviours();
    running = previous;
}

namespace {

// A press, a release or a key this frame: the next frame turns it into held or gone.
bool InputSettled(const Input& in) {
    // A resting finger counts as settled; one that landed, moved or lifted does not.
    for (const Touch& t : in.touches())
        if (t.phase != TouchPhase::Stationary) return false;
    for (int button = 0; button < 3; ++button)
        if (in.GetMouseButtonDown(button) || in.GetMouseButtonUp(button)) return false;
    // Relies on the key values running from 0 up to Count.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (in.GetKeyDown(static_cast<Key>(k)) || in.GetKeyUp(static_cast<Key>(k))) return false;
    return true;
}

}  // namespace

Engine::Wake Engine::NextWake() const {
    Wake wake;
    // While paused nothing is due and no frame is asked for.
    if (paused_) return wake;
    const double scale = clock_.timeScale;
    auto at = [&](std::optional<double> in) {
        // Keeps the earliest time, with overdue ones raised to 0.
        if (in && (!wake.in || *in < *wake.in)) wake.in = std::max(0.0, *in);
    };
    auto atScaled = [&](std::optional<double> in) {
        // Turns game seconds into real ones: 3 seconds at scale 0.5 are 6. At scale 0 the moment
        // never comes and is left out.
        if (in && scale > 0) at(*in / scale);
    };
    wake.everyFrame = tweens_.Moving() || routines_.WaitsEveryFrame() || scenes_->LoadsUnderWay() || !InputSettled(input_);
    at(routines_.NextWakeIn());
    atScaled(tweens_.NextStartIn());
    for (const Doomed& d : doomed_)
        if (d.object) atScaled(d.at - clock_.time);
    for (const Animator* a : ActiveAnimators())
        if (!wake.everyFrame && a->enabled && !a->gameObject().destroyed() && a->gameObject().activeInHierarchy())
            atScaled(a->NextChangeIn());
    // Something already due needs a frame now, not a wait of zero.
    if (wake.in && *wake.in <= 0) wake.everyFrame = true;
    return wake;
}

bool Engine::NeedsEveryFrame() const { return NextWake().everyFrame; }

std::optional<double> Engine::NextWakeIn() const { return NextWake().in; }

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Changed before the callbacks, so a behaviour that asks sees the new state. A repeated call
    // with the same value sends no second notice.
    paused_ = paused;
    Engine* previous = running;
    running = this;
    ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    running = previous;
}

void Engine::UpdateTapState() {
    tapsThisFrame_.clear();
    press_.reset();
    // A touch that ended this frame is still listed, but is no longer down: counting it would
    // swallow the next press when no frame runs in between (an idle window wakes only for it).
    const auto& touches = input_.touches();
    const auto held = std::find_if(touches.begin(), touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    const bool down = held != touches.end();
    // Only going from no finger down to one makes a press; a second finger added meanwhile does
    // not.
    if (down && !pointerWasDown_) press_ = held->position;
    pointerWasDown_ = down;
    if (press_ && grab_) {
        auto grab = grab_;  // the grab may let go of itself
        grab(ScreenToWorld(*press_));
        // The grab uses the press up, so TapFor finds none this frame.
        press_.reset();
    }
}

const Scene* Engine::TopOverlay() const {
    const auto& all = scenes_->scenes();
    // The last overlay in the list is the top one.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->overlay()) return it->get();
    return nullptr;
}

bool Engine::PressesReach(const Scene* scene) const {
    if (paused_ || grab_) return false;
    const Scene* overlay = TopOverlay();
    // With an overlay up, only that scene receives presses; asking with null gets none.
    return !overlay || overlay == scene;
}

std::optional<Tap> Engine::TapFor(const Scene* scene) {
    if (!press_ || !PressesReach(scene)) return std::nullopt;
    // Everyone asking for the same scene in a frame gets the first answer, even if the tree has
    // changed since.
    for (const auto& [asked, tap] : tapsThisFrame_)
        if (asked == scene) return tap;
    Tap tap;
    tap.screen = *press_;
    tap.world = CameraOf(scene).ScreenToWorld(tap.screen, platform_->screenSize);
    // The hit test covers the top overlay alone, or all scenes when there is none.
    if (Collider2D* hit = OverlapPoint(tap.world, TopOverlay())) {
        tap.object = &hit->gameObject();
        tap.name = hit->gameObject().name();
    }
    tapsThisFrame_.emplace_back(scene, tap);
    return tap;
}

void Engine::Quit() {
    ForEachBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
    platform_->Quit();
}

GameObject* Engine::Find(std::string_view name) const {
    for (const auto& scene : scenes_->scenes())
        if (auto* o = scene->Find(name, false)) return o;
    return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
    for (const auto& scene : scenes_->scenes())
        if (auto* o = scene->Find(name, true)) return o;
    return nullptr;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        // Objects marked for destruction stay in the tree until FinishDestroys, so they are left
        // out here.
        if (o.name() == name && !o.destroyed()) found.push_back(&o);
    });
    return found;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    MarkTreeChanged();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    // Taken before the move; the object stays where it is on the heap, so the reference holds.
    GameObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        Scene& scene = scenes_->Active();
        // Only roots get a scene here. Code that needs a child's scene has to climb to its root.
        object->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
    }
    return ref;
}

GameObject* Engine::Instantiate(std::string_view path, GameObject* parent) {
    const auto* builder = resources_.GetTemplate(path);
    if (!builder) {
        log_.Error("no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    // Holds back Awake until the builder has returned. Unless an outer build is open, it has run
    // by the time the caller gets the pointer.
    BuildScope build(*this);
    return &(*builder)(*this, parent);
}

void Engine::Destroy(GameObject& object, double delay) {
    MarkTreeChanged();
    // Without a delay the object is marked at once and walks skip it from now on; a delayed one
    // lives normally until its time.
    if (delay <= 0) object.pendingDestroy_ = true;
    // Minus infinity is due at any clock value. Delays count game time: 2 seconds asked at time 10
    // fall due at 12.
    doomed_.push_back({Ref<GameObject>(&object), delay <= 0 ? -std::numeric_limits<double>::infinity() : clock_.time + delay});
}

void Engine::FinishDestroys() {
    std::vector<Ref<GameObject>> due;
    // The due objects are gathered first because an OnDestroy may call Destroy and add to this
    // list. Such additions wait for the next call.
    std::erase_if(doomed_, [&](const Doomed& d) {
        if (!d.object) return true;
        if (d.at > clock_.time + 1e-9) return false;
        due.push_back(d.object);
        return true;
    });
    // Tested again, since destroying a parent earlier in this loop takes its children along.
    for (auto& ref : due)
        if (GameObject* o = ref.get()) DestroyNow(*o);
}

void Engine::DestroyNow(GameObject& object) {
    MarkTreeChanged();
    object.ForEach([this](GameObject& o) {
        o.pendingDestroy_ = true;
        // OnDestroy runs across the subtree while all its objects still exist. The index allows a
        // handler to add components.
        for (std::size_t i = 0; i < o.components().size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o.components()[i].get())) b->OnDestroy();
        tweens_.Kill(o);
    });
    // A second pass, so that no object here counts as dead while a handler is still running.
    object.ForEach([](GameObject& o) { o.life_->alive = false; });
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene()->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    if (it == siblings.end()) return;
    // Moved out before the erase, so the sibling list is already in order when the object's
    // destructor runs at the end of this function.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    siblings.erase(it);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    MarkTreeChanged();
    // Scenes own roots only, so the whole tree above the object moves with it.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    Scene* from = root->scene_;
    Scene& to = scenes_->Persistent();
    if (from == &to) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& c) { return c.get() == root; });
    if (it == from->roots_.end()) return;
    to.roots_.push_back(std::move(*it));
    // Removes the empty slot the move left behind.
    from->roots_.erase(it);
    root->scene_ = &to;
}

const Camera& Engine::MainCamera() const {
    const Camera* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk cannot be stopped early, so this test keeps the first camera found.
        if (found || !o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Camera>(); c && c->enabled) found = c;
    });
    return found ? *found : *defaultCameraObject_->GetComponent<Camera>();
}

const Camera& Engine::CameraOf(const Scene* scene) const {
    if (scene)
        for (const auto& root : scene->roots()) {
            const Camera* found = nullptr;
            root->ForEach([&](GameObject& o) {
                if (found || !o.activeInHierarchy()) return;
                if (auto* c = o.GetComponent<Camera>(); c && c->enabled) found = c;
            });
            if (found) return *found;
        }
    // A null scene, or one without an active, enabled camera, uses the main camera.
    return MainCamera();
}

Vec2 Engine::ScreenToWorld(Vec2 screen) const { return MainCamera().ScreenToWorld(screen, platform_->screenSize); }

Vec2 Engine::WorldToScreen(Vec2 world) const { return MainCamera().WorldToScreen(world, platform_->screenSize); }

int Engine::DrawOrderOf(const GameObject& object) {
    // The lowest int means no sprite or label was found, which then counts as 0. A sprite at 3
    // with a label at 5 gives 5.
    int order = std::numeric_limits<int>::min();
    for (const auto& c : object.components()) {
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) order = std::max(order, s->order);
        if (auto* l = dynamic_cast<Label*>(c.get())) order = std::max(order, l->order);
    }
    return order == std::numeric_limits<int>::min() ? 0 : order;
}

Collider2D* Engine::OverlapPoint(Vec2 world, const Scene* only) const {
    Collider2D* best = nullptr;
    int bestOrder = std::numeric_limits<int>::min();
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool clipped) {
        if (!o.activeSelf() || o.destroyed()) return;
        // `clipped` is passed by value, so a panel that misses the point shuts out itself and its
        // subtree but not its siblings.
        if (auto* clip = o.GetComponent<ClipPanel>(); clip && clip->enabled && !clip->WorldRect().Contains(world))
            clipped = true;
        if (!clipped) {
            if (auto* c = o.GetComponent<Collider2D>(); c && c->enabled && c->OverlapPoint(world)) {
                const int order = c->orderSet ? c->order : DrawOrderOf(o);
                if (order >= bestOrder) {  // later in the tree draws on top
                    best = c;
                    bestOrder = order;
                }
            }
        }
        for (const auto& child : o.children()) walk(*child, clipped);
    };
    // Later scenes win ties too, being walked last.
    for (const auto& scene : scenes_->scenes())
        if (!only || scene.get() == only)
            for (const auto& root : scene->roots()) walk(*root, false);
    return best;
}

Engine::MessageResult Engine::SendMessage(std::string_view objectName, std::string_view method, const std::string& argument) {
    // Find skips inactive objects, so a message to one returns NoObject, without a warning.
    GameObject* target = Find(objectName);
    if (!target) return MessageResult::NoObject;
    if (target->SendMessage(method, argument)) return MessageResult::Delivered;
    log_.Warning("message " + std::string(method) + " to \"" + std::string(objectName) + "\" has no receiver");
    return MessageResult::NoReceiver;
}

}  // namespace engine
