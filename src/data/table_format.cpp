#include "data/table_format.h"

// Out of line on purpose: inlined into findRecord, GCC folds the key load of
// each probe into the comparison, and the cached lookups measure about a
// fifth slower.
RecordKey makeRecordKey(char16_t c0, char16_t c1, std::int32_t zip, std::int32_t band) {
    const std::uint64_t stateCode = std::uint64_t(c0) * keyLetterRadix + std::uint64_t(c1);
    return (stateCode * zipNumberCount + std::uint64_t(std::int64_t(zip))) * keyBandRadix +
           std::uint64_t(std::int64_t(band));
}

DecodedKey decodeRecordKey(RecordKey key) {
    const std::uint64_t stateCode = key / (keyBandRadix * zipNumberCount);
    return DecodedKey{stateCode,
                      {char16_t(stateCode / keyLetterRadix), char16_t(stateCode % keyLetterRadix)},
                      std::int32_t(key / keyBandRadix % zipNumberCount),
                      std::int32_t(key % keyBandRadix)};
}
