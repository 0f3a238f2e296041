#include "grammar/verb_table.h"

#include <cstring>

#include "analysis_verbs.h"
#include "chart/svg_chart.h"
#include "tables/check.h"
#include "comparison_verbs.h"
#include "convert/convert.h"
#include "tables/show.h"
#include "synth/synth.h"
#include "tables/table_record_verbs.h"
#include "tables/tax_year_lines.h"

static int runYears(const VerbArguments&) {
    printTaxYearLines();
    return 0;
}

static const char* operandText(const VerbArguments& arguments, std::size_t i) {
    return arguments.operands[i].text.c_str();
}

static int runConvertVerb(const VerbArguments& arguments) {
    return runConvert(arguments.year->year, operandText(arguments, 0), operandText(arguments, 1), arguments.force);
}

static int runCheckVerb(const VerbArguments& arguments) {
    return runCheck(arguments.year->year, operandText(arguments, 0));
}

static int runSynthVerb(const VerbArguments& arguments) {
    return runSynth(arguments.year->year, operandText(arguments, 0));
}

static constexpr OutputFormat compareFormats[] = {OutputFormat::text, OutputFormat::tsv, OutputFormat::csv,
                                                  OutputFormat::json, OutputFormat::svg, OutputFormat::html};
static constexpr OutputFormat exportFormats[] = {OutputFormat::csv, OutputFormat::json};

static constexpr char placeMeaning[] =
    "a state (CA), or a state and a ZIP code (CA:90210, or \"CA 90210\"), in either case, or a\n"
    "ZIP code alone (90210: its state is the one that has it); @YEAR gives it a year of its own\n"
    "(CA@2022, CA:90210@2023), --year or the latest otherwise";

static constexpr OperandRule compareOperands[] = {
    {"PLACE_A", "place A", OperandKind::yearPlace, false, placeMeaning},
    {"PLACE_B", "place B", OperandKind::yearPlace, false, "the same; the third column is B \u2212 A"},
};
static constexpr OperandRule exportOperands[] = {{"PLACE", "place", OperandKind::yearPlace, false, placeMeaning}};
static constexpr OperandRule convertOperands[] = {
    {"IN.csv", "", OperandKind::inputFile, false,
     "the published file of the year, or a stand-in in its layout; - for standard input"},
    {"OUT.bin", "", OperandKind::tableOutput, false,
     "the table to write; an earlier file stays until it is whole, and stays for good where it is\n"
     "no table of the year (unless --force) or is IN.csv itself"},
};
static constexpr OperandRule checkOperands[] = {
    {"FILE.bin", "", OperandKind::tableFile, false, "a table file of the year"},
};
static constexpr OperandRule showOperands[] = {
    {"FILE.bin", "", OperandKind::tableFile, false, "a table file of the year"},
    {"ST", "", OperandKind::state, false, "a state abbreviation, in either case"},
    {"ZIP", "", OperandKind::recordZip, false,
     "a ZIP code, or 0 for the state total, or 99999 for the rest of the state"},
    {"BAND", "", OperandKind::band, false,
     "the income (AGI) band: 1 $1 to $24,999, 2 $25,000 to $49,999, 3 $50,000 to $74,999,\n"
     "4 $75,000 to $99,999, 5 $100,000 to $199,999, 6 $200,000 and over"},
    {"CODE", "", OperandKind::storedCode, true,
     "a code that soi-table measures lists for the year, in either case; without it every code\n"
     "of the record, one \"CODE value\" a line"},
};
static constexpr OperandRule verifyOperands[] = {
    {"FILE.csv", "", OperandKind::inputFile, false,
     "a file that should be the year's published CSV; - for standard input"},
};
static constexpr OperandRule recordOperands[] = {
    {"PUBLISHED_DIR", "", OperandKind::folder, true,
     "the folder of the published files the tables were converted from; without it they are stand-ins"},
};
static constexpr OperandRule synthOperands[] = {
    {"OUT.csv", "", OperandKind::outputFile, false,
     "the file to write, in the published layout; - for standard output"},
};

static constexpr OutputFormat analysisFormats[] = {OutputFormat::text, OutputFormat::csv, OutputFormat::json};
// rank's usage names the number.
static_assert(mostRankedBars == 100);
static constexpr OutputFormat rankFormats[] = {OutputFormat::text, OutputFormat::csv, OutputFormat::json,
                                               OutputFormat::svg};
