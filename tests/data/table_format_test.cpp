#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/table_format.h"

namespace {

struct KeyCase {
    const char16_t* state;
    std::int32_t zip;
    std::int32_t band;
    RecordKey key;
};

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
        EXPECT_EQ(decoded.letters[0], c.state[0]);
        EXPECT_EQ(decoded.letters[1], c.state[1]);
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
    for (std::size_t i = 1; i < std::size(ordered); ++i) EXPECT_LT(ordered[i - 1], ordered[i]) << i;
}

// Written out byte by byte, not built by the code under test, so that a
// mistake shared by the writers and the readers still shows: "CA", ZIP 90210,
// band 3, and the three values 7, -1 and 2147483647.
const unsigned char handWrittenRecord[] = {
    0x13, 0xF8, 0x13, 0x9C, 0x01, 0x00, 0x00, 0x00,   // key 6913521683
    0x07, 0x00, 0x00, 0x00,                           // 7
    0xFF, 0xFF, 0xFF, 0xFF,                           // -1
    0xFF, 0xFF, 0xFF, 0x7F,                           // 2147483647
};
const std::int32_t handWrittenValues[] = {7, -1, 2147483647};

TEST(RecordFormat, WritesAndReadsAHandWrittenRecord) {
    static_assert(sizeof handWrittenRecord == recordSizeFor(std::size(handWrittenValues)));
    std::vector<unsigned char> written(sizeof handWrittenRecord, 0xEE);
    writeRecordKey(written.data(), makeRecordKey(u'C', u'A', 90210, 3));
    for (std::size_t i = 0; i < std::size(handWrittenValues); ++i)
        writeRecordValue(written.data(), i, handWrittenValues[i]);
    EXPECT_EQ(written, std::vector<unsigned char>(std::begin(handWrittenRecord), std::end(handWrittenRecord)));

    // Read back from an odd address, as every second record of a table lies.
    std::vector<unsigned char> buffer(1 + sizeof handWrittenRecord);
    std::memcpy(buffer.data() + 1, handWrittenRecord, sizeof handWrittenRecord);
    const unsigned char* record = buffer.data() + 1;
    const DecodedKey key = decodeRecordKey(readRecordKey(record));
    EXPECT_EQ(key.letters[0], u'C');
    EXPECT_EQ(key.letters[1], u'A');
    EXPECT_EQ(key.zip, 90210);
    EXPECT_EQ(key.band, 3);
    EXPECT_EQ(recordValuesOf(record), record + 8);
    for (std::size_t i = 0; i < std::size(handWrittenValues); ++i)
        EXPECT_EQ(recordValue(recordValuesOf(record), i), handWrittenValues[i]) << i;
}

TEST(RecordFormat, StatesOfKeysInKeyOrder) {
    for (int i = 0; i < keyOrderStateCount; ++i) {
        const char* state = keyOrderStates[i];
        const RecordKey key = makeRecordKey(char16_t(state[0]), char16_t(state[1]), 1001, 2);
        EXPECT_EQ(keyOrderStateIndex(decodeRecordKey(key)), i) << state;
    }
    EXPECT_EQ(keyOrderStateIndex(u'Z', u'Z'), -1);
    EXPECT_EQ(keyOrderStateIndex(u'a', u'k'), -1);
    // The state part of a malformed key may be far beyond two letters, and
    // its letters, cut to 16 bits, the same as a listed state's.
    const DecodedKey beyond = decodeRecordKey(makeRecordKey(u'A', u'K', 0, 1) + 65536ull * 128 * 800000);
    EXPECT_EQ(beyond.letters[0], u'A');
    EXPECT_EQ(beyond.letters[1], u'K');
    EXPECT_EQ(keyOrderStateIndex(beyond), -1);
}

}  // namespace
