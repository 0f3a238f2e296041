/*
 * Pins the numeric layout of record keys, which tables are sorted by, with worked values, a round
 * trip through decodeRecordKey and a chain of keys in ascending order.
 */
#include <gtest/gtest.h>

#include "data/tax_year_table.h"

namespace {

struct KeyCase {
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    RecordKey key;
};

// WY is 87 * 128 + 89 = 11225, and 11225 * 800000 + 99999 * 8 + 6 = 8980799998. ZIP and band
// together stay below 800000, so they cannot spill into the state.
const KeyCase keyCases[] = {
    {u"AK", 0, 1, 6716000001u},
    {u"WY", 99999, 6, 8980799998u},
    {u"CA", 0, 1, 6912800001u},
    {u"MA", 1003, 4, (std::uint64_t('M') * 128 + 'A') * 800000 + 1003 * 8 + 4},
};

TEST(RecordKey, WorkedValuesAndTheirDecoding) {
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(testing::Message() << char(c.state[0]) << char(c.state[1]) << " " << c.zip << " " << c.band);
        const RecordKey key = makeRecordKey(c.state[0], c.state[1], c.zip, c.band);
        EXPECT_EQ(key, c.key);
        const DecodedKey decoded = decodeRecordKey(key);
        EXPECT_EQ(decoded.stateCode, std::uint64_t(c.state[0]) * 128 + c.state[1]);
        EXPECT_EQ(decoded.zip, c.zip);
        EXPECT_EQ(decoded.band, c.band);
    }
}

TEST(RecordKey, OrdersByStateThenZipThenBand) {
    const RecordKey ordered[] = {
        makeRecordKey(u'A', u'K', 99999, 6), makeRecordKey(u'A', u'L', 0, 1), makeRecordKey(u'A', u'L', 0, 2),
        makeRecordKey(u'A', u'L', 35004, 1), makeRecordKey(u'A', u'R', 0, 1), makeRecordKey(u'A', u'Z', 0, 1),
        makeRecordKey(u'C', u'A', 0, 1),
    };
    // Neighbours are enough, since less-than is transitive.
    for (std::size_t i = 1; i < std::size(ordered); ++i) EXPECT_LT(ordered[i - 1], ordered[i]) << i;
}

}  // namespace
