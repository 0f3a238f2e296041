/*
 * Checks how the tax year tables are loaded from registered files: once, for both years, with a
 * missing or misshapen file leaving its year empty. Each scenario writes small fixture files,
 * registers their paths, and only then calls taxYearTable, because the first call fixes the result
 * for the process. The tests at the end run each scenario as an exit test, so it starts in a child
 * process with nothing loaded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "data/tax_year_table.h"
#include "fixture_table.h"

namespace {

std::string writeFixture(const char* name, std::uint64_t measureCount, const std::vector<FixtureRecord>& records) {
    const std::string path = testing::TempDir() + name + std::to_string(getpid()) + ".bin";
    const std::vector<unsigned char> bytes = fixtureTableBytes(measureCount, records);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// The tables load once per process, so each scenario runs in a child process
// of its own and reports its failures through the exit status.
void finishScenario() { std::exit(testing::Test::HasFailure() ? 1 : 0); }

void loadsBothYearsOnce() {
    const std::string first = writeFixture("y2022-", measureCount2022,
                                           {{makeRecordKey(u'A', u'K', 0, 1), {11}}, {makeRecordKey(u'W', u'Y', 99999, 6), {12}}});
    const std::string second = writeFixture("y2023-", measureCount2023, {{makeRecordKey(u'C', u'A', 0, 1), {21}}});
    useTaxYearTableFile(2022, first.c_str());
    useTaxYearTableFile(2023, second.c_str());

    std::vector<const TaxYearTable*> seen(8);
    std::vector<std::thread> callers;
    // Even slots ask for 2022 and odd ones for 2023, so both years are requested while the first
    // load may still be running. Each thread writes only its own slot, and `i` is captured by
    // value because the loop changes it.
    for (std::size_t i = 0; i < seen.size(); ++i) callers.emplace_back([&, i] { seen[i] = &taxYearTable(i % 2 == 1 ? 2023 : 2022); });
    for (std::thread& t : callers) t.join();
    const TaxYearTable& older = taxYearTable(2022);
    // Comparing addresses shows that the callers share one descriptor, not equal copies.
    for (std::size_t i = 0; i < seen.size(); i += 2) EXPECT_EQ(seen[i], &older);

    // Whatever the files now hold, the loaded descriptors stand.
    useTaxYearTableFile(2022, "/nonexistent/a.bin");
    useTaxYearTableFile(2023, "/nonexistent/b.bin");
    std::remove(first.c_str());
    std::remove(second.c_str());
    const TaxYearTable& latest = taxYearTable(2023);
    for (std::size_t i = 1; i < seen.size(); i += 2) EXPECT_EQ(seen[i], &latest);

    EXPECT_EQ(older.measures, catalogue2022);
    EXPECT_EQ(older.measureCount, 161u);
    // 8 key bytes plus 161 values of 4 bytes; for 2023 below, 8 + 163 * 4 = 660.
    EXPECT_EQ(older.recordSize, 652u);
    EXPECT_EQ(older.recordCount, 2u);
    EXPECT_EQ(latest.measures, catalogue2023);
    EXPECT_EQ(latest.measureCount, 163u);
    EXPECT_EQ(latest.recordSize, 660u);
    EXPECT_EQ(latest.recordCount, 1u);
    EXPECT_EQ(recordValue(findRecord(older, u"WY", 99999, 6), 0), 12);
    EXPECT_EQ(recordValue(findRecord(latest, u"CA", 0, 1), 0), 21);
    // AK is only in the 2022 fixture, so finding it here would mean the years were mixed up.
    EXPECT_EQ(findRecord(latest, u"AK", 0, 1), nullptr);
    finishScenario();
}

void oneUnavailableYearLeavesTheOtherAlone() {
    // A 2023-sized record is not a whole number of 2022 records.
    const std::string wrongSize = writeFixture("short-", measureCount2023, {{makeRecordKey(u'A', u'K', 0, 1), {1}}});
    const std::string good = writeFixture("good-", measureCount2023, {{makeRecordKey(u'A', u'K', 0, 1), {2}}});
    useTaxYearTableFile(2022, wrongSize.c_str());
    useTaxYearTableFile(2023, good.c_str());
    const TaxYearTable& older = taxYearTable(2022);
    // An unavailable year still yields a descriptor, with no records, and lookups in it return
    // null.
    EXPECT_EQ(older.recordCount, 0u);
    EXPECT_EQ(findRecord(older, u"AK", 0, 1), nullptr);
    EXPECT_EQ(recordValue(findRecord(taxYearTable(2023), u"AK", 0, 1), 0), 2);
    std::remove(wrongSize.c_str());
    std::remove(good.c_str());
    finishScenario();
}

void missingFilesLeaveBothUnavailable() {
    useTaxYearTableFile(2022, "/nonexistent/a.bin");
    // A null path must end like a path to a missing file.
    useTaxYearTableFile(2023, nullptr);
    for (int year : {2022, 2023}) {
        EXPECT_EQ(taxYearTable(year).recordCount, 0u);
        EXPECT_EQ(findRecord(taxYearTable(year), u"AK", 0, 1), nullptr);
    }
    finishScenario();
}

// The child's exit code carries the verdict: finishScenario exits with 0 only if no expectation
// failed. A scenario must end with that call, since returning normally fails an exit test.
TEST(TaxYearTableLoading, FirstCallLoadsBothYearsOnceFromFiles) {
    EXPECT_EXIT(loadsBothYearsOnce(), testing::ExitedWithCode(0), "");
}

TEST(TaxYearTableLoading, OneUnavailableYearLeavesTheOtherAlone) {
    EXPECT_EXIT(oneUnavailableYearLeavesTheOtherAlone(), testing::ExitedWithCode(0), "");
}

TEST(TaxYearTableLoading, MissingFilesLeaveBothUnavailable) {
    EXPECT_EXIT(missingFilesLeaveBothUnavailable(), testing::ExitedWithCode(0), "");
}

}  // namespace
