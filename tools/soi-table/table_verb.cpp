#include <cstdio>
#include <map>
#include <string>

#include "analysis_verbs.h"
#include "output/ascii_text.h"
#include "comparison_verbs.h"
#include "tidy_output.h"
#include "locale/utf8_text.h"
#include "grammar/verb_usage.h"

static constexpr char commentStart = '#';

// Each --measure placed in a year, with its dollars; every one was found in
// the year when the places of it were read.
static RowMeasures measuresOf(const VerbArguments& arguments, const TaxYearTable& table) {
    RowMeasures out;
    for (std::size_t i = 0; i < arguments.measures.size(); ++i) {
        AnalysisMeasure measure = arguments.measures[i];
        if (table.year.year != arguments.year->year && i < arguments.measureTexts.size())
            readMeasure(arguments.measureTexts[i], table.year, measure);
        out.measures.push_back(measure);
        out.dollarFactors.push_back(dollarFactorFor(arguments, table, measure));
    }
    return out;
}

// The places of standard input, one a line, each read as compare reads a
// place; the usage problem of the first bad line, naming it, or empty.
static std::string readInputPlaces(const VerbArguments& arguments, std::vector<Operand>& places) {
    char* line = nullptr;
    std::size_t room = 0;
    std::string problem;
    for (std::size_t number = 1; problem.empty() && getline(&line, &room, stdin) >= 0; ++number) {
        std::string_view read(line);
        while (!read.empty() && (read.back() == '\n' || read.back() == '\r')) read.remove_suffix(1);
        const std::string text(trimmedSpaces(read));
        if (text.empty() || text[0] == commentStart) continue;
        Operand place;
        place.text = text;
        problem = readYearPlace(*arguments.year, place);
        // A place of its own year must have every measure in that year.
        for (std::size_t i = 0; problem.empty() && i < arguments.measureTexts.size(); ++i)
            problem = readMeasure(arguments.measureTexts[i], *place.year, place.measure);
        if (!problem.empty()) problem = "standard input line " + std::to_string(number) + ": " + problem;
        places.push_back(place);
    }
    std::free(line);
    return problem;
}

namespace {
// The rows written so far and the places that lacked a record asked for.
struct TableWriting {
    const VerbArguments& arguments;
    std::vector<std::string> codes;
    std::string out;
    std::size_t lacking = 0;
    std::vector<PlaceRow> rows;
    // The weakest origin of the tables read, which one line says for them all.
    TableOrigin origin = TableOrigin::published;

    void place(const TaxYearTable& table, const PlaceBands& bands, const RowMeasures& measures) {
        rows.clear();
        lacking += appendPlaceRows(table, bands, measures, {arguments.band, arguments.allBandsOnly}, rows) ? 1 : 0;
        for (const PlaceRow& row : rows) out += tidyLine(arguments.format, row, codes);
    }
};
}  // namespace

static PlaceBands bandsOf(const TaxYearTable& table, const PlaceSelection& place) {
    PlaceBands bands{place.abbreviation, place.zip, {}};
    for (int band = 1; band <= bandCount; ++band)
        bands.bands[band - 1] = findRecord(table, place.abbreviation, place.zip, band);
    return bands;
}

// The places read from standard input, each from its year's table.
static int writeInputPlaces(const std::vector<Operand>& places, TableWriting& writing) {
    std::map<int, std::pair<const TaxYearTable*, RowMeasures>> years;
    for (const Operand& operand : places) {
        auto found = years.find(operand.year->year);
        if (found == years.end()) {
            const TableOpening opening = chosenTable(writing.arguments, operand.year);
            if (opening.table == nullptr) return tableSaysNo(opening.problem);
            const RowMeasures measures = measuresOf(writing.arguments, *opening.table);
            writing.origin = weakerOrigin(writing.origin, opening.table->year.origin);
            found = years.emplace(operand.year->year, std::make_pair(opening.table, measures)).first;
        }
        const TaxYearTable& table = *found->second.first;
        PlaceSelection place = operand.place;
        if (operand.bareZip) {
            if (!wholeTableIntact(table)) return tableSaysNo(tableDamage(table));
            const char16_t* state = stateHoldingZip(table, operand.number);
            if (state == nullptr) {
                ++writing.lacking;
                continue;
            }
            place = placeOf(state, operand.number);
        }
        if (!placeLookupsIntact(table, place.abbreviation, place.zip)) return tableSaysNo(tableDamage(table));
        writing.place(table, bandsOf(table, place), found->second.second);
    }
    markOrigin(writing.origin);
    return 0;
}

// The places of a state, of the country or the state totals.
static int writeScopePlaces(const Operand& scope, TableWriting& writing) {
    const TableOpening opening = chosenTable(writing.arguments);
    if (opening.table == nullptr) return tableSaysNo(opening.problem);
    const TaxYearTable& table = *opening.table;
    const RowMeasures measures = measuresOf(writing.arguments, table);
    markOrigin(table.year.origin);
    const auto visit = [&](const PlaceBands& place) { writing.place(table, place, measures); };
    if (scope.scope == RankScope::states) {
        if (!wholeTableIntact(table)) return tableSaysNo(tableDamage(table));
        for (const PlaceBands& total : stateTotals(table)) visit(total);
        return 0;
    }
    const char16_t* state = scope.scope == RankScope::state ? scope.place.abbreviation : nullptr;
    std::vector<std::uint64_t> columns;
    for (const AnalysisMeasure& measure : measures.measures) appendMeasureColumns(measure, columns);
    return forEachZipPlaceReading(table, state, columns, visit, readingOf(table)) ? 0 : tableSaysNo(tableDamage(table));
}

int runTable(const VerbArguments& arguments) {
    const Operand& scope = arguments.operands[0];
    std::vector<Operand> places;
    if (scope.fromInput) {
        const std::string problem = readInputPlaces(arguments, places);
        if (!problem.empty()) return verbUsageError(*arguments.verb, problem);
    }
    TableWriting writing{arguments, {}, {}, 0, {}, TableOrigin::published};
    for (const AnalysisMeasure& measure : arguments.measures) writing.codes.push_back(measure.code);
    writing.out = tidyHeader(arguments.format, writing.codes);
    if (const int status = scope.fromInput ? writeInputPlaces(places, writing) : writeScopePlaces(scope, writing))
        return status;
    if (writing.lacking > 0)
        std::fprintf(stderr, "soi-table table: %zu %s\n", writing.lacking,
                     writing.lacking == 1 ? "place lacks a record asked for, and has no row for it"
                                          : "places lack a record asked for, and have no row for it");
    return written(writing.out);
}
