#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Renderers.h"

namespace orchard::store {

// A plain page that stands in for the menu until it exists, so that the store and the check-in
// can be opened and tried in a program run: it sits on "bg" and takes their returns.
class OverlayStandIn : public engine::Behaviour {
public:
    engine::Ref<engine::Label> CoinLabel;
    engine::Ref<engine::Label> StatusLabel;

    OverlayStandIn();
    void Update() override;

private:
    void Open(const char* scene);
    void Tell(const std::string& chinese, const std::string& english);
};

}  // namespace orchard::store
