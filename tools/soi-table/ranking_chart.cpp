#include "ranking_chart.h"

#include "chart/svg_chart.h"
#include "locale/ui_text.h"
#include "compare/origin_marks.h"
#include "compare/state_table.h"
#include "locale/utf8_text.h"
#include "analysis/state_tiles.h"

std::string rankingChartSvg(const Ranking& ranking, const RankedQuestion& question) {
    const RankRequest& request = *question.request;
    RankedBars chart;
    chart.texts.title = rankTitle(question);
    chart.texts.subtitle = utf8FromUtf16(inLanguage(headerSubtitle(question.table->year.origin), question.spanishUi));
    chart.texts.description = "Bar chart of the " + std::string(request.fromBottom ? "lowest " : "highest ") +
                              std::to_string(ranking.places.size()) + " of " + std::to_string(ranking.ranked) +
                              " places by " + chart.texts.title + ", in rank order. " + chart.texts.subtitle + ".";
    for (const RankedPlace& place : ranking.places)
        chart.bars.push_back({std::to_string(place.rank) + ". " + utf8FromUtf16(place.label), place.value});
    chart.valueText = [&question](MeasureValue value) { return rankedValueText(value.value, question); };
    chart.wholeText = [&question](MeasureValue value) { return rankedWholeText(value.value, question); };
    // Shares, averages and ratios have two decimals, like their text.
    chart.decimals = request.share || isRatioMeasure(request.measure) ? 2 : 0;
    return rankedBarsSvg(chart);
}

std::string stateMapSvg(const Ranking& ranking, const RankedQuestion& question) {
    TileMap chart;
    chart.texts.title = rankTitle(question);
    chart.texts.subtitle = utf8FromUtf16(inLanguage(headerSubtitle(question.table->year.origin), question.spanishUi));
    chart.texts.description = "Tile map of the 50 states and the District of Columbia, one square each, by " +
                              chart.texts.title + ", in five classes of about ten states from light (lowest) to "
                              "dark (highest). " + chart.texts.subtitle + ".";
    for (const StateTile& tile : stateTiles) {
        MeasureValue value{0.0, false};
        for (const RankedPlace& place : ranking.places)
            if (std::u16string_view(place.abbreviation) == tile.abbreviation) value = {place.value, true};
        const StateEntry& state = stateTable[stateListIndex(tile.abbreviation)];
        chart.tiles.push_back({utf8FromUtf16(tile.abbreviation), utf8FromUtf16(state.name), tile.row, tile.column,
                               value});
    }
    chart.valueText = [&question](MeasureValue value) {
        return value.available ? rankedValueText(value.value, question) : utf8FromUtf16(texts::unavailableCell);
    };
    chart.rangeSeparator = utf8FromUtf16(texts::bandBoundsSeparator);
    return tileMapSvg(chart);
}
