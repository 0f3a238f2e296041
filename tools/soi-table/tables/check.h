#pragma once

#include <cstdint>

// Verifies every format and content rule of a table file of `year` and prints
// its figures. Returns 0 for a well-formed table, 1 after one line per broken
// rule on stderr.
int runCheck(int year, const char* tablePath);

// The same over bytes already in memory; tablePath only names them in messages.
int checkTableBytes(int year, const char* tablePath, const unsigned char* bytes, std::uint64_t size);
