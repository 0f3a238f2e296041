#pragma once

#include <cstdint>

#include "data/table_format.h"

// The binary search over sorted keys, apart from how a key is read, so the
// probe sequence can be observed. Returns count when no key equals target.
template <typename KeyAt>
std::uint64_t searchRecordKeys(std::uint64_t count, RecordKey target, KeyAt keyAt) {
    std::uint64_t lo = 0;
    std::uint64_t hi = count;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        const RecordKey key = keyAt(mid);
        if (key == target) return mid;
        if (key < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    return count;
}
