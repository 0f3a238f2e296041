#include "compare/comparison_builder.h"

#include "compare/measure_text.h"
#include "compare/number_format.h"
#include "compare/origin_marks.h"
#include "data/measure_value.h"
#include "locale/ui_text.h"

static constexpr char16_t field[] = u"\t";
static constexpr char16_t lineEnd[] = u"\r\n";

std::u16string bandLabel(int band) {
    std::u16string label = formatNumber(bandLowerBounds[band], 0);
    if (band + 1 < bandCount)
        label += texts::bandBoundsSeparator + formatNumber(bandLowerBounds[band + 1] - 1, 0);
    else
        label += texts::lastBandSuffix;
    return label;
}

static void appendLine(std::u16string& text, const ComparisonRow& fields) {
    for (int column = 0; column < comparisonColumnCount; ++column) {
        if (column > 0) text += field;
        text += fields[column];
    }
    text += lineEnd;
}

ComparisonView buildComparison(bool spanishUi, const PlaceSelection& placeA, const PlaceSelection& placeB,
                               std::int32_t measureIndex, const TaxYearTable& table) {
    ComparisonView view;
    const std::u16string labelA = placeA.valid ? placeA.label : texts::placeAName;
    const std::u16string labelB = placeB.valid ? placeB.label : texts::placeBName;
    view.columnTitles = {inLanguage(texts::incomeColumnTitle, spanishUi), labelA, labelB,
                         inLanguage(texts::differenceColumnTitle, spanishUi)};

    if (!placeA.valid || !placeB.valid) {
        view.status = inLanguage(texts::invalidPlaceStatus, spanishUi);
        return view;
    }
    const bool pastCatalogue = measureIndex >= 0 && std::uint64_t(measureIndex) >= table.measureCount;
    if (measureIndex < derivedMeasureIndex || pastCatalogue || table.recordCount == 0) {
        view.status = inLanguage(texts::tableUnavailableStatus, spanishUi);
        return view;
    }

    // Only a published table is IRS data, and the copy says so wherever it is pasted.
    std::u16string text = std::u16string(texts::productName) + field + copySourceField(table.year.origin) + field;
    text += yearText(table.year) + lineEnd;
    view.measureTitle = measureTitle(spanishUi, measureIndex, table);
    text += view.measureTitle + lineEnd;
    appendLine(text, {inLanguage(texts::bandHeader, spanishUi), labelA, labelB, texts::differenceHeader});

    bool foundA = false;
    bool foundB = false;
    for (int band = 0; band < bandCount; ++band) {
        const RecordValues recordA = findRecord(table, placeA.abbreviation, placeA.zip, band + 1);
        const RecordValues recordB = findRecord(table, placeB.abbreviation, placeB.zip, band + 1);
        foundA = foundA || recordA != nullptr;
        foundB = foundB || recordB != nullptr;
        const MeasureValue valueA = evaluateMeasure(table, recordA, measureIndex);
        const MeasureValue valueB = evaluateMeasure(table, recordB, measureIndex);
        MeasureValue difference{0.0, valueA.available && valueB.available};
        if (difference.available) difference.value = valueB.value - valueA.value;

        view.values[band] = {valueA, valueB, difference};
        ComparisonRow& row = view.rows[band];
        row = {bandLabel(band), formatValueCell(valueA, measureIndex, table),
               formatValueCell(valueB, measureIndex, table), formatValueCell(difference, measureIndex, table)};
        appendLine(text, row);
    }
    view.hasRows = true;

    view.status = comparisonOutcomeStatus(spanishUi, foundA, foundB);
    if (foundA && foundB) {
        view.comparisonText = std::move(text);
        view.copyEnabled = true;
    }
    return view;
}

std::u16string comparisonOutcomeStatus(bool spanishUi, bool foundA, bool foundB) {
    if (foundA && foundB) return inLanguage(texts::successStatus, spanishUi);
    const char16_t* missing = foundA ? texts::placeBName : foundB ? texts::placeAName : texts::bothPlacesName;
    return std::u16string(inLanguage(texts::noRowsStatusHead, spanishUi)) + missing +
           inLanguage(texts::noRowsStatusTail, spanishUi);
}
