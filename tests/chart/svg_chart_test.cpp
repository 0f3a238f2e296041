#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "chart/svg_chart.h"
#include "chart/svg_markup.h"
#include "chart/value_axis.h"

// The chart writer on its own: its round steps and axes, its escaping, and
// the geometry of what it draws, read back from the SVG text as a viewer
// would place it.

namespace {

// The elements of one kind in the SVG text, each as its attributes and its
// text up to the next tag.
struct Element {
    std::map<std::string, std::string> attributes;
    std::string text;
    // Throws when the attribute is absent or does not start with a number, which fails the running
    // test instead of yielding a misleading 0.
    double number(const std::string& name) const { return std::stod(attributes.at(name)); }
};

std::vector<Element> elements(const std::string& svg, const std::string& tag, const std::string& kind) {
    std::vector<Element> found;
    const std::regex element("<" + tag + " class=\"fernwhistle-" + kind + "\"([^>]*)>([^<]*)");
    const std::regex attribute("([a-z0-9-]+)=\"([^\"]*)\"");
    for (std::sregex_iterator e(svg.begin(), svg.end(), element), end; e != end; ++e) {
        Element item;
        const std::string attributes = (*e)[1];
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a)
            item.attributes[(*a)[1]] = (*a)[2];
        item.text = (*e)[2];
        found.push_back(item);
    }
    return found;
}

// The height of the chart's viewBox, 800 wide; 0 when it has none.
double viewBoxHeight(const std::string& svg) {
    std::smatch size;
    return std::regex_search(svg, size, std::regex("viewBox=\"0 0 800 ([0-9.]+)\"")) ? std::stod(size[1]) : 0;
}

// A "$1,234.50" or "−$5" label as the number it stands for.
double labelNumber(std::string text) {
    // The minus sign U+2212 takes several bytes in UTF-8, so it is compared as a string prefix
    // rather than as one character.
    const bool negative = text.rfind("\u2212", 0) == 0 || text.rfind("-", 0) == 0;
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    // The currency sign and commas have been dropped by now: "−$1,234.50" leaves "1234.50" and
    // gives -1234.5. A label without digits, such as a lone dash, makes stod throw.
    return (negative ? -1 : 1) * std::stod(digits);
}

// The sign goes before the currency sign and the number is printed without it, so -5 becomes
// "−$5.00". There are no thousands separators, which is why a later test expects "$347372.72".
std::string dollars(MeasureValue value) {
    if (!value.available) return "\u2014";
    char text[64];
    std::snprintf(text, sizeof text, "%s$%.2f", value.value < 0 ? "\u2212" : "", std::abs(value.value));
    return text;
}

TEST(RoundStep, IsOneTwoTwoAndAHalfOrFiveTimesAPowerOfTenNoFinerThanTheValues) {
    const struct {
        double span;
        int decimals;
        double step;
    } cases[] = {
        {347000, 0, 100000}, {10, 0, 2},     {125, 0, 25},    {12.5, 0, 5},  {3, 0, 1},
        {0, 0, 1},           {0.3, 2, 0.1},  {0.12, 2, 0.05}, {1.2, 2, 0.25}, {0.02, 2, 0.01}, {4.3e12, 0, 1e12},
    };
    // Each expected step is the smallest permitted one that is at least a fifth of the span.
    // 347000 / 5 = 69400 goes up to 100000. 12.5 / 5 is exactly 2.5, but with 0 decimals that
    // cannot be written, so the step is 5. Likewise 0.12 / 5 = 0.024 passes over 0.025 to 0.05. A
    // span of 0 still gets a step of 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(roundStep(c.span, 5, c.decimals), c.step);
    }
}

