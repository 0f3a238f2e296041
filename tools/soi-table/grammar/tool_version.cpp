#include "grammar/tool_version.h"

// A file of its own, built once per tool: a release's names its commit in
// FW_VERSION, and the everyday tool, which makes the tables, does not, so
// that a commit does not build it anew.
void printVersion(std::FILE* out) { std::fprintf(out, "soi-table %s\n", FW_VERSION); }
