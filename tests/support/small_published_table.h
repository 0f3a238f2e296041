#pragma once

// A small 2022 table in the published layout, written as a CSV in a folder
// of the test's own and converted by the real soi-table executable, whose
// columns are those of the checked-in catalogue file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue_file.h"
#include "data/table_format.h"
#include "tool_run.h"

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        dir = std::filesystem::path(testing::TempDir()) /
              ("soi-table-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::filesystem::path operator/(const char* name) const { return dir / name; }
};

inline ToolRun soiTable(const Scratch& scratch, const std::string& arguments) {
    return runInFolder(scratch.dir, "'" SOI_TABLE_PATH "' " + arguments);
}

inline std::vector<std::string> codes2022() {
    std::vector<std::string> codes;
    for (const CatalogueFileEntry& entry : readCatalogueFile(2022))
        codes.emplace_back(entry.code.begin(), entry.code.end());
    return codes;
}

// A published-layout CSV of 2022: the state total and remainder of every
// state in all bands, MA 01003 without bands 4 and 5, WI 53706 complete. Row
// r (from 0) is line r + 2. Value i of a row is its row number times 1000
// plus i, except where a case sets one.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    Csv() {
        header = {"STATEFIPS", "STATE", "zipcode", "agi_stub"};
        for (const std::string& code : codes2022()) header.push_back(code);
        header.push_back("extra_column");
        int fips = 1;
        for (const char* state : keyOrderStates) {
            for (int zip : {stateTotalZip, remainderZip})
                for (int band = 1; band <= bandCount; ++band) addRow(fips, state, zip, band);
            ++fips;
        }
        for (int band : {1, 2, 3, 6}) addRow(25, "MA", 1003, band);
        for (int band = 1; band <= bandCount; ++band) addRow(55, "WI", 53706, band);
    }
    void addRow(int fips, const char* state, int zip, int band) {
        std::vector<std::string> row = {std::to_string(fips), state, std::to_string(zip), std::to_string(band)};
        for (std::size_t i = 0; i + 5 < header.size(); ++i) row.push_back(std::to_string(rows.size() * 1000 + i));
        row.push_back("x");
        rows.push_back(row);
    }
    std::size_t columnOf(const std::string& name) const {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return i;
        ADD_FAILURE() << name;
        return 0;
    }
    std::size_t rowOf(const char* state, int zip, int band) const {
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r][1] == state && rows[r][2] == std::to_string(zip) && rows[r][3] == std::to_string(band)) return r;
        ADD_FAILURE() << state << zip;
        return 0;
    }
    // 1-based character column where field `field` of row r starts.
    std::size_t charColumn(std::size_t r, std::size_t field) const {
        std::size_t at = 1;
        for (std::size_t i = 0; i < field; ++i) at += rows[r][i].size() + 1;
        return at;
    }
    void removeColumn(std::size_t c) {
        header.erase(header.begin() + std::ptrdiff_t(c));
        for (auto& row : rows) row.erase(row.begin() + std::ptrdiff_t(c));
    }
    std::string text(const char* lineEnd = "\n") const {
        std::string out;
        const auto line = [&](const std::vector<std::string>& fields) {
            for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
            out += lineEnd;
        };
        line(header);
        for (const auto& row : rows) line(row);
        return out;
    }
};

inline void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The CSV with a few values of its own, in reverse order, as in.csv and
// converted to table.bin.
struct Built {
    Scratch scratch;
    Csv csv;
    Built() {
        csv.rows[csv.rowOf("CA", 0, 2)][csv.columnOf("A00300")] = "-342198";
        csv.rows[csv.rowOf("TX", 0, 6)][csv.columnOf("A02650")] = "1050210809";
        csv.rows[csv.rowOf("WI", 53706, 2)][csv.columnOf("N00200")] = "0";
        csv.rows[csv.rowOf("MA", 1003, 6)][csv.columnOf("N00200")] = "0";
        std::reverse(csv.rows.begin(), csv.rows.end());
        writeFile(scratch / "in.csv", csv.text());
        const ToolRun run = soiTable(scratch, "convert --year 2022 in.csv table.bin");
        EXPECT_EQ(run.status, 0) << run.err;
    }
};
