#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/table_format.h"
#include "data/tax_year_table.h"
#include "tool_run.h"

// The stand-in tables as the build makes them: the real soi-table executable
// synthesises both years and converts them; the tests read the table files
// on their own, apart from the tool's check.

namespace {

namespace fs = std::filesystem;

struct Made {
    fs::path dir;
    std::map<int, std::string> header;   // first CSV line per year
    std::map<int, std::string> checkOutput;
    std::string problem;
    ~Made() {
        if (!dir.empty()) fs::remove_all(dir);
    }
};

fs::path csvPath(const Made& made, int year) { return made.dir / ("synth" + std::to_string(year) + ".csv"); }
fs::path tablePath(const Made& made, int year) { return made.dir / ("soi" + std::to_string(year) + ".bin"); }

// Runs the tool with its output streams in files of `dir`.
int runTool(const fs::path& dir, const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr) {
    const ToolRun run = runInFolder(dir, "'" SOI_TABLE_PATH "' " + arguments);
    if (out) *out = run.out;
    if (err) *err = run.err;
    return run.status;
}

fs::path freshDirectory(const char* name) {
    const fs::path dir = fs::path(testing::TempDir()) / (name + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

bool makeBothYears(Made& m) {
    m.dir = freshDirectory("synth-tables-");
    for (int year : {2022, 2023}) {
        const std::string y = " --year " + std::to_string(year) + " '";
        if (runTool(m.dir, "synth" + y + csvPath(m, year).string() + "'") != 0 ||
            runTool(m.dir, "convert" + y + csvPath(m, year).string() + "' '" + tablePath(m, year).string() + "'") != 0) {
            m.problem = "making the " + std::to_string(year) + " table failed";
            return false;
        }
        std::ifstream csv(csvPath(m, year));
        std::getline(csv, m.header[year]);
        runTool(m.dir, "check" + y + tablePath(m, year).string() + "'", &m.checkOutput[year]);
    }
    for (int year : {2022, 2023}) useTaxYearTableFile(year, tablePath(m, year).c_str());
    return true;
}

// Both years, made once per process; the lookup reads the same files.
const Made& madeTables() {
    static Made made;
    static const bool once = makeBothYears(made);
    (void)once;
    return made;
}

struct YearFigures {
    int year;
    const char* headerStart;
    const char* checkOutput;
};

const YearFigures shippedFigures[] = {
    {2022, "STATEFIPS,STATE,zipcode,agi_stub,N1,MARS1,", R"(measures per record: 161
record size: 652
file size: 108317412
records: 166131
places: 27690
state-total places: 51
remainder places: 51
zip places: 27588
zip places lacking one band: 7
zip places lacking two bands: 1
smallest zip: 1001
largest zip: 99901
smallest value: -342198 A26270
largest value: 1050210809 A02650
first key: 6716000001
last key: 8980799998
negative value columns: A00300 A00900 A01000 A26270 A25870
records without wage returns: 12645
lacking: AZ 85309 3
lacking: MO 64147 4
lacking: NM 87063 4
lacking: NM 87828 4
lacking: UT 84112 5
lacking: VA 23691 4
lacking: WI 53706 4,5
lacking: WV 26217 4
checksum: neither a record nor block hashes beside the file to hold it to (table-source.txt, soi2022.blocks); only its keys were held to their order
)"},
    {2023, "statefips,state,zipcode,agi_stub,n1,mars1,", R"(measures per record: 163
record size: 660
file size: 110043120
records: 166732
places: 27791
state-total places: 51
remainder places: 51
zip places: 27689
zip places lacking one band: 10
zip places lacking two bands: 2
smallest zip: 1001
largest zip: 99901
smallest value: -529424 A26270
largest value: 1088401296 A02650
first key: 6716000001
last key: 8980799998
negative value columns: A00900 A01000 A26270 A25870
records without wage returns: 12031
lacking: FL 32228 4
lacking: IN 47406 4
lacking: MA 01003 4,5
lacking: MI 48825 4
lacking: ND 58202 4
lacking: NM 88314 4
lacking: OK 73523 4
lacking: OK 73705 4
lacking: PA 16802 4
lacking: SC 29905 4,5
lacking: VA 23691 4
lacking: WI 53706 4
checksum: neither a record nor block hashes beside the file to hold it to (table-source.txt, soi2023.blocks); only its keys were held to their order
)"},
};

TEST(SynthTables, ConvertToTheShippedFigures) {
    const Made& made = madeTables();
    ASSERT_EQ(made.problem, "");
    for (const YearFigures& figures : shippedFigures) {
        SCOPED_TRACE(figures.year);
        EXPECT_EQ(made.header.at(figures.year).rfind(figures.headerStart, 0), 0u) << made.header.at(figures.year);
        EXPECT_EQ(made.checkOutput.at(figures.year), figures.checkOutput);
    }
}

TEST(SynthTables, SameBytesOnEveryRun) {
    const Made& made = madeTables();
    ASSERT_EQ(made.problem, "");
    const fs::path again = made.dir / "again.csv";
    ASSERT_EQ(runTool(made.dir, "synth --year 2023 '" + again.string() + "'"), 0);
    std::ifstream a(csvPath(made, 2023), std::ios::binary), b(again, std::ios::binary);
    std::vector<char> bufferA(1 << 20), bufferB(1 << 20);
    while (a && b) {
        a.read(bufferA.data(), std::streamsize(bufferA.size()));
        b.read(bufferB.data(), std::streamsize(bufferB.size()));
        ASSERT_EQ(a.gcount(), b.gcount());
        ASSERT_EQ(std::memcmp(bufferA.data(), bufferB.data(), std::size_t(a.gcount())), 0);
    }
    EXPECT_EQ(bool(a), bool(b));
}

// A failed run leaves neither its temporary nor anything at the output path.
TEST(SynthTables, FailureLeavesNoFileBehind) {
    const fs::path dir = freshDirectory("synth-failures-");
    const struct { const char* output; bool isDirectory; } cases[] = {
        {"no-such-directory/out.csv", false},
        {"a-directory", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const fs::path output = dir / c.output;
        if (c.isDirectory) fs::create_directories(output);
        std::string err;
        EXPECT_EQ(runTool(dir, "synth --year 2022 '" + output.string() + "'", nullptr, &err), 1);
        EXPECT_EQ(err.rfind(output.string() + ": cannot ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(fs::exists(output), c.isDirectory);
        // Nothing named after the output beside it: no temporary left.
        if (fs::exists(output.parent_path())) {
            for (const auto& entry : fs::directory_iterator(output.parent_path()))
                EXPECT_NE(entry.path().filename().string().rfind(output.filename().string() + ".", 0), 0u) << entry.path();
        }
    }
    fs::remove_all(dir);
}


struct Record {
    std::string state;
    int zip;
    int band;
    RecordValues values;
};

std::vector<Record> recordsOf(const TaxYearTable& table) {
    std::vector<Record> records;
    for (std::uint64_t r = 0; r < table.recordCount; ++r) {
        const unsigned char* at = table.records + r * table.recordSize;
        const DecodedKey key = decodeRecordKey(readRecordKey(at));
        records.push_back(
            {std::string{char(key.letters[0]), char(key.letters[1])}, key.zip, key.band, recordValuesOf(at)});
    }
    return records;
}

std::string codeAt(const TaxYearTable& table, std::uint64_t i) {
    std::string code;
    for (const char16_t* c = table.measures[i].code; *c; ++c) code += char(*c);
    return code;
}

std::uint64_t positionOf(const TaxYearTable& table, const char* code) {
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        if (codeAt(table, i) == code) return i;
    ADD_FAILURE() << code;
    return 0;
}

bool isZipPlace(int zip) { return !isReservedZip(zip); }

// The first digit of a ZIP code names a group of states, a scheme far coarser
// than the prefix lists the stand-ins draw from.
const std::map<char, std::set<std::string>> statesByFirstDigit = {
    {'0', {"CT", "MA", "ME", "NH", "NJ", "RI", "VT"}},
    {'1', {"DE", "NY", "PA"}},
    {'2', {"DC", "MD", "NC", "SC", "VA", "WV"}},
    {'3', {"AL", "FL", "GA", "MS", "TN"}},
    {'4', {"IN", "KY", "MI", "OH"}},
    {'5', {"IA", "MN", "MT", "ND", "SD", "WI"}},
    {'6', {"IL", "KS", "MO", "NE"}},
    {'7', {"AR", "LA", "OK", "TX"}},
    {'8', {"AZ", "CO", "ID", "NM", "NV", "UT", "WY", "TX"}},   // El Paso is 885
    {'9', {"AK", "CA", "HI", "OR", "WA"}},
};

TEST(SynthTables, ZipCodesLieInTheirStatesAndMostlyRecur) {
    ASSERT_EQ(madeTables().problem, "");
    std::map<int, std::set<std::pair<std::string, int>>> places;
    for (int year : {2022, 2023}) {
        for (const Record& r : recordsOf(taxYearTable(year))) {
            if (!isZipPlace(r.zip)) continue;
            char text[8];
            std::snprintf(text, sizeof text, "%05d", r.zip);
            EXPECT_EQ(statesByFirstDigit.at(text[0]).count(r.state), 1u) << r.state << " " << text;
            places[year].insert({r.state, r.zip});
        }
    }
    std::size_t common = 0;
    for (const auto& place : places[2022]) common += places[2023].count(place);
    EXPECT_GT(common, places[2022].size() * 98 / 100);
    EXPECT_LT(common, places[2022].size());

    const struct { const char* state; int zip; int band; const char* elsewhere; } known[] = {
        {"MA", 1001, 1, "CT"}, {"MA", 1003, 1, "NH"}, {"CA", 90210, 6, "NV"}, {"WI", 53706, 1, "MN"},
        {"AZ", 85309, 1, "NM"}, {"UT", 84112, 6, "CO"}, {"SC", 29905, 1, "GA"}, {"AK", 99901, 2, "WA"},
    };
    for (int year : {2022, 2023})
        for (const auto& k : known) {
            SCOPED_TRACE(std::to_string(year) + " " + k.state + " " + std::to_string(k.zip));
            const char16_t home[] = {char16_t(k.state[0]), char16_t(k.state[1])};
            const char16_t other[] = {char16_t(k.elsewhere[0]), char16_t(k.elsewhere[1])};
            EXPECT_NE(findRecord(taxYearTable(year), home, k.zip, k.band), nullptr);
            EXPECT_EQ(findRecord(taxYearTable(year), other, k.zip, k.band), nullptr);
        }
}

TEST(SynthTables, CaliforniaBandOneWages2023) {
    ASSERT_EQ(madeTables().problem, "");
    const TaxYearTable& table = taxYearTable(2023);
    const RecordValues values = findRecord(table, u"CA", 0, 1);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(recordValue(values, positionOf(table, "A00200")), 40538163);
    EXPECT_EQ(recordValue(values, positionOf(table, "N00200")), 2896460);
}

// Counts bound one another, AGI fits its band, wage amounts vanish with wage
// returns, and a state total covers each of its places.
TEST(SynthTables, ValuesStayInProportion) {
    ASSERT_EQ(madeTables().problem, "");
    for (int year : {2022, 2023}) {
        SCOPED_TRACE(year);
        const TaxYearTable& table = taxYearTable(year);
        const std::uint64_t n1 = positionOf(table, "N1"), n2 = positionOf(table, "N2");
        const std::uint64_t mars[] = {positionOf(table, "MARS1"), positionOf(table, "MARS2"), positionOf(table, "MARS4")};
        const std::uint64_t agi = positionOf(table, "A00100"), totalIncome = positionOf(table, "A02650");
        const std::uint64_t wageReturns = positionOf(table, "N00200"), wages = positionOf(table, "A00200");
        std::map<std::pair<std::string, int>, RecordValues> totals;
        const std::vector<Record> records = recordsOf(table);
        for (const Record& r : records)
            if (r.zip == stateTotalZip) totals[{r.state, r.band}] = r.values;

        int faults = 0;
        for (const Record& r : records) {
            const auto value = [&](std::uint64_t i) { return recordValue(r.values, i); };
            const std::int32_t returns = value(n1);
            bool fine = value(n2) >= returns && value(mars[0]) + value(mars[1]) + value(mars[2]) <= returns &&
                        value(wageReturns) >= 0 && (value(wageReturns) > 0 || value(wages) == 0) &&
                        value(totalIncome) >= value(agi);
            for (std::uint64_t i = 0; i < table.measureCount; ++i)
                if (i != n2 && !isAmountCode(table.measures[i].code)) fine = fine && value(i) <= returns;
            if (isZipPlace(r.zip)) {
                const double perReturn = dollarsPerAmountUnit * value(agi) / returns;
                fine = fine && perReturn >= bandLowerBounds[r.band - 1] &&
                       (r.band == bandCount || perReturn < bandLowerBounds[r.band]);
            }
            const RecordValues total = totals.at({r.state, r.band});
            for (std::uint64_t i = 0; i < table.measureCount; ++i) fine = fine && recordValue(total, i) >= value(i);
            if (r.zip == remainderZip) fine = fine && returns * 50 < recordValue(total, n1);
            if (!fine && ++faults <= 5) ADD_FAILURE() << r.state << " " << r.zip << " band " << r.band;
        }
        EXPECT_EQ(faults, 0);
    }
}

// Amounts per return grow from band to band in every state's totals, and the
// big states stay big.
TEST(SynthTables, StateTotalsLookLikeTheStates) {
    ASSERT_EQ(madeTables().problem, "");
    for (int year : {2022, 2023}) {
        SCOPED_TRACE(year);
        const TaxYearTable& table = taxYearTable(year);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> amountAndCount;
        for (std::uint64_t a = 0; a < table.measureCount; ++a) {
            const std::string code = codeAt(table, a);
            if (code[0] != 'A' || code == "A00100" || code == "A00101" || code == "A02650") continue;
            std::string count = code;
            count[0] = 'N';
            amountAndCount.push_back({a, positionOf(table, count.c_str())});
        }
        const std::uint64_t n1 = positionOf(table, "N1");
        std::map<std::string, std::int64_t> returns;
        for (const Record& total : recordsOf(table)) {
            if (total.zip != 0) continue;
            returns[total.state] += recordValue(total.values, n1);
            if (total.band == 1) continue;
            const char16_t state[] = {char16_t(total.state[0]), char16_t(total.state[1])};
            const RecordValues below = findRecord(table, state, 0, total.band - 1);
            for (const auto& [a, n] : amountAndCount) {
                const std::int32_t count = recordValue(total.values, n), countBelow = recordValue(below, n);
                if (count == 0 || countBelow == 0) continue;
                EXPECT_GE(double(recordValue(total.values, a)) / count, double(recordValue(below, a)) / countBelow)
                    << total.state << " " << codeAt(table, a) << " band " << total.band;
            }
        }
        const char* const biggestFirst[] = {"CA", "TX", "FL", "NY", "PA", "OH", "MI", "VT", "WY"};
        for (std::size_t i = 1; i < std::size(biggestFirst); ++i)
            EXPECT_GT(returns[biggestFirst[i - 1]], returns[biggestFirst[i]]) << biggestFirst[i];
    }
}

}   // namespace
