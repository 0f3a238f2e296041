#pragma once

#include <cstdint>

// A figure of the published file that the stand-in reproduces exactly.
struct PinnedValue {
    const char* abbreviation;
    int zip;   // stateTotalZip: the state total, reached by scaling its places
    int band;
    const char* code;
    std::int32_t value;
    bool scaleAllAmounts;   // scale the band's every amount, so they stay in proportion
};

// What the stand-in of a year reproduces of its published file, apart from
// its columns, which are the years table's catalogue of the year.
struct YearFacts {
    int year;
    bool upperCaseHeader;   // the two publications spell their headers differently
    int zipPlaces;
    int recordsWithoutWages;
    double returnsGrowth;   // against 2022
    double amountsGrowth;
    std::uint64_t droppedFrom, droppedTo;   // per mille of ZIP codes without rows this year
    const PinnedValue* pins;
    int pinCount;
};

// The facts of `year`: those of the latest year at or before it that has
// figures of its own, under its own year, so that every year of the years
// table has a stand-in. False for a year before the first.
bool yearFactsOf(int year, YearFacts& facts);

// The most negative of the year's pinned values, or 0.
std::int32_t smallestPinned(const YearFacts& facts);
