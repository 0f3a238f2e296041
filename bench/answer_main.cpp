// One answer from a cold process, the way the peers are asked: the salaries
// and wages amount of California and Texas, statewide, six bands, 2023. Maps
// the tables, builds the comparison and prints its clipboard text.

#include <cstdio>

#include "bench_support.h"
#include "compare/comparison_builder.h"

int main() {
    if (!openBenchTables()) return 1;
    const TaxYearTable& table = taxYearTable(latestTaxYear().year);
    const int position = measurePosition(table, u"A00200");
    const ComparisonView view =
        buildComparison(false, benchPlace(u"CA", 0), benchPlace(u"TX", 0), position + 1, table);
    if (view.comparisonText.empty()) return 1;
    std::fputs(utf8(view.comparisonText).c_str(), stdout);
    return 0;
}