TEST(ValueAxis, HoldsZeroAndEveryValueAndLeavesTheLabelsTheirRoom) {
    const struct {
        double lowest, highest, roomAbove, roomBelow;
        int decimals;
    } cases[] = {
        {0, 347372.72, 60, 0, 2},  {0, 1198141000, 80, 0, 0}, {-342000, 153052000, 80, 50, 0},
        {-5000, -12, 0, 40, 0},    {-5000, 0, 30, 40, 0},     {0, 0, 30, 0, 0},
        {0, 3, 20, 0, 0},          {-0.5, 0.25, 40, 40, 2},   {0, 1e6, 500, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lowest << " .. " << c.highest);
        const ValueAxis axis = valueAxis({c.lowest, c.highest, c.roomAbove, c.roomBelow}, 300, c.decimals);
        const std::vector<double> ticks = axisTicks(axis);
        EXPECT_LE(axis.low, c.lowest);
        EXPECT_GE(axis.high, c.highest);
        EXPECT_GT(axis.high, axis.low);
        // The leading side ends on a gridline, the other on a round value
        // within a gridline step of its last.
        const bool gainsLead = c.highest >= -c.lowest;
        EXPECT_DOUBLE_EQ(gainsLead ? ticks.back() : ticks.front(), gainsLead ? axis.high : axis.low);
        const double lesserEnd = gainsLead ? axis.low : axis.high;
        EXPECT_NEAR(lesserEnd / axis.endStep, std::round(lesserEnd / axis.endStep), 1e-6);
        const double slack = axis.step * 1e-9;
        EXPECT_GT(ticks.front() - axis.low, -slack);
        EXPECT_LT(ticks.front() - axis.low, axis.step);
        EXPECT_GT(axis.high - ticks.back(), -slack);
        EXPECT_LT(axis.high - ticks.back(), axis.step);
        EXPECT_NE(std::find(ticks.begin(), ticks.end(), 0.0), ticks.end());
        EXPECT_GE(ticks.size(), 2u);
        EXPECT_LE(ticks.size(), 12u);
        // A third of the axis at most: beyond the leading side's end, and
        // from zero into it for the other side's labels.
        const double perUnit = axis.pixelsPerUnit();
        EXPECT_EQ(axis.gainsLead, gainsLead);
        if (gainsLead) {
            EXPECT_GE((axis.high - c.highest) * perUnit, std::min(c.roomAbove, 100.0) - 1e-9);
            EXPECT_GE(axis.high * perUnit, std::min(c.roomBelow, 100.0) - 1e-9);
        } else {
            EXPECT_GE((c.lowest - axis.low) * perUnit, std::min(c.roomBelow, 100.0) - 1e-9);
            EXPECT_GE(-axis.low * perUnit, std::min(c.roomAbove, 100.0) - 1e-9);
        }
    }
    // No room asked below: the axis ends at zero.
    EXPECT_EQ(valueAxis({0, 347372.72, 60, 0}, 300, 2).low, 0);
}

// A small loss beside large gains: the axis ends a round step past the
// loss, not a gridline step or more, and the loss's label is written from
// zero upward.
TEST(ValueAxis, ASmallLossDoesNotStretchTheAxisFarBelowZero) {
    const ValueAxis axis = valueAxis({-5434000, 137318000, 85, 83}, 300, 0);
    EXPECT_LE(axis.low, -5434000);
    EXPECT_GT(axis.low, -5434000 - axis.endStep);
    EXPECT_LE(axis.low, -axis.endStep);
    EXPECT_TRUE(axis.writtenFromZero(-5434000));
    EXPECT_FALSE(axis.writtenFromZero(137318000));
    EXPECT_FALSE(axis.writtenFromZero(0));
    // And the other way round, for a chart of losses with a small gain.
    const ValueAxis losses = valueAxis({-137318000, 5434000, 85, 83}, 300, 0);
    EXPECT_LT(losses.high, 5434000 + losses.endStep);
    EXPECT_TRUE(losses.writtenFromZero(5434000));
    EXPECT_FALSE(losses.writtenFromZero(-137318000));
}

TEST(SvgMarkup, EscapesMarkupAndReplacesWhatXmlCannotCarry) {
    EXPECT_EQ(xmlEscaped("<b>Tom & \"Jerry's\"</b>"), "&lt;b&gt;Tom &amp; &quot;Jerry&apos;s&quot;&lt;/b&gt;");
    EXPECT_EQ(xmlEscaped("a\tb\nc"), "a\tb\nc");
    // The length is given because the text holds a NUL, at which a plain literal would be cut
    // short.
    EXPECT_EQ(xmlEscaped(std::string("a\x01z\0", 4)), "a\uFFFDz\uFFFD");
    EXPECT_EQ(xmlEscaped("x\uFFFEy\uFFFF"), "x\uFFFDy\uFFFD");
    // U+FFFD shares its first two UTF-8 bytes with U+FFFE and U+FFFF, so this also shows that the
    // replacement looks at the third byte.
    EXPECT_EQ(xmlEscaped("Comparaci\u00F3n \u2014 \u2212$5 \uFFFD"), "Comparaci\u00F3n \u2014 \u2212$5 \uFFFD");
}

