#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/table_format.h"
#include "data/tax_year_table.h"
#include "small_published_table.h"
#include "tool_run.h"

// Runs the real soi-table executable on small published-layout files, whose
// columns are those of the checked-in catalogue file.

namespace {

namespace fs = std::filesystem;

std::string at(std::size_t row, std::size_t column = 0) {
    return "in.csv:" + std::to_string(row + 2) + (column ? ":" + std::to_string(column) : "") + ": ";
}

struct BadInput {
    const char* what;
    std::function<std::string(Csv&)> spoil;   // returns the expected message line
};

const BadInput badInputs[] = {
    {"missing measure column",
     [](Csv& c) {
         c.removeColumn(c.columnOf("A00200"));
         return std::string("in.csv:1: missing measure column A00200");
     }},
    {"measure column twice",
     [](Csv& c) {
         c.header.back() = "n1";
         const std::string header = c.text().substr(0, c.text().find('\n'));
         return "in.csv:1:" + std::to_string(header.rfind(",n1") + 2) + ": column N1 appears twice (first at column " +
                std::to_string(header.find(",N1,") + 2) + ")";
     }},
    {"state outside the list",
     [](Csv& c) {
         const std::size_t r = c.rowOf("MA", 1003, 2);
         c.rows[r][1] = "PR";
         return at(r, c.charColumn(r, 1)) + "STATE \"PR\" is not one of the 50 states and DC";
     }},
    {"lower-case state",
     [](Csv& c) {
         c.rows[7][1] = "ak";
         return at(7, c.charColumn(7, 1)) + "STATE \"ak\" is not one of the 50 states and DC";
     }},
    {"zip above 99999",
     [](Csv& c) {
         c.rows[3][2] = "100000";
         return at(3, c.charColumn(3, 2)) + "zipcode \"100000\" is not a number from 0 to 99999";
     }},
    {"negative zip",
     [](Csv& c) {
         c.rows[3][2] = "-1";
         return at(3, c.charColumn(3, 2)) + "zipcode \"-1\" is not a number from 0 to 99999";
     }},
    {"band 0",
     [](Csv& c) {
         c.rows[4][3] = "0";
         return at(4, c.charColumn(4, 3)) + "agi_stub \"0\" is not a number from 1 to 6";
     }},
    {"band 7",
     [](Csv& c) {
         c.rows[4][3] = "7";
         return at(4, c.charColumn(4, 3)) + "agi_stub \"7\" is not a number from 1 to 6";
     }},
    {"value past the 32-bit range",
     [](Csv& c) {
         c.rows[5][30] = "2147483648";
         return at(5, c.charColumn(5, 30)) + c.header[30] + " value \"2147483648\" is not an integer in the signed 32-bit range";
     }},
    {"value below the 32-bit range",
     [](Csv& c) {
         c.rows[5][30] = "-2147483649";
         return at(5, c.charColumn(5, 30)) + c.header[30] + " value \"-2147483649\" is not an integer in the signed 32-bit range";
     }},
    {"fraction",
     [](Csv& c) {
         c.rows[6][4] = "1.5";
         return at(6, c.charColumn(6, 4)) + "N1 value \"1.5\" is not an integer in the signed 32-bit range";
     }},
    {"empty value",
     [](Csv& c) {
         c.rows[6][164] = "";
         return at(6, c.charColumn(6, 164)) + "A12000 value \"\" is not an integer in the signed 32-bit range";
     }},
    {"row with a field too few",
     [](Csv& c) {
         c.rows[8].pop_back();
         return at(8) + "165 fields where the header has 166";
     }},
    {"duplicate state, zip and band",
     [](Csv& c) {
         c.rows.push_back(c.rows[c.rowOf("WI", 53706, 4)]);
         return at(c.rows.size() - 1) + "duplicate record for WI 53706 band 4 (first at line " +
                std::to_string(c.rowOf("WI", 53706, 4) + 2) + ")";
     }},
    // Of several repeats the one on the earliest line is reported, whatever
    // the order of their keys.
    {"key three times",
     [](Csv& c) {
         const std::size_t first = c.rowOf("WI", 53706, 4);
         c.rows.push_back(c.rows[first]);
         c.rows.push_back(c.rows[first]);
         return at(c.rows.size() - 2) + "duplicate record for WI 53706 band 4 (first at line " +
                std::to_string(first + 2) + ")";
     }},
    {"two keys repeated, the later key first",
     [](Csv& c) {
         const std::size_t first = c.rowOf("WI", 53706, 4);
         c.rows.push_back(c.rows[first]);
         c.rows.push_back(c.rows[c.rowOf("AK", 0, 1)]);
         return at(c.rows.size() - 2) + "duplicate record for WI 53706 band 4 (first at line " +
                std::to_string(first + 2) + ")";
     }},
    {"zip under two states",
     [](Csv& c) {
         c.addRow(33, "NH", 1003, 4);
         return at(c.rows.size() - 1) + "ZIP 01003 is under NH here and under MA at line " +
                std::to_string(c.rowOf("MA", 1003, 1) + 2);
     }},
    {"state without its total in one band",
     [](Csv& c) {
         c.rows.erase(c.rows.begin() + std::ptrdiff_t(c.rowOf("AL", 0, 3)));
         return at(c.rows.size() - 1) + "AL lacks its state total (ZIP 0) in band 3";
     }},
    {"state without its remainder in one band",
     [](Csv& c) {
         c.rows.erase(c.rows.begin() + std::ptrdiff_t(c.rowOf("WY", 99999, 6)));
         return at(c.rows.size() - 1) + "WY lacks its remainder (ZIP 99999) in band 6";
     }},
};

TEST(SoiTableConvert, EachBadInputStopsWithOneMessageAndNoOutput) {
    for (const BadInput& bad : badInputs) {
        SCOPED_TRACE(bad.what);
        Scratch scratch;
        Csv csv;
        const std::string expected = bad.spoil(csv);
        writeFile(scratch / "in.csv", csv.text());
        const ToolRun run = soiTable(scratch, "convert --year 2022 in.csv out.bin");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, expected + "\n");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(scratch.dir)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"in.csv", "stderr.txt", "stdout.txt"}));
    }
}

