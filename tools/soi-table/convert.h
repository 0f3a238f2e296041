#pragma once

// Converts a published ZIP-code CSV of `year` ("-": standard input) into a
// sorted table file. Returns the exit status: 0, or 1 after one
// "FILE:LINE[:COLUMN]: ..." line on stderr, in which case outPath is left as
// it was. outPath is never the CSV itself, nor, unless `force`, a file there
// already that is no table of the year.
int runConvert(int year, const char* csvPath, const char* outPath, bool force);
