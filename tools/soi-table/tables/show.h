#pragma once

#include "grammar/verb_options.h"

// Prints one stored value (code given) or every "CODE value" line of one
// record. Returns 0, or 1 when the table or record is not there.
int runShow(const VerbArguments& arguments);
