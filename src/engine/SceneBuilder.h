#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace engine {

class Engine;
class Scene;
struct Sprite;

// What a scene's builder gets: a place to put the scene's objects.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
    Engine& engine() const { return engine_; }
    Scene& scene() const { return scene_; }
    // This scene is a page over the others: it receives the presses, they receive none.
    void MarkOverlay();

    GameObject& Object(std::string name, Vec2 localPosition = {}, GameObject* parent = nullptr);
    // An object with a camera, named "Main Camera".
    GameObject& Camera(float orthographicSize = 10);
    GameObject& Sprite(GameObject* parent, std::string name, Vec2 localPosition, std::shared_ptr<const engine::Sprite> sprite,
                       int order = 0);
    GameObject& Label(GameObject* parent, std::string name, Vec2 localPosition, std::string text, float size,
                      Color color = Color::White(), int order = 10);
    // A sprite with a box collider of the sprite's size, so that it can be tapped by name.
    GameObject& Button(GameObject* parent, std::string name, Vec2 localPosition, std::shared_ptr<const engine::Sprite> sprite,
                       int order = 0);

private:
    Engine& engine_;
    Scene& scene_;
};

}  // namespace engine
