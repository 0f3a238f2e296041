#include "comparison_chart.h"

#include "chart/svg_chart.h"
#include "compare/number_format.h"
#include "locale/ui_text.h"
#include "ui/header_subtitle.h"
#include "utf8_text.h"

static constexpr char titleSeparator[] = " \u00B7 ";

std::string comparisonChartSvg(bool spanishUi, const ComparisonView& view, int measureSelection,
                               const TaxYearTable& table) {
    const int measureIndex = measureSelection - 1;
    GroupedBars chart;
    chart.texts.title = utf8FromUtf16(view.measureTitle) + titleSeparator + utf8FromUtf16(yearText(table.year));
    // The header band's subtitle: on a stand-in table it says that the
    // figures are not the IRS's, so a chart pasted into a report cannot pass
    // for them.
    chart.texts.subtitle = utf8FromUtf16(inLanguage(headerSubtitle(table.year.origin), spanishUi));
    chart.categoryTitle = utf8FromUtf16(inLanguage(texts::bandHeader, spanishUi));
    const std::string labelA = utf8FromUtf16(view.columnTitles[1]);
    const std::string labelB = utf8FromUtf16(view.columnTitles[2]);
    chart.texts.description = "Bar chart of " + chart.texts.title + ", " + labelA + " beside " + labelB + ", by " +
                              chart.categoryTitle + ". " + chart.texts.subtitle + ".";
    chart.series = {{labelA, {}}, {labelB, {}}};
    for (int band = 0; band < bandCount; ++band) {
        chart.categories.push_back(utf8FromUtf16(view.rows[band][0]));
        chart.series[0].values.push_back(view.values[band].a);
        chart.series[1].values.push_back(view.values[band].b);
    }
    chart.valueText = [&table, measureIndex](MeasureValue value) {
        return utf8FromUtf16(formatValueCell(value, measureIndex, table));
    };
    chart.decimals = measureIndex < 0 ? 2 : 0;
    return groupedBarsSvg(chart);
}
