/*
 * Checks record lookup in two steps: describeTableBytes turns a byte count into a record count,
 * and findRecord then searches those records by state, zip and band. PlacedTable builds small
 * tables in memory and keeps the bytes together with the descriptor that refers to them. The size
 * checks use an unreadable page instead, and the probe limit is measured on searchRecordKeys alone
 * with computed keys, so neither needs real table data.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "data/record_search.h"
#include "data/tax_year_table.h"
#include "fixture_table.h"

namespace {

TaxYearTable fixtureDescriptor() { return unloadedTable(*findTaxYear(2022)); }

RecordKey key(const char16_t* state, std::int32_t zip, std::int32_t band) {
    return makeRecordKey(state[0], state[1], zip, band);
}

// A page that faults on any access: a descriptor or lookup that touches it crashes the test.
const unsigned char* unreadablePage() {
    static void* page = mmap(nullptr, std::size_t(sysconf(_SC_PAGESIZE)), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<const unsigned char*>(page);
}

TEST(DescribeTableBytes, CountsWholeRecordsWithoutReadingThem) {
    const std::uint64_t size2022 = recordSizeFor(measureCount2022);
    const std::uint64_t size2023 = recordSizeFor(measureCount2023);
    // A size that is not an exact multiple of the record size gives zero records, not a
    // rounded-down count: size2022 + 1 holds one full record yet expects 0. For the large sizes,
    // 108317412 / 166131 is 652 bytes per record, and 110043120 divided by 652 leaves 516 over.
    const struct {
        int year;
        std::uint64_t bytes;
        std::uint64_t records;
    } cases[] = {
        {2022, 0, 0},
        {2022, 1, 0},
        {2022, size2022 - 1, 0},
        {2022, size2022, 1},
        {2022, size2022 + 1, 0},
        {2022, 108317412, 166131},   // the shipped table
        {2022, 108317412 - 4, 0},
        {2022, 110043120, 0},        // the other year's shipped table
        {2023, size2023, 1},
        {2023, size2022, 0},
        {2023, 110043120, 166732},
        {2023, 108317412, 0},
    };
    for (const auto& c : cases) {
        TaxYearTable table = unloadedTable(*findTaxYear(c.year));
        describeTableBytes(table, unreadablePage(), c.bytes);
        EXPECT_EQ(table.recordCount, c.records) << c.year << " " << c.bytes;
        if (c.records == 0) {
            // With zero records the search has to return before reading a key, because the bytes
            // behind this table are the unreadable page.
            EXPECT_EQ(findRecord(table, u"AK", 0, 1), nullptr) << c.bytes;
        }
    }
}

// Copies the bytes to an odd offset so that no key lies on an 8-byte boundary
// in the way a naive aligned read would need.
struct PlacedTable {
    std::vector<unsigned char> buffer;
    // Refers to the bytes in buffer once the constructor has run, so buffer must not be resized or
    // reassigned after that.
    TaxYearTable table = fixtureDescriptor();
    PlacedTable(const std::vector<FixtureRecord>& records, std::size_t offset) {
        const std::vector<unsigned char> bytes = fixtureTableBytes(measureCount2022, records);
        buffer.assign(offset + bytes.size(), 0xEE);
        std::memcpy(buffer.data() + offset, bytes.data(), bytes.size());
        describeTableBytes(table, buffer.data() + offset, bytes.size());
    }
};

TEST(FindRecord, OneRecordTableFindsOnlyItsRecord) {
    for (std::size_t offset : {0, 1, 3, 4}) {
        // The values cover a negative number and the largest 32-bit signed one, so a lost sign or
        // a narrowed read shows up.
        PlacedTable placed({{key(u"CA", 90210, 3), {7, -1, 2147483647}}}, offset);
        RecordValues values = findRecord(placed.table, u"CA", 90210, 3);
        ASSERT_NE(values, nullptr) << offset;
        // The values start after an 8-byte key, and the result points into the buffer itself, not
        // at a copy.
        EXPECT_EQ(values, placed.buffer.data() + offset + 8);
        EXPECT_EQ(recordValue(values, 0), 7);
        EXPECT_EQ(recordValue(values, 1), -1);
        EXPECT_EQ(recordValue(values, 2), 2147483647);
        EXPECT_EQ(findRecord(placed.table, u"CA", 90210, 2), nullptr);
        EXPECT_EQ(findRecord(placed.table, u"CA", 90210, 4), nullptr);
        EXPECT_EQ(findRecord(placed.table, u"AK", 90210, 3), nullptr);
    }
}

TEST(FindRecord, FindsEveryRecordAndNothingBetweenOrOutside) {
    // Every record has a different value, so landing on a neighbour fails the value check even
    // though the lookup returned something.
    const std::vector<FixtureRecord> records = {
        {key(u"AK", 0, 1), {1}},     {key(u"AK", 0, 2), {2}},     {key(u"AK", 99501, 1), {3}},
        {key(u"AK", 99999, 6), {4}}, {key(u"WI", 53706, 3), {5}}, {key(u"WI", 53706, 6), {6}},
        {key(u"WY", 0, 1), {7}},     {key(u"WY", 99999, 6), {8}},
    };
    PlacedTable placed(records, 5);
    for (const FixtureRecord& r : records) {
        const DecodedKey k = decodeRecordKey(r.key);
        RecordValues values = findRecord(placed.table, k.letters, k.zip, k.band);
        ASSERT_NE(values, nullptr) << r.key;
        EXPECT_EQ(recordValue(values, 0), r.values[0]);
    }
    // Misses fall before the first record (AA), after the last (WY 99999 band 7, ZZ) and in gaps,
    // such as WI 53706 bands 4 and 5 between stored bands 3 and 6. CA 99501 band 1 matches a
    // stored zip and band under the wrong state.
    struct Miss {
        const char16_t* state;
        std::int32_t zip;
        std::int32_t band;
    } misses[] = {
        {u"AK", 0, 0},     {u"AK", 0, 7},    {u"AK", 0, 3},     {u"AL", 0, 1},      {u"WI", 53706, 4},
        {u"WI", 53706, 5}, {u"WY", 0, 0},    {u"WZ", 0, 1},     {u"AA", 99999, 6},  {u"CA", 99501, 1},
        {u"WY", 99999, 7}, {u"ZZ", 0, 1},
    };
    for (const Miss& m : misses)
        EXPECT_EQ(findRecord(placed.table, m.state, m.zip, m.band), nullptr)
            << char(m.state[0]) << char(m.state[1]) << " " << m.zip << " " << m.band;
}

TEST(FindRecord, ReadsOnlyTheFirstTwoCodeUnitsOfTheAbbreviation) {
    PlacedTable placed({{key(u"WI", 53706, 1), {9}}}, 0);
    EXPECT_NE(findRecord(placed.table, u"WIX", 53706, 1), nullptr);
}

TEST(FindRecord, ShippedSizeTableNeedsAtMostEighteenProbes) {
    // Keys are 0, 2, 4, ...: every stored key and every gap between them is searched.
    for (std::uint64_t count : {166131u, 166732u}) {
        unsigned worst = 0;
        for (RecordKey target = 0; target <= 2 * count; ++target) {
            unsigned probes = 0;
            const std::uint64_t found = searchRecordKeys(count, target, [&](std::uint64_t i) {
                ++probes;
                return RecordKey(2 * i);
            });
            // Target 6 is found at index 3, while 7 lies in a gap and yields count, the not-found
            // result. The last target, 2 * count, is even but past the final key, hence the second
            // condition.
            EXPECT_EQ(found, target % 2 == 0 && target / 2 < count ? target / 2 : count);
            worst = std::max(worst, probes);
        }
        // Both counts lie between 2^17 (131072) and 2^18 (262144), so halving the range takes up
        // to 18 probes.
        EXPECT_LE(worst, 18u) << count;
    }
}

}  // namespace
