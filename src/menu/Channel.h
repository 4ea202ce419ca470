#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace orchard {

// The app-store channel that an application identifier names by itself; empty when the
// identifier names none and the native side has to be asked.
std::optional<std::string> ChannelFromIdentifier(std::string_view identifier);

// The channel of this build: from the identifier, else from the native side's "GetChannel".
// Empty when that query failed (the failure is in the log).
std::optional<std::string> WorkOutChannel(engine::Engine& engine);

}  // namespace orchard
