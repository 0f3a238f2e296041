#include <cstdio>
#include <cstring>
#include <vector>

#include "check.h"
#include "convert.h"
#include "show.h"
#include "synth.h"
#include "table_layout.h"

static const char usage[] =
    "usage: soi-table convert --year 2022|2023 IN.csv OUT.bin\n"
    "       soi-table check   --year 2022|2023 FILE.bin\n"
    "       soi-table show    --year 2022|2023 FILE.bin ST ZIP BAND [CODE]\n"
    "       soi-table synth   --year 2022|2023 OUT.csv\n";

static int usageError() {
    std::fputs(usage, stderr);
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 2) return usageError();
    const char* verb = argv[1];
    int year = 0;
    std::vector<const char*> operands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--year") == 0 && i + 1 < argc) {
            const char* text = argv[++i];
            year = std::strcmp(text, "2022") == 0 ? 2022 : std::strcmp(text, "2023") == 0 ? 2023 : 0;
        } else {
            operands.push_back(argv[i]);
        }
    }
    if (!isTableYear(year)) return usageError();
    const std::size_t n = operands.size();
    if (std::strcmp(verb, "convert") == 0 && n == 2) return runConvert(year, operands[0], operands[1]);
    if (std::strcmp(verb, "check") == 0 && n == 1) return runCheck(year, operands[0]);
    if (std::strcmp(verb, "show") == 0 && (n == 4 || n == 5))
        return runShow(year, operands[0], operands[1], operands[2], operands[3], n == 5 ? operands[4] : nullptr);
    if (std::strcmp(verb, "synth") == 0 && n == 1) return runSynth(year, operands[0]);
    return usageError();
}
