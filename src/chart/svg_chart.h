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

// One square per place at a fixed cell of a grid, its fill the class of its
// value among the places': five classes of about equal numbers of places.
struct MapTile {
    std::string code;   // written on the square
    std::string name;   // its tooltip's and the description's
    int row;            // from the top, from 0
    int column;         // from the left, from 0
    MeasureValue value;
};

inline constexpr std::size_t tileClassCount = 5;
// Viridis at five even steps, lightest (lowest values) first: darker with
// each class, so that the order holds for the common colour-vision
// deficiencies and in grey print.
inline constexpr const char* tileClassColours[] = {"#FDE725", "#5DC963", "#21908C", "#3B528B", "#440154"};

struct TileMap {
    ChartTexts texts;
    std::vector<MapTile> tiles;
    ChartValueText valueText;
    std::string rangeSeparator;   // between a class's lowest and highest value in the legend
};

// Each value's class, 0 (lowest values) to tileClassCount - 1, by its place
// among the available values in ascending order (the i-th of n is in class
// i * 5 / n; equal values share the class of the first of them); -1 where
// a value is unavailable.
std::vector<int> tileClasses(const std::vector<MeasureValue>& values);

std::string groupedBarsSvg(const GroupedBars& chart);
std::string tileMapSvg(const TileMap& chart);
std::string rankedBarsSvg(const RankedBars& chart);
