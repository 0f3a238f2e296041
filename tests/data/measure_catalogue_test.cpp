/*
 * Holds the built-in 2022 and 2023 measure catalogues to fixed counts, to the checked-in catalogue
 * files and to each other. Three of the tests walk the catalogues table, so both years pass
 * through the same checks: the form of the codes, then an entry-by-entry match with what
 * readCatalogueFile returns. The pinned entries are looked up in the files themselves, which
 * catches a slip that file and array share. The last test compares the two arrays directly and
 * fixes where positions shift by two.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "catalogue_file.h"
#include "data/table_format.h"
#include "data/tax_year_table.h"

namespace {

// Expected figures for one year. The two tallies and the 15 codes that start with neither A nor N
// add up to the catalogue's length: 73 + 73 + 15 = 161 for 2022 and 74 + 74 + 15 = 163 for 2023.
struct Catalogue {
    int year;
    const MeasureDef* entries;
    std::size_t count;
    int amounts;
    int numbered;
};

const Catalogue catalogues[] = {
    {2022, catalogue2022, measureCount2022, 73, 73},
    {2023, catalogue2023, measureCount2023, 74, 74},
};

// Cuts each UTF-16 unit down to a char, which garbles anything outside ASCII, such as the
// apostrophe U+2019. Its results go into messages alone; the comparisons use the UTF-16 text.
std::string narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// The length test comes first, so an empty code is turned down before code[0] is read. A00100
// passes; A0010, A001000 and N00100 do not.
bool isNumberedAmountCode(std::u16string_view code) {
    if (code.size() != 6 || code[0] != u'A') return false;
    for (char16_t c : code.substr(1))
        if (c < u'0' || c > u'9') return false;
    return true;
}

TEST(MeasureCatalogue, CodesAreUniqueShortAndOfTheirCharset) {
    for (const Catalogue& cat : catalogues) {
        std::set<std::u16string_view> seen;
        int amounts = 0, numbered = 0, others = 0;
        for (std::size_t i = 0; i < cat.count; ++i) {
            const std::u16string_view code = cat.entries[i].code;
            SCOPED_TRACE(narrow(code));
            EXPECT_TRUE(seen.insert(code).second);
            EXPECT_GE(code.size(), 1u);
            EXPECT_LE(code.size(), 10u);
            for (char16_t c : code) EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_');
            EXPECT_FALSE(std::u16string_view(cat.entries[i].description).empty());
            // Everything the table format takes for an amount is scaled as
            // one, so only the published amount codes may be taken for one.
            EXPECT_EQ(isAmountCode(cat.entries[i].code), isNumberedAmountCode(code));
            // A bool adds 0 or 1, so these lines tally the codes by kind.
            amounts += isNumberedAmountCode(code);
            numbered += code[0] == u'N';
            others += code[0] != u'A' && code[0] != u'N';
        }
        EXPECT_EQ(amounts, cat.amounts);
        EXPECT_EQ(numbered, cat.numbered);
        EXPECT_EQ(others, 15);
    }
}

// Entry by entry, every character included, against the checked-in files.
TEST(MeasureCatalogue, HoldsExactlyTheEntriesOfTheCatalogueFile) {
    for (const Catalogue& cat : catalogues) {
        const std::vector<CatalogueFileEntry> file = readCatalogueFile(cat.year);
        // Fatal, unlike the checks below, because file[i] is read up to cat.count.
        ASSERT_EQ(file.size(), cat.count) << cat.year;
        for (std::size_t i = 0; i < cat.count; ++i) {
            SCOPED_TRACE(testing::Message() << cat.year << " position " << i << " " << narrow(file[i].code));
            EXPECT_TRUE(cat.entries[i].code == file[i].code) << narrow(cat.entries[i].code);
            EXPECT_TRUE(cat.entries[i].description == file[i].description) << narrow(cat.entries[i].description);
        }
    }
}

// The files themselves at the entries that others rely on or that read
// like slips: the wage columns, a description that is its own code, the
// irregular wording and the typographic apostrophe of the last two entries.
TEST(MeasureCatalogue, FilesKeepTheEntriesThatLookLikeSlips) {
    struct Pinned {
        std::size_t position2022;
        std::u16string_view code;
        std::u16string_view description;
    };
    const Pinned pinned[] = {
        {0, u"N1", u"Number of returns"},
        {16, u"A00100", u"Adjust gross income (AGI)"},
        {19, u"N00200", u"Number of returns with salaries and wages"},
        {20, u"A00200", u"Salaries and wages amount"},
        {23, u"N00400", u"Number of returns tax-exempt interest"},
        {68, u"A00101", u"A00101"},
        {71, u"N18425", u"Number of returns with State and local income taxes"},
        {159, u"N12000", u"Number of returns with credit to next year\u2019s estimated tax"},
        {160, u"A12000", u"Credited to next year\u2019s estimated tax amount"},
    };
    for (const Catalogue& cat : catalogues) {
        const std::vector<CatalogueFileEntry> file = readCatalogueFile(cat.year);
        ASSERT_EQ(file.size(), cat.count);
        for (const Pinned& p : pinned) {
            // From N09400 on, the 2023 entries sit two places later.
            const std::size_t shift = cat.year == 2023 && p.position2022 >= 119 ? 2 : 0;
            // N12000, at 159 in 2022, is looked up at 161 in 2023, while N18425 stays at 71.
            const std::size_t position = p.position2022 + shift;
            EXPECT_TRUE(file[position].code == p.code) << cat.year << " " << position;
            EXPECT_TRUE(file[position].description == p.description) << cat.year << " " << position;
        }
    }
}

TEST(MeasureCatalogue, TheLatestYearDiffersOnlyInTheEnergyCreditColumns) {
    // The sets compare codes regardless of position, so an entry that merely moved shows up in the
    // positional loop further down instead.
    std::set<std::u16string_view> codes2022, codes2023;
    for (const MeasureDef& m : catalogue2022) codes2022.insert(m.code);
    for (const MeasureDef& m : catalogue2023) codes2023.insert(m.code);
    std::set<std::u16string_view> dropped, added;
    for (auto c : codes2022)
        if (!codes2023.count(c)) dropped.insert(c);
    for (auto c : codes2023)
        if (!codes2022.count(c)) added.insert(c);
    EXPECT_EQ(dropped, (std::set<std::u16string_view>{u"N07260", u"A07260"}));
    EXPECT_EQ(added, (std::set<std::u16string_view>{u"N07262", u"A07262", u"N07265", u"A07265"}));

    // Entry for entry the years agree but for three reworded descriptions and
    // the replaced pair, after which every 2023 entry sits two places later.
    const std::set<std::size_t> reworded = {44, 45, 56};
    for (std::size_t i = 0; i < measureCount2022; ++i) {
        // These two positions hold N07260 and A07260, which have no counterpart in 2023.
        if (i == 117 || i == 118) continue;
        const MeasureDef& old = catalogue2022[i];
        // Index 116 maps to itself and 119 to 121, past the four new codes at 117 to 120.
        const MeasureDef& now = catalogue2023[i < 117 ? i : i + 2];
        EXPECT_EQ(std::u16string_view(old.code), std::u16string_view(now.code)) << i;
        // Checked both ways: a description listed in reworded must differ, and one not listed must
        // be equal.
        EXPECT_EQ(std::u16string_view(old.description) == std::u16string_view(now.description), !reworded.count(i)) << i;
    }
    EXPECT_EQ(std::u16string_view(catalogue2022[117].code), u"N07260");
    EXPECT_EQ(std::u16string_view(catalogue2023[117].code), u"N07262");
    EXPECT_EQ(std::u16string_view(catalogue2023[121].code), u"N09400");
}

}  // namespace
