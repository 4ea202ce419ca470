/*
 * Connects a controller to the engine that owns its object: routines, presses and services are all
 * reached through that engine. Routines are started with this behaviour as their owner, and that
 * pointer is how they are found again to be stopped. Messages are the one thing handled here,
 * through a table from name to handler.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"

namespace engine {

// Routines hold this pointer as their owner, so they are stopped before it goes stale.
Behaviour::~Behaviour() { engine().routines().StopOwnedBy(this); }

std::uint64_t Behaviour::StartRoutine(Routine routine) { return engine().routines().Start(std::move(routine), this); }

void Behaviour::StopRoutine(std::uint64_t id) { engine().routines().Stop(id); }

void Behaviour::StopAllRoutines() { engine().routines().StopOwnedBy(this); }

void Behaviour::OnMessage(std::string method, std::function<void(const std::string&)> handler) {
    // A second handler for the same name replaces the first.
    messages_.insert_or_assign(std::move(method), std::move(handler));
}

bool Behaviour::ReceiveMessage(std::string_view method, const std::string& argument) {
    auto it = messages_.find(method);
    if (it == messages_.end()) return false;
    auto handler = it->second;  // a handler may replace itself
    handler(argument);
    return true;
}

std::optional<Tap> Behaviour::TapThisFrame() const { return engine().TapFor(gameObject().scene()); }

bool Behaviour::PressesReachMe() const { return engine().PressesReach(gameObject().scene()); }

bool Behaviour::BackPressed() const {
    // The key state is the same for every scene, so the scene must be checked as well.
    return engine().input().GetKeyDown(Key::Escape) && engine().PressesReach(gameObject().scene());
}

const Clock& Behaviour::time() const { return engine().clock(); }
Input& Behaviour::input() const { return engine().input(); }
Random& Behaviour::random() const { return engine().random(); }
Log& Behaviour::log() const { return engine().log(); }
Prefs& Behaviour::prefs() const { return engine().prefs(); }
Resources& Behaviour::resources() const { return engine().resources(); }
SceneManager& Behaviour::scenes() const { return engine().scenes(); }
Tweens& Behaviour::tweens() const { return engine().tweens(); }

}  // namespace engine
