#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

// Every table case begins with its name, so test lists and failures show the name and not the
// case's bytes.
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& namedCase) {
    return out << namedCase.name;
}

// A test name made of a case's name: letters and digits kept, '-' spelt out, the rest dropped.
inline std::string testName(const std::string& text) {
    std::string name;
    for (const char letter : text) {
        if (std::isalnum(static_cast<unsigned char>(letter))) {
            name += letter;
        } else if (letter == '-') {
            name += "Minus";
        }
    }
    return name;
}

// The last argument of INSTANTIATE_TEST_SUITE_P: each instance is named after its case.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return testName(info.param.name);
    }
};
