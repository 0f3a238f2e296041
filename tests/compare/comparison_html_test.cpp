#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "window_comparison.h"
#include "compare/comparison_html.h"
#include "fixture_table.h"
#include "locale/utf8_text.h"

namespace {

const std::vector<FixtureRecord> fixtureRecords = {
    // N1, A00200 (thousands of dollars), N00200, A00900
    {u"CA", 0, 1, {1500, 40538163, 2896460, -342}},
    {u"CA", 0, 2, {1100, 30000, 1000, 0}},
    {u"CA", 0, 3, {950, 45000, 900, 12}},
    {u"TX", 0, 1, {1200, 12000, 1000, 158}},
    {u"TX", 0, 2, {100, 0, 0, -7}},
    {u"TX", 0, 3, {1000, 50000, 1000, 1}},
};

// The table reads these bytes in place.
const std::vector<unsigned char> fixtureData = fixtureBytes(fixtureRecords);

constexpr int derivedMeasure = -1;
constexpr int countMeasure = 0;      // N1
constexpr int businessMeasure = 3;   // A00900: losses are negative amounts

struct Cell {
    std::map<std::string, std::string> attributes;   // a bare attribute has an empty value
    std::string text;                                 // references resolved
};
using Row = std::vector<Cell>;

std::string resolved(std::string text) {
    static const std::pair<const char*, const char*> references[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#32;", " "}, {"&amp;", "&"}};
    for (const auto& [reference, character] : references)
        for (std::size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + 1))
            text.replace(at, std::strlen(reference), character);
    return text;
}

// The table's rows and cells, read the way a spreadsheet's importer reads them.
std::vector<Row> parsedTable(const std::string& html) {
    std::vector<Row> rows;
    const std::regex rowPattern("<tr>(.*?)</tr>");
    const std::regex cellPattern("<td([^>]*)>([^<]*)</td>");
    const std::regex attributePattern("([A-Za-z:]+)(=\"([^\"]*)\")?");
    for (std::sregex_iterator row(html.begin(), html.end(), rowPattern), end; row != end; ++row) {
        Row cells;
        const std::string inside = (*row)[1];
        for (std::sregex_iterator cell(inside.begin(), inside.end(), cellPattern); cell != end; ++cell) {
            Cell read{{}, resolved((*cell)[2])};
            const std::string attributes = (*cell)[1];
            for (std::sregex_iterator a(attributes.begin(), attributes.end(), attributePattern); a != end; ++a)
                read.attributes[(*a)[1]] = resolved((*a)[3]);
            cells.push_back(read);
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::vector<std::string>> textFields(const std::u16string& text) {
    std::vector<std::vector<std::string>> lines;
    const std::string utf8 = utf8FromUtf16(text);
    std::size_t start = 0;
    for (std::size_t end = utf8.find("\r\n"); end != std::string::npos; end = utf8.find("\r\n", start)) {
        std::vector<std::string> fields;
        const std::string line = utf8.substr(start, end - start);
        std::size_t from = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
            fields.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        fields.push_back(line.substr(from));
        lines.push_back(fields);
        start = end + 2;
    }
    return lines;
}

void expectMarkedAsText(const Cell& cell) {
    EXPECT_EQ(cell.attributes.count("sdval"), 0u) << cell.text;
    EXPECT_EQ(cell.attributes.count("x:num"), 0u) << cell.text;
    EXPECT_EQ(cell.attributes.at("sdnum"), "1033;0;@") << cell.text;
    EXPECT_EQ(cell.attributes.count("x:str"), 1u) << cell.text;
    EXPECT_EQ(cell.attributes.at("style"), "mso-number-format:'\\@'") << cell.text;
}

void expectNumber(const Cell& cell, double value, const std::string& format) {
    for (const char* name : {"sdval", "x:num"}) {
        const std::string& number = cell.attributes.at(name);
        char* end = nullptr;
        // The same double, not a rounding of it: what a SUM adds is the comparison's own value.
        EXPECT_EQ(std::strtod(number.c_str(), &end), value) << name << " " << number;
        EXPECT_EQ(*end, '\0') << number;
        EXPECT_EQ(number.find_first_of("eE,"), std::string::npos) << number;
    }
    EXPECT_EQ(cell.attributes.at("sdnum"), "1033;0;" + format);
    EXPECT_EQ(cell.attributes.at("style"), "mso-number-format:'" + format + "'");
    EXPECT_EQ(cell.attributes.count("x:str"), 0u);
}

double columnValue(const ComparisonValues& values, std::size_t column) {
    return (column == 1 ? values.a : column == 2 ? values.b : values.difference).value;
}

bool columnAvailable(const ComparisonValues& values, std::size_t column) {
    return (column == 1 ? values.a : column == 2 ? values.b : values.difference).available;
}

TEST(ComparisonHtml, EachCellShowsItsTextAndEachValueCarriesItsNumber) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const PlaceSelection california = validatePlace(4, u"");
    const PlaceSelection texas = validatePlace(42, u"");
    const struct {
        int measureIndex;
        const char* format;
    } cases[] = {
        {derivedMeasure, "[$$-409]#,##0.00;-[$$-409]#,##0.00"},
        {businessMeasure, "[$$-409]#,##0;-[$$-409]#,##0"},
        {countMeasure, "#,##0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measureIndex);
        const ComparisonView view = windowComparison(false, california, texas, c.measureIndex, table);
        ASSERT_TRUE(view.copyEnabled);
        const std::vector<Row> rows = parsedTable(comparisonHtmlTable(view, cellForm(measureAt(table, c.measureIndex), table)));
        const std::vector<std::vector<std::string>> lines = textFields(view.comparisonText);
        ASSERT_EQ(rows.size(), 9u);
        ASSERT_EQ(lines.size(), 9u);
        int numbers = 0;
        for (std::size_t line = 0; line < rows.size(); ++line) {
            ASSERT_EQ(rows[line].size(), lines[line].size()) << line;
            for (std::size_t column = 0; column < rows[line].size(); ++column) {
                const Cell& cell = rows[line][column];
                EXPECT_EQ(cell.text, lines[line][column]);
                const bool valueCell = line >= 3 && column > 0;
                const ComparisonValues* values = valueCell ? &view.values[line - 3] : nullptr;
                if (values != nullptr && columnAvailable(*values, column)) {
                    expectNumber(cell, columnValue(*values, column), c.format);
                    ++numbers;
                } else {
                    expectMarkedAsText(cell);
                }
            }
        }
        // Bands 4 to 6 have no records: three bands of three numbers, less
        // Texas' band 2 without wage returns for the average.
        EXPECT_EQ(numbers, c.measureIndex == derivedMeasure ? 7 : 9);
    }
}

TEST(ComparisonHtml, NegativeAndFractionalValuesKeepEveryDigit) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const ComparisonView view =
        windowComparison(false, validatePlace(4, u""), validatePlace(42, u""), businessMeasure, table);
    const std::vector<Row> business = parsedTable(comparisonHtmlTable(view, cellForm(measureAt(table, businessMeasure), table)));
    EXPECT_EQ(business[3][1].text, "\u2212$342,000");
    EXPECT_EQ(business[3][1].attributes.at("sdval"), "-342000");
    EXPECT_EQ(business[4][3].attributes.at("x:num"), "-7000");

    const ComparisonView derived =
        windowComparison(false, validatePlace(4, u""), validatePlace(42, u""), derivedMeasure, table);
    const std::vector<Row> average = parsedTable(comparisonHtmlTable(derived, cellForm(measureAt(table, derivedMeasure), table)));
    EXPECT_EQ(average[3][1].text, "$13,995.76");
    EXPECT_EQ(average[3][1].attributes.at("sdval"), "13995.761377681722");
    EXPECT_EQ(average[4][2].text, "\u2014");
}

TEST(ComparisonHtml, NoComparisonNoTable) {
    const TaxYearTable table = fixtureTable(fixtureData);
    const ComparisonView unlisted =
        windowComparison(false, validatePlace(4, u"90210"), validatePlace(42, u""), countMeasure, table);
    ASSERT_FALSE(unlisted.copyEnabled);
    EXPECT_EQ(comparisonHtmlTable(unlisted, cellForm(measureAt(table, countMeasure), table)), "");
}

std::size_t headerOffset(const std::string& block, const std::string& name) {
    const std::size_t at = block.find("\r\n" + name + ":");
    EXPECT_NE(at, std::string::npos) << name;
    const std::string digits = block.substr(at + name.size() + 3, 10);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    EXPECT_EQ(block.substr(at + name.size() + 13, 2), "\r\n") << name;
    return std::stoul(digits);
}

TEST(ClipboardHtml, HeaderOffsetsPointWhereTheySay) {
    for (const std::string& fragment : {std::string("<table>\n<tr><td>\xE2\x88\x92$5</td></tr>\n</table>\n"),
                                       std::string()}) {
        const std::string block = clipboardHtml(fragment);
        ASSERT_EQ(block.rfind("Version:0.9\r\n", 0), 0u);
        const std::size_t startHtml = headerOffset(block, "StartHTML");
        const std::size_t endHtml = headerOffset(block, "EndHTML");
        const std::size_t startFragment = headerOffset(block, "StartFragment");
        const std::size_t endFragment = headerOffset(block, "EndFragment");
        EXPECT_EQ(block.substr(startHtml, 6), "<html ");
        EXPECT_EQ(block.find("<html"), startHtml);
        EXPECT_EQ(endHtml, block.size());
        EXPECT_EQ(block.substr(endHtml - 9), "</html>\r\n");
        EXPECT_EQ(block.substr(startFragment, endFragment - startFragment), fragment);
        const std::string before = "<!--StartFragment-->";
        EXPECT_EQ(block.substr(startFragment - before.size(), before.size()), before);
        EXPECT_EQ(block.substr(endFragment, 18), "<!--EndFragment-->");
        EXPECT_NE(block.find("<meta charset=\"utf-8\">"), std::string::npos);
    }
}

}  // namespace