TEST(SvgMarkup, NumbersHaveAtMostTwoDecimalsAndNoNegativeZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, "3"}, {12.5, "12.5"}, {-7.125, "-7.13"}, {-0.001, "0"}, {392, "392"}, {0.1 + 0.2, "0.3"}};
    // -7.125 is exact in binary and so a true tie; the expected "-7.13" rounds away from zero,
    // where rounding ties to even would give -7.12. -0.001 rounds to zero and must lose its sign.
    for (const auto& c : cases) EXPECT_EQ(svgNumber(c.value), c.text) << c.value;
}

// Both lists run by category and need the same length, since the categories are counted from the
// first. The title, subtitle and second series name carry markup characters so that escaping is
// exercised.
GroupedBars comparison(std::vector<MeasureValue> a, std::vector<MeasureValue> b) {
    GroupedBars chart;
    chart.texts = {"Average wages <per> return", "Synthetic & test", "A bar chart."};
    chart.categoryTitle = "AGI band (USD)";
    for (std::size_t c = 0; c < a.size(); ++c) chart.categories.push_back("band " + std::to_string(c + 1));
    chart.series = {{"California", a}, {"Texas & Co", b}};
    chart.valueText = dollars;
    chart.decimals = 2;
    return chart;
}

// Every bar starts on the zero line and is as long as its value on the
// scale of the gridlines' labels, to half a pixel.
void expectBarsOnTheScale(const std::string& svg, const std::vector<double>& values, bool vertical) {
    const std::vector<Element> bars = elements(svg, "rect", "bar");
    const std::vector<Element> grid = elements(svg, "line", "grid");
    const std::vector<Element> zero = elements(svg, "line", "zero");
    const std::vector<Element> ticks = elements(svg, "text", "tick");
    ASSERT_EQ(bars.size(), values.size());
    ASSERT_EQ(zero.size(), 1u);
    ASSERT_FALSE(grid.empty());
    ASSERT_EQ(ticks.size(), grid.size() + 1);   // zero's gridline is the zero line
    const char* along = vertical ? "y1" : "x1";
    const double zeroAt = zero[0].number(along);
    // A gridline away from zero and its label give the scale.
    const Element* far = &grid[0];
    for (const Element& line : grid)
        if (std::abs(line.number(along) - zeroAt) > std::abs(far->number(along) - zeroAt)) far = &line;
    double farValue = 0;
    for (const Element& tick : ticks)
        if (std::abs(tick.number(vertical ? "y" : "x") - far->number(along) - (vertical ? 4 : 0)) < 0.01)
            farValue = labelNumber(tick.text);
    ASSERT_NE(farValue, 0);
    const double pixelsPerUnit = std::abs(far->number(along) - zeroAt) / std::abs(farValue);
    // The gridlines reach past the longest bar, on whichever side of zero.
    double largestTick = 0;
    for (const Element& tick : ticks) largestTick = std::max(largestTick, std::abs(labelNumber(tick.text)));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const double start = bars[i].number(vertical ? "y" : "x");
        const double length = bars[i].number(vertical ? "height" : "width");
        EXPECT_NEAR(length, std::abs(values[i]) * pixelsPerUnit, 0.5);
        // Up from the zero line for a positive value, down for a negative
        // one; right and left in a horizontal chart.
        const bool awayBelow = vertical ? values[i] < 0 : values[i] >= 0;
        EXPECT_NEAR(awayBelow ? start : start + length, zeroAt, 0.02);   // two roundings to 0.01
        EXPECT_GE(largestTick, std::abs(values[i]));
    }
}

