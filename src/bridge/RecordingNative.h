#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridge/NativeBridge.h"

namespace orchard::bridge {

// For tests: remembers every call and answers from a script of answers.
class RecordingNative : public NativeBridge {
public:
    struct Recorded {
        std::string method;
        NativeArgs args;
        std::string Text() const { return Describe(method, args); }
    };

    bool Call(std::string_view method, const NativeArgs& args = {}) override;
    std::optional<std::string> CallText(std::string_view method, const NativeArgs& args = {}) override;
    std::optional<bool> CallBool(std::string_view method, const NativeArgs& args = {}) override;

    void AnswerText(const std::string& method, std::string answer) { texts_[method] = std::move(answer); }
    void AnswerBool(const std::string& method, bool answer) { bools_[method] = answer; }
    // Calls of this method fail (as an Android exception would).
    void Fail(const std::string& method) { failing_.insert(method); }

    const std::vector<Recorded>& calls() const { return calls_; }
    // The calls as text, "doPay(6)", in order.
    std::vector<std::string> CallTexts() const;
    int CountOf(std::string_view method) const;

private:
    bool Record(std::string_view method, const NativeArgs& args);
    std::vector<Recorded> calls_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> bools_;
    std::set<std::string, std::less<>> failing_;
};

}  // namespace orchard::bridge
