#include "comparison_verbs.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "compare/comparison_builder.h"
#include "compare/state_table.h"
#include "locale/ui_text.h"
#include "plain_output.h"
#include "standard_output.h"
#include "table_files.h"
#include "table_layout.h"
#include "ui/measure_list_choice.h"
#include "utf8_text.h"
#include "verb_options.h"
#include "verb_usage.h"

static constexpr int dataSaysNo = 1;
static constexpr int firstVerbArgument = 2;
// The code of the derived average, which the catalogue does not have.
static constexpr char derivedMeasureWord[] = "derived";

enum class OutputFormat { text, tsv, csv, json };

struct FormatName {
    const char* name;
    OutputFormat format;
};

static constexpr FormatName compareFormats[] = {
    {"text", OutputFormat::text}, {"tsv", OutputFormat::tsv}, {"csv", OutputFormat::csv}, {"json", OutputFormat::json}};
static constexpr FormatName exportFormats[] = {{"csv", OutputFormat::csv}, {"json", OutputFormat::json}};

// The first format of a list is the verb's default.
static bool readFormat(const std::string& name, std::span<const FormatName> formats, OutputFormat& format) {
    for (const FormatName& entry : formats)
        if (name.empty() || name == entry.name) {
            format = entry.format;
            return true;
        }
    return false;
}

static std::string unknownFormat(const std::string& name, std::span<const FormatName> formats) {
    std::string message = "unknown format " + name + " (";
    for (const FormatName& entry : formats) {
        if (&entry != &formats.front()) message += ", ";
        message += entry.name;
    }
    return message + ")";
}

static std::string asciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return upper;
}

// The state of a place as typed: the text before ":" or a space.
static std::string stateText(const std::string& place) { return place.substr(0, place.find_first_of(": ")); }

// The usage error of a place whose letters name no state; a place that
// begins with its ZIP is named whole, having no letters to name.
static std::string unknownState(const std::string& place) {
    const std::string state = stateText(place);
    return state.empty() ? "no state in " + place : "unknown state " + state;
}

// A place as typed: the state, then ":" or one space and the ZIP text,
// which goes to the window's own validation exactly as given. False when
// the letters name no state.
static bool readPlaceArgument(const std::string& text, PlaceSelection& place) {
    const std::size_t split = text.find_first_of(": ");
    const std::u16string state = utf16FromUtf8(asciiUpper(stateText(text)));
    const std::u16string zipText = split == std::string::npos ? u"" : utf16FromUtf8(text.substr(split + 1));
    const int index = stateListIndex(state);
    if (index < 0) return false;
    place = validatePlace(index, zipText);
    return true;
}

// The measure list's item for a --measure text: 0, the derived average, when
// none is given; -1 when the year's catalogue has no such code.
static int measureItem(const TaxYearTable& table, const std::string& text) {
    const std::string code = asciiUpper(text);
    if (code.empty() || code == asciiUpper(derivedMeasureWord)) return derivedMeasureItem;
    const std::int64_t position = catalogueIndex(table, code.c_str());
    return position < 0 ? -1 : int(position + 1);
}

static int dataSaysNoWith(const std::u16string& status) {
    std::fprintf(stderr, "%s\n", utf8FromUtf16(status).c_str());
    return dataSaysNo;
}

static int written(const std::string& output) {
    std::fwrite(output.data(), 1, output.size(), stdout);
    return standardOutputStatus(0);
}

static std::string zipJson(const PlaceSelection& place) {
    if (place.zip == 0) return "null";
    char zip[8];
    std::snprintf(zip, sizeof zip, "\"%05d\"", int(place.zip));
    return zip;
}

static std::string placeJson(const PlaceSelection& place) {
    return "{\"label\": " + jsonString(utf8FromUtf16(place.label)) + ", \"state\": " +
           jsonString(utf8FromUtf16(place.abbreviation)) + ", \"zip\": " + zipJson(place) + "}";
}

static std::string lineFeedsOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

