#pragma once

#include <string>

#include "bridge/NativeBridge.h"
#include "bridge/NativeDialogs.h"

namespace engine {
class Engine;
class GameObject;
}

namespace orchard::bridge {

// The native side on a desktop: the channel from the command line, real dialogs over the
// game, a sandbox purchase, links through the platform, adverts as log lines.
class DesktopNative : public NativeBridge {
public:
    // The channel that makes "GetChannel" fail, for trying the game's handling of that.
    static constexpr const char* kFailingChannel = "FAILING";
    // The settings key the login queries answer from (1 logged in, 0 not; 1 when unset).
    static constexpr const char* kLoginKey = "DesktopLoggedIn";

    DesktopNative(engine::Engine& engine, std::string channel);

    bool Call(std::string_view method, const NativeArgs& args = {}) override;
    std::optional<std::string> CallText(std::string_view method, const NativeArgs& args = {}) override;
    std::optional<bool> CallBool(std::string_view method, const NativeArgs& args = {}) override;

    NativeDialogs& dialogs() { return dialogs_; }

private:
    bool Fail(std::string_view method, const NativeArgs& args, const std::string& why);
    void Pay(int amount);
    void Open(std::string_view method, const std::string& url);

    engine::Engine& engine_;
    std::string channel_;
    NativeDialogs dialogs_;
};

}  // namespace orchard::bridge
