#include "verb_usage.h"

#include <cstring>

#include "year_argument.h"

struct VerbUsage {
    const char* name;
    const char* synopsis;   // after "usage: "
    const char* details;    // one line per word, or empty
    const char* example;
};

static constexpr VerbUsage verbUsages[] = {
    {"compare",
     "soi-table compare [--year YEAR] [--tables DIR] [--measure CODE] [--spanish]\n"
     "                         [--format text|tsv|csv|json] PLACE_A PLACE_B",
     "  PLACE       a state (CA), or a state and a ZIP code (CA:90210, or \"CA 90210\")\n"
     "  --year      a year that soi-table years lists; the latest by default\n"
     "  --tables    the folder of the table files (soiYEAR.bin); the build's build/tables by default.\n"
     "              The copy says IRS SOI only where the folder's table-source.txt says published.\n"
     "  --measure   a code that soi-table measures lists, in either case; derived (the default) for\n"
     "              the average wages per wage return\n"
     "  --spanish   the texts in Spanish\n"
     "  --format    text (default): the comparison as Copy puts it on the clipboard, one line each;\n"
     "              tsv: the clipboard's own bytes (CR LF); csv or json: plain numbers\n"
     "  Exit status 1, with the window's status text, when the places cannot be compared.\n",
     "soi-table compare --measure A00200 CA TX:75001"},
    {"export",
     "soi-table export [--year YEAR] [--tables DIR] [--format csv|json] PLACE",
     "  Every measure of one place and year in the six bands, as plain numbers, the derived\n"
     "  average first; an empty field (null) where a band has no record.\n",
     "soi-table export --format json CA:90210"},
    {"measures", "soi-table measures [--year YEAR]",
     "  The year's measures as the measure list shows them, each after the code that\n"
     "  compare --measure takes.\n",
     "soi-table measures --year 2022"},
    {"convert", "soi-table convert --year YEAR IN.csv OUT.bin", "",
     "soi-table convert --year 2023 data/soi/23zpallagi.csv soi2023.bin"},
    {"check", "soi-table check   --year YEAR FILE.bin", "", "soi-table check --year 2023 build/tables/soi2023.bin"},
    {"show", "soi-table show    --year YEAR FILE.bin ST ZIP BAND [CODE]", "",
     "soi-table show --year 2023 build/tables/soi2023.bin CA 90210 6 A00200"},
    {"synth", "soi-table synth   --year YEAR OUT.csv", "", "soi-table synth --year 2023 23zpallagi.csv"},
    {"years", "soi-table years",
     "  The years table, one year a line: year, resource id, measure count and published file.\n",
     "soi-table years"},
};

static const VerbUsage* findVerbUsage(const char* verb) {
    for (const VerbUsage& usage : verbUsages)
        if (std::strcmp(usage.name, verb) == 0) return &usage;
    return nullptr;
}

void printUsage(std::FILE* out) {
    const char* lead = "usage: ";
    for (const VerbUsage& usage : verbUsages) {
        std::fprintf(out, "%s%s\n", lead, usage.synopsis);
        std::fprintf(out, "         e.g. %s\n", usage.example);
        lead = "       ";
    }
    std::fprintf(out, "YEAR: %s\n", knownYearsText().c_str());
}

bool printVerbUsage(const char* verb, std::FILE* out) {
    const VerbUsage* usage = findVerbUsage(verb);
    if (usage == nullptr) return false;
    std::fprintf(out, "usage: %s\n%sexample: %s\n", usage->synopsis, usage->details, usage->example);
    return true;
}

int verbUsageError(const char* verb, const std::string& message) {
    std::fprintf(stderr, "soi-table %s: %s\n", verb, message.c_str());
    if (const VerbUsage* usage = findVerbUsage(verb)) std::fprintf(stderr, "usage: %s\n", usage->synopsis);
    return usageErrorStatus;
}
