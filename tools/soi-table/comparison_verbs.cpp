#include "comparison_verbs.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "compare/comparison_builder.h"
#include "comparison_chart.h"
#include "locale/ui_text.h"
#include "plain_output.h"
#include "table_files.h"
#include "table_layout.h"
#include "table_source.h"
#include "ui/measure_list_choice.h"
#include "utf8_text.h"

static constexpr int dataSaysNo = 1;

int dataSaysNoWith(const std::u16string& status) {
    std::fprintf(stderr, "%s\n", utf8FromUtf16(status).c_str());
    return dataSaysNo;
}

int written(const std::string& output) {
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}

// A result without a word of its origin in it is marked on standard error,
// which a script that keeps only standard output still shows.
void markStandIn(const TaxYearTable& table) {
    if (table.year.origin == TableOrigin::standIn)
        std::fprintf(stderr, "soi-table: synthetic stand-in tables, not IRS figures\n");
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

// The code of a measure index as csv and json name it.
static std::string measureCodeText(const TaxYearTable& table, std::int32_t measureIndex) {
    return measureIndex < 0 ? derivedMeasureCode : utf8FromUtf16(table.measures[measureIndex].code);
}

static std::string lineFeedsOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

static std::string comparisonCsv(const ComparisonView& view) {
    std::string out = "band,label,a,b,difference\n";
    for (int band = 0; band < bandCount; ++band) {
        const ComparisonValues& values = view.values[band];
        out += std::to_string(band + 1) + "," + csvField(utf8FromUtf16(view.rows[band][0])) + "," +
               csvValue(values.a) + "," + csvValue(values.b) + "," + csvValue(values.difference) + "\n";
    }
    return out;
}

static std::string comparisonJson(const ComparisonView& view, const TaxYearTable& table, const std::string& source,
                                  const VerbArguments& arguments) {
    const PlaceSelection& placeA = arguments.operands[0].place;
    const PlaceSelection& placeB = arguments.operands[1].place;
    std::string out = "{\n  \"year\": " + std::to_string(table.year.year) + ",\n";
    out += "  \"source\": " + source + ",\n";
    out += "  \"measure\": " + jsonString(measureCodeText(table, arguments.measureIndex)) + ",\n";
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

ChosenTable chosenTable(const VerbArguments& arguments) {
    const std::string folder = arguments.tables.empty() ? defaultTableFolder() : arguments.tables;
    const TaxYearTable& table = openYearTable(*arguments.year, folder);
    return {table, std::filesystem::path(folder + "/" + tableFileName(*arguments.year)).lexically_normal().string()};
}

std::string sourceJson(const ChosenTable& chosen) {
    return tableSourceJson(chosen.table.year.origin, chosen.file, "");
}

// The window's comparison takes the measure as the item of its list, the
// derived average first.
static int measureListItem(std::int32_t measureIndex) { return measureIndex + 1; }

int runCompare(const VerbArguments& arguments) {
    const ChosenTable chosen = chosenTable(arguments);
    const TaxYearTable& table = chosen.table;
    const ComparisonView view =
        buildComparison(arguments.spanish, arguments.operands[0].place, arguments.operands[1].place,
                        measureListItem(arguments.measureIndex), table);
    if (!view.copyEnabled) return dataSaysNoWith(view.status);
    if (arguments.format != OutputFormat::json) markStandIn(table);
    switch (arguments.format) {
    case OutputFormat::text: return written(lineFeedsOnly(utf8FromUtf16(view.comparisonText)));
    case OutputFormat::tsv: return written(utf8FromUtf16(view.comparisonText));
    case OutputFormat::csv: return written(comparisonCsv(view));
    case OutputFormat::json: return written(comparisonJson(view, table, sourceJson(chosen), arguments));
    case OutputFormat::svg:
        return written(comparisonChartSvg(arguments.spanish, view,
                                          {yearText(table.year), table.year.origin, arguments.measureIndex, &table}));
    }
    return dataSaysNo;
}

// The derived average's one description, as the measure list shows it.
static std::u16string derivedDescription() { return inLanguage(texts::derivedMeasureItem, false); }

static std::string exportCsv(const ComparisonView& verdict, const TaxYearTable& table, const RecordValues* records) {
    std::string out = "code,description";
    for (int band = 0; band < bandCount; ++band) {
        out += ',';
        out += csvField(utf8FromUtf16(verdict.rows[band][0]));
    }
    out += "\n";
    for (std::int32_t measure = -1; measure < std::int32_t(table.measureCount); ++measure) {
        out += csvField(measureCodeText(table, measure));
        out += ',';
        out += csvField(utf8FromUtf16(measure < 0 ? derivedDescription() : table.measures[measure].description));
        for (int band = 0; band < bandCount; ++band) {
            out += ',';
            out += csvValue(evaluateMeasure(table, records[band], measure));
        }
        out += "\n";
    }
    return out;
}

static std::string exportJson(const ComparisonView& verdict, const PlaceSelection& place, const TaxYearTable& table,
                              const std::string& source, const RecordValues* records) {
    std::string out = "{\n  \"year\": " + std::to_string(table.year.year) + ",\n  \"source\": " + source +
                      ",\n  \"place\": " + placeJson(place) + ",\n  \"bands\": [";
    for (int band = 0; band < bandCount; ++band) {
        if (band > 0) out += ", ";
        out += jsonString(utf8FromUtf16(verdict.rows[band][0]));
    }
    out += "],\n  \"measures\": [\n";
    for (std::int32_t measure = -1; measure < std::int32_t(table.measureCount); ++measure) {
        out += "    {\"code\": " + jsonString(measureCodeText(table, measure)) + ", \"description\": " +
               jsonString(utf8FromUtf16(measure < 0 ? derivedDescription() : table.measures[measure].description)) +
               ", \"values\": [";
        for (int band = 0; band < bandCount; ++band) {
            if (band > 0) out += ", ";
            out += jsonValue(evaluateMeasure(table, records[band], measure));
        }
        out += measure + 1 < std::int32_t(table.measureCount) ? "]},\n" : "]}\n";
    }
    return out + "  ]\n}\n";
}

int runExport(const VerbArguments& arguments) {
    const PlaceSelection& place = arguments.operands[0].place;
    const ChosenTable chosen = chosenTable(arguments);
    const TaxYearTable& table = chosen.table;

    // The window's verdict on the place compared with itself: its status for
    // an unavailable table, and its band labels.
    const ComparisonView verdict = buildComparison(false, place, place, measureListItem(-1), table);
    if (!verdict.hasRows) return dataSaysNoWith(verdict.status);
    RecordValues records[bandCount] = {};
    bool found = false;
    for (int band = 0; band < bandCount; ++band) {
        records[band] = findRecord(table, place.abbreviation, place.zip, band + 1);
        found = found || records[band] != nullptr;
    }
    // Named as place A, the one place of an export.
    if (!found) return dataSaysNoWith(comparisonOutcomeStatus(false, false, true));
    if (arguments.format == OutputFormat::json) return written(exportJson(verdict, place, table, sourceJson(chosen), records));
    markStandIn(table);
    return written(exportCsv(verdict, table, records));
}

int runMeasures(const VerbArguments& arguments) {
    const TaxYearTable table = unloadedTable(*arguments.year);
    std::u16string list = utf16FromUtf8(derivedMeasureCode);
    list += texts::measureItemSeparator;
    list += derivedDescription();
    list += u"\n";
    for (std::uint64_t i = 0; i < table.measureCount; ++i) list += measureItemText(table.measures[i]) + u"\n";
    return written(utf8FromUtf16(list));
}
