#pragma once

// Converts a published ZIP-code CSV of `year` into a sorted table file.
// Returns the exit status: 0, or 1 after one "FILE:LINE[:COLUMN]: ..." line
// on stderr, in which case outPath is left as it was.
int runConvert(int year, const char* csvPath, const char* outPath);
