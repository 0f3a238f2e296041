#include "compare/comparison_builder.h"

#include "compare/number_format.h"
#include "data/measure_value.h"

struct ComparisonTexts {
    const char16_t* incomeColumnTitle;
    const char16_t* differenceColumnTitle;
    const char16_t* derivedMeasureTitle;
    const char16_t* bandHeader;
    const char16_t* invalidPlace;
    const char16_t* tableUnavailable;
    const char16_t* noRowsHead;
    const char16_t* noRowsTail;
    const char16_t* success;
};

static const ComparisonTexts englishTexts = {
    u"Adjusted gross income (USD)",
    u"Difference \u00B7 B \u2212 A",
    u"Average wages per wage return (USD)",
    u"AGI band (USD)",
    u"Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved.",
    u"The selected data table is unavailable.",
    u"No published rows for ",
    u". Check the ZIP and its state.",
    u"Blank ZIP uses the state total. A dash means data is unavailable. One return can include more than one "
    u"earner.",
};

static const ComparisonTexts spanishTexts = {
    u"Ingreso bruto ajustado (USD)",
    u"Diferencia \u00B7 B \u2212 A",
    u"Salario medio por declaraci\u00F3n con sueldo (USD)",
    u"Tramo de ingreso (USD)",
    u"Escriba cinco cifras de ZIP o deje el campo vac\u00EDo para el total estatal. 00000 y 99999 est\u00E1n "
    u"reservados.",
    u"La tabla seleccionada no est\u00E1 disponible.",
    u"Sin filas publicadas para ",
    u". Compruebe el ZIP y su estado.",
    u"Un ZIP vac\u00EDo usa el total estatal. Una raya indica datos no disponibles. Una declaraci\u00F3n puede "
    u"incluir varios asalariados.",
};

static constexpr double agiBandLowerBounds[agiBandCount] = {1, 25000, 50000, 75000, 100000, 200000};

static constexpr char16_t textHead[] = u"Fernwhistle\tIRS SOI\t";
static constexpr char16_t field[] = u"\t";
static constexpr char16_t lineEnd[] = u"\r\n";
static constexpr char16_t differenceHeader[] = u"B \u2212 A";
static constexpr char16_t bandSeparator[] = u" \u2013 ";
static constexpr char16_t lastBandSuffix[] = u"+";

static std::u16string bandLabel(int band) {
    std::u16string label = formatNumber(agiBandLowerBounds[band], 0);
    if (band + 1 < agiBandCount)
        label += bandSeparator + formatNumber(agiBandLowerBounds[band + 1] - 1, 0);
    else
        label += lastBandSuffix;
    return label;
}

static std::u16string measureTitle(const ComparisonTexts& texts, int measureIndex, const TaxYearTable& table) {
    if (measureIndex < 0) return texts.derivedMeasureTitle;
    const MeasureDef& measure = table.measures[measureIndex];
    return std::u16string(measure.description) + u"  [" + measure.code + u"]";
}

static void appendLine(std::u16string& text, const ComparisonRow& fields) {
    for (int column = 0; column < comparisonColumnCount; ++column) {
        if (column > 0) text += field;
        text += fields[column];
    }
    text += lineEnd;
}

ComparisonView buildComparison(bool spanishUi, const PlaceSelection& placeA, const PlaceSelection& placeB,
                               int measureSelection, const TaxYearTable& table) {
    const ComparisonTexts& texts = spanishUi ? spanishTexts : englishTexts;
    ComparisonView view;
    const std::u16string labelA = placeA.valid ? placeA.label : u"A";
    const std::u16string labelB = placeB.valid ? placeB.label : u"B";
    view.columnTitles = {texts.incomeColumnTitle, labelA, labelB, texts.differenceColumnTitle};

    if (!placeA.valid || !placeB.valid) {
        view.status = texts.invalidPlace;
        return view;
    }
    const int measureIndex = measureSelection - 1;
    if (measureIndex < -1 || static_cast<std::uint64_t>(measureIndex + 1) > table.measureCount ||
        table.recordCount == 0) {
        view.status = texts.tableUnavailable;
        return view;
    }

    std::u16string text = textHead;
    text += yearText(table.year);
    text += lineEnd;
    text += measureTitle(texts, measureIndex, table) + lineEnd;
    appendLine(text, {texts.bandHeader, labelA, labelB, differenceHeader});

    bool foundA = false;
    bool foundB = false;
    for (int band = 0; band < agiBandCount; ++band) {
        const RecordValues recordA = findRecord(table, placeA.abbreviation, placeA.zip, band + 1);
        const RecordValues recordB = findRecord(table, placeB.abbreviation, placeB.zip, band + 1);
        foundA = foundA || recordA != nullptr;
        foundB = foundB || recordB != nullptr;
        const MeasureValue valueA = evaluateMeasure(table, recordA, measureIndex);
        const MeasureValue valueB = evaluateMeasure(table, recordB, measureIndex);
        MeasureValue difference{0.0, valueA.available && valueB.available};
        if (difference.available) difference.value = valueB.value - valueA.value;

        ComparisonRow& row = view.rows[band];
        row = {bandLabel(band), formatValueCell(valueA, measureIndex, table),
               formatValueCell(valueB, measureIndex, table), formatValueCell(difference, measureIndex, table)};
        appendLine(text, row);
    }
    view.hasRows = true;

    if (foundA && foundB) {
        view.status = texts.success;
        view.comparisonText = std::move(text);
        view.copyEnabled = true;
    } else {
        const char16_t* missing = foundA ? u"B" : foundB ? u"A" : u"A + B";
        view.status = std::u16string(texts.noRowsHead) + missing + texts.noRowsTail;
    }
    return view;
}
