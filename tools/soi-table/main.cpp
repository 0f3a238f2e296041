#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "convert.h"
#include "data/tax_years.h"
#include "show.h"
#include "synth.h"
#include "table_layout.h"

static const char usage[] =
    "usage: soi-table convert --year YEAR IN.csv OUT.bin\n"
    "       soi-table check   --year YEAR FILE.bin\n"
    "       soi-table show    --year YEAR FILE.bin ST ZIP BAND [CODE]\n"
    "       soi-table synth   --year YEAR OUT.csv\n"
    "       soi-table years\n";

static int usageError() {
    std::string years;
    for (const TaxYear& known : taxYears()) years += (years.empty() ? "" : ", ") + std::to_string(known.year);
    std::fprintf(stderr, "%sYEAR: %s\n", usage, years.c_str());
    return 2;
}

// The years table, one year a line: year, resource id, measure count and
// published file, tab-separated. The build makes a table for each line.
static int runYears() {
    for (const TaxYear& known : taxYears())
        std::printf("%d\t%d\t%llu\t%s\n", known.year, known.resourceId,
                    static_cast<unsigned long long>(known.measureCount), known.publishedFile);
    return 0;
}

// A year the years table knows, or 0.
static int knownYear(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0') return 0;
    const TaxYear* found = findTaxYear(static_cast<int>(value));
    return found != nullptr && found->year == value ? found->year : 0;
}

int main(int argc, char** argv) {
    if (argc < 2) return usageError();
    const char* verb = argv[1];
    if (std::strcmp(verb, "years") == 0) return argc == 2 ? runYears() : usageError();
    int year = 0;
    std::vector<const char*> operands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--year") == 0 && i + 1 < argc) {
            year = knownYear(argv[++i]);
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (year == 0) return usageError();
    const std::size_t n = operands.size();
    if (std::strcmp(verb, "convert") == 0 && n == 2) return runConvert(year, operands[0], operands[1]);
    if (std::strcmp(verb, "check") == 0 && n == 1) return runCheck(year, operands[0]);
    if (std::strcmp(verb, "show") == 0 && (n == 4 || n == 5))
        return runShow(year, operands[0], operands[1], operands[2], operands[3], n == 5 ? operands[4] : nullptr);
    if (std::strcmp(verb, "synth") == 0 && n == 1) return runSynth(year, operands[0]);
    return usageError();
}
