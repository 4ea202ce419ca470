#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace orchard {

// Adverts and the two native notice dialogs, through the native side.
class AdsManager {
public:
    // Cleared by the menu in places where adverts must not show.
    static bool ShowAds;

    static void InitBanner(engine::Engine& engine);
    static void DestroyBanner(engine::Engine& engine);
    static void InitIntl(engine::Engine& engine);
    static void SHowIntl(engine::Engine& engine, const std::string& tag);
    // A native notice: type 1 is plain; type 2 reports its button back by `sky`.
    static void ShowTile(engine::Engine& engine, int type, int sky, const std::string& title, const std::string& content,
                         const std::string& button);
    static void ShowTips(engine::Engine& engine, int type, const std::string& title, const std::string& content,
                         const std::string& ok, const std::string& no);

private:
    static bool AdsAllowed(engine::Engine& engine);
};

}  // namespace orchard