TEST(SoiTableConvert, FailureLeavesAnEarlierOutputAlone) {
    Scratch scratch;
    Csv csv;
    csv.rows[3][3] = "9";
    writeFile(scratch / "in.csv", csv.text());
    writeFile(scratch / "out.bin", "earlier");
    EXPECT_EQ(soiTable(scratch, "convert --year 2022 in.csv out.bin").status, 1);
    EXPECT_EQ(slurp(scratch / "out.bin"), "earlier");
}

// Rows shuffled, CRLF line ends, header names in mixed case: the sorted table
// comes out the same as from the plain file.
TEST(SoiTableConvert, RowOrderLineEndsAndHeaderCaseDoNotMatter) {
    Scratch scratch;
    Csv plain;
    plain.rows[10][20] = "-2147483648";
    plain.rows[11][21] = "2147483647";
    writeFile(scratch / "plain.csv", plain.text());
    Csv mixed = plain;
    std::reverse(mixed.rows.begin(), mixed.rows.end());
    for (std::size_t i = 0; i < mixed.header.size(); i += 2)
        for (char& ch : mixed.header[i]) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    writeFile(scratch / "mixed.csv", mixed.text("\r\n"));
    ASSERT_EQ(soiTable(scratch, "convert --year 2022 plain.csv plain.bin").status, 0);
    const ToolRun mixedRun = soiTable(scratch, "convert --year 2022 mixed.csv mixed.bin");
    ASSERT_EQ(mixedRun.status, 0) << mixedRun.err;
    const std::string bytes = slurp(scratch / "plain.bin");
    EXPECT_EQ(bytes.size(), (plain.rows.size()) * 652);
    EXPECT_EQ(bytes, slurp(scratch / "mixed.bin"));
}


