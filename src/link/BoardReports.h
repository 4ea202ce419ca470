#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Engine.h"

namespace orchard {

// The fruit-link board in play as text, for the script command `board`. The play controller
// of an engine serves it while it lives, so that the front end asks the engine, not a
// class-wide controller.
class BoardReports {
public:
    using Source = std::function<std::optional<std::string>()>;

    static BoardReports& Of(engine::Engine& engine) { return engine.Shared<BoardReports>(); }

    void Serve(Source source) { source_ = std::move(source); }
    // Nothing while no level is played on this engine.
    std::optional<std::string> Report() const { return source_ ? source_() : std::nullopt; }

private:
    Source source_;
};

}  // namespace orchard
