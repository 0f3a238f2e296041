#include <gtest/gtest.h>

#include <string>

#include "compare/number_format.h"

// The number formatting of the command line and the benchmarks, through the
// neutral services: groups of three with ",", "." before the decimals, the
// sign before the digits.

namespace {

struct NeutralCase {
    double value;
    int decimals;
    std::u16string text;
};

TEST(NeutralLocale, GroupsByThreesWithAPointForDecimals) {
    const NeutralCase cases[] = {
        {0, 0, u"0"},
        {999, 0, u"999"},
        {1000, 0, u"1,000"},
        {25000, 0, u"25,000"},
        {1234567, 0, u"1,234,567"},
        {-12, 0, u"-12"},
        {-1234567, 0, u"-1,234,567"},
        {0.5, 2, u"0.50"},
        {13995.761377681722, 2, u"13,995.76"},
        {-0.004, 2, u"-0.00"},
        {4294967295000.0, 0, u"4,294,967,295,000"},
        {-1250.5, 2, u"-1,250.50"},
    };
    for (const NeutralCase& c : cases) EXPECT_EQ(formatNumber(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
