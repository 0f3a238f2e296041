#pragma once

// Prints one stored value (code given) or every "CODE value" line of one
// record. Returns 0, or 1 when the table or record is not there.
int runShow(int year, const char* tablePath, const char* state, const char* zip, const char* band, const char* code);
