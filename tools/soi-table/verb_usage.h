#pragma once

#include <cstdio>
#include <string>

// The tool's own texts: what each verb takes, with one example each.

// The exit status of every usage error of the tool.
inline constexpr int usageErrorStatus = 2;

// Every verb's synopsis and example.
void printUsage(std::FILE* out);

// One verb's synopsis, what its words mean, and its example; false for a
// name that is no verb.
bool printVerbUsage(const char* verb, std::FILE* out);

// "soi-table VERB: message", then the verb's synopsis, on standard error;
// returns the exit status of a usage error.
int verbUsageError(const char* verb, const std::string& message);
