#include "synth/synth_csv.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "output/ascii_text.h"

static void flush(CsvWriter& out) {
    if (!out.failed && out.used > 0 && !appendToWholeFile(out.file, out.buffer.data(), out.used)) out.failed = true;
    out.used = 0;
}

static void put(CsvWriter& out, const char* text, std::size_t length) {
    if (out.used + length > out.buffer.size()) flush(out);
    std::memcpy(out.buffer.data() + out.used, text, length);
    out.used += length;
}

static void putInteger(CsvWriter& out, std::int64_t v) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = v < 0;
    std::uint64_t u = negative ? 0 - std::uint64_t(v) : std::uint64_t(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = '-';
    put(out, p, std::size_t(end - p));
}

void putRow(CsvWriter& out, const SynthState& state, const Cell& cell) {
    char lead[16];
    const int n = std::snprintf(lead, sizeof lead, "%02d,%s,", state.fips, state.abbreviation);
    put(out, lead, std::size_t(n));
    putInteger(out, cell.zip);
    put(out, ",", 1);
    putInteger(out, cell.band);
    // The published files write every count and amount with four decimals.
    for (std::int64_t v : cell.values) {
        put(out, ",", 1);
        putInteger(out, v);
        put(out, ".0000", 5);
    }
    put(out, "\n", 1);
}

void putHeader(CsvWriter& out, const YearPlan& plan) {
    std::string header = plan.facts->upperCaseHeader ? "STATEFIPS,STATE,zipcode,agi_stub" : "statefips,state,zipcode,agi_stub";
    for (const Column& column : plan.columns) {
        header += ',';
        header += plan.facts->upperCaseHeader ? column.code : asciiLower(column.code);
    }
    header += '\n';
    put(out, header.data(), header.size());
}

bool beginCsv(CsvWriter& out, const char* path) { return beginWholeFile(out.file, path); }

bool finishCsv(CsvWriter& out) {
    flush(out);
    return !out.failed && finishWholeFile(out.file);
}
