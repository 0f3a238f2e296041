#pragma once

#include <cstddef>
#include <functional>

// Converts a published ZIP-code CSV of `year` into a sorted table file.
// Returns the exit status: 0, or 1 after one "FILE:LINE[:COLUMN]: ..." line
// on stderr, in which case outPath is left as it was.
int runConvert(int year, const char* csvPath, const char* outPath);

// The table bytes a CSV converts to, handed to add in file order once the
// whole file has been read and found sound; false after the one message
// runConvert gives, or when add returns false.
using TableBytesSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;
bool convertCsv(int year, const char* csvPath, const TableBytesSink& add);
