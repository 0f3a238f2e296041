#include "verb_options.h"

#include <cstring>
#include <string_view>

#include "year_argument.h"

struct OptionRule {
    const char* name;
    VerbOption option;
    bool takesValue;
};

static constexpr OptionRule optionRules[] = {
    {"--year", optionYear, true},       {"--tables", optionTables, true}, {"--measure", optionMeasure, true},
    {"--spanish", optionSpanish, false}, {"--format", optionFormat, true},
};

static const OptionRule* findOption(std::string_view name) {
    for (const OptionRule& rule : optionRules)
        if (name == rule.name) return &rule;
    return nullptr;
}

static std::string store(VerbOption option, const std::string& value, VerbOptions& options) {
    switch (option) {
    case optionYear:
        options.year = knownYear(value.c_str());
        if (options.year == 0) return "no tax year " + value + " (" + knownYearsText() + ")";
        break;
    case optionTables: options.tables = value; break;
    case optionMeasure: options.measure = value; break;
    case optionFormat: options.format = value; break;
    case optionSpanish: options.spanish = true; break;
    }
    return {};
}

std::string readVerbOptions(int count, char** arguments, int first, unsigned accepted, VerbOptions& options) {
    bool optionsEnded = false;
    for (int i = first; i < count; ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.operands.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const OptionRule* rule = findOption(name);
        if (rule == nullptr || (accepted & rule->option) == 0) return "unknown option " + std::string(name);
        std::string value;
        if (!rule->takesValue) {
            if (equals != std::string_view::npos) return std::string(name) + " takes no value";
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < count) {
            value = arguments[++i];
        }
        // An empty value ("--format=", or "" from an unset shell variable)
        // would otherwise pass for the option left out.
        if (rule->takesValue && value.empty()) return std::string(name) + " needs a value";
        std::string problem = store(rule->option, value, options);
        if (!problem.empty()) return problem;
    }
    return {};
}

bool asksForHelp(int count, char** arguments, int first) {
    for (int i = first; i < count; ++i) {
        if (std::strcmp(arguments[i], "--") == 0) return false;
        if (std::strcmp(arguments[i], "--help") == 0 || std::strcmp(arguments[i], "-h") == 0) return true;
    }
    return false;
}
