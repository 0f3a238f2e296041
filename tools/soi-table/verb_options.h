#pragma once

#include <string>
#include <vector>

// The options of the comparison verbs, as given; what a value means (a
// measure code, a format) is for the verb to judge.
struct VerbOptions {
    int year = 0;   // 0: none given
    std::string tables;
    std::string measure;
    std::string format;
    bool spanish = false;
    std::vector<std::string> operands;
};

enum VerbOption : unsigned {
    optionYear = 1u << 0,
    optionTables = 1u << 1,
    optionMeasure = 1u << 2,
    optionSpanish = 1u << 3,
    optionFormat = 1u << 4,
};

// Reads arguments[first ...] against the options that a verb accepts, as
// "--name value" or "--name=value", anywhere before a "--". Returns the
// one-line message of the first usage error, or an empty string.
std::string readVerbOptions(int count, char** arguments, int first, unsigned accepted, VerbOptions& options);

// Whether the arguments ask for help ("--help" or "-h" before any "--").
bool asksForHelp(int count, char** arguments, int first);
