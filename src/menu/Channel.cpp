/*
 * Works out the store channel by looking for known fragments in the application identifier, and
 * asks the native side when none occurs.
 */
#include "menu/Channel.h"

#include "bridge/NativeBridge.h"
#include "engine/Engine.h"

namespace orchard {

std::optional<std::string> ChannelFromIdentifier(std::string_view id) {
    struct Rule {
        std::string_view fragment;
        std::string_view channel;
    };
    // First match wins: an identifier of one store may well contain the word of another.
    static constexpr Rule kRules[] = {
        {"nearme.gamecenter", "oppo"}, {"Brambleway2017", "xiaomi"}, {"Brambleway2016.mi", "xiaomi"},
        {"qihu", "360"},               {"jinli", "jinli"},           {"lenovo", "lenovo"},
        {"huawei", "huawei"},          {"vivo", "vivo"},             {"test", "test"},
    };
    // A fragment may stand anywhere but its case must match; an identifier holding both "vivo" and
    // "test" gives vivo, whose rule comes earlier.
    for (const Rule& rule : kRules)
        if (id.find(rule.fragment) != std::string_view::npos) return std::string(rule.channel);
    return std::nullopt;
}

std::optional<std::string> WorkOutChannel(engine::Engine& engine) {
    if (auto channel = ChannelFromIdentifier(engine.platform().appIdentifier)) return channel;
    auto answer = bridge::Native(engine).CallText("GetChannel", {1});
    // A failed query is returned empty, so the caller must test the result before reading it.
    if (answer) engine.log().Info("channel=" + *answer);
    return answer;
}

}  // namespace orchard
