#include "grammar/verb_options.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "output/ascii_text.h"
#include "chart/svg_chart.h"
#include "data/table_record_format.h"
#include "grammar/place_argument.h"
#include "locale/utf8_text.h"
#include "output/stream_operand.h"
#include "grammar/verb_rule.h"
#include "grammar/year_argument.h"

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
     "average wages per wage return; or an amount per count, A00100/N1 (in dollars, two decimals)"},
    {"--spanish", optionSpanish, nullptr, "the texts in Spanish"},
    {"--format", optionFormat, "FORMAT", ""},
    {"--band", optionBand, "BAND",
     "one income band, 1 to 6 (6 is 200,000+), or all for the six together; without it rank\n"
     "takes all six together and table writes a row for each band"},
    {"--share", optionShare, nullptr,
     "rank by the band's share of the place's value over all bands, in percent; needs --band\n"
     "and a count or an amount (N1 when --measure is not given)"},
    {"--top", optionTop, "K", "the K highest places (the top 10 by default), or all"},
    {"--bottom", optionBottom, "K", "the K lowest places instead, lowest first"},
    {"--dollars-of", optionDollarsOf, "YEAR",
     "every dollar amount (and a ratio's amount) of another year in this year's dollars, by the\n"
     "CPI-U annual averages; counts are not converted"},
    {"--change", optionChange, "YEAR_A..YEAR_B",
     "rank by the change of the measure from year A to year B (B \u2212 A), both years' values\n"
     "beside it; a place without a value in either year is left out"},
    {"--percent", optionPercent, nullptr, "with --change, the change in percent of year A's value"},
    {"--with-ties", optionWithTies, nullptr,
     "go on past --top or --bottom to the last place that shares the rank of the last one shown"},
    {"--map", optionMap, nullptr,
     "with states and --format svg: every state as a square of a tile map, coloured by its value"},
    {"--force", optionForce, nullptr, "write the table over a file that is no table of the year"},
    {"--commit", optionCommit, "ID",
     "name in the record the full commit of the sources its tables are released from, every\n"
     "entry kept; no table is recorded again"},
};

static constexpr char noFolderProblem[] = "a folder is named by its path, never by - (standard input or output)";

static std::string noTaxYearProblem(const std::string& text) {
    return "no tax year " + quotedWord(text) + " (" + knownYearsText() + ")";
}

// "band "9" is not a number from 1 to 6", then what else the option takes.
static std::string bandProblem(const std::string& text, const char* orElse) {
    return "band " + quotedWord(text) + " is not a number from 1 to " + std::to_string(bandCount) + orElse;
}

static const OptionRule* findOption(std::string_view name) {
    for (const OptionRule& rule : optionRules)
        if (name == rule.name) return &rule;
    return nullptr;
}

static const OptionRule& ruleOf(VerbOption option) {
    for (const OptionRule& rule : optionRules)
        if (rule.option == option) return rule;
    return optionRules[0];
}

