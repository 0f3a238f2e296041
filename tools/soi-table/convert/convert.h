#pragma once

#include <cstddef>
#include <functional>
#include <string>

struct TaxYearTable;

// Converts a published ZIP-code CSV of `year` ("-": standard input) into a
// sorted table file. Returns the exit status: 0, or 1 after one
// "FILE:LINE[:COLUMN]: ..." line on stderr, in which case outPath is left as
// it was. outPath is never the CSV itself, nor, unless `force`, a file there
// already that is no table of the year.
int runConvert(int year, const char* csvPath, const char* outPath, bool force);

// The table bytes a CSV converts to, handed to add in file order once the
// whole file has been read and found sound; false after the one message
// runConvert gives, or when add returns false. opened, when given, sees the
// open CSV before it is read and may refuse it with a message.
using TableBytesSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;
using CsvOpened = std::function<std::string(const TaxYearTable& layout, int csv)>;
bool convertCsv(int year, const char* csvPath, const TableBytesSink& add, const CsvOpened& opened = {});
