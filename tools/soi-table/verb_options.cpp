#include "verb_options.h"

#include <cstring>
#include <string_view>

#include "ascii_text.h"
#include "place_argument.h"
#include "utf8_text.h"
#include "verb_table.h"
#include "year_argument.h"

struct OptionRule {
    const char* name;
    VerbOption option;
    const char* valueWord;   // null: a switch
    const char* meaning;
};

static constexpr OptionRule optionRules[] = {
    {"--year", optionYear, "YEAR", "a year that soi-table years lists"},
    {"--tables", optionTables, "DIR",
     "the folder of the table files (soiYEAR.bin); the build's build/tables by default.\n"
     "The copy says IRS SOI only where the folder's table-source.txt says published."},
    {"--measure", optionMeasure, "CODE",
     "a code that soi-table measures lists, in either case; derived (the default) for the\n"
     "average wages per wage return"},
    {"--spanish", optionSpanish, nullptr, "the texts in Spanish"},
    {"--format", optionFormat, "FORMAT", ""},
};

static constexpr std::size_t longestShownWord = 80;
static constexpr char ellipsis[] = "\u2026";

// Only the full name matches, so a shortened form such as --tab is an unknown option.
static const OptionRule* findOption(std::string_view name) {
    for (const OptionRule& rule : optionRules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// Takes a single option bit, not a mask of several: the comparison is for equality, and a
// combination would end at the fallback row.
static const OptionRule& ruleOf(VerbOption option) {
    for (const OptionRule& rule : optionRules)
        if (rule.option == option) return rule;
    return optionRules[0];
}

bool isHelpOption(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

bool isVersionOption(const char* word) {
    return std::strcmp(word, "--version") == 0 || std::strcmp(word, "-V") == 0;
}

std::string quotedWord(const std::string& word) {
    // The way through UTF-16 also replaces malformed bytes with U+FFFD, so what is printed is
    // well-formed UTF-8 whatever was typed.
    std::u16string text = utf16FromUtf8(word);
    // A line end or another control character would make the one line two.
    for (char16_t& unit : text)
        if (unit < 0x20 || unit == 0x7F) unit = u'\uFFFD';
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // A surrogate pair counts as one character and is cut out whole; half a pair would be
        // converted to U+FFFD.
        const std::size_t length = text[at] >= 0xD800 && text[at] < 0xDC00 && at + 1 < text.size() ? 2 : 1;
        // The last place goes to the ellipsis only if more text follows: 80 characters are shown
        // in full, 81 as the first 79 and the ellipsis.
        if (characters == longestShownWord - 1 && at + length < text.size()) {
            shown += ellipsis;
            break;
        }
        shown += utf8FromUtf16(text.substr(at, length));
        at += length;
    }
    return "\"" + shown + "\"";
}

std::string optionSynopsis(VerbOption option) {
    const OptionRule& rule = ruleOf(option);
    return rule.valueWord == nullptr ? rule.name : std::string(rule.name) + " " + rule.valueWord;
}

const char* optionMeaning(VerbOption option) { return ruleOf(option).meaning; }

// These names are both what --format is compared with and what messages list, so the accepted and
// the advertised spellings agree.
static const char* formatName(OutputFormat format) {
    switch (format) {
    case OutputFormat::text: return "text";
    case OutputFormat::tsv: return "tsv";
    case OutputFormat::csv: return "csv";
    case OutputFormat::json: return "json";
    case OutputFormat::svg: return "svg";
    }
    return "";
}

std::string formatNames(std::span<const OutputFormat> formats, const char* between) {
    std::string names;
    // The separator goes before each name but the first, so an empty list gives an empty string.
    for (const OutputFormat format : formats) names += (names.empty() ? "" : between) + std::string(formatName(format));
    return names;
}

// An operand's text read as its kind; the problem without the operand's
// name, or empty.
static std::string readOperand(OperandKind kind, const TaxYear& year, Operand& operand) {
    switch (kind) {
    case OperandKind::place: return readPlace(operand.text, operand.place);
    case OperandKind::path: return {};
    case OperandKind::state: return readState(operand.text, operand.place);
    case OperandKind::recordZip:
        if (!readWholeNumber(operand.text, 0, 99999, operand.number))
            return "ZIP " + quotedWord(operand.text) + " is not a number from 0 (the state total) to 99999";
        return {};
    case OperandKind::band:
        if (!readWholeNumber(operand.text, 1, 6, operand.number))
            return "band " + quotedWord(operand.text) + " is not a number from 1 to 6";
        return {};
    case OperandKind::storedCode: {
        const std::int64_t position =
            findMeasureCode(year.catalogue, year.measureCount, utf16FromUtf8(asciiUpper(operand.text)));
        if (position < 0) return "no measure " + quotedWord(operand.text) + " in " + std::to_string(year.year);
        operand.measureIndex = std::int32_t(position);
        return {};
    }
    }
    return {};
}

// The --measure text as a measure index of the year: -1 for the derived
// average, which the catalogue does not hold.
static bool readMeasure(const std::string& text, const TaxYear& year, std::int32_t& measureIndex) {
    const std::string code = asciiUpper(text);
    if (code == asciiUpper(derivedMeasureCode)) {
        measureIndex = -1;
        return true;
    }
    const std::int64_t position = findMeasureCode(year.catalogue, year.measureCount, utf16FromUtf8(code));
    measureIndex = std::int32_t(position);
    return position >= 0;
}

VerbRequest readVerbArguments(const VerbRule& verb, int count, char** arguments, int first, VerbArguments& out) {
    VerbRequest request;
    const auto fail = [&request](const std::string& message) {
        if (request.problem.empty()) request.problem = message;
    };
    // The last value of each option, "" when it was not given.
    std::string yearText, measureText, formatText;
    unsigned given = 0;
    bool optionsEnded = false;
    for (int i = first; i < count; ++i) {
        const std::string_view word = arguments[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            out.operands.push_back({std::string(word), {}, 0, -1});
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (isHelpOption(arguments[i])) {
            request.help = true;
            continue;
        }
        if (isVersionOption(arguments[i])) {
            request.version = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name(word.substr(0, equals));
        const OptionRule* rule = findOption(name);
        if (rule == nullptr) {
            fail("unknown option " + quotedWord(name));
            continue;
        }
        if ((verb.options & rule->option) == 0) {
            fail(std::string(verb.name) + " takes no option " + name);
            continue;
        }
        if (rule->valueWord == nullptr) {
            if (equals != std::string_view::npos) fail(name + " takes no value");
            given |= rule->option;
            continue;
        }
        std::string value;
        if (equals != std::string_view::npos)
            value = word.substr(equals + 1);
        else if (i + 1 < count)
            value = arguments[++i];
        // An empty value ("--format=", or "" from an unset shell variable)
        // would otherwise pass for the option left out.
        if (value.empty()) {
            fail(name + " needs a value");
            continue;
        }
        given |= rule->option;
        switch (rule->option) {
        case optionYear: yearText = value; break;
        case optionTables: out.tables = value; break;
        case optionMeasure: measureText = value; break;
        case optionFormat: formatText = value; break;
        case optionSpanish: break;
        }
    }

    out.spanish = (given & optionSpanish) != 0;
    out.yearGiven = (given & optionYear) != 0;
    out.year = &latestTaxYear();
    if (out.yearGiven) {
        const TaxYear* year = findTaxYear(knownYear(yearText.c_str()));
        if (year != nullptr)
            out.year = year;
        else
            fail("no tax year " + quotedWord(yearText) + " (" + knownYearsText() + ")");
    }
    for (unsigned option = verb.required & ~given; option != 0; option &= option - 1)
        fail("missing " + optionSynopsis(VerbOption(option & ~(option - 1))));
    if (!verb.formats.empty()) {
        out.format = verb.formats.front();
        if (!formatText.empty()) {
            bool known = false;
            for (const OutputFormat format : verb.formats)
                if (formatText == formatName(format)) {
                    out.format = format;
                    known = true;
                }
            if (!known)
                fail("unknown format " + quotedWord(formatText) + " (" + formatNames(verb.formats, ", ") + ")");
        }
    }
    if (!measureText.empty() && !readMeasure(measureText, *out.year, out.measureIndex))
        fail("no measure " + quotedWord(measureText) + " in " + std::to_string(out.year->year));

    const std::size_t rules = verb.operands.size();
    for (std::size_t i = 0; i < out.operands.size(); ++i) {
        if (i >= rules) {
            fail("extra operand " + quotedWord(out.operands[i].text));
            break;
        }
        const std::string problem = readOperand(verb.operands[i].kind, *out.year, out.operands[i]);
        const char* name = verb.operands[i].name;
        if (!problem.empty()) fail(name[0] == '\0' ? problem : std::string(name) + ": " + problem);
    }
    for (std::size_t i = out.operands.size(); i < rules; ++i)
        if (!verb.operands[i].optional) {
            fail("missing " + std::string(verb.operands[i].word));
            break;
        }
    return request;
}
