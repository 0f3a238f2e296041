#include <cstdio>
#include <cstring>
#include <vector>

#include "check.h"
#include "comparison_verbs.h"
#include "convert.h"
#include "data/tax_years.h"
#include "show.h"
#include "standard_output.h"
#include "synth.h"
#include "table_layout.h"
#include "verb_options.h"
#include "verb_usage.h"
#include "year_argument.h"

static int usageError() {
    printUsage(stderr);
    return usageErrorStatus;
}

// The years table, one year a line: year, resource id, measure count and
// published file, tab-separated. The build makes a table for each line.
static int runYears() {
    for (const TaxYear& known : taxYears())
        std::printf("%d\t%d\t%llu\t%s\n", known.year, known.resourceId,
                    static_cast<unsigned long long>(known.measureCount), known.publishedFile);
    return 0;
}

struct ComparisonVerb {
    const char* name;
    int (*run)(int count, char** arguments);
};

static constexpr ComparisonVerb comparisonVerbs[] = {
    {"compare", runCompare},
    {"export", runExport},
    {"measures", runMeasures},
};

// The table verbs take "--year YEAR" anywhere and their operands in order.
static int runTableVerb(int argc, char** argv) {
    const char* verb = argv[1];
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

int main(int argc, char** argv) {
    if (argc < 2) return usageError();
    const char* verb = argv[1];
    if (std::strcmp(verb, "--help") == 0 || std::strcmp(verb, "-h") == 0) {
        printUsage(stdout);
        return standardOutputStatus(0);
    }
    if (asksForHelp(argc, argv, 2)) return printVerbUsage(verb, stdout) ? standardOutputStatus(0) : usageError();
    if (std::strcmp(verb, "years") == 0) return argc == 2 ? standardOutputStatus(runYears()) : usageError();
    for (const ComparisonVerb& entry : comparisonVerbs)
        if (std::strcmp(verb, entry.name) == 0) return entry.run(argc, argv);
    return runTableVerb(argc, argv);
}
