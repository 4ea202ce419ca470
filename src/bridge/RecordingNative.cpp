/*
 * Notes calls in order and replies from preset tables instead of acting on them. All three kinds
 * of call pass through Record, which stores the call before it decides on failure, so failing
 * calls also appear in the list and the counts.
 */
#include "bridge/RecordingNative.h"

#include <algorithm>

namespace orchard::bridge {

bool RecordingNative::Record(std::string_view method, const NativeArgs& args) {
    calls_.push_back({std::string(method), args});
    return !failing_.contains(method);
}

bool RecordingNative::Call(std::string_view method, const NativeArgs& args) { return Record(method, args); }

std::optional<std::string> RecordingNative::CallText(std::string_view method, const NativeArgs& args) {
    if (!Record(method, args)) return std::nullopt;
    auto it = texts_.find(method);
    // Without a preset answer the result is an empty text, since nullopt is kept for methods set
    // to fail. CallBool gives false in the same case.
    return it == texts_.end() ? std::optional<std::string>{""} : it->second;
}

std::optional<bool> RecordingNative::CallBool(std::string_view method, const NativeArgs& args) {
    if (!Record(method, args)) return std::nullopt;
    auto it = bools_.find(method);
    return it == bools_.end() ? false : it->second;
}

std::vector<std::string> RecordingNative::CallTexts() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) out.push_back(c.Text());
    return out;
}

int RecordingNative::CountOf(std::string_view method) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Recorded& c) { return c.method == method; }));
}

}  // namespace orchard::bridge
