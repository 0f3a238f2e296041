#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "output/exit_status.h"

struct VerbRule;

// The tool's own texts: what each verb takes and its usage errors.


// Every verb's synopsis and example, for "soi-table --help".
void printUsage(std::span<const VerbRule> verbs, std::FILE* out);

// One verb's synopsis, what it does, what each of its words means, and its
// example, for "soi-table VERB --help".
void printVerbUsage(const VerbRule& verb, std::FILE* out);

// "soi-table VERB: message" and "Try 'soi-table VERB --help'." on standard
// error; returns the exit status of a usage error.
int verbUsageError(const VerbRule& verb, const std::string& message);

// The same for the words before a verb: "soi-table: message", then
// "Try 'soi-table --help'.".
int toolUsageError(const std::string& message);
