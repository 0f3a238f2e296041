#pragma once

#include "verb_options.h"

// The questions beyond the window's comparison; the arguments are read and
// sound. Exit status 0 done, 1 the data or the files say no.

int runZips(const VerbArguments& arguments);
int runRank(const VerbArguments& arguments);
