#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// Base of everything attached to an object.
class Component {
public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    bool enabled = true;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

// Tells a reference whether its object still exists; shared by the object and every Ref to it.
struct Liveness {
    bool alive = true;
};

// A reference to an object or one of its components that reads as null once the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<Liveness> life_;
    T* target_ = nullptr;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Engine& engine() const { return *engine_; }
    Scene* scene() const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return !life_->alive || pendingDestroy_; }

    // Transform. Local values are relative to the parent; world values are derived.
    Vec2 localPosition;
    Vec2 localScale{1, 1};
    float localRotation = 0;  // degrees, anticlockwise
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 world);
    Vec2 WorldScale() const;
    void SetWorldScale(Vec2 world);
    float WorldRotation() const;
    Vec2 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec2 world) const;

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under `parent` (null: to the root of its scene), by default keeping
    // its world placement.
    void SetParent(GameObject* parent, bool keepWorld = true);
    // A direct child by name, or a path of names joined by '/'.
    GameObject* Find(std::string_view path) const;
    // The first descendant of that name, depth first, including inactive ones.
    GameObject* FindDescendant(std::string_view name) const;
    // Every object of the subtree, this one first, depth first.
    void ForEach(const std::function<void(GameObject&)>& visit);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the handlers that this object's behaviours registered for `method`; false if none.
    bool SendMessage(std::string_view method, const std::string& argument);

private:
    friend class Engine;
    friend class SceneManager;
    friend class Scene;
    template <class T>
    friend class Ref;

    void AttachComponent(std::unique_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    bool active_ = true;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_base_of_v<GameObject, T>)
        life_ = target->life_;
    else
        life_ = target->gameObject().life_;
}

}  // namespace engine
