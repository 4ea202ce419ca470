/*
 * Keeps the object tree, in which each object owns its children and components. World position,
 * rotation and scale are not stored but worked out from the local values by walking up the parents
 * on every call, so a moved parent carries its subtree along. Changing a parent or active flag, or
 * adding a component, raises the engine's tree version, which makes it rebuild its per-frame
 * lists.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A zero scale has no inverse; 0 keeps infinities and NaN out of the local values.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Every Ref shares this flag, so they already read as null while components and children are
    // torn down.
    life_->alive = false;
    // Components first (they may look at the object), then the children.
    components_.clear();
    children_.clear();
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Vec2 GameObject::WorldScale() const {
    return parent_ ? parent_->WorldScale().Scaled(localScale) : localScale;
}

float GameObject::WorldRotation() const { return parent_ ? parent_->WorldRotation() + localRotation : localRotation; }

// Scales, rotates, then translates: with position (10, 0), rotation 90 and scale 2, local (1, 0)
// becomes (2, 0), (0, 2), then (10, 2). WorldToLocal undoes the steps in reverse, so the two must
// change together.
Vec2 GameObject::LocalToWorld(Vec2 local) const {
    return WorldPosition() + Rotate(local.Scaled(WorldScale()), WorldRotation());
}

Vec2 GameObject::WorldToLocal(Vec2 world) const {
    const Vec2 s = WorldScale();
    const Vec2 v = Rotate(world - WorldPosition(), -WorldRotation());
    return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y)};
}

Vec2 GameObject::WorldPosition() const { return parent_ ? parent_->LocalToWorld(localPosition) : localPosition; }

void GameObject::SetWorldPosition(Vec2 world) { localPosition = parent_ ? parent_->WorldToLocal(world) : world; }

void GameObject::SetWorldScale(Vec2 world) {
    if (!parent_) {
        localScale = world;
        return;
    }
    const Vec2 p = parent_->WorldScale();
    localScale = {SafeDiv(world.x, p.x), SafeDiv(world.y, p.y)};
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    engine_->MarkTreeChanged();
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never under its own subtree
    // Read before the detach, since these walk the parent chain that is about to change.
    const Vec2 worldPos = WorldPosition();
    const Vec2 worldScale = WorldScale();
    const float worldRot = WorldRotation();
    Scene* ownScene = scene();

    std::unique_ptr<GameObject> self;
    auto& siblings = parent_ ? parent_->children_ : ownScene->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    // Ownership is taken out first; erasing a slot that still held the pointer would delete this
    // object.
    self = std::move(*it);
    siblings.erase(it);

    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        scene_ = ownScene;
        ownScene->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        // Rotations add up along the chain: world 90 under a parent at 30 gives local 60.
        localRotation = parent_ ? worldRot - parent_->WorldRotation() : worldRot;
        SetWorldScale(worldScale);
        SetWorldPosition(worldPos);
    }
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first child of that name is final: if two are named "a", the path "a/b" looks only
        // in the first.
        for (const auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        // "a/b" leaves "b" for the next round; an empty rest ends the walk at the current node.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (auto* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

void GameObject::ForEach(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    // By index, because a visit may append children and reallocate the vector.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(visit);
}

void GameObject::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    engine_->MarkTreeChanged();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    engine_->MarkTreeChanged();
    component->owner_ = this;
    components_.push_back(std::move(component));
    // Told last, once the owner is set and the object holds the component.
    if (auto* b = dynamic_cast<Behaviour*>(components_.back().get())) engine_->BehaviourAdded(*b);
}

bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
    bool received = false;
    // The call stands left of || so that later behaviours still get the message after one has
    // received it.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()))
            received = b->ReceiveMessage(method, argument) || received;
    return received;
}

}  // namespace engine
