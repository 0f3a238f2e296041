#pragma once

// The whole tool on one argument vector (arguments[0] the tool's own name):
// the verb's result on standard output and its exit status, 0 done, 1 the
// data or the files say no, 2 a usage error with one line naming it.
int runCommandLine(int count, char** arguments);
