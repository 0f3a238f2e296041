#pragma once

#include <span>

#include "grammar/verb_rule.h"

// Every verb of the tool, in the order its usage lists them.
std::span<const VerbRule> verbRules();

// The verb of that name, or null.
const VerbRule* findVerb(const char* name);
