#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace orchard::bridge {

// Who hears that an amount was paid: the game that charges the amount names the object and
// the method, so that the native side knows no game's prices.
struct PaymentReport {
    std::string receiver;
    std::string method;
};

class PaymentReports {
public:
    static PaymentReports& Of(engine::Engine& engine) { return engine.Shared<PaymentReports>(); }

    void Route(int amount, PaymentReport report) { routes_[amount] = std::move(report); }
    // None for an amount no game has named.
    const PaymentReport* For(int amount) const {
        const auto it = routes_.find(amount);
        return it == routes_.end() ? nullptr : &it->second;
    }

private:
    std::map<int, PaymentReport> routes_;
};

}  // namespace orchard::bridge
