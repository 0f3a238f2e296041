#include "analysis_verbs.h"

#include <cstdio>

#include "analysis_output.h"
#include "tables/column_walk.h"
#include "ranking_chart.h"
#include "comparison_verbs.h"
#include "compare/measure_text.h"
#include "compare/state_table.h"
#include "locale/utf8_text.h"

// The table's bytes held to its record a piece at a time, just before a
// walk reads them, so that a walk of the whole table reads it from memory
// once.
static TableBytesCheck checkOf(const TaxYearTable& table) {
    // The check keeps a reference to the table, so it may be used only while that table lives,
    // here within the one walk it is passed to.
    return [&table](std::uint64_t offset, std::uint64_t size) { return tableBytesIntact(table, offset, size); };
}

TableReading readingOf(const TaxYearTable& table) { return tableReadingOf(table, checkOf(table)); }

int runZips(const VerbArguments& arguments) {
    const TableOpening chosen = chosenTable(arguments);
    if (chosen.table == nullptr) return tableSaysNo(chosen.problem);
    const TaxYearTable& table = *chosen.table;
    const PlaceSelection& state = arguments.operands[0].place;
    std::vector<ZipSummary> zips;
    if (!stateZips(table, state.abbreviation, zips, readingOf(table))) return tableSaysNo(tableDamage(table));
    if (zips.empty())
        return dataSaysNoWith(u"No ZIP codes of " + state.label + u" in " + yearText(table.year) + u".");
    if (arguments.format == OutputFormat::json)
        return written(zipsJson(zips, table, state.abbreviation, sourceJson(table)));
    markOrigin(table.year.origin);
    return written(arguments.format == OutputFormat::csv ? zipsCsv(zips) : zipsText(zips));
}

bool convertsDollars(const VerbArguments& arguments, const TaxYearTable& table, const AnalysisMeasure& measure) {
    return arguments.dollarsOf != nullptr && !isCountMeasure(table, measure);
}

double dollarFactorFor(const VerbArguments& arguments, const TaxYearTable& table, const AnalysisMeasure& measure) {
    return convertsDollars(arguments, table, measure) ? dollarFactor(table.year, *arguments.dollarsOf) : 1.0;
}

int runRank(const VerbArguments& arguments) {
    const TableOpening chosen = chosenTable(arguments);
    if (chosen.table == nullptr) return tableSaysNo(chosen.problem);
    const TaxYearTable& table = *chosen.table;
    const Operand& scope = arguments.operands[0];
    RankRequest request;
    request.scope = scope.scope;
    request.state = scope.scope == RankScope::state ? scope.place.abbreviation : nullptr;
    request.measure = arguments.measure;
    request.band = arguments.band;
    request.share = arguments.share;
    // A map draws every state.
    request.limit = arguments.map ? std::size_t(stateCount) : arguments.limit;
    request.fromBottom = arguments.fromBottom;
    request.withTies = arguments.withTies;
    request.dollarFactor = dollarFactorFor(arguments, table, request.measure);
    TableOpening earlier{};
    if (arguments.changeFrom != nullptr) {
        earlier = chosenTable(arguments, arguments.changeFrom);
        if (earlier.table == nullptr) return tableSaysNo(earlier.problem);
        request.changeFrom = earlier.table;
        request.changeFromMeasure = arguments.changeFromMeasure;
        request.changeFromFactor = dollarFactorFor(arguments, *earlier.table, request.changeFromMeasure);
        request.percent = arguments.percent;
    }
    // The state totals are found by lookups all over the table.
    for (const TaxYearTable* walked : {&table, request.changeFrom})
        if (walked != nullptr && scope.scope == RankScope::states && !wholeTableIntact(*walked))
            return tableSaysNo(tableDamage(*walked));
    const Ranking ranking =
        rankPlaces(table, request, readingOf(table), request.changeFrom != nullptr ? readingOf(*request.changeFrom)
                                                                                   : TableReading{});
    if (!ranking.intact) return tableSaysNo(tableDamage(*ranking.damaged));
    if (ranking.places.empty()) return dataSaysNoWith(u"No place has a value to rank.");
    for (const std::string& line : {rankLeftOutLine(ranking), rankTiedLine(ranking)})
        if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());

    const RankedQuestion question{&table, &request, measureTitle(arguments.spanish, request.measure, table),
                                  sourceJson(table), arguments.spanish,
                                  convertsDollars(arguments, table, request.measure) ? arguments.dollarsOf : nullptr};
    if (arguments.format == OutputFormat::json) return written(rankJson(ranking, question));
    markOrigin(table.year.origin);
    switch (arguments.format) {
    case OutputFormat::csv: return written(rankCsv(ranking, question));
    case OutputFormat::svg:
        return written(arguments.map ? stateMapSvg(ranking, question) : rankingChartSvg(ranking, question));
    default: return written(rankText(ranking, question));
    }
}
