#pragma once

// The comparison from the command line, through the window's own pure code.
// Each takes the whole argument vector; the verb is arguments[1]. Exit
// status 0 on success, 1 when the data says no (the window's status text on
// standard error), 2 for a usage error.

int runCompare(int count, char** arguments);
int runExport(int count, char** arguments);
int runMeasures(int count, char** arguments);
