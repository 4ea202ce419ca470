/*
 * Turns scene names into live scenes and gives builder functions the helpers that fill them. Load
 * requests become shared SceneLoadOp objects in a queue; ProcessLoads counts frames on each and
 * calls Build when one is due. Build empties the other scenes unless the load is additive, then
 * runs the registered builder with building_ pointing at the new scene, so that Active() answers
 * with it meanwhile. The SceneBuilder helpers create objects through the engine and attach their
 * components.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"

namespace engine {

namespace {
// Depth first, a parent before its children. Skipping an object skips its whole subtree, so an
// active child under an inactive parent is not found unless includeInactive is set.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name, bool includeInactive) {
    for (const auto& o : objects) {
        if (o->destroyed() || (!includeInactive && !o->activeSelf())) continue;
        if (o->name() == name) return o.get();
        if (auto* found = FindIn(o->children(), name, includeInactive)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name, bool includeInactive) const { return FindIn(roots_, name, includeInactive); }

void SceneLoad::await_suspend(Routine::Handle h) const {
    auto& entry = *h.promise().entry;
    // A nested routine may be the one waiting, so the entry must resume this handle and not the
    // outermost one.
    entry.current = h;
    entry.wait = {};
    entry.wait.kind = RoutineWait::Kind::Load;
    entry.wait.load = op_;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // Must stay at index 0: the loops that stop at 1, the searches from begin() + 1 and resize(1)
    // all spare this scene by its position.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder) { builders_.insert_or_assign(std::move(name), std::move(builder)); }

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : builders_) names.push_back(name);
    return names;
}

Scene* SceneManager::Get(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::Active() {
    if (building_) return *building_;
    if (scenes_.size() == 1) scenes_.push_back(std::make_unique<Scene>("Untitled", false));
    // Newest first: with the persistent scene, a level and an overlay page loaded, index 2 is
    // skipped and index 1 returned. If all are overlays, the newest one is used.
    for (std::size_t i = scenes_.size(); i-- > 1;)
        if (!scenes_[i]->overlay()) return *scenes_[i];
    return *scenes_.back();
}

void SceneManager::DropEmptyOverlays() {
    // Walks backwards so that erasing does not shift the indexes still to visit. The scene being
    // built is exempt, since it may have no roots yet.
    for (std::size_t i = scenes_.size(); i-- > 1;)
        if (scenes_[i]->overlay() && scenes_[i]->roots().empty() && scenes_[i].get() != building_) {
            engine_.log().Info("scene \"" + scenes_[i]->name() + "\" closed: nothing of it is left");
            scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void SceneManager::Load(std::string_view name) { Request(name, false, false, 1); }

void SceneManager::LoadAdditive(std::string_view name) { Request(name, true, false, 1); }

SceneLoad SceneManager::LoadInBackground(std::string_view name, bool additive, bool holdSwitch) {
    // A background load takes at least the frame it began in and the next.
    return Request(name, additive, holdSwitch, 2);
}

SceneLoad SceneManager::Request(std::string_view name, bool additive, bool holdSwitch, int minFrames) {
    auto op = std::make_shared<SceneLoadOp>();
    op->sceneName_ = std::string(name);
    op->additive_ = additive;
    op->allowSwitch_ = !holdSwitch;
    op->minFrames_ = minFrames;
    if (!Has(name)) {
        // The current scene goes on; the caller's wait ends at once.
        engine_.log().Error("scene \"" + std::string(name) + "\" cannot be loaded: no scene has that name");
        op->done_ = op->failed_ = true;
        return SceneLoad(op);
    }
    // Queue and caller share this one op, which is how AllowSwitch() on the handle reaches
    // ProcessLoads.
    pending_.push_back(op);
    return SceneLoad(op);
}

bool SceneManager::LoadNow(std::string_view name, bool additive) {
    if (!Has(name)) {
        engine_.log().Error("scene \"" + std::string(name) + "\" cannot be loaded: no scene has that name");
        return false;
    }
    // Asked for from inside a frame: at its end, never under a running Update.
    if (engine_.stepping()) {
        // True here means only that the load is queued; the scene does not exist yet when this
        // returns.
        Request(name, additive, false, 1);
        return true;
    }
    return Build(std::string(name), additive);
}

// Relies on DestroyNow taking the object out of roots_, as nothing else ends the loop.
void SceneManager::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) engine_.DestroyNow(*scene.roots_.back());
}

void SceneManager::Unload(std::string_view name) {
    auto it = std::find_if(scenes_.begin() + 1, scenes_.end(), [&](const auto& s) { return s->name() == name; });
    if (it == scenes_.end()) return;
    UnloadScene(**it);
    // Searches again because destroying the objects may have changed scenes_, which would leave
    // the first iterator stale.
    scenes_.erase(std::find_if(scenes_.begin() + 1, scenes_.end(), [&](const auto& s) { return s->name() == name; }));
}

// The name must be registered, as the lookup below is not checked; Request and LoadNow test it
// beforehand.
bool SceneManager::Build(const std::string& name, bool additive) {
    if (!additive) {
        for (std::size_t i = scenes_.size(); i-- > 1;) UnloadScene(*scenes_[i]);
        scenes_.resize(1);
    }
    scenes_.push_back(std::make_unique<Scene>(name, false));
    Scene& scene = *scenes_.back();
    SceneBuilder builder(engine_, scene);
    {
        Engine::BuildScope build(engine_);
        // Kept so that a build started inside another builder hands building_ back to the outer
        // scene.
        Scene* outer = building_;
        building_ = &scene;
        builders_.find(name)->second(builder);
        building_ = outer;
    }
    engine_.log().Info("scene \"" + name + "\" loaded" + (additive ? " (additive)" : ""));
    return true;
}

void SceneManager::ProcessLoads() {
    // Taken out first, because builders run in this loop may queue loads, and growing the vector
    // being walked would invalidate the iteration.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& op : pending) {
        ++op->loadedFrames_;
        // With minFrames_ 1 the first call builds; with 2 the first call counts to 1 and requeues,
        // and the second builds. A held load keeps counting, so once allowed it may build at the
        // next call.
        if (op->allowSwitch_ && op->loadedFrames_ >= op->minFrames_) {
            Build(op->sceneName_, op->additive_);
            // Set after Build, so a routine waiting on the load finds the scene in place.
            op->done_ = true;
        } else {
            pending_.push_back(op);
        }
    }
    // Loads asked for while building wait for the next frame.
}

// A held load still counts until its minimum has passed: with minFrames_ 2 it does at 0 and 1
// frames, but not at 2.
bool SceneManager::LoadsUnderWay() const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [](const auto& op) { return op->allowSwitch_ || op->loadedFrames_ < op->minFrames_; });
}

void SceneBuilder::MarkOverlay() { scene_.SetOverlay(true); }

GameObject& SceneBuilder::Object(std::string name, Vec2 localPosition, GameObject* parent) {
    GameObject& o = engine_.CreateObject(std::move(name), parent);
    o.localPosition = localPosition;
    return o;
}

GameObject& SceneBuilder::Camera(float orthographicSize) {
    GameObject& o = Object("Main Camera");
    // Qualified because inside SceneBuilder the plain name Camera means this method.
    o.AddComponent<engine::Camera>().orthographicSize = orthographicSize;
    return o;
}

GameObject& SceneBuilder::Sprite(GameObject* parent, std::string name, Vec2 localPosition,
                                 std::shared_ptr<const engine::Sprite> sprite, int order) {
    GameObject& o = Object(std::move(name), localPosition, parent);
    o.AddComponent<SpriteRenderer>(std::move(sprite), order);
    return o;
}

GameObject& SceneBuilder::Label(GameObject* parent, std::string name, Vec2 localPosition, std::string text, float size,
                                Color color, int order) {
    GameObject& o = Object(std::move(name), localPosition, parent);
    o.AddComponent<engine::Label>(std::move(text), size, color, order);
    return o;
}

GameObject& SceneBuilder::Button(GameObject* parent, std::string name, Vec2 localPosition,
                                 std::shared_ptr<const engine::Sprite> sprite, int order) {
    // Read before the sprite is moved into the call below. Without a sprite the box is 1 by 1.
    const Vec2 size = sprite ? sprite->size : Vec2{1, 1};
    GameObject& o = Sprite(parent, std::move(name), localPosition, std::move(sprite), order);
    o.AddComponent<Collider2D>(Collider2D::Box(size));
    return o;
}

}  // namespace engine