TEST(SoiTableCheck, PrintsTheFiguresOfAWellFormedTable) {
    Built built;
    const ToolRun run = soiTable(built.scratch, "check --year 2022 table.bin");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "measures per record: 161\n"
              "record size: 652\n"
              "file size: " + std::to_string(622 * 652) + "\n"
              "records: 622\n"
              "places: 104\n"
              "state-total places: 51\n"
              "remainder places: 51\n"
              "zip places: 2\n"
              "zip places lacking one band: 0\n"
              "zip places lacking two bands: 1\n"
              "smallest zip: 1003\n"
              "largest zip: 53706\n"
              "smallest value: -342198 A00300\n"
              "largest value: 1050210809 A02650\n"
              "first key: 6716000001\n"
              "last key: 8980799998\n"
              "negative value columns: A00300\n"
              "records without wage returns: 2\n"
              "lacking: MA 01003 4,5\n"
              "checksum: neither a record nor block hashes beside the file to hold it to (table-source.txt, "
              "table.blocks); only its keys were held to their order\n");
}

struct BrokenTable {
    const char* what;
    int year;
    std::function<void(std::string&)> spoil;
    const char* rule;
};

const std::size_t recordSize2022 = recordSizeFor(measureCount2022);

void setKey(std::string& bytes, std::size_t record, RecordKey key) {
    writeRecordKey(reinterpret_cast<unsigned char*>(bytes.data()) + record * recordSize2022, key);
}

RecordKey keyAt(const std::string& bytes, std::size_t record) {
    return readRecordKey(reinterpret_cast<const unsigned char*>(bytes.data()) + record * recordSize2022);
}

// Puts a copy of record `from` in key order under `key`.
void insertRecord(std::string& bytes, std::size_t from, RecordKey key) {
    std::string record = bytes.substr(from * recordSize2022, recordSize2022);
    std::size_t at = 0;
    while (at < bytes.size() / recordSize2022 && keyAt(bytes, at) < key) ++at;
    bytes.insert(at * recordSize2022, record);
    setKey(bytes, at, key);
}

const BrokenTable brokenTables[] = {
    {"empty", 2022, [](std::string& b) { b.clear(); }, "table.bin: empty\n"},
    {"size", 2022, [](std::string& b) { b.pop_back(); },
     "table.bin: size 405543 is not a whole number of 652-byte records\n"},
    {"other year's record size", 2023, [](std::string&) {},
     "table.bin: size 405544 is not a whole number of 660-byte records\n"},
    {"order", 2022,
     [](std::string& b) {
         const std::string first = b.substr(0, recordSize2022);
         b.replace(0, recordSize2022, b.substr(recordSize2022, recordSize2022));
         b.replace(recordSize2022, recordSize2022, first);
     },
     "table.bin: keys are not strictly ascending: 1 times, first record 1, key 6716000001\n"},
    {"repeated key", 2022, [](std::string& b) { setKey(b, 1, makeRecordKey(u'A', u'K', 0, 1)); },
     "table.bin: record 1: duplicate record for AK 00000 band 1 (first at record 0)\n"
     "table.bin: AK lacks its state total (ZIP 0) in band 2\n"},
    {"band 0", 2022, [](std::string& b) { setKey(b, 0, makeRecordKey(u'A', u'K', 0, 0)); },
     "table.bin: keys carry a band outside 1 to 6: 1 times, first record 0, key 6716000000\n"
     "table.bin: AK lacks its state total (ZIP 0) in band 1\n"},
    {"band 7", 2022, [](std::string& b) { setKey(b, 5, makeRecordKey(u'A', u'K', 0, 7)); },
     "table.bin: keys carry a band outside 1 to 6: 1 times, first record 5, key 6716000007\n"
     "table.bin: AK lacks its state total (ZIP 0) in band 6\n"},
    {"unlisted state", 2022,
     [](std::string& b) { setKey(b, b.size() / recordSize2022 - 1, makeRecordKey(u'Z', u'Z', 0, 1)); },
     "table.bin: keys name a state outside the state list: 1 times, first record 621, key 9288000001\n"
     "table.bin: WY lacks its remainder (ZIP 99999) in band 6\n"},
    {"two states lack a remainder band", 2022,
     [](std::string& b) {
         for (RecordKey key : {makeRecordKey(u'A', u'L', remainderZip, 2), makeRecordKey(u'A', u'K', remainderZip, 1)})
             for (std::size_t r = 0; r < b.size() / recordSize2022; ++r)
                 if (keyAt(b, r) == key) b.erase(r * recordSize2022, recordSize2022);
     },
     "table.bin: AK lacks its remainder (ZIP 99999) in band 1 (and 1 more like it)\n"},
    {"zip under two states", 2022, [](std::string& b) { insertRecord(b, 0, makeRecordKey(u'N', u'H', 1003, 1)); },
     "table.bin: record 370: ZIP 01003 is under NH here and under MA at record 234\n"},
};