bool isHelpOption(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

bool isVersionOption(const char* word) {
    return std::strcmp(word, "--version") == 0 || std::strcmp(word, "-V") == 0;
}

std::string optionSynopsis(VerbOption option) {
    const OptionRule& rule = ruleOf(option);
    return rule.valueWord == nullptr ? rule.name : std::string(rule.name) + " " + rule.valueWord;
}

const char* optionMeaning(VerbOption option) { return ruleOf(option).meaning; }

static const char* formatName(OutputFormat format) {
    switch (format) {
    case OutputFormat::text: return "text";
    case OutputFormat::tsv: return "tsv";
    case OutputFormat::csv: return "csv";
    case OutputFormat::json: return "json";
    case OutputFormat::svg: return "svg";
    case OutputFormat::html: return "html";
    }
    return "";
}

std::string formatNames(std::span<const OutputFormat> formats, const char* between) {
    std::string names;
    for (const OutputFormat format : formats) names += (names.empty() ? "" : between) + std::string(formatName(format));
    return names;
}

std::string readYearPlace(const TaxYear& year, Operand& operand) {
    std::string text = operand.text;
    operand.year = &year;
    const std::size_t at = text.rfind('@');
    if (at != std::string::npos) {
        const std::string yearText(trimmedSpaces(std::string_view(text).substr(at + 1)));
        operand.year = findTaxYear(knownYear(yearText.c_str()));
        if (operand.year == nullptr) return noTaxYearProblem(yearText);
        text.resize(at);
    }
    const std::string_view place = trimmedSpaces(text);
    if (place.empty() || place[0] < '0' || place[0] > '9') return readPlace(text, operand.place);
    // A ZIP code alone: its state comes from the table, once it is open.
    std::int32_t zip = 0;
    if (place.size() != zipLength || !readWholeNumber(place, 0, remainderZip, zip))
        return "ZIP " + quotedWord(std::string(place)) + " is not five digits";
    if (isReservedZip(zip)) return "ZIP " + quotedWord(std::string(place)) + " is reserved (give a state for its total)";
    operand.bareZip = true;
    operand.number = zip;
    return {};
}

static std::string readRankScope(Operand& operand) {
    const std::string scope = asciiUpper(trimmedSpaces(operand.text));
    if (scope == "US") {
        operand.scope = RankScope::country;
        return {};
    }
    if (scope == "STATES") {
        operand.scope = RankScope::states;
        return {};
    }
    operand.scope = RankScope::state;
    const std::string problem = readState(operand.text, operand.place);
    return problem.empty() ? problem : problem + " (a state, US or states)";
}

// An operand's text read as its kind; the problem without the operand's
// name, or empty.
static std::string readOperand(OperandKind kind, const TaxYear& year, Operand& operand) {
    switch (kind) {
    case OperandKind::place: return readPlace(operand.text, operand.place);
    case OperandKind::yearPlace: return readYearPlace(year, operand);
    case OperandKind::rankScope: return readRankScope(operand);
    case OperandKind::inputFile:
    case OperandKind::outputFile: return {};
    case OperandKind::tableFile:
        if (isStandardStream(operand.text))
            return "a table is read in place from its file, never from standard input (-)";
        return {};
    case OperandKind::tableOutput:
        if (isStandardStream(operand.text))
            return "a table is written to a file of its own, never to standard output (-)";
        return {};
    case OperandKind::folder:
        if (isStandardStream(operand.text)) return noFolderProblem;
        return {};
    case OperandKind::tableScope:
        operand.fromInput = isStandardStream(trimmedSpaces(operand.text));
        return operand.fromInput ? std::string() : readRankScope(operand);
    case OperandKind::state: return readState(operand.text, operand.place);
    case OperandKind::recordZip:
        if (!readWholeNumber(trimmedSpaces(operand.text), 0, 99999, operand.number))
            return "ZIP " + quotedWord(operand.text) + " is not a number from 0 (the state total) to 99999";
        return {};
    case OperandKind::band:
        if (!readWholeNumber(operand.text, 1, bandCount, operand.number)) return bandProblem(operand.text, "");
        return {};
    case OperandKind::storedCode: {
        const std::int64_t position =
            findMeasureCodeText(year.catalogue, year.measureCount, asciiUpper(operand.text));
        if (position < 0) return "no measure " + quotedWord(operand.text) + " in " + std::to_string(year.year);
        operand.measureIndex = std::int32_t(position);
        return {};
    }
    }
    return {};
}

std::string readMeasure(const std::string& text, const TaxYear& year, AnalysisMeasure& measure) {
    std::string word;
    switch (readAnalysisMeasure(text, unloadedTable(year), measure, word)) {
    case MeasureProblem::none: return {};
    case MeasureProblem::unknownCode: return "no measure " + quotedWord(word) + " in " + std::to_string(year.year);
    case MeasureProblem::notAmountPerCount:
        return "measure " + quotedWord(word) + " is no amount per count (an A code over an N code, as A00100/N1)";
    }
    return {};
}

// A count of places to show, from 1.
static constexpr std::int32_t largestLimit = std::numeric_limits<std::int32_t>::max();
static constexpr char everyPlaceWord[] = "all";
static bool readLimit(const std::string& text, std::size_t& limit) {
    if (asciiUpper(text) == asciiUpper(everyPlaceWord)) {
        limit = std::numeric_limits<std::size_t>::max();
        return true;
    }
    std::int32_t number = 0;
    if (!readWholeNumber(text, 1, largestLimit, number)) return false;
    limit = std::size_t(number);
    return true;
}

static constexpr char allBandsWord[] = "all";
static constexpr char shareMeasureCode[] = "N1";
static constexpr char changeYearsSeparator[] = "..";

// "2022..2023": two different years of the years table; year B is the
// verb's year, whose catalogue the measure is read in first.
static bool readChange(const std::string& text, VerbArguments& out) {
    const std::size_t at = text.find(changeYearsSeparator);
    if (at == std::string::npos) return false;
    const std::string from(trimmedSpaces(std::string_view(text).substr(0, at)));
    const std::string to(trimmedSpaces(std::string_view(text).substr(at + std::strlen(changeYearsSeparator))));
    const TaxYear* yearA = findTaxYear(knownYear(from.c_str()));
    const TaxYear* yearB = findTaxYear(knownYear(to.c_str()));
    if (yearA == nullptr || yearB == nullptr || yearA == yearB) return false;
    out.changeFrom = yearA;
    out.year = yearB;
    return true;
}

static std::string changeProblem(const std::string& text) {
    return "--change " + quotedWord(text) + " is not two tax years YEAR_A..YEAR_B (" + knownYearsText() + ")";
}

void UsageProblems::operator()(const std::string& message) {
    if (first.empty()) first = message;
}

void readRankRules(const GivenOptions& options, VerbArguments& out, UsageProblems& fail) {
    const unsigned given = options.given;
    out.share = (given & optionShare) != 0;
    // A share is of a count or an amount, the returns unless another is given.
    if (out.share && (given & optionMeasure) == 0) fail(readMeasure(shareMeasureCode, *out.year, out.measure));
    if (out.share && out.band == 0) fail("--share needs --band BAND");
    if (out.share && isRatioMeasure(out.measure))
        fail("--share needs a count or an amount, not " + quotedWord(out.measure.code));
    out.percent = (given & optionPercent) != 0;
    if (out.percent && out.changeFrom == nullptr) fail("--percent needs --change YEAR_A..YEAR_B");
    if (out.share && out.changeFrom != nullptr) fail("--change and --share: give one of them");
    out.withTies = (given & optionWithTies) != 0;
    out.map = (given & optionMap) != 0;
    if ((given & optionTop) != 0 && (given & optionBottom) != 0) fail("--top and --bottom: give one of them");
    out.fromBottom = (given & optionBottom) != 0;
    const std::string& limitText = out.fromBottom ? options.bottom : options.top;
    const std::string limitOption = out.fromBottom ? "--bottom " : "--top ";
    if ((given & (optionTop | optionBottom)) != 0 && !readLimit(limitText, out.limit))
        fail(limitOption + quotedWord(limitText) + " is not a whole number from 1 to " + std::to_string(largestLimit));
    else if (out.format == OutputFormat::svg && !out.map && out.limit > mostRankedBars)
        fail(limitOption + limitText + ": an svg chart shows at most " + std::to_string(mostRankedBars) + " places");
}

void readRecordRules(const GivenOptions& options, VerbArguments& out, UsageProblems& fail) {
    if ((options.given & optionCommit) == 0) return;
    if (!isRecordHex(out.commit, recordCommitDigits))
        fail("--commit " + quotedWord(out.commit) + " is not a full commit id (" +
             std::to_string(recordCommitDigits) + " lower-case hexadecimal digits)");
    if ((options.given & optionYear) != 0 || !out.operands.empty())
        fail("--commit: give no --year or PUBLISHED_DIR with it");
}

void readMapRule(const VerbArguments& out, UsageProblems& fail) {
    if (out.map && (out.format != OutputFormat::svg || out.operands.empty() ||
                    out.operands[0].scope != RankScope::states))
        fail("--map needs --format svg and the scope states");
}

// The words as options, their values and operands, each option checked
// against the verb's but none of its values read.
static GivenOptions givenOptions(const VerbRule& verb, int count, char** arguments, int first, VerbArguments& out,
                                 VerbRequest& request, UsageProblems& fail) {
    GivenOptions options;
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
        if (rule == nullptr && (isHelpOption(name.c_str()) || isVersionOption(name.c_str()))) {
            fail(name + " takes no value");
            continue;
        }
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
            options.given |= rule->option;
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
        options.given |= rule->option;
        switch (rule->option) {
        case optionYear: options.year = value; break;
        case optionTables: out.tables = value; break;
        case optionMeasure:
            options.measure = value;
            out.measureTexts.push_back(value);
            break;
        case optionFormat: options.format = value; break;
        case optionBand: options.band = value; break;
        case optionTop: options.top = value; break;
        case optionBottom: options.bottom = value; break;
        case optionDollarsOf: options.dollarsOf = value; break;
        case optionChange: options.change = value; break;
        case optionCommit: out.commit = value; break;
        case optionSpanish:
        case optionShare:
        case optionPercent:
        case optionWithTies:
        case optionMap:
        case optionForce: break;
        }
    }
    return options;
}

