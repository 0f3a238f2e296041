#pragma once

#include <string>

// The year of a --year argument: one the years table knows, or 0.
int knownYear(const char* text);

// The years the table knows, "2022, 2023", for a message.
std::string knownYearsText();
