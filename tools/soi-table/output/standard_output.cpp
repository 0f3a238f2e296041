#include "output/standard_output.h"

#include <cstdio>

#include "output/exit_status.h"

int standardOutputStatus(int status) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    std::perror("soi-table: standard output");
    return dataSaysNoStatus;
}
