#pragma once

#include "verb_options.h"

// The comparison from the command line, through the window's own pure code.
// Exit status 0 on success, 1 when the data says no (the window's status
// text on standard error); the arguments are read and sound.

int runCompare(const VerbArguments& arguments);
int runExport(const VerbArguments& arguments);
int runMeasures(const VerbArguments& arguments);
