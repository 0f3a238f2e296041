#pragma once

#include <cstdio>

// "soi-table 1.0.0", and "soi-table 1.0.0 (commit abc1234)" from a release,
// which names the commit it was built from.
void printVersion(std::FILE* out);
