#include "output/standard_output.h"

#include <cstdio>

static constexpr int writeFailed = 1;

int standardOutputStatus(int status) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    std::perror("soi-table: standard output");
    return writeFailed;
}
