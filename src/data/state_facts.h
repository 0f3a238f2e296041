#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// The 50 states and DC: the places of every table and of the window's state
// lists, each with its name and its FIPS code (the published files' order).
struct StateFacts {
    const char16_t* abbreviation;
    const char16_t* name;
    int fips;
};

// The 50 states by name, then the District of Columbia, as the state lists
// show them.
inline constexpr StateFacts stateFacts[] = {
    {u"AL", u"Alabama", 1},
    {u"AK", u"Alaska", 2},
    {u"AZ", u"Arizona", 4},
    {u"AR", u"Arkansas", 5},
    {u"CA", u"California", 6},
    {u"CO", u"Colorado", 8},
    {u"CT", u"Connecticut", 9},
    {u"DE", u"Delaware", 10},
    {u"FL", u"Florida", 12},
    {u"GA", u"Georgia", 13},
    {u"HI", u"Hawaii", 15},
    {u"ID", u"Idaho", 16},
    {u"IL", u"Illinois", 17},
    {u"IN", u"Indiana", 18},
    {u"IA", u"Iowa", 19},
    {u"KS", u"Kansas", 20},
    {u"KY", u"Kentucky", 21},
    {u"LA", u"Louisiana", 22},
    {u"ME", u"Maine", 23},
    {u"MD", u"Maryland", 24},
    {u"MA", u"Massachusetts", 25},
    {u"MI", u"Michigan", 26},
    {u"MN", u"Minnesota", 27},
    {u"MS", u"Mississippi", 28},
    {u"MO", u"Missouri", 29},
    {u"MT", u"Montana", 30},
    {u"NE", u"Nebraska", 31},
    {u"NV", u"Nevada", 32},
    {u"NH", u"New Hampshire", 33},
    {u"NJ", u"New Jersey", 34},
    {u"NM", u"New Mexico", 35},
    {u"NY", u"New York", 36},
    {u"NC", u"North Carolina", 37},
    {u"ND", u"North Dakota", 38},
    {u"OH", u"Ohio", 39},
    {u"OK", u"Oklahoma", 40},
    {u"OR", u"Oregon", 41},
    {u"PA", u"Pennsylvania", 42},
    {u"RI", u"Rhode Island", 44},
    {u"SC", u"South Carolina", 45},
    {u"SD", u"South Dakota", 46},
    {u"TN", u"Tennessee", 47},
    {u"TX", u"Texas", 48},
    {u"UT", u"Utah", 49},
    {u"VT", u"Vermont", 50},
    {u"VA", u"Virginia", 51},
    {u"WA", u"Washington", 53},
    {u"WV", u"West Virginia", 54},
    {u"WI", u"Wisconsin", 55},
    {u"WY", u"Wyoming", 56},
    {u"DC", u"District of Columbia", 11},
};
inline constexpr std::size_t stateFactCount = std::size(stateFacts);

// The FIPS code of the state with this abbreviation (capital letters), or -1.
inline constexpr int stateFips(std::string_view abbreviation) {
    for (const StateFacts& state : stateFacts)
        if (abbreviation.size() == 2 && char16_t(abbreviation[0]) == state.abbreviation[0] &&
            char16_t(abbreviation[1]) == state.abbreviation[1])
            return state.fips;
    return -1;
}
