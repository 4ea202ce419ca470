#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orchard {

// What a press on a named object does, and in which state it may: a controller's taps read as
// a table rather than a chain of name tests.
struct Press {
    std::string name;
    std::function<bool()> when;  // empty: whenever the object is pressed
    std::function<void()> handler;
};

class PressTable {
public:
    PressTable() = default;
    PressTable(std::initializer_list<Press> presses) : presses_(presses) {}

    void Add(Press press) { presses_.push_back(std::move(press)); }

    // Runs the first entry for `name` whose state holds; false when none did, so that the
    // caller may let the press fall through.
    bool Dispatch(std::string_view name) const {
        for (const Press& press : presses_) {
            if (press.name != name || (press.when && !press.when())) continue;
            if (press.handler) press.handler();
            return true;
        }
        return false;
    }

private:
    std::vector<Press> presses_;
};

}  // namespace orchard
