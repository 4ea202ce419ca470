#pragma once

#include "engine/Behaviour.h"

namespace orchard {

// The login tip of the store-login channels: it stays only while the channel is "huawei" or
// "honor" and the player has not logged in yet.
class LoginTipsScript : public engine::Behaviour {
public:
    void Start() override { Check(); }
    void Update() override { Check(); }

private:
    void Check();
};

}  // namespace orchard
