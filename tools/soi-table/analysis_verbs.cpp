#include "analysis_verbs.h"

#include <cstdio>

#include "analysis_output.h"
#include "ranking_chart.h"
#include "comparison_verbs.h"
#include "locale/utf8_text.h"

// The table's bytes held to its record a piece at a time, just before a
// walk reads them, so that a walk of the whole table reads it from memory
// once.
static TableBytesCheck checkOf(const TaxYearTable& table) {
    return [&table](std::uint64_t offset, std::uint64_t size) { return tableBytesIntact(table, offset, size); };
}

int runZips(const VerbArguments& arguments) {
    const TableOpening chosen = chosenTable(arguments);
    if (chosen.table == nullptr) return tableSaysNo(chosen.problem);
    const TaxYearTable& table = *chosen.table;
    const PlaceSelection& state = arguments.operands[0].place;
    std::vector<ZipSummary> zips;
    if (!stateZips(table, state.abbreviation, zips, checkOf(table))) return tableSaysNo(tableDamage(table));
    if (zips.empty())
        return dataSaysNoWith(u"No ZIP codes of " + state.label + u" in " + yearText(table.year) + u".");
    if (arguments.format == OutputFormat::json)
        return written(zipsJson(zips, table, state.abbreviation, sourceJson(table)));
    markOrigin(table.year.origin);
    return written(arguments.format == OutputFormat::csv ? zipsCsv(zips) : zipsText(zips));
}

int runRank(const VerbArguments& arguments) {
    const TableOpening chosen = chosenTable(arguments);
    if (chosen.table == nullptr) return tableSaysNo(chosen.problem);
    const TaxYearTable& table = *chosen.table;
    const Operand& scope = arguments.operands[0];
    // The state totals are found by lookups all over the table.
    if (scope.scope == RankScope::states && !wholeTableIntact(table)) return tableSaysNo(tableDamage(table));
    RankRequest request;
    request.scope = scope.scope;
    request.state = scope.scope == RankScope::state ? scope.place.abbreviation : nullptr;
    request.measure = arguments.measure;
    request.band = arguments.band;
    request.share = arguments.share;
    request.limit = arguments.limit;
    request.fromBottom = arguments.fromBottom;
    const Ranking ranking = rankPlaces(table, request, checkOf(table));
    if (!ranking.intact) return tableSaysNo(tableDamage(table));
    if (ranking.places.empty()) return dataSaysNoWith(u"No place has a value to rank.");
    const std::string leftOut = rankLeftOutLine(ranking);
    if (!leftOut.empty()) std::fprintf(stderr, "%s\n", leftOut.c_str());

    const RankedQuestion question{&table, &request, analysisMeasureTitle(arguments.spanish, table, request.measure),
                                  sourceJson(table), arguments.spanish};
    if (arguments.format == OutputFormat::json) return written(rankJson(ranking, question));
    markOrigin(table.year.origin);
    switch (arguments.format) {
    case OutputFormat::csv: return written(rankCsv(ranking, question));
    case OutputFormat::svg: return written(rankingChartSvg(ranking, question));
    default: return written(rankText(ranking, question));
    }
}
