#include "grammar/verb_usage.h"

#include <string_view>

#include "grammar/verb_rule.h"
#include "grammar/year_argument.h"

static constexpr std::size_t synopsisWidth = 100;
static constexpr int wordColumn = 12;
static constexpr char exitStatuses[] =
    "Exit status: 0 done; 1 the data or the files say no (one line on standard error says why);\n"
    "2 a usage error.\n";

static std::string bracketed(std::string_view word) {
    std::string text(1, '[');
    text.append(word);
    text += ']';
    return text;
}

static std::string synopsis(const VerbRule& verb) {
    std::vector<std::string> words;
    for (unsigned option = verb.options; option != 0; option &= option - 1) {
        const VerbOption one = VerbOption(option & ~(option - 1));
        words.push_back(one == optionFormat ? "--format " + formatNames(verb.formats, "|") : optionSynopsis(one));
        if ((verb.required & one) == 0) words.back() = bracketed(words.back());
    }
    for (const OperandRule& operand : verb.operands)
        words.push_back(operand.optional ? bracketed(operand.word) : operand.word);
    const std::string lead = "soi-table " + std::string(verb.name);
    std::string text = lead, line = lead;
    for (const std::string& word : words) {
        // "usage: " comes before the first line.
        if (line.size() + 1 + word.size() + 7 > synopsisWidth && line.size() > lead.size()) {
            line = std::string(lead.size(), ' ');
            text += "\n       " + line;
        }
        line += " " + word;
        text += " " + word;
    }
    return text;
}

// A word and its meaning, the meaning's later lines under its first.
static void printMeaning(std::FILE* out, std::string_view word, std::string_view meaning) {
    if (meaning.empty()) return;
    std::fprintf(out, "  %-*.*s", wordColumn, int(word.size()), word.data());
    // A word as wide as its column has its meaning on the next line.
    if (word.size() >= std::size_t(wordColumn)) std::fprintf(out, "\n  %*s", wordColumn, "");
    for (std::size_t start = 0;;) {
        const std::size_t end = meaning.find('\n', start);
        const std::string_view line = meaning.substr(start, end - start);
        std::fprintf(out, "%.*s\n", int(line.size()), line.data());
        if (end == std::string_view::npos) break;
        start = end + 1;
        std::fprintf(out, "  %*s", wordColumn, "");
    }
}

void printUsage(std::span<const VerbRule> verbs, std::FILE* out) {
    const char* lead = "usage: ";
    for (const VerbRule& verb : verbs) {
        std::fprintf(out, "%s%s\n", lead, synopsis(verb).c_str());
        std::fprintf(out, "         e.g. soi-table %s\n", verb.example);
        lead = "       ";
    }
    std::fprintf(out, "       soi-table --version\n");
    std::fprintf(out, "YEAR: %s. Options and operands in any order; --opt value or --opt=value;\n"
                      "-- ends the options. soi-table VERB --help says what a verb takes.\n%s",
                 knownYearsText().c_str(), exitStatuses);
}

void printVerbUsage(const VerbRule& verb, std::FILE* out) {
    std::fprintf(out, "usage: %s\n%s\n", synopsis(verb).c_str(), verb.summary);
    for (const OperandRule& operand : verb.operands) printMeaning(out, operand.word, operand.meaning);
    for (unsigned option = verb.options; option != 0; option &= option - 1) {
        const VerbOption one = VerbOption(option & ~(option - 1));
        const std::string name = optionSynopsis(one).substr(0, optionSynopsis(one).find(' '));
        if (one == optionFormat) {
            printMeaning(out, name, verb.formatMeaning);
        } else if (one == optionYear && (verb.required & one) == 0) {
            printMeaning(out, name, std::string(optionMeaning(one)) + "; the latest by default");
        } else {
            printMeaning(out, name, optionMeaning(one));
        }
    }
    std::fprintf(out, "%s%sexample: soi-table %s\n", verb.notes, exitStatuses, verb.example);
}

int verbUsageError(const VerbRule& verb, const std::string& message) {
    std::fprintf(stderr, "soi-table %s: %s\nTry 'soi-table %s --help'.\n", verb.name, message.c_str(), verb.name);
    return usageErrorStatus;
}

int toolUsageError(const std::string& message) {
    std::fprintf(stderr, "soi-table: %s\nTry 'soi-table --help'.\n", message.c_str());
    return usageErrorStatus;
}