TEST(GroupedBarsSvg, DrawsEachValueFromTheZeroLineOnTheGridlinesScale) {
    const std::vector<MeasureValue> a = {{13995.76, true}, {25023.38, true}, {347372.72, true}};
    const std::vector<MeasureValue> b = {{13446.86, true}, {0, true}, {328603.31, true}};
    const std::string svg = groupedBarsSvg(comparison(a, b));
    // Bars come group by group: A then B in each category.
    expectBarsOnTheScale(svg, {13995.76, 13446.86, 25023.38, 0, 347372.72, 328603.31}, true);
    const std::vector<Element> bars = elements(svg, "rect", "bar");
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].attributes.at("fill"), i % 2 == 0 ? "#0072B2" : "#E69F00");
        if (i > 0) {
            EXPECT_GT(bars[i].number("x"), bars[i - 1].number("x") + bars[i - 1].number("width") - 0.01);
        }
        EXPECT_GE(bars[i].number("x"), 0);
        EXPECT_LE(bars[i].number("x") + bars[i].number("width"), 800);
        EXPECT_GE(bars[i].number("y"), 0);
        EXPECT_LE(bars[i].number("y") + bars[i].number("height"), 450);
    }
    const std::vector<Element> values = elements(svg, "text", "value");
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[4].text, "$347372.72");
    // The tallest bar's label ends below the legend, inside the plot.
    const std::vector<Element> swatches = elements(svg, "rect", "swatch");
    ASSERT_FALSE(swatches.empty());
    EXPECT_GE(values[4].number("y") - textWidth(values[4].text, valueSize),
              swatches[0].number("y") + swatches[0].number("height"));
}

TEST(GroupedBarsSvg, NegativeValuesHangBelowZeroAndMissingOnesAreADash) {
    const std::vector<MeasureValue> a = {{-342000, true}, {MeasureValue{0, false}}, {1200000, true}};
    const std::vector<MeasureValue> b = {{50000, true}, {-5000, true}, {MeasureValue{0, false}}};
    const std::string svg = groupedBarsSvg(comparison(a, b));
    expectBarsOnTheScale(svg, {-342000, 50000, -5000, 1200000}, true);
    const std::vector<Element> dashes = elements(svg, "text", "unavailable");
    ASSERT_EQ(dashes.size(), 2u);
    for (const Element& dash : dashes) EXPECT_EQ(dash.text, "\u2014");
    // Gains lead, so the losses' values are written upward from zero, in
    // their own bars' columns.
    const std::vector<Element> bars = elements(svg, "rect", "bar");
    const std::vector<Element> written = elements(svg, "text", "value");
    const double zeroY = elements(svg, "line", "zero")[0].number("y1");
    for (const std::size_t loss : {0u, 2u}) {
        EXPECT_EQ(written[loss].text.rfind("\u2212$", 0), 0u);
        EXPECT_LT(written[loss].number("y"), zeroY);
        EXPECT_EQ(written[loss].attributes.count("text-anchor"), 0u);
        const double centre = bars[loss].number("x") + bars[loss].number("width") / 2;
        EXPECT_NEAR(written[loss].number("x"), centre + 0.35 * valueSize, 0.02);
    }
}

TEST(GroupedBarsSvg, GridlinesOfWholeDollarsHaveNoCents) {
    GroupedBars chart = comparison({{13995.76, true}, {347372.72, true}}, {{-1995.76, true}, {328603.31, true}});
    chart.wholeText = [](MeasureValue value) {
        char text[64];
        std::snprintf(text, sizeof text, "%s$%.0f", value.value < 0 ? "\u2212" : "", std::abs(value.value));
        return std::string(text);
    };
    for (const Element& tick : elements(groupedBarsSvg(chart), "text", "tick"))
        EXPECT_EQ(tick.text.find('.'), std::string::npos) << tick.text;
    // A step of a quarter keeps them.
    chart.series = {{"California", {{0.5, true}, {1.2, true}}}, {"Texas", {{0.25, true}, {0.75, true}}}};
    const std::vector<Element> ticks = elements(groupedBarsSvg(chart), "text", "tick");
    ASSERT_FALSE(ticks.empty());
    for (const Element& tick : ticks) EXPECT_NE(tick.text.find('.'), std::string::npos) << tick.text;
}

TEST(GroupedBarsSvg, SaysEverythingInTextAndEscapesIt) {
    GroupedBars chart = comparison({{1, true}, {MeasureValue{0, false}}}, {{2, true}, {3, true}});
    // Replaces the generated names with one holding a non-ASCII dash and one that would open a tag
    // if written raw. There must still be one name per value, here two.
    chart.categories = {"1 \u2013 24,999", "<script>"};
    const std::string svg = groupedBarsSvg(chart);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(viewBoxHeight(svg), 450);
    EXPECT_NE(svg.find("<title>Average wages &lt;per&gt; return</title>"), std::string::npos);
    EXPECT_NE(svg.find("<desc>A bar chart. 1 \u2013 24,999: California $1.00, Texas &amp; Co $2.00. "
                       "&lt;script&gt;: California \u2014, Texas &amp; Co $3.00.</desc>"),
              std::string::npos);
    ASSERT_EQ(elements(svg, "text", "subtitle").size(), 1u);
    EXPECT_EQ(elements(svg, "text", "subtitle")[0].text, "Synthetic &amp; test");
    const std::vector<Element> legend = elements(svg, "text", "legend");
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[1].text, "Texas &amp; Co");
    EXPECT_EQ(elements(svg, "text", "category-title")[0].text, "AGI band (USD)");
    // The drawing must not link to or load anything.
    EXPECT_EQ(svg.find("href"), std::string::npos);

    // An empty subtitle must leave out the element altogether, not write an empty one.
    chart.texts.subtitle.clear();
    EXPECT_TRUE(elements(groupedBarsSvg(chart), "text", "subtitle").empty());
}

