#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "data/tax_year_table.h"

namespace {

struct Catalogue {
    const MeasureDef* entries;
    std::size_t count;
    int amounts;
    int numbered;
};

const Catalogue catalogues[] = {
    {catalogue2022, measureCount2022, 73, 73},
    {catalogue2023, measureCount2023, 74, 74},
};

std::string narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

bool isAmountCode(std::u16string_view code) {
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
            // Everything that begins with "A" is scaled as an amount, so only
            // the amount codes may begin with it.
            EXPECT_EQ(code[0] == u'A', isAmountCode(code));
            amounts += isAmountCode(code);
            numbered += code[0] == u'N';
            others += code[0] != u'A' && code[0] != u'N';
        }
        EXPECT_EQ(amounts, cat.amounts);
        EXPECT_EQ(numbered, cat.numbered);
        EXPECT_EQ(others, 15);
    }
}

TEST(MeasureCatalogue, WageColumnsAndFirstEntry) {
    for (const Catalogue& cat : catalogues) {
        EXPECT_EQ(std::u16string_view(cat.entries[0].code), u"N1");
        EXPECT_EQ(std::u16string_view(cat.entries[0].description), u"Number of returns");
        EXPECT_EQ(std::u16string_view(cat.entries[19].code), u"N00200");
        EXPECT_EQ(std::u16string_view(cat.entries[19].description), u"Number of returns with salaries and wages");
        EXPECT_EQ(std::u16string_view(cat.entries[20].code), u"A00200");
        EXPECT_EQ(std::u16string_view(cat.entries[20].description), u"Salaries and wages amount");
    }
}

TEST(MeasureCatalogue, TheLatestYearDiffersOnlyInTheEnergyCreditColumns) {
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
        if (i == 117 || i == 118) continue;
        const MeasureDef& old = catalogue2022[i];
        const MeasureDef& now = catalogue2023[i < 117 ? i : i + 2];
        EXPECT_EQ(std::u16string_view(old.code), std::u16string_view(now.code)) << i;
        EXPECT_EQ(std::u16string_view(old.description) == std::u16string_view(now.description), !reworded.count(i)) << i;
    }
    EXPECT_EQ(std::u16string_view(catalogue2022[117].code), u"N07260");
    EXPECT_EQ(std::u16string_view(catalogue2023[117].code), u"N07262");
    EXPECT_EQ(std::u16string_view(catalogue2023[121].code), u"N09400");
}

TEST(MeasureCatalogue, IrregularDescriptionsStayAsPublished) {
    const std::pair<std::u16string_view, std::u16string_view> kept[] = {
        {u"A00100", u"Adjust gross income (AGI)"},
        {u"N00400", u"Number of returns tax-exempt interest"},
        {u"A00101", u"A00101"},
    };
    for (const Catalogue& cat : catalogues)
        for (const auto& [code, description] : kept) {
            bool found = false;
            for (std::size_t i = 0; i < cat.count; ++i)
                if (cat.entries[i].code == code) {
                    found = true;
                    EXPECT_EQ(std::u16string_view(cat.entries[i].description), description) << narrow(code);
                }
            EXPECT_TRUE(found) << narrow(code);
        }
    for (const Catalogue& cat : catalogues)
        for (std::size_t i = cat.count - 2; i < cat.count; ++i)
            EXPECT_NE(std::u16string_view(cat.entries[i].description).find(u"next year\u2019s"), std::u16string_view::npos);
}

}  // namespace
