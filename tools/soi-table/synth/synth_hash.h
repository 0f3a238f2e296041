#pragma once

#include <cstdint>

// Every number comes from hashing what it describes (year, ZIP, band,
// column), never from a running random stream: the same cell gets the same
// value however the rows are visited, and a ZIP code keeps its size and
// affluence from one year to the next. The standard distributions are
// avoided because their output differs between library versions.

inline std::uint64_t mix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline std::uint64_t hashOf(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0) {
    return mix64(mix64(mix64(mix64(a) ^ b) ^ c) ^ d);
}

inline double unitOf(std::uint64_t h) { return double(h >> 11) * 0x1p-53; }
inline double signedUnitOf(std::uint64_t h) { return 2.0 * unitOf(h) - 1.0; }

// Close enough to a standard normal deviate for sizes and affluence.
inline double normalOf(std::uint64_t h) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += unitOf(mix64(h + std::uint64_t(i)));
    return (sum - 2.0) * 1.7320508075688772;
}

// What a hash is of, first in every hashOf, so that no two uses of the same
// parts draw the same numbers.
enum : std::uint64_t { tagDrop = 1, tagPick, tagSize, tagAffluence, tagCell, tagReturns, tagTie };