VerbRequest readVerbArguments(const VerbRule& verb, int count, char** arguments, int first, VerbArguments& out) {
    VerbRequest request;
    out.verb = &verb;
    UsageProblems fail;
    const GivenOptions options = givenOptions(verb, count, arguments, first, out, request, fail);
    const unsigned given = options.given;
    out.spanish = (given & optionSpanish) != 0;
    out.force = (given & optionForce) != 0;
    if (isStandardStream(out.tables)) fail(std::string("--tables: ") + noFolderProblem);
    out.year = &latestTaxYear();
    out.yearGiven = (given & optionYear) != 0;
    if (out.yearGiven) {
        const TaxYear* year = findTaxYear(knownYear(options.year.c_str()));
        if (year != nullptr)
            out.year = year;
        else
            fail(noTaxYearProblem(options.year));
    }
    if ((given & optionChange) != 0) {
        if ((given & optionYear) != 0) fail("--change and --year: give one of them");
        if (!readChange(options.change, out)) fail(changeProblem(options.change));
    }
    for (unsigned option = verb.required & ~given; option != 0; option &= option - 1)
        fail("missing " + optionSynopsis(VerbOption(option & ~(option - 1))));
    if (!verb.formats.empty()) {
        out.format = verb.formats.front();
        if (!options.format.empty()) {
            bool known = false;
            for (const OutputFormat format : verb.formats)
                if (options.format == formatName(format)) {
                    out.format = format;
                    known = true;
                }
            if (!known)
                fail("unknown format " + quotedWord(options.format) + " (" + formatNames(verb.formats, ", ") + ")");
        }
    }
    // A verb whose places have years of their own finds the measure in each
    // place's year instead.
    bool placesHaveYears = false;
    for (const OperandRule& operand : verb.operands) placesHaveYears |= operand.kind == OperandKind::yearPlace;
    if ((verb.options & optionMeasure) != 0) {
        const std::string problem = readMeasure(options.measure, *out.year, out.measure);
        if (!placesHaveYears) fail(problem);
        if (out.changeFrom != nullptr) fail(readMeasure(options.measure, *out.changeFrom, out.changeFromMeasure));
    }
    // Each --measure of a verb that takes several, in its year.
    for (const std::string& text : out.measureTexts) {
        AnalysisMeasure measure;
        const std::string problem = readMeasure(text, *out.year, measure);
        if (!placesHaveYears) fail(problem);
        out.measures.push_back(measure);
    }
    if (out.measureTexts.empty()) out.measures.push_back(out.measure);
    out.allBandsOnly = (given & optionBand) != 0 && asciiUpper(options.band) == asciiUpper(allBandsWord);
    if ((given & optionBand) != 0 && !out.allBandsOnly && !readWholeNumber(options.band, 1, bandCount, out.band))
        fail(bandProblem(options.band, ", or all"));
    if (verb.rules != nullptr) verb.rules(options, out, fail);
    if ((given & optionDollarsOf) != 0) {
        out.dollarsOf = findTaxYear(knownYear(options.dollarsOf.c_str()));
        if (out.dollarsOf == nullptr)
            fail(noTaxYearProblem(options.dollarsOf));
        else if (out.dollarsOf->consumerPriceIndex <= 0)
            fail("no consumer price index for " + std::to_string(out.dollarsOf->year));
        for (const TaxYear* year : {out.year, out.changeFrom})
            if (!placesHaveYears && year != nullptr && year->consumerPriceIndex <= 0)
                fail("no consumer price index for " + std::to_string(year->year));
    }

    const std::size_t rules = verb.operands.size();
    for (std::size_t i = 0; i < out.operands.size(); ++i) {
        if (i >= rules) {
            fail("extra operand " + quotedWord(out.operands[i].text));
            break;
        }
        Operand& operand = out.operands[i];
        const std::string problem = readOperand(verb.operands[i].kind, *out.year, operand);
        const char* name = verb.operands[i].name;
        if (!problem.empty()) fail(name[0] == '\0' ? problem : std::string(name) + ": " + problem);
        // A place of its own year takes the measure of that year, which must
        // have it; the message names the code and the year.
        if (problem.empty() && verb.operands[i].kind == OperandKind::yearPlace) {
            fail(readMeasure(options.measure, *operand.year, operand.measure));
            // Without its year's index an amount could not be converted.
            if (out.dollarsOf != nullptr && operand.year->consumerPriceIndex <= 0)
                fail("no consumer price index for " + std::to_string(operand.year->year));
        }
    }
    for (std::size_t i = out.operands.size(); i < rules; ++i)
        if (!verb.operands[i].optional) {
            fail("missing " + std::string(verb.operands[i].word));
            break;
        }
    if (verb.operandRules != nullptr) verb.operandRules(out, fail);
    request.problem = fail.first;
    return request;
}
