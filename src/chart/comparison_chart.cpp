#include "chart/comparison_chart.h"

#include "chart/svg_chart.h"
#include "compare/number_format.h"
#include "locale/ui_text.h"
#include "compare/origin_marks.h"
#include "locale/utf8_text.h"

std::string comparisonChartSvg(bool spanishUi, const ComparisonView& view, const ComparisonChartFacts& facts) {
    GroupedBars chart;
    chart.texts.title = utf8FromUtf16(view.measureTitle + texts::titleSeparator + facts.years);
    // The header band's subtitle: on a stand-in table it says that the
    // figures are not the IRS's, so a chart pasted into a report cannot pass
    // for them.
    chart.texts.subtitle = utf8FromUtf16(inLanguage(headerSubtitle(facts.origin), spanishUi));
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
    const CellForm form = view.cellForm;
    chart.valueText = [form](MeasureValue value) { return utf8FromUtf16(formatCell(value, form)); };
    chart.wholeText = [form](MeasureValue value) { return utf8FromUtf16(formatCell(value, {form.currency, 0})); };
    // Averages and ratios are written with two decimals, like the cells.
    chart.decimals = form.decimals;
    return groupedBarsSvg(chart);
}
