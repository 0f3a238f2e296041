#include <algorithm>
#include <string>

#include "chart/svg_chart.h"
#include "chart/svg_markup.h"
#include "chart/value_axis.h"

static constexpr double chartHeight = 450;
static constexpr double legendRow = 30;
static constexpr double plotBottom = 392;
static constexpr double categoryBaseline = plotBottom + 18;
static constexpr double categoryTitleBaseline = 436;
static constexpr double swatchSize = 12;
static constexpr double labelGap = 4;
// Of each category's width, what its bars fill together; the rest is space
// between the groups.
static constexpr double barsShare = 0.72;
// Lifts a value written along a vertical bar so that its glyphs, not its
// baseline, are centred on the bar.
static constexpr double halfGlyphHeight = 0.35 * valueSize;

static std::string legend(const GroupedBars& chart, double x, double top) {
    std::string out;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        out += "<rect " + classAttribute("swatch") + " x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(top) +
               "\" width=\"" + svgNumber(swatchSize) + "\" height=\"" + svgNumber(swatchSize) + "\" fill=\"" +
               seriesColour(s) + "\"/>\n";
        const double textX = x + swatchSize + 6;
        out += svgText("legend", textX, top + swatchSize - 1, chart.series[s].name, fontSize(labelSize));
        x = textX + textWidth(chart.series[s].name, labelSize) + 24;
    }
    return out;
}

// The sentence the verb gives, then every value in words, category by
// category, so that a screen reader has the whole chart.
static std::string description(const GroupedBars& chart) {
    std::string out = chart.texts.description;
    for (std::size_t c = 0; c < chart.categories.size(); ++c) {
        out += ' ';
        out += chart.categories[c] + ":";
        for (std::size_t s = 0; s < chart.series.size(); ++s)
            out += " " + chart.series[s].name + " " + chart.valueText(chart.series[s].values[c]) +
                   (s + 1 < chart.series.size() ? "," : ".");
    }
    return out;
}

std::string groupedBarsSvg(const GroupedBars& chart) {
    BarExtent extent;
    for (const ChartSeries& series : chart.series)
        for (const MeasureValue& value : series.values)
            if (value.available)
                extent.include(value.value, textWidth(chart.valueText(value), valueSize) + 2 * labelGap);
    const double legendTop = belowTitles(chart.texts);
    const double plotTop = legendTop + legendRow;
    const ValueAxis axis = valueAxis(extent, plotBottom - plotTop, chart.decimals);
    const std::vector<double> ticks = axisTicks(axis);
    const ChartValueText tickLabel = tickText(axis, chart.valueText, chart.wholeText);
    double tickRoom = 0;
    for (double tick : ticks) tickRoom = std::max(tickRoom, textWidth(tickLabel({tick, true}), labelSize));
    const double plotLeft = chartMargin + tickRoom + 8;
    const double plotRight = chartWidth - chartMargin;
    const auto yOf = [&](double value) { return plotBottom - axis.offset(value); };
    const double zeroY = yOf(0);

    std::string out = svgOpening(chartHeight, chart.texts, description(chart));
    out += legend(chart, plotLeft, legendTop);
    for (double tick : ticks) {
        if (tick != 0) out += svgLine("grid", plotLeft, yOf(tick), plotRight, yOf(tick), gridColour);
        out += svgText("tick", plotLeft - 8, yOf(tick) + 4, tickLabel({tick, true}),
                       fontSize(labelSize) + " text-anchor=\"end\"");
    }

    const std::size_t categoryCount = std::max<std::size_t>(chart.categories.size(), 1);
    const double groupWidth = (plotRight - plotLeft) / double(categoryCount);
    const double barWidth = groupWidth * barsShare / double(std::max<std::size_t>(chart.series.size(), 1));
    for (std::size_t c = 0; c < chart.categories.size(); ++c) {
        const double groupLeft = plotLeft + double(c) * groupWidth;
        out += svgText("category", groupLeft + groupWidth / 2, categoryBaseline, chart.categories[c],
                       fontSize(labelSize - 1) + " text-anchor=\"middle\"");
        for (std::size_t s = 0; s < chart.series.size(); ++s) {
            const MeasureValue value = chart.series[s].values[c];
            const std::string text = chart.valueText(value);
            const double x = groupLeft + groupWidth * (1 - barsShare) / 2 + double(s) * barWidth;
            const double centre = x + barWidth / 2;
            if (!value.available) {
                out += svgText("unavailable", centre, zeroY - labelGap, text,
                               fontSize(valueSize) + " text-anchor=\"middle\"");
                continue;
            }
            const double endY = yOf(value.value);
            out += svgBar(x, std::min(endY, zeroY), barWidth, std::abs(zeroY - endY), seriesColour(s),
                          chart.series[s].name + ", " + chart.categories[c] + ": " + text);
            // Written along the bar, away from its end or, for the lesser
            // side of zero, from zero the other way: the values are wider
            // than the bars.
            const bool fromZero = axis.writtenFromZero(value.value);
            const bool down = (value.value < 0) != fromZero;
            const double startY = fromZero ? zeroY : endY;
            const double textX = centre + halfGlyphHeight;
            const double textY = down ? startY + labelGap : startY - labelGap;
            out += svgText("value", textX, textY, text,
                           fontSize(valueSize) + (down ? " text-anchor=\"end\"" : "") + " transform=\"rotate(-90 " +
                               svgNumber(textX) + " " + svgNumber(textY) + ")\"");
        }
    }
    out += svgLine("zero", plotLeft, zeroY, plotRight, zeroY, inkColour);
    out += svgText("category-title", (plotLeft + plotRight) / 2, categoryTitleBaseline, chart.categoryTitle,
                   fontSize(labelSize) + " text-anchor=\"middle\"");
    return out + svgClosing();
}
