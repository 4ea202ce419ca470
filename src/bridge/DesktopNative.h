#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/NativeBridge.h"
#include "bridge/NativeDialogs.h"

namespace engine {
class Engine;
class GameObject;
}

namespace orchard::bridge {

using TextValues = std::vector<std::pair<std::string, std::string>>;

// The texts of the dialogs the desktop side shows itself (the sandbox payment, the sharing
// notices), by key: the catalogs lie above the bridge, so the game hands in its lookup when it
// registers its scenes. Without one a key shows as itself.
struct NativeTexts {
    std::function<std::string(std::string_view key, const TextValues& values)> say;
};
NativeTexts& NativeTextsOf(engine::Engine& engine);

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

    // The web pages that stand in for the phone store's on the desktop; an empty one opens
    // nothing (its button is not shown).
    struct WebPages {
        std::string rate, moreGames, otherApp;
    };
    void SetWebPages(WebPages pages) { pages_ = std::move(pages); }
    // Sharing saves the frame shown as a PNG into this folder and says where.
    std::string picturesFolder;
    std::function<bool(const std::string& file, std::string& error)> saveScreenshot;

private:
    bool Fail(std::string_view method, const NativeArgs& args, const std::string& why);
    void Pay(int amount);
    void Open(std::string_view method, const std::string& url);
    void Share();
    std::string Say(std::string_view key, const TextValues& values = {}) const;

    engine::Engine& engine_;
    std::string channel_;
    NativeDialogs dialogs_;
    WebPages pages_;
};

}  // namespace orchard::bridge
