#include "comparison_verbs.h"

#include <cstdio>
#include <string>

#include "compare/comparison_builder.h"
#include "compare/comparison_html.h"
#include "compare/measure_text.h"
#include "compare/origin_marks.h"
#include "compare/state_table.h"
#include "chart/comparison_chart.h"
#include "locale/ui_text.h"
#include "output/plain_output.h"
#include "tables/table_files.h"
#include "convert/table_layout.h"
#include "tables/table_source.h"
#include "locale/utf8_text.h"
#include "analysis/zip_places.h"
#include "output/exit_status.h"

int dataSaysNoWith(const std::u16string& status) {
    std::fprintf(stderr, "%s\n", utf8FromUtf16(status).c_str());
    return dataSaysNoStatus;
}

int written(const std::string& output) {
    // Written by length and not as a format string, so a percent sign in a label or description
    // comes out as it is.
    std::fwrite(output.data(), 1, output.size(), stdout);
    return 0;
}

// A result without a word of its origin in it is marked on standard error,
// which a script that keeps only standard output still shows.
void markOrigin(TableOrigin origin) {
    if (const char16_t* note = originNote(origin)) std::fprintf(stderr, "soi-table: %s\n", utf8FromUtf16(note).c_str());
}

static std::string placeJson(const PlaceSelection& place) {
    return "{\"label\": " + jsonString(utf8FromUtf16(place.label)) + ", \"state\": " +
           jsonString(utf8FromUtf16(place.abbreviation)) + ", \"zip\": " + zipJson(place.zip) + "}";
}

// Export's measures in the order it lists them: the derived average, then the catalogue.
static AnalysisMeasure exportedMeasure(const TaxYearTable& table, std::int64_t position) {
    return position < 0 ? derivedMeasure(table) : columnMeasure(table, position);
}

static std::string lineFeedsOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    // The result is at most as long as the input, so the reserve above holds it without growing
    // again.
    return out;
}

static std::string comparisonCsvRow(const std::string& band, const std::u16string& label,
                                    const ComparisonValues& values, MeasureValue change, const std::string& years) {
    // years arrives as three fields already joined, as in "2022,2023,2023", and must not go
    // through csvField, which would take it for one field. The label does go through it, since a
    // label may contain a comma.
    return band + "," + csvField(utf8FromUtf16(label)) + "," + csvValue(values.a) + "," + csvValue(values.b) + "," +
           csvValue(values.difference) + "," + csvValue(change) + "," + years + "\n";
}

static std::string dollarsOfYear(const ComparisonRequest& request, const ComparisonView& view) {
    return view.dollarsConverted ? std::to_string(request.dollarsOf->year) : std::string();
}

// The six bands, then all of them together (empty in the band column); each
// row says both years and, where amounts were converted, whose dollars.
static std::string comparisonCsv(const ComparisonView& view, const ComparisonRequest& request) {
    const std::string years = std::to_string(request.a.table->year.year) + "," +
                              std::to_string(request.b.table->year.year) + "," + dollarsOfYear(request, view);
    std::string out = "band,label,a,b,difference,pct_difference,year_a,year_b,dollars_of\n";
    for (int band = 0; band < bandCount; ++band)
        out += comparisonCsvRow(std::to_string(band + 1), view.rows[band][0], view.values[band],
                                view.percentChange[band], years);
    return out + comparisonCsvRow("", inLanguage(texts::allBandsLabel, request.spanishUi), view.allBands,
                                  view.allBandsPercentChange, years);
}

// Each place names its own table: two years are two files.
static std::string sideJson(const ComparisonSide& side) {
    const PlaceSelection& place = side.place;
    return "{\"label\": " + jsonString(utf8FromUtf16(place.label)) + ", \"state\": " +
           jsonString(utf8FromUtf16(place.abbreviation)) + ", \"zip\": " + zipJson(place.zip) +
           ", \"year\": " + std::to_string(side.table->year.year) + ", \"source\": " + sourceJson(*side.table) + "}";
}

static std::string valuesJson(const ComparisonValues& values, MeasureValue change) {
    // Members without braces, because both the band rows and the all_bands object put their own
    // label in front of them.
    return "\"a\": " + jsonValue(values.a) + ", \"b\": " + jsonValue(values.b) +
           ", \"difference\": " + jsonValue(values.difference) + ", \"pct_difference\": " + jsonValue(change);
}

static std::string dollarsOfJson(const ComparisonRequest& request, const ComparisonView& view) {
    if (!view.dollarsConverted) return "null";
    return "{\"year\": " + std::to_string(request.dollarsOf->year) + ", \"index\": \"CPI-U\", \"factor_a\": " +
           plainNumber(view.dollarFactorA) + ", \"factor_b\": " + plainNumber(view.dollarFactorB) + "}";
}

