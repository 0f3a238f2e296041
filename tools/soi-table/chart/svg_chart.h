#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/measure_value.h"

// Charts as standalone SVG 1.1 text, drawn from what a verb has to say and
// nothing else: texts in UTF-8, values as the comparison evaluated them. The
// verb chooses the words and the cell formatting; the drawing chooses where
// they go.

// The text of a value as the comparison's cells write it, "—" included for
// one that is unavailable; the axis labels use it too, so they read in the
// measure's unit.
using ChartValueText = std::function<std::string(MeasureValue value)>;

struct ChartTexts {
    std::string title;
    std::string subtitle;      // empty: no subtitle line
    std::string description;   // for screen readers; the drawing adds every value after it
};

struct ChartSeries {
    std::string name;                   // the legend's
    std::vector<MeasureValue> values;   // one per category
};

// Vertical bars, one group per category and one bar per series in each.
struct GroupedBars {
    ChartTexts texts;
    std::string categoryTitle;   // under the category labels
    std::vector<std::string> categories;
    std::vector<ChartSeries> series;
    ChartValueText valueText;
    ChartValueText wholeText;   // valueText without decimals; empty: the gridlines use valueText
    int decimals = 0;   // of the values: no gridline step finer than that
};

struct RankedBar {
    std::string label;
    double value;
};

// A chart of more places than this is no longer read but searched, and far
// taller ones are refused by renderers: the tool refuses to draw them.
inline constexpr std::size_t mostRankedBars = 100;

// Horizontal bars, one per ranked place, drawn top down in the order given.
struct RankedBars {
    ChartTexts texts;
    std::vector<RankedBar> bars;
    ChartValueText valueText;
    ChartValueText wholeText;
    int decimals = 0;
};

std::string groupedBarsSvg(const GroupedBars& chart);
std::string rankedBarsSvg(const RankedBars& chart);
