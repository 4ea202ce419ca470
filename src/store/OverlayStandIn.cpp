/*
 * Turns a tap on one of two buttons into an additive load of the matching overlay scene, and
 * refreshes the coin label from the profile each frame. When an overlay ends, its return message
 * lands in a handler set up by the constructor, which writes a status line.
 */
#include "store/OverlayStandIn.h"

#include "engine/Engine.h"
#include "profile/Config.h"
#include "store/Overlay.h"
#include "store/RegisterPage.h"
#include "store/StorePage.h"

namespace orchard::store {

OverlayStandIn::OverlayStandIn() {
    OnMessage(StorePage::kReturnMessage, [this](const std::string&) { Tell("商店已关闭", "Back from the store"); });
    OnMessage(RegisterPage::kReturnMessage, [this](const std::string&) { Tell("签到页已关闭", "Back from the check-in"); });
}

void OverlayStandIn::Tell(const std::string& chinese, const std::string& english) {
    if (StatusLabel) StatusLabel->text = Config::Of(engine()).IsChinese() ? chinese : english;
}

void OverlayStandIn::Open(const char* scene) {
    // A further tap while the page is loaded adds no second copy.
    if (scenes().Get(scene)) return;
    scenes().LoadAdditive(scene);
}

void OverlayStandIn::Update() {
    if (CoinLabel) CoinLabel->text = std::to_string(Config::Of(engine()).MyCoin());
    const auto tap = TapThisFrame();
    if (!tap || !tap->object) return;
    if (tap->name == "OpenStore") {
        ClickButton(*tap->object);
        Open("StorePage");
    } else if (tap->name == "OpenCheckIn") {
        ClickButton(*tap->object);
        Open("RegisterPage");
    }
}

}  // namespace orchard::store
