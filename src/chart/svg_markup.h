#pragma once

#include <string>
#include <string_view>

#include "chart/svg_chart.h"
#include "chart/value_axis.h"

// The pieces both charts are written with, and the look they share.

// Okabe and Ito's blue and orange first: told apart with any of the common
// colour-vision deficiencies, and of different lightness in grey print.
inline constexpr const char* seriesColours[] = {"#0072B2", "#E69F00", "#009E73", "#D55E00",
                                                "#CC79A7", "#56B4E9", "#F0E442", "#000000"};
inline constexpr char inkColour[] = "#154A4C";    // the window's text colour
inline constexpr char gridColour[] = "#D2DACA";   // the window's separator rules
inline constexpr char paperColour[] = "#FFFFFF";

inline constexpr double titleSize = 18;
inline constexpr double subtitleSize = 13;
inline constexpr double labelSize = 12;
inline constexpr double valueSize = 11;
inline constexpr double chartWidth = 800;
// Before every class name, so that a page's own rules (.title, .value) do
// not restyle a chart placed inline in it.
inline constexpr char classPrefix[] = "fernwhistle-";
inline constexpr double chartMargin = 16;

const char* seriesColour(std::size_t series);

// Text for XML character data and attribute values, of well-formed UTF-8:
// the five markup characters escaped, and the characters that XML 1.0 cannot
// carry at all (controls other than tab and line ends, U+FFFE, U+FFFF) as
// U+FFFD.
std::string xmlEscaped(std::string_view text);

// A coordinate or length: at most two decimals, "." whatever the locale,
// never "-0".
std::string svgNumber(double value);

// About how wide a text is drawn in a common sans-serif face, in pixels: the
// room the layout leaves for labels.
double textWidth(std::string_view text, double fontSize);

// The attribute of a text's size: font-size="12".
std::string fontSize(double size);

// class="fernwhistle-KIND".
std::string classAttribute(std::string_view kind);

// <text> at (x, y); `attributes` are written as given ("text-anchor=\"end\"").
std::string svgText(std::string_view kind, double x, double y, std::string_view text,
                    std::string_view attributes = {});
std::string svgLine(std::string_view kind, double x1, double y1, double x2, double y2, const char* colour);
// A filled rectangle whose <title> a viewer shows as its tooltip.
std::string svgBar(double x, double y, double width, double height, const char* colour, std::string_view tooltip);

// The root element with the viewBox, <title> and <desc> for screen readers,
// a paper-white ground for print, and the visible title and subtitle lines.
std::string svgOpening(double height, const ChartTexts& texts, std::string_view description);
std::string svgClosing();

// The gridlines' labels: wholeText where it is given and every step is a
// whole number, so that "$200,000" is not written "$200,000.00".
ChartValueText tickText(const ValueAxis& axis, const ChartValueText& valueText, const ChartValueText& wholeText);

// Where the first line below the title and subtitle may start.
double belowTitles(const ChartTexts& texts);
