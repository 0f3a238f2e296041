#include "grammar/command_line.h"

#include <cstdio>
#include <string>

#include "output/standard_output.h"
#include "grammar/verb_options.h"
#include "grammar/verb_table.h"
#include "grammar/tool_version.h"
#include "grammar/verb_usage.h"

static constexpr int verbArgument = 1;

static std::string verbList() {
    std::string names;
    for (const VerbRule& verb : verbRules()) names += (names.empty() ? "" : ", ") + std::string(verb.name);
    return names;
}

int runCommandLine(int count, char** arguments) {
    if (count <= verbArgument) return toolUsageError("no verb (" + verbList() + ")");
    const char* word = arguments[verbArgument];
    if (isHelpOption(word)) {
        printUsage(verbRules(), stdout);
        return standardOutputStatus(0);
    }
    if (isVersionOption(word)) {
        printVersion(stdout);
        return standardOutputStatus(0);
    }
    const VerbRule* verb = findVerb(word);
    if (verb == nullptr)
        return toolUsageError((word[0] == '-' ? "the verb comes first, not " : "unknown verb ") +
                              quotedWord(word) + " (" + verbList() + ")");
    VerbArguments verbArguments;
    const VerbRequest request = readVerbArguments(*verb, count, arguments, verbArgument + 1, verbArguments);
    if (request.help) {
        printVerbUsage(*verb, stdout);
        return standardOutputStatus(0);
    }
    if (request.version) {
        printVersion(stdout);
        return standardOutputStatus(0);
    }
    if (!request.problem.empty()) return verbUsageError(*verb, request.problem);
    return standardOutputStatus(verb->run(verbArguments));
}