static std::string comparisonCsv(const ComparisonView& view) {
    std::string out = "band,label,a,b,difference\r\n";
    for (int band = 0; band < bandCount; ++band) {
        const ComparisonValues& values = view.values[band];
        out += std::to_string(band + 1) + "," + csvField(utf8FromUtf16(view.rows[band][0])) + "," +
               csvValue(values.a) + "," + csvValue(values.b) + "," + csvValue(values.difference) + "\r\n";
    }
    return out;
}

static std::string comparisonJson(const ComparisonView& view, const TaxYearTable& table, int item,
                                  const PlaceSelection& placeA, const PlaceSelection& placeB) {
    const char16_t* code = measureCodeForItem(table.measures, table.measureCount, item);
    std::string out = "{\n  \"year\": " + std::to_string(table.year.year) + ",\n";
    out += "  \"measure\": " + (code != nullptr ? jsonString(utf8FromUtf16(code)) : "null") + ",\n";
    out += "  \"title\": " + jsonString(utf8FromUtf16(view.measureTitle)) + ",\n";
    out += "  \"a\": " + placeJson(placeA) + ",\n";
    out += "  \"b\": " + placeJson(placeB) + ",\n";
    out += "  \"rows\": [\n";
    for (int band = 0; band < bandCount; ++band) {
        const ComparisonValues& values = view.values[band];
        out += "    {\"band\": " + std::to_string(band + 1) + ", \"label\": " +
               jsonString(utf8FromUtf16(view.rows[band][0])) + ", \"a\": " + jsonValue(values.a) +
               ", \"b\": " + jsonValue(values.b) + ", \"difference\": " + jsonValue(values.difference) + "}" +
               (band + 1 < bandCount ? ",\n" : "\n");
    }
    out += "  ],\n  \"status\": " + jsonString(utf8FromUtf16(view.status)) + "\n}\n";
    return out;
}

static const TaxYear& chosenYear(const VerbOptions& options) {
    const TaxYear* given = findTaxYear(options.year);
    return given != nullptr ? *given : latestTaxYear();
}

static const TaxYearTable& chosenTable(const VerbOptions& options) {
    return openYearTable(chosenYear(options), options.tables.empty() ? defaultTableFolder() : options.tables);
}

int runCompare(int count, char** arguments) {
    static constexpr char verb[] = "compare";
    VerbOptions options;
    const std::string problem = readVerbOptions(
        count, arguments, firstVerbArgument, optionYear | optionTables | optionMeasure | optionSpanish | optionFormat,
        options);
    if (!problem.empty()) return verbUsageError(verb, problem);
    OutputFormat format{};
    if (!readFormat(options.format, compareFormats, format))
        return verbUsageError(verb, unknownFormat(options.format, compareFormats));
    if (options.operands.size() != 2) return verbUsageError(verb, "expected two places, PLACE_A and PLACE_B");
    PlaceSelection places[2];
    for (int side = 0; side < 2; ++side)
        if (!readPlaceArgument(options.operands[side], places[side]))
            return verbUsageError(verb, unknownState(options.operands[side]));
    const TaxYearTable& table = chosenTable(options);
    const int item = measureItem(table, options.measure);
    if (item < 0)
        return verbUsageError(verb, "no measure " + options.measure + " in " + std::to_string(table.year.year));

    const ComparisonView view = buildComparison(options.spanish, places[0], places[1], item, table);
    if (!view.copyEnabled) return dataSaysNoWith(view.status);
    switch (format) {
    case OutputFormat::text: return written(lineFeedsOnly(utf8FromUtf16(view.comparisonText)));
    case OutputFormat::tsv: return written(utf8FromUtf16(view.comparisonText));
    case OutputFormat::csv: return written(comparisonCsv(view));
    case OutputFormat::json: return written(comparisonJson(view, table, item, places[0], places[1]));
    }
    return dataSaysNo;
}

struct ExportRow {
    const char16_t* code;   // null for the derived average
    std::u16string description;
    std::int32_t measureIndex;
};

static std::string exportCsv(const ComparisonView& verdict, const TaxYearTable& table, const RecordValues* records,
                             const std::vector<ExportRow>& rows) {
    std::string out = "code,description";
    for (int band = 0; band < bandCount; ++band) {
        out += ',';
        out += csvField(utf8FromUtf16(verdict.rows[band][0]));
    }
    out += "\r\n";
    for (const ExportRow& row : rows) {
        out += csvField(row.code != nullptr ? utf8FromUtf16(row.code) : "");
        out += ',';
        out += csvField(utf8FromUtf16(row.description));
        for (int band = 0; band < bandCount; ++band) {
            out += ',';
            out += csvValue(evaluateMeasure(table, records[band], row.measureIndex));
        }
        out += "\r\n";
    }
    return out;
}

