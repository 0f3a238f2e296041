#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis_measure.h"
#include "compare/place_selection.h"
#include "data/tax_years.h"
#include "analysis/place_ranking.h"
#include "output/shown_text.h"

// The one grammar of every verb: "soi-table VERB" then its options and
// operands in any order, "--name value" or "--name=value", the last of a
// repeated option winning, "--" ending the options. Every word is judged
// here, before a verb runs, so that a usage error never follows output.

enum VerbOption : unsigned {
    optionYear = 1u << 0,
    optionTables = 1u << 1,
    optionMeasure = 1u << 2,
    optionSpanish = 1u << 3,
    optionFormat = 1u << 4,
    optionBand = 1u << 5,
    optionShare = 1u << 6,
    optionTop = 1u << 7,
    optionBottom = 1u << 8,
    optionDollarsOf = 1u << 9,
    optionChange = 1u << 10,
    optionPercent = 1u << 11,
    optionWithTies = 1u << 12,
    optionMap = 1u << 13,
    optionForce = 1u << 14,
    optionCommit = 1u << 15,
};

enum class OutputFormat { text, tsv, csv, json, svg, html };

// What an operand is, which says how it is read and checked.
enum class OperandKind {
    place,        // a state, or a state and a ZIP code: "CA", "CA:90210", "CA 90210"
    inputFile,    // a file read through once, taken as given; "-" is standard input
    outputFile,   // a file written whole, taken as given; "-" is standard output
    tableFile,    // a table file, read in place beside its record: never "-"
    tableOutput,  // the table file to write, which goes beside a record: never "-"
    folder,       // a folder, taken as given: never "-"
    state,        // a state abbreviation alone, in either case
    recordZip,    // a stored ZIP number: 0 (the state total) to 99999 (the remainder)
    band,         // 1 to 6
    storedCode,   // a catalogue code of the year, in either case
    yearPlace,    // a place, or a bare ZIP code, either with "@YEAR" or without: "CA@2022", "90210"
    rankScope,    // a state, "US" (every ZIP code) or "states" (the state totals)
    tableScope,   // a rank scope, or "-": places read one a line from standard input
};

struct OperandRule {
    const char* word;   // in the synopsis: "PLACE_A"
    const char* name;   // before a message of its own: "place A", or empty
    OperandKind kind;
    bool optional = false;   // only the last operands may be
    const char* meaning = "";   // for the verb's usage, or empty
};

// One operand as read: its text, and what it names.
struct Operand {
    std::string text;
    PlaceSelection place;      // of a place or a state
    std::int32_t number = 0;   // of a ZIP or a band
    std::int32_t measureIndex = -1;   // of a code: its catalogue position
    const TaxYear* year = nullptr;    // of a place: its "@YEAR", or the verb's year
    bool bareZip = false;             // a ZIP code alone: its state is the one the table holds it under
    RankScope scope = RankScope::country;   // of a rank scope; a state's place is in place
    bool fromInput = false;           // of a table scope: "-"
    AnalysisMeasure measure{};        // --measure placed in this place's year
};

struct VerbRule;

struct VerbArguments {
    const VerbRule* verb = nullptr;  // the one being read
    const TaxYear* year = nullptr;   // the given one, or the latest
    bool yearGiven = false;          // by --year
    std::string tables;              // empty: the build's folder
    AnalysisMeasure measure;         // of --measure in the year: a column, the derived average or a ratio
    std::vector<std::string> measureTexts;   // every --measure, in order, for a verb that takes several
    std::vector<AnalysisMeasure> measures;   // those placed in the year; the default's alone without any
    AnalysisMeasure changeFromMeasure;       // --measure placed in --change's year A
    std::int32_t band = 0;           // of --band: 1 to 6; 0 when not given
    bool allBandsOnly = false;       // --band all
    bool share = false;
    std::size_t limit = 10;          // of --top or --bottom; every place for "all"
    bool fromBottom = false;
    const TaxYear* dollarsOf = nullptr;   // of --dollars-of, or null
    const TaxYear* changeFrom = nullptr;  // of --change A..B: year A, or null; year B is year
    bool percent = false;
    bool withTies = false;
    bool map = false;
    OutputFormat format = OutputFormat::text;
    bool spanish = false;
    bool force = false;
    std::string commit;              // of --commit: a full commit id; empty when not given
    std::vector<Operand> operands;   // those given, in order
};

// The options' values as given, before any verb's own rules read them:
// the last value of each, "" for one left out.
struct GivenOptions {
    unsigned given = 0;   // the VerbOption bits given
    std::string year, measure, format, band, top, bottom, dollarsOf, change;
};

// The usage problems met while reading; the first is the one reported.
struct UsageProblems {
    std::string first;
    void operator()(const std::string& message);   // an empty message is none
};

// rank's own rules: --share (of N1 unless --measure names another),
// --percent, --with-ties, --map, --top or --bottom; and --map's need of the
// scope states.
void readRankRules(const GivenOptions& options, VerbArguments& out, UsageProblems& fail);
void readMapRule(const VerbArguments& out, UsageProblems& fail);
// record's: --commit a full commit id, alone.
void readRecordRules(const GivenOptions& options, VerbArguments& out, UsageProblems& fail);

// What the words after the verb ask for.
struct VerbRequest {
    bool help = false;      // "-h" or "--help" anywhere before "--"
    bool version = false;   // "-V" or "--version" likewise
    std::string problem;    // the first usage error, or empty
};

// Reads arguments[first ...] for the verb: its options, then its operands
// against its rules, all checked (the year, the format, the measure code
// against the year's catalogue, each place, number and code).
// A table scope of "-" is read by the verb, line by line.
VerbRequest readVerbArguments(const VerbRule& verb, int count, char** arguments, int first, VerbArguments& out);

// Whether a word is one of the options that every verb and the tool itself
// take.
bool isHelpOption(const char* word);
bool isVersionOption(const char* word);

// An option's name as the usage shows it: "--year YEAR", "--spanish".
std::string optionSynopsis(VerbOption option);

// The option's line of explanation, and its value's word, for the usage.
const char* optionMeaning(VerbOption option);

// The --measure text placed in a year's catalogue; the problem, or empty.
std::string readMeasure(const std::string& text, const TaxYear& year, AnalysisMeasure& measure);

// A place, a bare ZIP code or either with "@YEAR", as compare takes it; the
// problem, or empty.
std::string readYearPlace(const TaxYear& year, Operand& operand);

// "text|tsv|csv|json".
std::string formatNames(std::span<const OutputFormat> formats, const char* between);
