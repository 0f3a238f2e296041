#include "year_comparison.h"

#include <cmath>

#include "compare/number_format.h"
#include "compare/origin_marks.h"
#include "locale/ui_text.h"

static constexpr char16_t field[] = u"\t";
static constexpr char16_t lineEnd[] = u"\r\n";
static constexpr UiText dollarsOfHead = {u" \u00B7 in ", u" \u00B7 en d\u00F3lares de "};
static constexpr UiText dollarsOfTail = {u" dollars (CPI-U)", u" (IPC-U)"};

std::u16string dollarsOfTitle(bool spanishUi, const TaxYear& dollarsOf) {
    return inLanguage(dollarsOfHead, spanishUi) + yearText(dollarsOf) + inLanguage(dollarsOfTail, spanishUi);
}

MeasureValue percentChange(MeasureValue a, MeasureValue b) {
    // A zero base has no relative change. Dividing by the magnitude keeps the sign of the
    // movement: from -50 to -25 gives 25 / 50 * 100 = 50, a rise.
    if (!a.available || !b.available || a.value == 0) return {0.0, false};
    return {(b.value - a.value) / std::fabs(a.value) * 100.0, true};
}

static void appendLine(std::u16string& text, const ComparisonRow& fields) {
    for (int column = 0; column < comparisonColumnCount; ++column) {
        if (column > 0) text += field;
        text += fields[column];
    }
    text += lineEnd;
}

static double sideFactor(const ComparisonRequest& request, const ComparisonSide& side) {
    // Counts are not money, so they keep factor 1 even when a dollar year is asked for.
    if (request.dollarsOf == nullptr || isCountMeasure(*side.table, side.measure)) return 1.0;
    return dollarFactor(side.table->year, *request.dollarsOf);
}

struct SideValues {
    MeasureValue bands[bandCount];
    MeasureValue allBands;
    bool found = false;
};

// Reads one side's six bands and their total. The records are kept in an array because the total
// is worked out from them, not from the finished band values.
static SideValues sideValues(const ComparisonSide& side, double factor) {
    SideValues values;
    RecordValues records[bandCount] = {};
    for (int band = 0; band < bandCount; ++band) {
        // Bands are numbered from 1 in the table and from 0 in the arrays.
        records[band] = findRecord(*side.table, side.place.abbreviation, side.place.zip, band + 1);
        // One record in any band is enough for the place to count as found, even if the measure
        // has no value there.
        values.found = values.found || records[band] != nullptr;
        values.bands[band] = analysisValue(*side.table, side.measure, records[band], factor);
    }
    values.allBands = allBandsValue(*side.table, side.measure, records, factor);
    return values;
}

static ComparisonValues compared(MeasureValue a, MeasureValue b) {
    MeasureValue difference{0.0, a.available && b.available};
    // An unavailable difference keeps the value 0, so readers must test available first.
    if (difference.available) difference.value = b.value - a.value;
    return {a, b, difference};
}

TableOrigin comparisonOrigin(const ComparisonRequest& request) {
    return weakerOrigin(request.a.table->year.origin, request.b.table->year.origin);
}

std::u16string comparisonYearsText(const ComparisonRequest& request) {
    const TaxYear& yearA = request.a.table->year;
    const TaxYear& yearB = request.b.table->year;
    std::u16string years = yearText(yearA);
    // Side a's year comes first even when it is the later one.
    if (yearB.year != yearA.year) years += titleSeparator + yearText(yearB);
    return years;
}

AnalysisComparison buildAnalysisComparison(const ComparisonRequest& request) {
    const ComparisonSide& a = request.a;
    const ComparisonSide& b = request.b;
    AnalysisComparison result;
    // The window's own verdict on the places and the first table: its titles
    // and status for an invalid place or an unavailable table, its band labels.
    const ComparisonView verdict =
        buildComparison(request.spanishUi, a.place, b.place, derivedMeasureIndex, *a.table);
    ComparisonView& view = result.view;
    view.columnTitles = verdict.columnTitles;
    if (!verdict.hasRows || b.table->recordCount == 0) {
        view.status = verdict.hasRows ? inLanguage(texts::tableUnavailableStatus, request.spanishUi) : verdict.status;
        return result;
    }

    const bool twoYears = a.table->year.year != b.table->year.year;
    std::u16string labelA = a.place.label;
    std::u16string labelB = b.place.label;
    if (twoYears) {
        labelA += titleSeparator + yearText(a.table->year);
        labelB += titleSeparator + yearText(b.table->year);
    }
    view.columnTitles[1] = labelA;
    view.columnTitles[2] = labelB;

    result.dollarFactorA = sideFactor(request, a);
    result.dollarFactorB = sideFactor(request, b);
    result.dollarsConverted = request.dollarsOf != nullptr && !isCountMeasure(*a.table, a.measure);
    view.measureTitle = analysisMeasureTitle(request.spanishUi, *a.table, a.measure);
    if (result.dollarsConverted) view.measureTitle += dollarsOfTitle(request.spanishUi, *request.dollarsOf);

    std::u16string text = std::u16string(texts::productName) + field + copySourceField(comparisonOrigin(request)) +
                          field + comparisonYearsText(request);
    text += lineEnd + view.measureTitle + lineEnd;
    appendLine(text, {inLanguage(texts::bandHeader, request.spanishUi), labelA, labelB, texts::differenceHeader});

    const SideValues valuesA = sideValues(a, result.dollarFactorA);
    const SideValues valuesB = sideValues(b, result.dollarFactorB);
    const int cellIndex = cellMeasureIndex(a.measure);
    for (int band = 0; band < bandCount; ++band) {
        const ComparisonValues values = compared(valuesA.bands[band], valuesB.bands[band]);
        view.values[band] = values;
        result.percentChange[band] = percentChange(values.a, values.b);
        view.rows[band] = {verdict.rows[band][0], formatValueCell(values.a, cellIndex, *a.table),
                           formatValueCell(values.b, cellIndex, *a.table),
                           formatValueCell(values.difference, cellIndex, *a.table)};
        appendLine(text, view.rows[band]);
    }
    view.hasRows = true;
    result.allBands = compared(valuesA.allBands, valuesB.allBands);
    result.allBandsPercentChange = percentChange(result.allBands.a, result.allBands.b);

    view.status = comparisonOutcomeStatus(request.spanishUi, valuesA.found, valuesB.found);
    if (valuesA.found && valuesB.found) {
        view.comparisonText = std::move(text);
        view.copyEnabled = true;
    }
    return result;
}
