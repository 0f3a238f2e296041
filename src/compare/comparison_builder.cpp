#include "compare/comparison_builder.h"

#include <cmath>

#include "compare/measure_text.h"
#include "compare/number_format.h"
#include "compare/origin_marks.h"
#include "locale/ui_text.h"

static constexpr const char16_t* field = comparisonFieldSeparator;
static constexpr const char16_t* lineEnd = comparisonLineEnd;

ComparisonRequest sameYearRequest(bool spanishUi, PlaceSelection placeA, PlaceSelection placeB,
                                  const AnalysisMeasure& measure, const TaxYearTable& table) {
    return {spanishUi, {std::move(placeA), &table, measure}, {std::move(placeB), &table, measure}, nullptr};
}

std::u16string bandLabel(int band) {
    std::u16string label = formatNumber(bandLowerBounds[band], 0);
    // A band ends one below the next band's lower bound, so 50,000 there gives 49,999 here; the
    // last band has no next bound to read.
    if (band + 1 < bandCount)
        label += texts::bandBoundsSeparator + formatNumber(bandLowerBounds[band + 1] - 1, 0);
    else
        label += texts::lastBandSuffix;
    return label;
}

std::u16string dollarsOfTitle(bool spanishUi, const TaxYear& dollarsOf) {
    return inLanguage(texts::dollarsOfHead, spanishUi) + yearText(dollarsOf) +
           inLanguage(texts::dollarsOfTail, spanishUi);
}

MeasureValue percentChange(MeasureValue a, MeasureValue b) {
    if (!a.available || !b.available || a.value == 0) return {0.0, false};
    return {(b.value - a.value) / std::fabs(a.value) * 100.0, true};
}

TableOrigin comparisonOrigin(const ComparisonRequest& request) {
    return weakerOrigin(request.a.table->year.origin, request.b.table->year.origin);
}

std::u16string comparisonYearsText(const ComparisonRequest& request) {
    const TaxYear& yearA = request.a.table->year;
    const TaxYear& yearB = request.b.table->year;
    std::u16string years = yearText(yearA);
    if (yearB.year != yearA.year) years += texts::titleSeparator + yearText(yearB);
    return years;
}

static void appendLine(std::u16string& text, const ComparisonRow& fields) {
    for (int column = 0; column < comparisonColumnCount; ++column) {
        // Tabs go between fields only: four fields, three tabs.
        if (column > 0) text += field;
        text += fields[column];
    }
    text += lineEnd;
}

static double sideFactor(const ComparisonRequest& request, const ComparisonSide& side) {
    if (request.dollarsOf == nullptr || isCountMeasure(*side.table, side.measure)) return 1.0;
    return dollarFactor(side.table->year, *request.dollarsOf);
}

struct SideValues {
    MeasureValue bands[bandCount];
    MeasureValue allBands;
    bool found = false;
};

static SideValues sideValues(const ComparisonSide& side, double factor) {
    SideValues values;
    RecordValues records[bandCount] = {};
    for (int band = 0; band < bandCount; ++band) {
        records[band] = findRecord(*side.table, side.place.abbreviation, side.place.zip, band + 1);
        values.found = values.found || records[band] != nullptr;
        values.bands[band] = analysisValue(*side.table, side.measure, records[band], factor);
    }
    values.allBands = allBandsValue(*side.table, side.measure, records, factor);
    return values;
}

static ComparisonValues compared(MeasureValue a, MeasureValue b) {
    MeasureValue difference{0.0, a.available && b.available};
    if (difference.available) difference.value = b.value - a.value;
    return {a, b, difference};
}

static bool unavailable(const ComparisonSide& side) {
    return side.table->recordCount == 0 || !namesMeasure(side.measure);
}

ComparisonView buildComparison(const ComparisonRequest& request) {
    const ComparisonSide& a = request.a;
    const ComparisonSide& b = request.b;
    const bool spanishUi = request.spanishUi;
    ComparisonView view;
    std::u16string labelA = a.place.valid ? a.place.label : texts::placeAName;
    std::u16string labelB = b.place.valid ? b.place.label : texts::placeBName;
    view.columnTitles = {inLanguage(texts::incomeColumnTitle, spanishUi), labelA, labelB,
                         inLanguage(texts::differenceColumnTitle, spanishUi)};
    if (!a.place.valid || !b.place.valid) {
        view.status = inLanguage(texts::invalidPlaceStatus, spanishUi);
        return view;
    }
    if (unavailable(a) || unavailable(b)) {
        view.status = inLanguage(texts::tableUnavailableStatus, spanishUi);
        return view;
    }

    if (a.table->year.year != b.table->year.year) {
        labelA += texts::titleSeparator + yearText(a.table->year);
        labelB += texts::titleSeparator + yearText(b.table->year);
        view.columnTitles[1] = labelA;
        view.columnTitles[2] = labelB;
    }
    view.dollarFactorA = sideFactor(request, a);
    view.dollarFactorB = sideFactor(request, b);
    view.dollarsConverted = request.dollarsOf != nullptr && !isCountMeasure(*a.table, a.measure);
    view.measureTitle = measureTitle(spanishUi, a.measure, *a.table);
    if (view.dollarsConverted) view.measureTitle += dollarsOfTitle(spanishUi, *request.dollarsOf);

    // Only a published table is IRS data, and the copy says so wherever it is pasted.
    std::u16string text = std::u16string(texts::productName) + field + copySourceField(comparisonOrigin(request)) +
                          field + comparisonYearsText(request) + lineEnd + view.measureTitle + lineEnd;
    appendLine(text, {inLanguage(texts::bandHeader, spanishUi), labelA, labelB, texts::differenceHeader});

    const SideValues valuesA = sideValues(a, view.dollarFactorA);
    const SideValues valuesB = sideValues(b, view.dollarFactorB);
    const CellForm form = cellForm(a.measure, *a.table);
    view.cellForm = form;
    for (int band = 0; band < bandCount; ++band) {
        const ComparisonValues values = compared(valuesA.bands[band], valuesB.bands[band]);
        view.values[band] = values;
        view.percentChange[band] = percentChange(values.a, values.b);
        ComparisonRow& row = view.rows[band];
        row = {bandLabel(band), formatCell(values.a, form), formatCell(values.b, form),
               formatCell(values.difference, form)};
        appendLine(text, row);
    }
    view.hasRows = true;
    view.allBands = compared(valuesA.allBands, valuesB.allBands);
    view.allBandsPercentChange = percentChange(view.allBands.a, view.allBands.b);

    view.status = comparisonOutcomeStatus(spanishUi, valuesA.found, valuesB.found);
    if (valuesA.found && valuesB.found) {
        view.comparisonText = std::move(text);
        view.copyEnabled = true;
    }
    return view;
}

std::u16string comparisonOutcomeStatus(bool spanishUi, bool foundA, bool foundB) {
    if (foundA && foundB) return inLanguage(texts::successStatus, spanishUi);
    // At least one place is missing here, so foundA alone means B is the one.
    const char16_t* missing = foundA ? texts::placeBName : foundB ? texts::placeAName : texts::bothPlacesName;
    return std::u16string(inLanguage(texts::noRowsStatusHead, spanishUi)) + missing +
           inLanguage(texts::noRowsStatusTail, spanishUi);
}
