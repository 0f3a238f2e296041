#include "analysis_verbs.h"

#include <cstdio>

#include "analysis_output.h"
#include "ranking_chart.h"
#include "comparison_verbs.h"
#include "utf8_text.h"

// A scan reads every block, so it verifies them all first (a few
// milliseconds for a full-size table).
static TableOpening scannedTable(const VerbArguments& arguments) {
    TableOpening chosen = chosenTable(arguments);
    if (chosen.table != nullptr && !wholeTableIntact(*chosen.table)) chosen = {nullptr, tableDamage(*chosen.table)};
    return chosen;
}

int runZips(const VerbArguments& arguments) {
    const TableOpening scanned = scannedTable(arguments);
    if (scanned.table == nullptr) return tableSaysNo(scanned.problem);
    const TaxYearTable& table = *scanned.table;
    const PlaceSelection& state = arguments.operands[0].place;
    const std::vector<ZipSummary> zips = stateZips(table, state.abbreviation);
    if (zips.empty())
        return dataSaysNoWith(u"No ZIP codes of " + state.label + u" in " + yearText(table.year) + u".");
    if (arguments.format == OutputFormat::json)
        return written(zipsJson(zips, table, state.abbreviation, sourceJson(table)));
    markStandIn(table);
    return written(arguments.format == OutputFormat::csv ? zipsCsv(zips) : zipsText(zips));
}

int runRank(const VerbArguments& arguments) {
    const TableOpening scanned = scannedTable(arguments);
    if (scanned.table == nullptr) return tableSaysNo(scanned.problem);
    const TaxYearTable& table = *scanned.table;
    const Operand& scope = arguments.operands[0];
    RankRequest request;
    request.scope = scope.scope;
    request.state = scope.scope == RankScope::state ? scope.place.abbreviation : nullptr;
    request.measure = arguments.measure;
    request.band = arguments.band;
    request.share = arguments.share;
    request.limit = arguments.limit;
    request.fromBottom = arguments.fromBottom;
    const Ranking ranking = rankPlaces(table, request);
    if (ranking.places.empty()) return dataSaysNoWith(u"No place has a value to rank.");
    const std::string leftOut = rankLeftOutLine(ranking);
    if (!leftOut.empty()) std::fprintf(stderr, "%s\n", leftOut.c_str());

    const RankedQuestion question{&table, &request, analysisMeasureTitle(false, table, request.measure),
                                  sourceJson(table)};
    if (arguments.format == OutputFormat::json) return written(rankJson(ranking, question));
    markStandIn(table);
    switch (arguments.format) {
    case OutputFormat::csv: return written(rankCsv(ranking, question));
    case OutputFormat::svg: return written(rankingChartSvg(ranking, question));
    default: return written(rankText(ranking, question));
    }
}
