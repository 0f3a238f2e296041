#include <algorithm>
#include <cmath>
#include <string>

#include "chart/svg_chart.h"
#include "chart/svg_markup.h"

static constexpr double tileSize = 52;
static constexpr double tileGap = 4;
static constexpr double tilePitch = tileSize + tileGap;
static constexpr double legendSwatch = 18;
static constexpr double legendRow = 24;
static constexpr char noValueColour[] = "#FFFFFF";
// On the three darkest classes a square's code is written in paper white.
static constexpr int firstDarkClass = 2;
static_assert(std::size(tileClassColours) == tileClassCount);

static std::string description(const TileMap& chart) {
    std::string out = chart.texts.description;
    for (const MapTile& tile : chart.tiles) out += " " + tile.name + ": " + chart.valueText(tile.value) + ".";
    return out;
}

std::vector<int> tileClasses(const std::vector<MeasureValue>& values) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].available) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a].value < values[b].value; });
    std::vector<int> classes(values.size(), -1);
    for (std::size_t at = 0; at < order.size(); ++at) {
        // Equal values take the class of the first of them.
        const bool equalToLast = at > 0 && values[order[at]].value == values[order[at - 1]].value;
        classes[order[at]] = equalToLast ? classes[order[at - 1]]
                                         : int(at * tileClassCount / order.size());
    }
    return classes;
}

std::string tileMapSvg(const TileMap& chart) {
    int lastRow = 0;
    int lastColumn = 0;
    for (const MapTile& tile : chart.tiles) {
        lastRow = std::max(lastRow, tile.row);
        lastColumn = std::max(lastColumn, tile.column);
    }
    const double gridLeft = (chartWidth - double(lastColumn + 1) * tilePitch + tileGap) / 2;
    const double gridTop = belowTitles(chart.texts) + 8;
    const double legendTop = gridTop + double(lastRow + 1) * tilePitch + 12;
    const double height = std::ceil(legendTop + double(tileClassCount + 1) * legendRow + chartMargin);

    std::vector<MeasureValue> values;
    for (const MapTile& tile : chart.tiles) values.push_back(tile.value);
    const std::vector<int> classes = tileClasses(values);

    std::string out = svgOpening(height, chart.texts, description(chart));
    for (std::size_t i = 0; i < chart.tiles.size(); ++i) {
        const MapTile& tile = chart.tiles[i];
        const double x = gridLeft + double(tile.column) * tilePitch;
        const double y = gridTop + double(tile.row) * tilePitch;
        const int tileClass = classes[i];
        const char* fill = tileClass < 0 ? noValueColour : tileClassColours[tileClass];
        out += "<rect " + classAttribute("tile") + " data-state=\"" + xmlEscaped(tile.code) + "\" x=\"" + svgNumber(x) +
               "\" y=\"" + svgNumber(y) + "\" width=\"" + svgNumber(tileSize) + "\" height=\"" +
               svgNumber(tileSize) + "\" fill=\"" + fill + "\" stroke=\"" + gridColour + "\"><title>" +
               xmlEscaped(tile.name + ": " + chart.valueText(tile.value)) + "</title></rect>\n";
        const bool lightText = tileClass >= firstDarkClass;
        out += svgText("tile-label", x + tileSize / 2, y + tileSize / 2 + 5, tile.code,
                       fontSize(labelSize + 2) + " font-weight=\"bold\" text-anchor=\"middle\"" +
                           (lightText ? std::string(" fill=\"") + paperColour + "\"" : std::string()));
    }
    // The legend: each class's lowest and highest value, in the measure's units.
    for (std::size_t c = 0; c < tileClassCount; ++c) {
        double lowest = 0;
        double highest = 0;
        bool any = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (classes[i] != int(c)) continue;
            lowest = any ? std::min(lowest, values[i].value) : values[i].value;
            highest = any ? std::max(highest, values[i].value) : values[i].value;
            any = true;
        }
        if (!any) continue;
        const double y = legendTop + double(c) * legendRow;
        out += "<rect " + classAttribute("legend-swatch") + " x=\"" + svgNumber(gridLeft) + "\" y=\"" + svgNumber(y) +
               "\" width=\"" + svgNumber(legendSwatch) + "\" height=\"" + svgNumber(legendSwatch) + "\" fill=\"" +
               tileClassColours[c] + "\" stroke=\"" + gridColour + "\"/>\n";
        out += svgText("legend", gridLeft + legendSwatch + 8, y + legendSwatch - 4,
                       chart.valueText({lowest, true}) + chart.rangeSeparator + chart.valueText({highest, true}),
                       fontSize(labelSize));
    }
    const double noValueY = legendTop + double(tileClassCount) * legendRow;
    if (std::find(classes.begin(), classes.end(), -1) != classes.end()) {
        out += "<rect " + classAttribute("legend-swatch") + " x=\"" + svgNumber(gridLeft) + "\" y=\"" + svgNumber(noValueY) +
               "\" width=\"" + svgNumber(legendSwatch) + "\" height=\"" + svgNumber(legendSwatch) + "\" fill=\"" +
               noValueColour + "\" stroke=\"" + gridColour + "\"/>\n";
        out += svgText("legend", gridLeft + legendSwatch + 8, noValueY + legendSwatch - 4,
                       chart.valueText({0.0, false}), fontSize(labelSize));
    }
    return out + svgClosing();
}
