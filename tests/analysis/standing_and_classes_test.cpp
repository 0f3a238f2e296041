#include <gtest/gtest.h>

#include <vector>

#include "chart/svg_chart.h"
#include "analysis/place_standing.h"

// The edges of a standing and of a map's classes that the full-size tables
// never reach: no places, one, all equal, fewer places than classes.

namespace {

TEST(PlaceStanding, RanksPercentilesAndQuartilesAtTheEdges) {
    struct Case {
        const char* name;
        MeasureValue value;
        std::vector<double> values;
        std::size_t rank;
        double percentile;
        double lower, median, upper;
    };
    const Case cases[] = {
        {"the highest of four", {40, true}, {10, 40, 20, 30}, 1, 100, 17.5, 25, 32.5},
        {"the lowest of four", {10, true}, {30, 10, 40, 20}, 4, 25, 17.5, 25, 32.5},
        {"a tie shares the better rank", {20, true}, {20, 10, 20, 30}, 2, 75, 17.5, 20, 22.5},
        {"the only place", {5, true}, {5}, 1, 100, 5, 5, 5},
        {"a place without a value", {0, false}, {1, 2, 3}, 0, 0, 1.5, 2, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopeStanding standing = standingAmong(c.value, c.values);
        EXPECT_EQ(standing.ranked, c.values.size());
        EXPECT_EQ(standing.rank, c.rank);
        EXPECT_DOUBLE_EQ(standing.percentile, c.percentile);
        EXPECT_DOUBLE_EQ(standing.lowerQuartile.value, c.lower);
        EXPECT_DOUBLE_EQ(standing.median.value, c.median);
        EXPECT_DOUBLE_EQ(standing.upperQuartile.value, c.upper);
    }
    const ScopeStanding none = standingAmong({1, true}, {});
    EXPECT_EQ(none.ranked, 0u);
    EXPECT_FALSE(none.median.available);
}

TEST(TileClasses, FiveEvenClassesWithTiesTogetherAndGapsForTheUnavailable) {
    struct Case {
        const char* name;
        std::vector<MeasureValue> values;
        std::vector<int> classes;
    };
    const Case cases[] = {
        {"ten values, two a class, in any order",
         {{9, true}, {0, true}, {8, true}, {1, true}, {7, true}, {2, true}, {6, true}, {3, true}, {5, true}, {4, true}},
         {4, 0, 4, 0, 3, 1, 3, 1, 2, 2}},
        {"equal values take the first one's class",
         {{1, true}, {2, true}, {2, true}, {2, true}, {3, true}}, {0, 1, 1, 1, 4}},
        {"fewer values than classes", {{5, true}, {1, true}}, {2, 0}},
        {"an unavailable value has none", {{1, true}, {0, false}, {2, true}}, {0, -1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tileClasses(c.values), c.classes);
    }
}

}  // namespace