static std::string exportJson(const ComparisonView& verdict, const PlaceSelection& place, const TaxYearTable& table,
                              const RecordValues* records, const std::vector<ExportRow>& rows) {
    std::string out = "{\n  \"year\": " + std::to_string(table.year.year) + ",\n  \"place\": " + placeJson(place) +
                      ",\n  \"bands\": [";
    for (int band = 0; band < bandCount; ++band) {
        if (band > 0) out += ", ";
        out += jsonString(utf8FromUtf16(verdict.rows[band][0]));
    }
    out += "],\n  \"measures\": [\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ExportRow& row = rows[r];
        out += "    {\"code\": " + (row.code != nullptr ? jsonString(utf8FromUtf16(row.code)) : "null") +
               ", \"description\": " + jsonString(utf8FromUtf16(row.description)) + ", \"values\": [";
        for (int band = 0; band < bandCount; ++band) {
            if (band > 0) out += ", ";
            out += jsonValue(evaluateMeasure(table, records[band], row.measureIndex));
        }
        out += r + 1 < rows.size() ? "]},\n" : "]}\n";
    }
    return out + "  ]\n}\n";
}

int runExport(int count, char** arguments) {
    static constexpr char verb[] = "export";
    VerbOptions options;
    const std::string problem =
        readVerbOptions(count, arguments, firstVerbArgument, optionYear | optionTables | optionFormat, options);
    if (!problem.empty()) return verbUsageError(verb, problem);
    OutputFormat format{};
    if (!readFormat(options.format, exportFormats, format))
        return verbUsageError(verb, unknownFormat(options.format, exportFormats));
    if (options.operands.size() != 1) return verbUsageError(verb, "expected one place");
    PlaceSelection place;
    if (!readPlaceArgument(options.operands[0], place))
        return verbUsageError(verb, unknownState(options.operands[0]));
    const TaxYearTable& table = chosenTable(options);

    // The window's verdict on the place compared with itself: its statuses
    // for an invalid place and an unavailable table, its band labels, and the
    // derived measure's title.
    const ComparisonView verdict = buildComparison(false, place, place, derivedMeasureItem, table);
    if (!verdict.hasRows) return dataSaysNoWith(verdict.status);
    RecordValues records[bandCount] = {};
    bool found = false;
    for (int band = 0; band < bandCount; ++band) {
        records[band] = findRecord(table, place.abbreviation, place.zip, band + 1);
        found = found || records[band] != nullptr;
    }
    // Named as place A, the one place of an export.
    if (!found) return dataSaysNoWith(comparisonOutcomeStatus(false, false, true));

    std::vector<ExportRow> rows;
    rows.reserve(table.measureCount + 1);
    rows.push_back({nullptr, verdict.measureTitle, -1});
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        rows.push_back({table.measures[i].code, table.measures[i].description, std::int32_t(i)});
    if (format == OutputFormat::json) return written(exportJson(verdict, place, table, records, rows));
    return written(exportCsv(verdict, table, records, rows));
}

int runMeasures(int count, char** arguments) {
    static constexpr char verb[] = "measures";
    VerbOptions options;
    const std::string problem = readVerbOptions(count, arguments, firstVerbArgument, optionYear, options);
    if (!problem.empty()) return verbUsageError(verb, problem);
    if (!options.operands.empty()) return verbUsageError(verb, "unexpected " + options.operands[0]);
    const TaxYearTable table = unloadedTable(chosenYear(options));
    std::u16string list = utf16FromUtf8(derivedMeasureWord);
    list += texts::measureItemSeparator;
    list += inLanguage(texts::derivedMeasureItem, false);
    list += u"\n";
    for (std::uint64_t i = 0; i < table.measureCount; ++i) list += measureItemText(table.measures[i]) + u"\n";
    return written(utf8FromUtf16(list));
}