RankedBars ranking(const std::vector<double>& values) {
    RankedBars chart;
    chart.texts = {"Rank", "", "Ranked."};
    for (std::size_t i = 0; i < values.size(); ++i) chart.bars.push_back({"place " + std::to_string(i + 1), values[i]});
    chart.valueText = dollars;
    chart.decimals = 2;
    return chart;
}

TEST(RankedBarsSvg, DrawsTheBarsTopDownInTheOrderGiven) {
    // Includes a zero and a negative value, so bars on both sides of the zero line and one without
    // length are measured.
    const std::vector<double> values = {905000.5, 640000, 12000, 0, -75000};
    const std::string svg = rankedBarsSvg(ranking(values));
    expectBarsOnTheScale(svg, values, false);
    const std::vector<Element> bars = elements(svg, "rect", "bar");
    const std::vector<Element> labels = elements(svg, "text", "label");
    ASSERT_EQ(labels.size(), values.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(labels[i].text, "place " + std::to_string(i + 1));
        if (i > 0) {
            // Strictly greater, unlike the grouped chart: rows need a gap between them.
            EXPECT_GT(bars[i].number("y"), bars[i - 1].number("y") + bars[i - 1].number("height"));
        }
        EXPECT_LE(bars[i].number("x") + bars[i].number("width"), 800);
    }
    // Five places make a chart shorter than ten, which fill about a compare's.
    EXPECT_LT(viewBoxHeight(svg), viewBoxHeight(rankedBarsSvg(ranking(std::vector<double>(10, 5.0)))));
    EXPECT_NEAR(viewBoxHeight(rankedBarsSvg(ranking(std::vector<double>(10, 5.0)))), 450, 30);
}

TEST(RankedBarsSvg, ALongRankingMakesATallerChartNotThinnerBars) {
    const std::string svg = rankedBarsSvg(ranking(std::vector<double>(40, 5.0)));
    const std::vector<Element> bars = elements(svg, "rect", "bar");
    ASSERT_EQ(bars.size(), 40u);
    // Rows keep at least 20 pixels from one to the next, so forty evenly spaced ones need about
    // 800, well beyond the 450 or so of a ten-bar chart. The height check below makes sure the
    // viewBox grew to hold the last.
    EXPECT_GE(bars[1].number("y") - bars[0].number("y"), 20);
    EXPECT_GE(viewBoxHeight(svg), bars.back().number("y") + bars.back().number("height"));
}

// Taller than the usual frame, the chart has its scale above the bars too,
// the same labels over the same gridlines; one that fits has it once.
TEST(RankedBarsSvg, ATallRankingRepeatsTheAxisLabelsAtTheTop) {
    const std::string tall = rankedBarsSvg(ranking(std::vector<double>(40, 5.0)));
    ASSERT_GT(viewBoxHeight(tall), 450);
    const std::vector<Element> bottom = elements(tall, "text", "tick");
    const std::vector<Element> top = elements(tall, "text", "top-tick");
    ASSERT_EQ(top.size(), bottom.size());
    const std::vector<Element> bars = elements(tall, "rect", "bar");
    const std::vector<Element> subtitle = elements(tall, "text", "title");
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].text, bottom[i].text);
        EXPECT_EQ(top[i].number("x"), bottom[i].number("x"));
        EXPECT_LT(top[i].number("y"), bars.front().number("y"));
        EXPECT_GT(top[i].number("y") - labelSize, subtitle[0].number("y"));
    }
    EXPECT_TRUE(elements(rankedBarsSvg(ranking(std::vector<double>(10, 5.0))), "text", "top-tick").empty());
}

}  // namespace
