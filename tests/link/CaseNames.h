#pragma once

// Readable names for the cases of parameterised tests: the case as its PrintTo writes it,
// letters and digits kept and every other run of characters made one underscore, then the
// case's index, which keeps names unique.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace orchard::testing {

struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        const std::string printed = ::testing::PrintToString(info.param);
        std::string name;
        for (char c : printed) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        if (!name.empty() && name.back() != '_') name += '_';
        return name + std::to_string(info.index);
    }
};

}  // namespace orchard::testing
