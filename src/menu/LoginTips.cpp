/*
 * Hides the tip when the channel is unknown or not a store-login one, and after a reported login;
 * a login query without an answer leaves it shown.
 */
#include "menu/LoginTips.h"

#include "bridge/NativeBridge.h"
#include "engine/Engine.h"

namespace orchard {

void LoginTipsScript::Check() {
    auto& native = bridge::Native(engine());
    const auto channel = native.CallText("GetChannel");
    const bool loginChannel = channel && (*channel == "huawei" || *channel == "honor");
    if (!loginChannel) {
        gameObject().SetActive(false);
        return;
    }
    if (const auto in = native.CallBool("IsDoLogin"); in && *in) gameObject().SetActive(false);
}

}  // namespace orchard
