#include <string>

#include "analysis_verbs.h"
#include "compare/comparison_builder.h"
#include "compare/measure_text.h"
#include "compare/number_format.h"
#include "comparison_verbs.h"
#include "analysis/place_standing.h"
#include "output/plain_output.h"
#include "locale/utf8_text.h"

static constexpr char countryScope[] = "US";
static constexpr char statesScope[] = "states";
static constexpr int percentileDecimals = 2;

namespace {
struct WhereAnswer {
    const TaxYearTable& table;
    const PlaceSelection& place;
    const AnalysisMeasure& measure;
    const PlaceStanding& standing;
};

// One line of the answer: a band and one scope of it.
struct WhereLine {
    int index;   // 0 to 5 a band, bandCount all bands
    std::string scope;
    const ScopeStanding* standing;
};
}  // namespace

static std::vector<WhereLine> linesOf(const WhereAnswer& answer) {
    std::vector<WhereLine> lines;
    const bool zipPlace = answer.place.zip != stateTotalZip;
    for (int index = 0; index <= bandCount; ++index) {
        const BandStanding& band = answer.standing.bands[index];
        if (zipPlace) lines.push_back({index, utf8FromUtf16(answer.place.abbreviation), &band.inState});
        lines.push_back({index, zipPlace ? countryScope : statesScope, &band.inCountry});
    }
    return lines;
}

static std::string bandLabelOf(int index) {
    return utf8FromUtf16(index == bandCount ? std::u16string(inLanguage(texts::allBandsLabel, false)) : bandLabel(index));
}

static std::string cellOf(const WhereAnswer& answer, MeasureValue value) {
    return utf8FromUtf16(formatValueCell(value, answer.measure, answer.table));
}

static std::string whereText(const WhereAnswer& answer) {
    std::string out = utf8FromUtf16(answer.place.label + texts::titleSeparator +
                                    measureTitle(false, answer.measure, answer.table) + texts::titleSeparator +
                                    yearText(answer.table.year)) +
                      "\nBand\tValue\tAmong\tRank\tRanked\tPercentile\tLower quartile\tMedian\tUpper quartile\n";
    for (const WhereLine& line : linesOf(answer)) {
        const ScopeStanding& standing = *line.standing;
        const bool ranked = standing.rank > 0;
        out += bandLabelOf(line.index) + "\t" + cellOf(answer, answer.standing.bands[line.index].value) + "\t" +
               line.scope + "\t" + (ranked ? utf8FromUtf16(formatNumber(double(standing.rank), 0)) : "") + "\t" +
               utf8FromUtf16(formatNumber(double(standing.ranked), 0)) + "\t" +
               (ranked ? utf8FromUtf16(formatNumber(standing.percentile, percentileDecimals)) : "") + "\t" +
               cellOf(answer, standing.lowerQuartile) + "\t" + cellOf(answer, standing.median) + "\t" +
               cellOf(answer, standing.upperQuartile) + "\n";
    }
    return out;
}

static std::string bandField(int index) { return index == bandCount ? "all" : std::to_string(index + 1); }

static std::string whereCsv(const WhereAnswer& answer) {
    std::string out = "band,label,value,scope,rank,ranked,percentile,lower_quartile,median,upper_quartile\n";
    for (const WhereLine& line : linesOf(answer)) {
        const ScopeStanding& standing = *line.standing;
        const bool ranked = standing.rank > 0;
        out += bandField(line.index) + "," + csvField(bandLabelOf(line.index)) + "," +
               csvValue(answer.standing.bands[line.index].value) + "," + line.scope + "," +
               (ranked ? std::to_string(standing.rank) : "") + "," + std::to_string(standing.ranked) + "," +
               csvValue({standing.percentile, ranked}) + "," + csvValue(standing.lowerQuartile) + "," +
               csvValue(standing.median) + "," + csvValue(standing.upperQuartile) + "\n";
    }
    return out;
}

static std::string whereJson(const WhereAnswer& answer, const std::string& source) {
    std::string out = "{\n  \"year\": " + std::to_string(answer.table.year.year) + ",\n  \"source\": " + source +
                      ",\n  \"place\": {\"label\": " + jsonString(utf8FromUtf16(answer.place.label)) +
                      ", \"state\": " + jsonString(utf8FromUtf16(answer.place.abbreviation)) +
                      ", \"zip\": " + zipJson(answer.place.zip) + "},\n  \"measure\": " +
                      jsonString(answer.measure.code) + ",\n  \"rows\": [";
    bool first = true;
    for (const WhereLine& line : linesOf(answer)) {
        const ScopeStanding& standing = *line.standing;
        const bool ranked = standing.rank > 0;
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"band\": " + (line.index == bandCount ? jsonString("all") : bandField(line.index)) +
               ", \"label\": " + jsonString(bandLabelOf(line.index)) +
               ", \"value\": " + jsonValue(answer.standing.bands[line.index].value) +
               ", \"scope\": " + jsonString(line.scope) +
               ", \"rank\": " + (ranked ? std::to_string(standing.rank) : "null") +
               ", \"ranked\": " + std::to_string(standing.ranked) +
               ", \"percentile\": " + jsonValue({standing.percentile, ranked}) +
               ", \"lower_quartile\": " + jsonValue(standing.lowerQuartile) +
               ", \"median\": " + jsonValue(standing.median) +
               ", \"upper_quartile\": " + jsonValue(standing.upperQuartile) + "}";
    }
    return out + "\n  ]\n}\n";
}

int runWhere(const VerbArguments& arguments) {
    const Operand& operand = arguments.operands[0];
    const TaxYearTable* opened = nullptr;
    PlaceSelection place;
    if (const int status = openOnePlace(arguments, opened, place)) return status;
    const TaxYearTable& table = *opened;
    // The state totals are found by lookups all over the table.
    if (place.zip == stateTotalZip && !wholeTableIntact(table)) return tableSaysNo(tableDamage(table));
    const PlaceStanding standing = placeStanding(table, operand.measure, place.abbreviation, place.zip, readingOf(table));
    if (!standing.intact) return tableSaysNo(tableDamage(table));
    if (!placeLookupsIntact(table, place.abbreviation, place.zip)) return tableSaysNo(tableDamage(table));
    bool found = false;
    for (int band = 1; band <= bandCount; ++band)
        found = found || findRecord(table, place.abbreviation, place.zip, band) != nullptr;
    if (!found) return dataSaysNoWith(comparisonOutcomeStatus(false, false, true));
    const WhereAnswer answer{table, place, operand.measure, standing};
    if (arguments.format == OutputFormat::json) return written(whereJson(answer, sourceJson(table)));
    markOrigin(table.year.origin);
    return written(arguments.format == OutputFormat::csv ? whereCsv(answer) : whereText(answer));
}