static std::string comparisonJson(const ComparisonView& view, const ComparisonRequest& request,
                                  const std::string& source) {
    const int yearA = request.a.table->year.year;
    const int yearB = request.b.table->year.year;
    // One year for both places, as ever; null where each has its own.
    std::string out = "{\n  \"year\": " + (yearA == yearB ? std::to_string(yearA) : "null") + ",\n";
    out += "  \"years\": [" + std::to_string(yearA) + ", " + std::to_string(yearB) + "],\n";
    out += "  \"source\": " + source + ",\n";
    out += "  \"measure\": " + jsonString(request.a.measure.code) + ",\n";
    out += "  \"title\": " + jsonString(utf8FromUtf16(view.measureTitle)) + ",\n";
    out += "  \"dollars_of\": " + dollarsOfJson(request, view) + ",\n";
    out += "  \"a\": " + sideJson(request.a) + ",\n";
    out += "  \"b\": " + sideJson(request.b) + ",\n";
    out += "  \"rows\": [\n";
    for (int band = 0; band < bandCount; ++band)
        out += "    {\"band\": " + std::to_string(band + 1) + ", \"label\": " +
               jsonString(utf8FromUtf16(view.rows[band][0])) + ", " +
               valuesJson(view.values[band], view.percentChange[band]) + "}" +
               (band + 1 < bandCount ? ",\n" : "\n");
    out += "  ],\n  \"all_bands\": {\"label\": " +
           jsonString(utf8FromUtf16(inLanguage(texts::allBandsLabel, request.spanishUi))) + ", " +
           valuesJson(view.allBands, view.allBandsPercentChange) + "},\n";
    out += "  \"status\": " + jsonString(utf8FromUtf16(view.status)) + "\n}\n";
    return out;
}

TableOpening chosenTable(const VerbArguments& arguments, const TaxYear* year) {
    // An operand's own year wins over the year of the whole command. The latter is dereferenced
    // only when the operand has none, and must then be set.
    return openYearTable(year != nullptr ? *year : *arguments.year, arguments.tables);
}

std::string sourceJson(const TaxYearTable& table) { return tableSourceJson(tableSource(table)); }

// The first place's table, with the origin of the less certain of the two.
static std::string comparisonSourceJson(const ComparisonRequest& request) {
    TableSource source = tableSource(*request.a.table);
    if (request.b.table->year.origin > request.a.table->year.origin) source.origin = tableSource(*request.b.table).origin;
    return tableSourceJson(source);
}

int tableSaysNo(const std::string& problem) {
    std::fprintf(stderr, "soi-table: %s\n", problem.c_str());
    return dataSaysNoStatus;
}

// The six lookups of a valid place, verified before the window's own lookup
// reads them (true for an invalid place, which reads none).
static bool placeIntact(const TaxYearTable& table, const PlaceSelection& place) {
    return !place.valid || placeLookupsIntact(table, place.abbreviation, place.zip);
}


// A bare ZIP code as the place the window would read had its state been
// chosen: the state whose records hold it. False, with the line saying so
// written (naming the place as side, "A" or "B"), when no state has it.
static bool placeOfBareZip(const Operand& operand, const TaxYearTable& table, bool spanishUi, const char16_t* side,
                           PlaceSelection& place) {
    const char16_t* state = stateHoldingZip(table, operand.number);
    if (state == nullptr) {
        dataSaysNoWith(inLanguage(texts::bareZipNowhereHead, spanishUi) + std::u16string(side) +
                       inLanguage(texts::bareZipNowhereZip, spanishUi) + utf16FromUtf8(zipText(operand.number)) +
                       inLanguage(texts::bareZipNowhereTail, spanishUi) + yearText(table.year) + u".");
        return false;
    }
    place = placeOf(state, operand.number);
    return true;
}

// The place of an operand that is a ZIP code alone, found in the table: 0,
// or the exit status of why not, the message naming the place as side.
static int findBareZipPlace(const Operand& operand, const TaxYearTable& table, bool spanishUi, const char16_t* side,
                            PlaceSelection& place) {
    if (!operand.bareZip) return 0;
    // Finding its state searches every state's records.
    if (!wholeTableIntact(table)) return tableSaysNo(tableDamage(table));
    return placeOfBareZip(operand, table, spanishUi, side, place) ? 0 : dataSaysNoStatus;
}

static ComparisonChartFacts chartFacts(const ComparisonRequest& request) {
    return {comparisonYearsText(request), comparisonOrigin(request)};
}

