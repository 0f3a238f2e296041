#include "synth/synth.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/tax_years.h"
#include "synth/synth_columns.h"
#include "synth/synth_csv.h"
#include "synth/synth_geography.h"
#include "synth/synth_state.h"
#include "synth/synth_year_facts.h"
#include "output/exit_status.h"

static int fail(const std::string& message) {
    std::fprintf(stderr, "soi-table synth: %s\n", message.c_str());
    return dataSaysNoStatus;
}

int runSynth(int year, const char* outCsvPath) {
    const TaxYear* taxYear = findTaxYear(year);
    YearFacts facts;
    if (taxYear == nullptr || !yearFactsOf(year, facts)) return fail("no stand-in for tax year " + std::to_string(year));
    YearPlan plan;
    std::string problem;
    if (!planYear(facts, *taxYear, plan, problem)) return fail(problem);

    const std::vector<int> zipCounts = zipCountsOf(facts);
    std::vector<std::vector<ZipPlace>> zipsByState(synthStateCount);
    for (int s = 0; s < synthStateCount; ++s)
        if (!selectZips(facts, synthStates[s], zipCounts[std::size_t(s)], zipsByState[std::size_t(s)]))
            return fail(std::string("cannot choose the ZIP codes of ") + synthStates[s].abbreviation);
    const std::vector<std::uint64_t> withoutWages = cellsWithoutWages(facts, zipsByState);

    CsvWriter out;
    if (!beginCsv(out, outCsvPath)) return dataSaysNoStatus;
    putHeader(out, plan);
    StateRows rows;
    for (int s = 0; s < synthStateCount && !out.failed; ++s) {
        if (!buildState(plan, synthStates[s], zipsByState[std::size_t(s)], withoutWages, rows, problem))
            return fail(problem);
        for (const Cell& cell : rows.totals) putRow(out, synthStates[s], cell);
        for (const Cell& cell : rows.places) putRow(out, synthStates[s], cell);
    }
    return finishCsv(out) ? 0 : dataSaysNoStatus;
}
