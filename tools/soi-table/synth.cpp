#include "synth.h"

#include <cstdio>

int runSynth(int year, const char* outCsvPath) {
    std::fprintf(stderr, "soi-table synth: not available yet (year %d, %s)\n", year, outCsvPath);
    return 1;
}