TEST(SoiTableCheck, ReportsEachBrokenRule) {
    Built built;
    const std::string good = slurp(built.scratch / "table.bin");
    for (const BrokenTable& broken : brokenTables) {
        SCOPED_TRACE(broken.what);
        std::string bytes = good;
        broken.spoil(bytes);
        writeFile(built.scratch / "table.bin", bytes);
        const ToolRun run = soiTable(built.scratch, "check --year " + std::to_string(broken.year) + " table.bin");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, broken.rule);
    }
}

TEST(SoiTableShow, ReadsOneValueOrAllOfARecord) {
    Built built;
    ToolRun one = soiTable(built.scratch, "show --year 2022 table.bin TX 0 6 A02650");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "1050210809\n");
    one = soiTable(built.scratch, "show --year 2022 table.bin MA 01003 6 N00200");
    EXPECT_EQ(one.out, "0\n");

    const ToolRun all = soiTable(built.scratch, "show --year 2022 table.bin CA 0 2");
    EXPECT_EQ(all.status, 0);
    std::istringstream lines(all.out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_EQ(got.size(), 161u);
    EXPECT_EQ(got[22], "A00300 -342198");
    EXPECT_EQ(got[0].substr(0, 3), "N1 ");

    // Lower-case state and code, as compare takes them.
    one = soiTable(built.scratch, "show --year 2022 table.bin tx 0 6 a02650");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out, "1050210809\n");

    for (const char* missing : {"MA 01003 4", "NH 01003 1", "TX 75001 1"}) {
        const ToolRun none = soiTable(built.scratch, std::string("show --year 2022 table.bin ") + missing);
        EXPECT_EQ(none.status, 1) << missing;
        EXPECT_EQ(none.out, "") << missing;
    }
    const ToolRun none = soiTable(built.scratch, "show --year 2022 table.bin NH 01003 1");
    EXPECT_EQ(none.err, "table.bin: no record for NH 01003 band 1\n");
}

// The build makes one table per line; --year takes exactly the years listed.
TEST(SoiTableYears, ListsTheYearsTableAndOnlyItsYearsAreTaken) {
    Scratch scratch;
    const ToolRun years = soiTable(scratch, "years");
    EXPECT_EQ(years.status, 0);
    EXPECT_EQ(years.out,
              "2022\t2022\t161\t22zpallagi.csv\tsoi2022.bin\t216173999\t"
              "1402895408f6648e3ea8c8490afec5d1a797368550c957f64a6aa4093de4b2a6\t166131\t292.655\n"
              "2023\t2023\t163\t23zpallagi.csv\tsoi2023.bin\t0\t"
              "e312d7b865f0761527697611a35bfff036c20b27e173bd4253821f99b24ad8d7\t166732\t304.702\n");
    for (const char* year : {"2021", "2024", "20230", "2023x", "+2023", " 2023"}) {
        const ToolRun refused = soiTable(scratch, std::string("check --year '") + year + "' none.bin");
        EXPECT_EQ(refused.status, 2) << year;
        EXPECT_EQ(refused.err, std::string("soi-table check: no tax year \"") + year +
                                   "\" (2022, 2023)\nTry 'soi-table check --help'.\n");
        EXPECT_EQ(refused.out, "") << year;
    }
}

}  // namespace
