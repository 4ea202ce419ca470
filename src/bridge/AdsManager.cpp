/*
 * Turns the game's advert and notice requests into named calls on the installed native side. The
 * four advert calls pass one gate and are silently dropped while it is closed; the two notices are
 * sent whatever the gate says. The result of a native call is not passed on to the caller.
 */
#include "bridge/AdsManager.h"

#include "bridge/NativeBridge.h"
#include "profile/Config.h"

namespace orchard {

bool AdsManager::ShowAds = true;

bool AdsManager::AdsAllowed(engine::Engine& engine) {
    // The match is case-sensitive and anywhere in the channel's text: "mytest2" closes the gate,
    // "TEST" leaves it open.
    return ShowAds && Config::Of(engine).ChannelString.find("test") == std::string::npos;
}

void AdsManager::InitBanner(engine::Engine& engine) {
    if (AdsAllowed(engine)) bridge::Native(engine).Call("AddBannerAds", {1});
}

void AdsManager::DestroyBanner(engine::Engine& engine) {
    if (AdsAllowed(engine)) bridge::Native(engine).Call("DestroyBanner", {1});
}

void AdsManager::InitIntl(engine::Engine& engine) {
    if (AdsAllowed(engine)) bridge::Native(engine).Call("InitIntAds", {1});
}

void AdsManager::SHowIntl(engine::Engine& engine, const std::string& /*tag*/) {
    if (AdsAllowed(engine)) bridge::Native(engine).Call("ShowInt", {1});
}

void AdsManager::ShowTile(engine::Engine& engine, int type, int sky, const std::string& title, const std::string& content,
                          const std::string& button) {
    bridge::Native(engine).Call("ShowDialogOne", {type, sky, title, content, button});
}

void AdsManager::ShowTips(engine::Engine& engine, int type, const std::string& title, const std::string& content,
                          const std::string& ok, const std::string& no) {
    bridge::Native(engine).Call("ShowDialogTwo", {type, title, content, ok, no});
}

}  // namespace orchard