static constexpr OperandRule zipsOperands[] = {
    {"STATE", "", OperandKind::state, false, "a state abbreviation, in either case"}};
static constexpr OperandRule rankOperands[] = {
    {"SCOPE", "scope", OperandKind::rankScope, false,
     "a state (its ZIP codes), US (every ZIP code of every state) or states (the 51 state totals)"}};

static constexpr OutputFormat tableFormats[] = {OutputFormat::csv, OutputFormat::tsv, OutputFormat::json};
static constexpr OperandRule tableOperands[] = {
    {"SCOPE", "scope", OperandKind::tableScope, false,
     "a state (its ZIP codes), US (every ZIP code of every state), states (the 51 state totals),\n"
     "or - for places read from standard input, one a line as compare takes them (blank lines\n"
     "and lines that begin with # are skipped)"}};
static constexpr OperandRule whereOperands[] = {{"PLACE", "place", OperandKind::yearPlace, false, placeMeaning}};

static constexpr VerbRule verbs[] = {
    {"compare", "The window's comparison of two places, band by band.",
     optionYear | optionTables | optionMeasure | optionSpanish | optionFormat | optionDollarsOf, 0, compareFormats,
     "text (default): the comparison as Copy puts it on the clipboard, LF line ends;\n"
     "tsv: the clipboard's own bytes (CR LF); csv (LF) or json: plain numbers, then all bands\n"
     "together (sums; an average or ratio as the sum of its amounts over the sum of its counts)\n"
     "and pct_difference, (B \u2212 A) / |A| \u00D7 100; svg: a bar chart of the six bands, a\n"
     "standalone SVG file; html: the table that Copy offers spreadsheets, each value cell\n"
     "with its plain number",
     compareOperands,
     "Where the window would leave Copy disabled, its status text goes to standard error, exit 1.\n"
     "On stand-in or unverified tables text, tsv, csv, svg and html say so in one line on standard\n"
     "error; json in \"source\". Two years of different origin are taken for the weaker.\n",
     "compare --measure A00200 CA TX:75001", runCompare},
    {"export",
     "Every measure of one place and year in the six bands, as plain numbers, the derived\n"
     "average first; an empty field (null) where a band has no record.",
     optionYear | optionTables | optionFormat, 0, exportFormats, "csv (default, LF line ends) or json",
     exportOperands, "", "export --format json CA:90210", runExport},
    {"measures",
     "The year's measures as the measure list shows them, each after the code that\n"
     "compare --measure takes.",
     optionYear, 0, {}, "", {}, "", "measures --year 2022", runMeasures},
    {"zips",
     "The state's ZIP codes that have records, in order, each with its number of returns over\n"
     "all six bands (N1 summed; none for a ZIP code lacking a band) and how many of the six\n"
     "bands it has.",
     optionYear | optionTables | optionFormat, 0, analysisFormats,
     "text (default): a header line, then ZIP, returns and bands, a tab between; csv or json", zipsOperands, "",
     "zips DC", runZips},
    {"rank",
     "The places of a scope ranked by a measure, highest first: in one band, or over all six\n"
     "together (sums; an average or ratio as the sum of its amounts over the sum of its counts).",
     optionYear | optionTables | optionMeasure | optionSpanish | optionFormat | optionBand | optionShare |
         optionTop | optionBottom | optionDollarsOf | optionChange | optionPercent | optionWithTies | optionMap,
     0, rankFormats,
     "text (default): a title line, then rank, state, ZIP, place and value, a tab between;\n"
     "csv or json: plain numbers (with --share the share, the band's and all bands' value;\n"
     "with --change year A's and year B's value, then the change);\n"
     "svg: the ranked places as bars in their order (100 at most), a standalone SVG file;\n"
     "with --map the states as a tile map",
     rankOperands,
     "Places whose value is unavailable are left out and counted in one line on standard error.\n"
     "Equal values share a rank and go in key order (by state, then ZIP code); where the cut\n"
     "splits a tie, one line on standard error says how many more places share the last rank.\n",
     "rank --measure A00100/N1 --top 5 CA", runRank, readRankRules, readMapRule},
    {"table",
     "A tidy table of the scope's places: one row per place and band, a column per --measure\n"
     "(give it again for more), so that tables of states, places and years stack.",
     optionYear | optionTables | optionMeasure | optionFormat | optionBand | optionDollarsOf, 0, tableFormats,
     "csv (default): state, zip, year, band, label, then a column per measure named by its code;\n"
     "tsv the same, a tab between; json: one object a line, the measures' codes as keys;\n"
     "an empty field (null) where a value is unavailable",
     tableOperands,
     "Without --band a row for each band a place has; --band all gives one row of all six together\n"
     "(band all), as compare's total row. Places that lack a record asked for have no row for it\n"
     "and are counted in one line on standard error. A bad line of standard input is a usage\n"
     "error naming its number.\n",
     "table --measure N1 --measure A00100 --band all DC", runTable},
    {"states",
     "The states: code, name, FIPS code, and each year's number of ZIP codes with records.",
     optionTables | optionFormat, 0, analysisFormats, "text (default), a tab between; csv or json", {}, "", "states",
     runStates},
    {"where",
     "Where a place stands by a measure, band by band and over all bands: its rank, the number\n"
     "ranked and its percentile among its state's ZIP codes and the country's (a state: among\n"
     "the states), with the quartiles and the median of each.",
     optionYear | optionTables | optionMeasure | optionFormat, 0, analysisFormats,
     "text (default): a title line, a header line, then a line per band and scope, a tab between;\n"
     "csv or json: plain numbers",
     whereOperands,
     "The rank is 1 + the places with a higher value; the percentile the share of the places\n"
     "ranked whose value is at or below the place's. Quartiles and the median lie between the\n"
     "two nearest values, the i-th of n sorted ones at (i \u2212 1) / (n \u2212 1).\n",
     "where --measure A00100/N1 CA:90210", runWhere},
    {"convert", "Makes the year's table file from its published CSV, checking every rule.", optionYear | optionForce,
     optionYear, {}, "", convertOperands, "", "convert --year 2023 data/soi/23zpallagi.csv soi2023.bin",
     runConvertVerb},
    {"check", "Checks every rule of a table file and prints its figures.", optionYear, optionYear, {}, "",
     checkOperands, "", "check --year 2023 build/tables/soi2023.bin", runCheckVerb},
    {"show",
     "One record's stored values as the table holds them: a count, or thousands of dollars\n"
     "for a code that begins with A.",
     optionYear, optionYear, {}, "", showOperands, "", "show --year 2023 build/tables/soi2023.bin CA 90210 6 A00200",
     runShow},
    {"synth", "Writes a synthetic stand-in for the year's published CSV.", optionYear, optionYear, {}, "",
     synthOperands, "", "synth --year 2023 23zpallagi.csv", runSynthVerb},
    {"years",
     "The years table, one year a line: year, resource id, measure count, published file, table\n"
     "file, the published file's size (0: not yet known), SHA-256 and data rows, and the year's\n"
     "CPI-U annual average (the index --dollars-of converts by).",
     0, 0, {}, "", {}, "", "years", runYears},
    {"verify", "Whether a file is the IRS's published CSV of the year, by its SHA-256 and size.", optionYear,
     optionYear, {}, "", verifyOperands, "", "verify --year 2022 data/soi/22zpallagi.csv", runVerifyVerb},
    {"record",
     "Writes the record of the tables in the folder: table-source.txt, with each table's size and\n"
     "SHA-256 and the published files it was converted from, and each table's block hashes; with\n"
     "--year, of that year's table alone, the others' entries kept; with --commit, a release's\n"
     "commit line alone.",
     optionTables | optionYear | optionCommit, 0, {}, "", recordOperands,
     "Each published file is converted again and must give its table's very bytes; a table is\n"
     "published only when its file has the SHA-256 of the years table.\n",
     "record --tables build/tables data/soi", runRecordVerb, readRecordRules},
    {"source",
     "Where the tables come from, as their record says, one tab-separated fact a line: origin,\n"
     "stand-in (1 or 0), release-suffix (of a release's file names), comments (as the version\n"
     "block carries them), the table files it records and the record file; then for each table\n"
     "its year's origin (origin-2023), a line for its file and one for its published file, each\n"
     "with its name, size and SHA-256.",
     optionTables, 0, {}, "", {}, "", "source --tables build/tables", runSourceVerb},
};

std::span<const VerbRule> verbRules() { return verbs; }

const VerbRule* findVerb(const char* name) {
    for (const VerbRule& verb : verbs)
        if (std::strcmp(verb.name, name) == 0) return &verb;
    return nullptr;
}
