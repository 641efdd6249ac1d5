// Names of parameterised cases. CTest lists each case by the name its instantiation gives it
// (the build registers the tests without the printed parameter), so every
// INSTANTIATE_TEST_SUITE_P passes a generator as its fourth argument: the name says which case
// it is, is the same in every build and on every machine, and selects the case with -R or
// --gtest_filter. Google Test itself refuses names that are empty, repeated within a suite or
// hold anything but letters, digits and underscores.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace quorrel::test {

// Names a case by its `name` member, or a case that is a text (a file's extension, say) by
// that text.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        if constexpr (std::is_convertible_v<const Case&, std::string_view>)
            return std::string(std::string_view(info.param));
        else
            return std::string(info.param.name);
    }
};

// Names a case that is run in several ways, a std::tuple of a case with a `name` member and the
// way, by both: "<name>_<way>", the way named by WayName.
template <auto WayName> struct CaseAndWayName {
    template <typename Case, typename Way>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, Way>>& info) const {
        return std::string(std::get<0>(info.param).name) + "_" + WayName(std::get<1>(info.param));
    }
};

// A name for a case that is a number: the prefix, then the number in decimal digits, with
// "Minus" in place of a sign (a name holds no '-').
inline std::string NumberedName(std::string_view prefix, std::int64_t number) {
    std::string name(prefix);
    if (number < 0)
        name += "Minus";
    // The magnitude, as unsigned, so that the most negative number has one as well.
    const std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    return name + std::to_string(magnitude);
}

} // namespace quorrel::test
