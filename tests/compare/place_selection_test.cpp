/*
 * Runs validatePlace over a list of row indexes and ZIP texts, then checks the table of states
 * those indexes point into. Every case says whether its input is valid, and the label,
 * abbreviation and number are compared for the valid ones alone. The second test walks stateTable
 * and maps its abbreviations through keyOrderStateIndex, so that the rows and the states of the
 * table files must match one to one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compare/place_selection.h"
#include "compare/state_table.h"
#include "data/table_format.h"

namespace {

// A case with valid false leaves its last three fields as fillers, which the test does not read.
struct PlaceCase {
    const char* name;
    int selectedIndex;
    std::u16string zipText;
    bool valid;
    std::u16string label;
    std::u16string abbreviation;
    // 0 means statewide. The text 01001 gives the number 1001, while the label keeps the zero: MA
    // 01001.
    int zip;
};

class PlaceValidation : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceValidation, ReadsStateAndZipText) {
    const PlaceCase& c = GetParam();
    const PlaceSelection place = validatePlace(c.selectedIndex, c.zipText);
    // A mismatch ends the test here, so the fields below are not compared for a place that was
    // wrongly refused.
    ASSERT_EQ(place.valid, c.valid);
    if (!c.valid) return;
    EXPECT_EQ(place.label, c.label);
    EXPECT_EQ(std::u16string(place.abbreviation), c.abbreviation);
    EXPECT_EQ(place.zip, c.zip);
    // The abbreviation is the state table's own, never a copy.
    EXPECT_EQ(place.abbreviation, stateTable[c.selectedIndex].abbreviation);
}

// The lambda makes the case name part of the test's name, so names must be unique and hold no
// spaces. embeddedNul passes its length, 5, because a string built from the bare literal would
// stop at the NUL and repeat the four-character case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceValidation,
    testing::Values(PlaceCase{"statewide", 4, u"", true, u"California", u"CA", 0},
                    PlaceCase{"leadingZeros", 20, u"01001", true, u"MA 01001", u"MA", 1001},
                    PlaceCase{"lastRow", 50, u"", true, u"District of Columbia", u"DC", 0},
                    PlaceCase{"firstRow", 0, u"35004", true, u"AL 35004", u"AL", 35004},
                    PlaceCase{"zipOfAnotherState", 42, u"90210", true, u"TX 90210", u"TX", 90210},
                    PlaceCase{"lowestZip", 4, u"00001", true, u"CA 00001", u"CA", 1},
                    PlaceCase{"highestZip", 4, u"99998", true, u"CA 99998", u"CA", 99998},
                    PlaceCase{"tooShort", 4, u"9021", false, u"", u"", 0},
                    PlaceCase{"tooLong", 4, u"902100", false, u"", u"", 0},
                    PlaceCase{"farTooLong", 4, u"90210902109021090210", false, u"", u"", 0},
                    PlaceCase{"leadingSpace", 4, u" 9021", false, u"", u"", 0},
                    PlaceCase{"trailingSpace", 4, u"9021 ", false, u"", u"", 0},
                    PlaceCase{"innerSpace", 4, u"90 21", false, u"", u"", 0},
                    PlaceCase{"letter", 4, u"9021a", false, u"", u"", 0},
                    PlaceCase{"arabicIndicDigits", 4, u"\u0669\u0660\u0662\u0661\u0660", false, u"", u"", 0},
                    PlaceCase{"fullWidthDigits", 4, u"\uFF19\uFF10\uFF12\uFF11\uFF10", false, u"", u"", 0},
                    PlaceCase{"superscriptTwo", 4, u"9021\u00B2", false, u"", u"", 0},
                    PlaceCase{"embeddedNul", 4, std::u16string(u"9021\0", 5), false, u"", u"", 0},
                    PlaceCase{"stateTotalsZip", 4, u"00000", false, u"", u"", 0},
                    PlaceCase{"remainderZip", 4, u"99999", false, u"", u"", 0},
                    PlaceCase{"noSelection", -1, u"", false, u"", u"", 0},
                    PlaceCase{"noSelectionWithZip", -1, u"90210", false, u"", u"", 0},
                    PlaceCase{"pastLastRow", 51, u"", false, u"", u"", 0}),
    [](const testing::TestParamInfo<PlaceCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The closing loop compares neighbours and stops before the last row, since District of Columbia
// after Wyoming would break the order by name.
TEST(StateTable, RowsAreTwoCapitalsAndANameWithDistrictLast) {
    std::set<int> tableStates;   // positions in the tables' key order
    for (const StateEntry& state : stateTable) {
        const std::u16string abbreviation = state.abbreviation;
        ASSERT_EQ(abbreviation.size(), 2u);
        for (char16_t unit : abbreviation) EXPECT_TRUE(unit >= u'A' && unit <= u'Z');
        EXPECT_FALSE(std::u16string(state.name).empty());
        tableStates.insert(keyOrderStateIndex(abbreviation[0], abbreviation[1]));
    }
    // Each state of the tables once, and nothing else.
    EXPECT_EQ(tableStates.size(), stateCount);
    // The size alone would still match if one row mapped to -1 in place of a state.
    EXPECT_EQ(tableStates.count(-1), 0u);
    EXPECT_EQ(std::u16string(stateTable[defaultStateA].name), u"California");
    EXPECT_EQ(std::u16string(stateTable[defaultStateB].name), u"Texas");
    EXPECT_EQ(std::u16string(stateTable[stateCount - 1].abbreviation), u"DC");
    // The fifty states come in the order of their names.
    for (std::size_t i = 1; i + 1 < stateCount; ++i)
        EXPECT_LT(std::u16string(stateTable[i - 1].name), std::u16string(stateTable[i].name)) << i;
}

}  // namespace
