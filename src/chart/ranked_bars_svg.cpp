#include <algorithm>
#include <cmath>
#include <string>

#include "chart/svg_chart.h"
#include "chart/svg_markup.h"
#include "chart/value_axis.h"

// The height of a compare's chart, which a ranking of about ten places fills.
static constexpr double usualHeight = 450;
static constexpr double widestPitch = 40;
static constexpr double narrowestPitch = 22;
static constexpr double barShare = 0.7;   // of a row's height
static constexpr double axisFooter = 36;
static constexpr double tickBelowPlot = 18;
// A chart taller than the usual frame repeats the gridlines' labels above
// the bars, in a row of this height, so that a reader scrolled to its top
// still has the scale.
static constexpr double topTickRow = 20;
static constexpr double topTickAbovePlot = 6;
static constexpr double labelGap = 4;
// Renderers refuse pictures taller than this many pixels.
static_assert(double(mostRankedBars) * narrowestPitch + usualHeight < 32767);
// A longer place label runs off the left edge rather than leave the bars no
// room.
static constexpr double widestLabelShare = 0.4;

static std::string description(const RankedBars& chart) {
    std::string out = chart.texts.description;
    for (const RankedBar& bar : chart.bars) out += " " + bar.label + ": " + chart.valueText({bar.value, true}) + ".";
    return out;
}

std::string rankedBarsSvg(const RankedBars& chart) {
    const double usualPlotTop = belowTitles(chart.texts) + 8;
    const double rows = double(std::max<std::size_t>(chart.bars.size(), 1));
    // About ten places fill the usual height; fewer make a shorter chart
    // rather than fat bars, more a taller one rather than bars thinner than
    // a line of text.
    const double pitch = std::clamp((usualHeight - usualPlotTop - axisFooter) / rows, narrowestPitch, widestPitch);
    const bool tall = usualPlotTop + rows * pitch + axisFooter > usualHeight;
    const double plotTop = usualPlotTop + (tall ? topTickRow : 0);
    const double plotBottom = plotTop + rows * pitch;
    const double height = std::ceil(plotBottom + axisFooter);

    BarExtent extent;
    double labelWidth = 0;
    for (const RankedBar& bar : chart.bars) {
        extent.include(bar.value, textWidth(chart.valueText({bar.value, true}), valueSize) + 2 * labelGap);
        labelWidth = std::max(labelWidth, textWidth(bar.label, labelSize));
    }
    const double labelRight = chartMargin + std::min(labelWidth, widestLabelShare * chartWidth);
    const double plotLeft = labelRight + 8;
    // The gridline labels are centred under their lines, so the last one
    // needs half its width beside the bars' room; the ticks of the narrower
    // axis are about as wide as the first guess's.
    const auto widestTick = [&](const ValueAxis& axis) {
        const ChartValueText tickLabel = tickText(axis, chart.valueText, chart.wholeText);
        double widest = 0;
        for (double tick : axisTicks(axis)) widest = std::max(widest, textWidth(tickLabel({tick, true}), labelSize));
        return widest;
    };
    const double fullWidth = chartWidth - chartMargin - plotLeft;
    const double plotRight = chartWidth - chartMargin - widestTick(valueAxis(extent, fullWidth, chart.decimals)) / 2;
    const ValueAxis axis = valueAxis(extent, plotRight - plotLeft, chart.decimals);
    const auto xOf = [&](double value) { return plotLeft + axis.offset(value); };
    const double zeroX = xOf(0);

    std::string out = svgOpening(height, chart.texts, description(chart));
    const ChartValueText tickLabel = tickText(axis, chart.valueText, chart.wholeText);
    for (double tick : axisTicks(axis)) {
        if (tick != 0) out += svgLine("grid", xOf(tick), plotTop, xOf(tick), plotBottom, gridColour);
        const std::string label = tickLabel({tick, true});
        const std::string centred = fontSize(labelSize) + " text-anchor=\"middle\"";
        out += svgText("tick", xOf(tick), plotBottom + tickBelowPlot, label, centred);
        if (tall) out += svgText("top-tick", xOf(tick), plotTop - topTickAbovePlot, label, centred);
    }
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const RankedBar& bar = chart.bars[i];
        const std::string text = chart.valueText({bar.value, true});
        const double rowTop = plotTop + double(i) * pitch;
        const double middle = rowTop + pitch / 2;
        const double endX = xOf(bar.value);
        out += svgText("label", labelRight, middle + 4, bar.label, fontSize(labelSize) + " text-anchor=\"end\"");
        out += svgBar(std::min(zeroX, endX), rowTop + pitch * (1 - barShare) / 2, std::abs(endX - zeroX),
                      pitch * barShare, seriesColour(0), bar.label + ": " + text);
        const bool fromZero = axis.writtenFromZero(bar.value);
        const bool left = (bar.value < 0) != fromZero;
        const double startX = fromZero ? zeroX : endX;
        out += svgText("value", left ? startX - labelGap : startX + labelGap, middle + 4, text,
                       fontSize(valueSize) + (left ? " text-anchor=\"end\"" : ""));
    }
    out += svgLine("zero", zeroX, plotTop, zeroX, plotBottom, inkColour);
    return out + svgClosing();
}