int runCompare(const VerbArguments& arguments) {
    const TableOpening chosenA = chosenTable(arguments, arguments.operands[0].year);
    if (chosenA.table == nullptr) return tableSaysNo(chosenA.problem);
    const TableOpening chosenB = chosenTable(arguments, arguments.operands[1].year);
    if (chosenB.table == nullptr) return tableSaysNo(chosenB.problem);
    ComparisonRequest request;
    request.spanishUi = arguments.spanish;
    request.dollarsOf = arguments.dollarsOf;
    request.a = {arguments.operands[0].place, chosenA.table, arguments.operands[0].measure};
    request.b = {arguments.operands[1].place, chosenB.table, arguments.operands[1].measure};
    for (int side = 0; side < 2; ++side) {
        ComparisonSide& compared = side == 0 ? request.a : request.b;
        if (const int status = findBareZipPlace(arguments.operands[std::size_t(side)], *compared.table,
                                                arguments.spanish, side == 0 ? texts::placeAName : texts::placeBName,
                                                compared.place))
            return status;
    }
    // The comparison reads the tables through the window's own lookup; the
    // same searches, verified first, make sure that it reads intact bytes.
    for (const ComparisonSide* side : {&request.a, &request.b})
        if (!placeIntact(*side->table, side->place)) return tableSaysNo(tableDamage(*side->table));
    const ComparisonView view = buildComparison(request);

    if (!view.copyEnabled) return dataSaysNoWith(view.status);
    if (arguments.format != OutputFormat::json) markOrigin(comparisonOrigin(request));
    switch (arguments.format) {
    case OutputFormat::text: return written(lineFeedsOnly(utf8FromUtf16(view.comparisonText)));
    case OutputFormat::tsv: return written(utf8FromUtf16(view.comparisonText));
    case OutputFormat::csv: return written(comparisonCsv(view, request));
    case OutputFormat::json: return written(comparisonJson(view, request, comparisonSourceJson(request)));
    case OutputFormat::svg:
        return written(comparisonChartSvg(arguments.spanish, view, chartFacts(request)));
    case OutputFormat::html:
        return written(comparisonHtmlTable(view, view.cellForm));
    }
    return dataSaysNoStatus;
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
        const AnalysisMeasure exported = exportedMeasure(table, measure);
        out += csvField(exported.code);
        out += ',';
        out += csvField(utf8FromUtf16(measure < 0 ? derivedDescription() : table.measures[measure].description));
        for (int band = 0; band < bandCount; ++band) {
            out += ',';
            out += csvValue(analysisValue(table, exported, records[band], 1.0));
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
        const AnalysisMeasure exported = exportedMeasure(table, measure);
        out += "    {\"code\": " + jsonString(exported.code) + ", \"description\": " +
               jsonString(utf8FromUtf16(measure < 0 ? derivedDescription() : table.measures[measure].description)) +
               ", \"values\": [";
        for (int band = 0; band < bandCount; ++band) {
            if (band > 0) out += ", ";
            out += jsonValue(analysisValue(table, exported, records[band], 1.0));
        }
        out += measure + 1 < std::int32_t(table.measureCount) ? "]},\n" : "]}\n";
    }
    return out + "  ]\n}\n";
}

int openOnePlace(const VerbArguments& arguments, const TaxYearTable*& table, PlaceSelection& place) {
    const Operand& operand = arguments.operands[0];
    const TableOpening opening = chosenTable(arguments, operand.year);
    if (opening.table == nullptr) return tableSaysNo(opening.problem);
    table = opening.table;
    place = operand.place;
    // Named as place A, the one place asked of.
    return findBareZipPlace(operand, *table, false, texts::placeAName, place);
}

int runExport(const VerbArguments& arguments) {
    const TaxYearTable* opened = nullptr;
    PlaceSelection place;
    if (const int status = openOnePlace(arguments, opened, place)) return status;
    const TaxYearTable& table = *opened;
    if (!placeIntact(table, place)) return tableSaysNo(tableDamage(table));

    // The window's verdict on the place compared with itself: its status for
    // an unavailable table, and its band labels.
    const ComparisonView verdict = buildComparison(sameYearRequest(false, place, place, derivedMeasure(table), table));
    if (!verdict.hasRows) return dataSaysNoWith(verdict.status);
    RecordValues records[bandCount] = {};
    bool found = false;
    for (int band = 0; band < bandCount; ++band) {
        records[band] = findRecord(table, place.abbreviation, place.zip, band + 1);
        found = found || records[band] != nullptr;
    }
    // Named as place A, the one place of an export.
    if (!found) return dataSaysNoWith(comparisonOutcomeStatus(false, false, true));
    if (arguments.format == OutputFormat::json)
        return written(exportJson(verdict, place, table, sourceJson(table), records));
    markOrigin(table.year.origin);
    return written(exportCsv(verdict, table, records));
}

int runMeasures(const VerbArguments& arguments) {
    // Lists from a table that chosenTable has not opened, so no table file is asked for and no
    // lookup is verified. arguments.year must be set, as there is no operand to give one.
    const TaxYearTable table = unloadedTable(*arguments.year);
    // The derived average is written by hand ahead of the loop, because it is not among the
    // table's measures. It takes the same separator constant from the interface texts, and its
    // place at the head matches the exports.
    std::u16string list = utf16FromUtf8(derivedMeasureCode);
    list += texts::measureItemSeparator;
    list += derivedDescription();
    list += u"\n";
    for (std::uint64_t i = 0; i < table.measureCount; ++i) list += measureItemText(table.measures[i]) + u"\n";
    return written(utf8FromUtf16(list));
}
