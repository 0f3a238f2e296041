/*
 * Packs state letters, ZIP number and band into one integer.
 */
#include "data/tax_year_table.h"

RecordKey makeRecordKey(char16_t c0, char16_t c1, std::int32_t zip, std::int32_t band) {
    const std::uint64_t stateCode = std::uint64_t(c0) * 128 + std::uint64_t(c1);
    // For CA, 90210, band 3: (8641 * 100000 + 90210) * 8 + 3 = 6913521683.
    return (stateCode * 100000 + std::uint64_t(std::int64_t(zip))) * 8 + std::uint64_t(std::int64_t(band));
}

DecodedKey decodeRecordKey(RecordKey key) {
    return DecodedKey{key / 800000, std::int32_t(key / 8 % 100000), std::int32_t(key % 8)};
}
