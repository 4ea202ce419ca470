/*
 * Keeps an engine's one native side on a named object and routes its later answers back into the
 * game. Native finds that object and, when it holds no bridge, installs one that logs and fails
 * every call, so callers get a reference without a null check. An answer goes first to a handler
 * left by AwaitAnswer and otherwise to a scene object through SendMessage.
 */
#include "bridge/NativeBridge.h"

#include <map>
#include <utility>

#include "engine/Engine.h"

namespace orchard::bridge {

namespace {

constexpr const char* kHolderName = "NativeBridge";

// Owns the bridge, so the bridge dies with this component or when another is assigned over it.
class NativeHolder : public engine::Component {
public:
    std::unique_ptr<NativeBridge> bridge;
};

// The calls waiting for their answers, one a method; the engine's, so they outlive every scene.
struct AwaitedAnswers {
    // std::less<> lets the map be searched with a string_view without building a string first.
    std::map<std::string, AnswerHandler, std::less<>> waiting;
};

class UnavailableNative : public NativeBridge {
public:
    explicit UnavailableNative(engine::Log& log) : log_(log) {}
    bool Call(std::string_view method, const NativeArgs& args) override { return Fail(method, args); }
    std::optional<std::string> CallText(std::string_view method, const NativeArgs& args) override {
        Fail(method, args);
        return std::nullopt;
    }
    std::optional<bool> CallBool(std::string_view method, const NativeArgs& args) override {
        Fail(method, args);
        return std::nullopt;
    }

private:
    bool Fail(std::string_view method, const NativeArgs& args) {
        log_.Warning("native call " + Describe(method, args) + " failed: there is no native side");
        return false;
    }
    engine::Log& log_;
};

}  // namespace

std::string Describe(std::string_view method, const NativeArgs& args) {
    std::string out(method);
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        // An argument is either an int or a string, so once the int test fails
        // std::get<std::string> holds.
        if (const int* n = std::get_if<int>(&args[i])) out += std::to_string(*n);
        else out += '"' + std::get<std::string>(args[i]) + '"';
    }
    return out + ')';
}

void InstallNative(engine::Engine& engine, std::unique_ptr<NativeBridge> bridge) {
    engine::GameObject* holder = engine.FindIncludingInactive(kHolderName);
    if (!holder) {
        holder = &engine.CreateObject(kHolderName);
        holder->AddComponent<NativeHolder>();
        // Without this the bridge would be lost with the scene in which it was installed.
        engine.DontDestroyOnLoad(*holder);
    }
    // The assignment destroys the earlier bridge, so a reference from Native must not be kept
    // across an install.
    holder->GetComponent<NativeHolder>()->bridge = std::move(bridge);
}

NativeBridge& Native(engine::Engine& engine) {
    engine::GameObject* holder = engine.FindIncludingInactive(kHolderName);
    NativeHolder* h = holder ? holder->GetComponent<NativeHolder>() : nullptr;
    if (!h || !h->bridge) {
        InstallNative(engine, std::make_unique<UnavailableNative>(engine.log()));
        // Looked up again because `h` may still be null from before the holder was created.
        h = engine.FindIncludingInactive(kHolderName)->GetComponent<NativeHolder>();
    }
    return *h->bridge;
}

void AwaitAnswer(engine::Engine& engine, std::string_view method, AnswerHandler handler) {
    engine.Shared<AwaitedAnswers>().waiting.insert_or_assign(std::string(method), std::move(handler));
}

bool AwaitingAnswer(engine::Engine& engine, std::string_view method) {
    return engine.Shared<AwaitedAnswers>().waiting.contains(method);
}

bool DeliverAnswer(engine::Engine& engine, std::string_view receiverClass, std::string_view method, const std::string& text) {
    auto& waiting = engine.Shared<AwaitedAnswers>().waiting;
    if (const auto it = waiting.find(method); it != waiting.end()) {
        // Taken off before it runs: the handler may await the next answer itself.
        AnswerHandler handler = std::move(it->second);
        waiting.erase(it);
        engine.log().Info("native answer " + std::string(receiverClass) + "." + std::string(method) + " to the call that asked");
        handler(text);
        return true;
    }
    bool delivered = false;
    engine.ForEachObject([&](engine::GameObject& o) {
        // Inactive and destroyed objects are passed over. The walk itself is not cut short;
        // `delivered` keeps the objects after the first receiver from getting the message too.
        if (!delivered && o.activeInHierarchy() && !o.destroyed()) delivered = o.SendMessage(method, text);
    });
    const std::string target = std::string(receiverClass) + "." + std::string(method);
    if (delivered) engine.log().Info("native answer " + target);
    else engine.log().Warning("native answer " + target + " has no receiver");
    return delivered;
}

}  // namespace orchard::bridge
