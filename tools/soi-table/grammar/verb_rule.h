#pragma once

#include <span>

#include "grammar/verb_options.h"

// Everything the tool knows of one verb: what it takes, what its usage says,
// and what runs it. A new verb is a new row of the table.
struct VerbRule {
    const char* name;
    const char* summary;   // what it does, the first line of its usage
    unsigned options;      // the VerbOption bits it takes
    unsigned required;     // of those, the ones it cannot do without
    std::span<const OutputFormat> formats;   // the first is the default; empty without --format
    const char* formatMeaning;               // --format's line of its usage
    std::span<const OperandRule> operands;
    const char* notes;     // the rest of its usage, or empty
    const char* example;   // after "soi-table "
    // Runs once every word is read and sound; 0 done, 1 the data or the
    // files say no. Output to standard output is checked after it.
    int (*run)(const VerbArguments& arguments);
    // The verb's own rules of its options, read after those all verbs
    // share, and of its options against its operands; null for none.
    void (*rules)(const GivenOptions& options, VerbArguments& out, UsageProblems& fail) = nullptr;
    void (*operandRules)(const VerbArguments& out, UsageProblems& fail) = nullptr;
};
