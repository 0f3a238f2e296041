#pragma once

#include <array>

// Where each state's square sits on a tile map of the states: a grid of 8
// rows and 12 columns in which each state keeps about its place on the
// continent and touches most of its neighbours.
struct StateTile {
    const char16_t* abbreviation;
    int row;
    int column;
};

inline constexpr std::array<StateTile, 51> stateTiles = {{
    {u"AK", 0, 0},  {u"ME", 0, 11},
    {u"VT", 1, 10}, {u"NH", 1, 11},
    {u"WA", 2, 1},  {u"ID", 2, 2},  {u"MT", 2, 3},  {u"ND", 2, 4},  {u"MN", 2, 5},  {u"IL", 2, 6},
    {u"WI", 2, 7},  {u"MI", 2, 8},  {u"NY", 2, 9},  {u"RI", 2, 10}, {u"MA", 2, 11},
    {u"OR", 3, 1},  {u"NV", 3, 2},  {u"WY", 3, 3},  {u"SD", 3, 4},  {u"IA", 3, 5},  {u"IN", 3, 6},
    {u"OH", 3, 7},  {u"PA", 3, 8},  {u"NJ", 3, 9},  {u"CT", 3, 10},
    {u"CA", 4, 1},  {u"UT", 4, 2},  {u"CO", 4, 3},  {u"NE", 4, 4},  {u"MO", 4, 5},  {u"KY", 4, 6},
    {u"WV", 4, 7},  {u"VA", 4, 8},  {u"MD", 4, 9},  {u"DE", 4, 10},
    {u"AZ", 5, 2},  {u"NM", 5, 3},  {u"KS", 5, 4},  {u"AR", 5, 5},  {u"TN", 5, 6},  {u"NC", 5, 7},
    {u"SC", 5, 8},  {u"DC", 5, 9},
    {u"OK", 6, 4},  {u"LA", 6, 5},  {u"MS", 6, 6},  {u"AL", 6, 7},  {u"GA", 6, 8},
    {u"HI", 7, 0},  {u"TX", 7, 4},  {u"FL", 7, 9},
}};
