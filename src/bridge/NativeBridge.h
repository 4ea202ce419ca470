#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

namespace orchard::bridge {

using NativeArg = std::variant<int, std::string>;
using NativeArgs = std::vector<NativeArg>;
std::string Describe(std::string_view method, const NativeArgs& args);  // "doPay(6)", for logs

// The app's native side: named methods with integers and texts in, a text or a bool out.
// Its answers come back later as named messages to scene objects. A call that fails has
// been logged and gives false or nothing; the caller ends that frame's handling.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;
    virtual bool Call(std::string_view method, const NativeArgs& args = {}) = 0;
    virtual std::optional<std::string> CallText(std::string_view method, const NativeArgs& args = {}) = 0;
    virtual std::optional<bool> CallBool(std::string_view method, const NativeArgs& args = {}) = 0;
};

// The native side of this engine's game. Without one installed every call fails (and is logged).
NativeBridge& Native(engine::Engine& engine);
// Installs the native side for the engine's lifetime, replacing any earlier one.
void InstallNative(engine::Engine& engine, std::unique_ptr<NativeBridge> bridge);

// An answer bound to the call that asked for it: the handler is kept for the engine's lifetime,
// whatever scene or page has gone meanwhile, and handed the first answer named `method` once.
// One call of a method waits at a time: a later wait for it takes the place of an earlier one.
using AnswerHandler = std::function<void(const std::string& text)>;
void AwaitAnswer(engine::Engine& engine, std::string_view method, AnswerHandler handler);
// Whether a call still waits for an answer named `method`.
bool AwaitingAnswer(engine::Engine& engine, std::string_view method);

// Sends an answer of the native side: `method` with `text` to the call that awaits it, else to
// the first active object that receives it. The receivers are named by method (the class is for
// the log). False when none.
bool DeliverAnswer(engine::Engine& engine, std::string_view receiverClass, std::string_view method, const std::string& text);

}  // namespace orchard::bridge
