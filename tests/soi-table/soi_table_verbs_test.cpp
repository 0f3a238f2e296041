#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "catalogue_file.h"
#include "data/table_format.h"
#include "data/table_record_format.h"
#include "tables/tax_year_lines.h"
#include "small_published_table.h"
#include "tool_run.h"

// Runs the real soi-table executable's comparison verbs on two small tables
// written here with the columns of the checked-in catalogue files, and reads
// what it prints as a user's program would: lines, CSV fields, JSON values.

namespace {

namespace fs = std::filesystem;

// Values of the measures that the cases look at, per record; every other
// column holds 1000 * band + its position, so a shifted column shows.
struct FixturePlace {
    const char* state;
    int zip;
    int band;
    int n1;
    int a00200;   // thousands of dollars
    int n00200;
};

const FixturePlace places2023[] = {
    {"CA", 0, 1, 1500, 40538163, 2896460}, {"CA", 0, 2, 1100, 30000, 1000},
    {"CA", 0, 3, 950, 45000, 900},         {"CA", 0, 4, 1050, 70000, 1000},
    {"CA", 0, 5, 1300, 150000, 1200},      {"CA", 0, 6, 2100, 900000, 2000},
    {"CA", 90210, 1, 10, 100, 10},         {"CA", 90210, 2, 20, 200, 10},
    {"CA", 90210, 3, 30, 300, 10},         {"NV", 89001, 1, 5, 0, 0},
    {"TX", 0, 1, 1200, 12000, 1000},       {"TX", 0, 2, 100, 0, 0},
    {"TX", 0, 3, 1000, 50000, 1000},       {"TX", 0, 4, 1000, 80000, 1000},
    {"TX", 0, 5, 1000, 100000, 1000},      {"TX", 0, 6, 2500, 1000000, 2000},
    {"TX", 75001, 4, 40, 400, 10},         {"TX", 75001, 5, 50, 500, 10},
    {"TX", 75001, 6, 60, 600, 10},
};

const FixturePlace places2022[] = {
    {"CA", 0, 1, 7, 70, 7}, {"CA", 0, 2, 7, 70, 7}, {"CA", 0, 3, 7, 70, 7},
    {"CA", 0, 4, 7, 70, 7}, {"CA", 0, 5, 7, 70, 7}, {"CA", 0, 6, 7, 70, 7},
    {"TX", 0, 1, 9, 90, 3}, {"TX", 0, 2, 9, 90, 3}, {"TX", 0, 3, 9, 90, 3},
    {"TX", 0, 4, 9, 90, 3}, {"TX", 0, 5, 9, 90, 3}, {"TX", 0, 6, 9, 90, 3},
};

// UTF-8 of text of the Basic Multilingual Plane, as the tool prints it.
std::string utf8(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
        } else {
            out += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

// A year's catalogue file as codes and descriptions in UTF-8.
struct Catalogue {
    std::vector<std::string> codes;
    std::vector<std::string> descriptions;
    std::size_t count() const { return codes.size(); }
    int position(const std::string& code) const {
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return int(i);
        ADD_FAILURE() << code;
        return 0;
    }
};

const Catalogue& catalogueOf(int year) {
    static std::map<int, Catalogue> read;
    Catalogue& catalogue = read[year];
    if (catalogue.codes.empty())
        for (const CatalogueFileEntry& entry : readCatalogueFile(year)) {
            catalogue.codes.push_back(utf8(entry.code));
            catalogue.descriptions.push_back(utf8(entry.description));
        }
    return catalogue;
}

// The stored integers of one record, in catalogue order.
std::vector<std::int32_t> storedValues(const Catalogue& catalogue, const FixturePlace& place) {
    std::vector<std::int32_t> values(catalogue.count());
    for (std::size_t i = 0; i < catalogue.count(); ++i) values[i] = std::int32_t(1000 * place.band + int(i));
    values[std::size_t(catalogue.position("N1"))] = place.n1;
    values[std::size_t(catalogue.position("A00200"))] = place.a00200;
    values[std::size_t(catalogue.position("N00200"))] = place.n00200;
    values[std::size_t(catalogue.position("A00900"))] = -342;
    return values;
}

const FixturePlace* findPlace(const FixturePlace* begin, const FixturePlace* end, const std::string& state, int zip,
                              int band) {
    for (const FixturePlace* p = begin; p != end; ++p)
        if (p->state == state && p->zip == zip && p->band == band) return p;
    return nullptr;
}

std::string tableBytes(const Catalogue& catalogue, const FixturePlace* begin, const FixturePlace* end) {
    const std::uint64_t recordSize = recordSizeFor(catalogue.count());
    std::string bytes(std::size_t(end - begin) * recordSize, '\0');
    auto* at = reinterpret_cast<unsigned char*>(bytes.data());
    for (const FixturePlace* p = begin; p != end; ++p, at += recordSize) {
        writeRecordKey(at, makeRecordKey(char16_t(p->state[0]), char16_t(p->state[1]), p->zip, p->band));
        const std::vector<std::int32_t> values = storedValues(catalogue, *p);
        for (std::uint64_t i = 0; i < catalogue.count(); ++i) writeRecordValue(at, i, values[i]);
    }
    return bytes;
}

class SoiTableVerbs : public testing::Test {
protected:
    fs::path dir;
    fs::path tables;

    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("soi-verbs-" + std::to_string(getpid()));
        tables = dir / "tables";
        fs::remove_all(dir);
        fs::create_directories(tables);
        std::ofstream(tables / "soi2023.bin", std::ios::binary)
            << tableBytes(catalogueOf(2023), std::begin(places2023), std::end(places2023));
        std::ofstream(tables / "soi2022.bin", std::ios::binary)
            << tableBytes(catalogueOf(2022), std::begin(places2022), std::end(places2022));
    }
    void TearDown() override { fs::remove_all(dir); }

    // The tool with these arguments as they stand (no shell), from dir or a
    // folder given, its standard output caught in a file, or sent to another
    // one, or closed.
    enum class Output { caught, full, closed };
    ToolRun run(const std::vector<std::string>& arguments, Output output = Output::caught) const {
        return runFrom(dir, arguments, output);
    }
    ToolRun runFrom(const fs::path& folder, const std::vector<std::string>& arguments,
                    Output output = Output::caught) const {
        const fs::path out = dir / "stdout";
        const fs::path err = dir / "stderr";
        fs::remove(out);
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0 || !std::freopen(err.c_str(), "wb", stderr)) _exit(127);
            if (output == Output::caught && !std::freopen(out.c_str(), "wb", stdout)) _exit(127);
            if (output == Output::full && !std::freopen("/dev/full", "wb", stdout)) _exit(127);
            if (output == Output::closed) close(STDOUT_FILENO);
            std::vector<char*> argv = {const_cast<char*>(SOI_TABLE_PATH)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(SOI_TABLE_PATH, argv.data());
            _exit(127);
        }
        int raw = 0;
        waitpid(child, &raw, 0);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    // The same with --tables naming the fixture tables.
    ToolRun onFixture(const std::string& verb, std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {verb, "--tables", tables.string()});
        return run(arguments);
    }
};

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// RFC 4180 fields, split at commas outside quotes, "" inside quotes one
// quote, in records that end with LF, as a script reads them: a CR anywhere
// outside quotes would stick to a field.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\n') {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
        } else {
            EXPECT_NE(c, '\r') << "a CR in CSV at " << i;
            field += c;
        }
    }
    EXPECT_TRUE(record.empty() && field.empty()) << "the last record has no LF";
    return records;
}

// Just enough JSON for the tool's output: objects, arrays, strings with the
// escapes it writes, numbers, null.
struct Json {
    enum Kind { null, number, string, array, object } kind = null;
    double numberValue = 0;
    std::string text;   // a string's value, or a number's own digits
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json& operator[](const std::string& name) const {
        const auto found = members.find(name);
        if (found == members.end()) {
            ADD_FAILURE() << "no member " << name;
            static const Json none;
            return none;
        }
        return found->second;
    }
    const Json& operator[](std::size_t i) const { return items.at(i); }
};

struct JsonReader {
    const std::string& text;
    std::size_t at = 0;

    void space() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    bool take(char c) {
        space();
        if (at < text.size() && text[at] == c) return ++at, true;
        return false;
    }
    std::string stringBody() {
        std::string out;
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\') {
                const char e = text[++at];
                const std::map<char, char> simple = {{'"', '"'}, {'\\', '\\'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};
                if (e == 'u') {
                    out += char(std::stoi(text.substr(at + 1, 4), nullptr, 16));
                    at += 4;
                } else {
                    out += simple.at(e);
                }
                ++at;
            } else {
                out += text[at++];
            }
        }
        ++at;
        return out;
    }
    Json value() {
        Json v;
        space();
        if (take('{')) {
            v.kind = Json::object;
            if (take('}')) return v;
            do {
                EXPECT_TRUE(take('"'));
                const std::string name = stringBody();
                EXPECT_TRUE(take(':'));
                v.members[name] = value();
            } while (take(','));
            EXPECT_TRUE(take('}'));
        } else if (take('[')) {
            v.kind = Json::array;
            if (take(']')) return v;
            do v.items.push_back(value());
            while (take(','));
            EXPECT_TRUE(take(']'));
        } else if (take('"')) {
            v.kind = Json::string;
            v.text = stringBody();
        } else if (text.compare(at, 4, "null") == 0) {
            at += 4;
        } else {
            v.kind = Json::number;
            const char* start = text.c_str() + at;
            char* end = nullptr;
            v.numberValue = std::strtod(start, &end);
            EXPECT_NE(end, start) << "no JSON value at " << at;
            v.text.assign(start, std::size_t(end - start));
            at += std::size_t(end - start);
        }
        return v;
    }
};

// A number's digits as the tool wrote them, or "null".
std::string jsonNumberText(const Json& value) { return value.kind == Json::null ? "null" : value.text; }

Json parseJson(const std::string& text) {
    JsonReader reader{text};
    Json v = reader.value();
    reader.space();
    EXPECT_EQ(reader.at, text.size()) << "text after the JSON value";
    return v;
}

// What a cell holds in CSV or JSON, read independently of the tool: the
// stored integer, times 1000 for an amount; the derived average from its two
// columns; unavailable without a record or without wage returns.
struct Expected {
    bool available;
    double value;
};

Expected expectedValue(const Catalogue& catalogue, const FixturePlace* place, const std::string& code) {
    if (place == nullptr) return {false, 0};
    const std::vector<std::int32_t> values = storedValues(catalogue, *place);
    if (code.empty()) {
        if (place->n00200 <= 0) return {false, 0};
        return {true, double(place->a00200) * 1000.0 / double(place->n00200)};
    }
    const double stored = values[std::size_t(catalogue.position(code))];
    return {true, code[0] == 'A' ? stored * 1000.0 : stored};
}

// A plain number of CSV or JSON: no grouping, no currency, no exponent, and
// digits that read back to exactly the expected double.
void expectPlainNumber(const std::string& field, Expected expected, const std::string& where) {
    if (!expected.available) {
        EXPECT_TRUE(field.empty() || field == "null") << where << ": " << field;
        return;
    }
    EXPECT_EQ(field.find_first_not_of("-0123456789."), std::string::npos) << where << ": " << field;
    EXPECT_EQ(std::strtod(field.c_str(), nullptr), expected.value) << where << ": " << field;
}

const std::string englishSuccess =
    "Blank ZIP uses the state total. A dash means data is unavailable. One return can include more than one earner.";
const std::string spanishSuccess =
    "Un ZIP vac\u00EDo usa el total estatal. Una raya indica datos no disponibles. Una declaraci\u00F3n puede "
    "incluir varios asalariados.";
const std::string englishInvalid =
    "Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved.";
const std::string spanishInvalid =
    "Escriba cinco cifras de ZIP o deje el campo vac\u00EDo para el total estatal. 00000 y 99999 est\u00E1n "
    "reservados.";
// Beside every result whose own bytes do not say so: the fixture tables have
// no table-source.txt, so they count as stand-ins.
const std::string standInLine = "soi-table: synthetic stand-in tables, not IRS figures\n";

const std::string derivedBandLines =
    "1 \u2013 24,999\t$13,995.76\t$12,000.00\t\u2212$1,995.76\n"
    "25,000 \u2013 49,999\t$30,000.00\t\u2014\t\u2014\n"
    "50,000 \u2013 74,999\t$50,000.00\t$50,000.00\t$0.00\n"
    "75,000 \u2013 99,999\t$70,000.00\t$80,000.00\t$10,000.00\n"
    "100,000 \u2013 199,999\t$125,000.00\t$100,000.00\t\u2212$25,000.00\n"
    "200,000+\t$450,000.00\t$500,000.00\t$50,000.00\n";

const char* const bandLabels[6] = {"1 \u2013 24,999",      "25,000 \u2013 49,999",  "50,000 \u2013 74,999",
                                   "75,000 \u2013 99,999", "100,000 \u2013 199,999", "200,000+"};

struct TextCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string text;   // with LF line ends
};

TEST_F(SoiTableVerbs, CompareTextIsTheCopiedComparison) {
    const TextCase cases[] = {
        {"derived, English",
         {"CA", "TX"},
         "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023\nAverage wages per wage return (USD)\n"
         "AGI band (USD)\tCalifornia\tTexas\tB \u2212 A\n" + derivedBandLines},
        {"derived, Spanish, lower-case states",
         {"--spanish", "ca", "tx"},
         "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023\nSalario medio por declaraci\u00F3n con sueldo (USD)\n"
         "Tramo de ingreso (USD)\tCalifornia\tTexas\tB \u2212 A\n" + derivedBandLines},
        {"an amount of two ZIP places, one space or a colon",
         {"--measure", "a00200", "CA 90210", "TX:75001"},
         "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023\nSalaries and wages amount  [A00200]\n"
         "AGI band (USD)\tCA 90210\tTX 75001\tB \u2212 A\n"
         "1 \u2013 24,999\t$100,000\t\u2014\t\u2014\n"
         "25,000 \u2013 49,999\t$200,000\t\u2014\t\u2014\n"
         "50,000 \u2013 74,999\t$300,000\t\u2014\t\u2014\n"
         "75,000 \u2013 99,999\t\u2014\t$400,000\t\u2014\n"
         "100,000 \u2013 199,999\t\u2014\t$500,000\t\u2014\n"
         "200,000+\t\u2014\t$600,000\t\u2014\n"},
        {"a count in 2022, Spanish keeps the catalogue's English",
         {"--year", "2022", "--spanish", "--measure=N1", "TX", "CA"},
         "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2022\nNumber of returns  [N1]\n"
         "Tramo de ingreso (USD)\tTexas\tCalifornia\tB \u2212 A\n"
         "1 \u2013 24,999\t9\t7\t-2\n25,000 \u2013 49,999\t9\t7\t-2\n50,000 \u2013 74,999\t9\t7\t-2\n"
         "75,000 \u2013 99,999\t9\t7\t-2\n100,000 \u2013 199,999\t9\t7\t-2\n200,000+\t9\t7\t-2\n"},
        {"a negative amount, and a record without wage returns still counts as found",
         {"--measure", "A00900", "NV:89001", "CA"},
         "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023\nBusiness or professional net income (less loss) amount  [A00900]\n"
         "AGI band (USD)\tNV 89001\tCalifornia\tB \u2212 A\n"
         "1 \u2013 24,999\t\u2212$342,000\t\u2212$342,000\t$0\n"
         "25,000 \u2013 49,999\t\u2014\t\u2212$342,000\t\u2014\n50,000 \u2013 74,999\t\u2014\t\u2212$342,000\t\u2014\n"
         "75,000 \u2013 99,999\t\u2014\t\u2212$342,000\t\u2014\n"
         "100,000 \u2013 199,999\t\u2014\t\u2212$342,000\t\u2014\n200,000+\t\u2014\t\u2212$342,000\t\u2014\n"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun text = onFixture("compare", c.arguments);
        EXPECT_EQ(text.status, 0);
        EXPECT_EQ(text.err, standInLine);
        EXPECT_EQ(text.out, c.text);

        std::vector<std::string> tsvArguments = c.arguments;
        tsvArguments.insert(tsvArguments.begin(), {"--format", "tsv"});
        const ToolRun tsv = onFixture("compare", tsvArguments);
        EXPECT_EQ(tsv.status, 0);
        std::string crlf;
        for (char ch : c.text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        EXPECT_EQ(tsv.out, crlf);

        // The table for spreadsheets holds the same fields, row by row.
        std::vector<std::string> htmlArguments = c.arguments;
        htmlArguments.insert(htmlArguments.begin(), {"--format", "html"});
        const ToolRun html = onFixture("compare", htmlArguments);
        EXPECT_EQ(html.status, 0);
        EXPECT_EQ(html.err, standInLine);
        std::string cells;
        static const std::regex cellOrRowEnd("<td[^>]*>([^<]*)</td>|</tr>");
        for (std::sregex_iterator at(html.out.begin(), html.out.end(), cellOrRowEnd), end; at != end; ++at) {
            if (!(*at)[1].matched) {
                cells.back() = '\n';
                continue;
            }
            cells += std::regex_replace((*at)[1].str(), std::regex("&#32;"), " ") + "\t";
        }
        EXPECT_EQ(cells, c.text);
    }
}

// The copied text says IRS only of tables that the folder's table-source.txt,
// as the build writes it, calls published and proves so: each table followed
// by its published file of the years table's SHA-256. json says it in
// "source", and every other result of stand-in tables gets a line on
// standard error. A record that says more than its lines prove is damaged,
// and refused.
TEST_F(SoiTableVerbs, EveryResultSaysWhereTheTablesComeFrom) {
    // The published files' lines as the build records them, from the years
    // table.
    std::string publishedLines;
    const auto at = [](std::string_view name) {
        return std::size_t(std::find(std::begin(taxYearLineFields), std::end(taxYearLineFields), name) -
                           std::begin(taxYearLineFields));
    };
    std::istringstream years(run({"years"}).out);
    for (std::string line; std::getline(years, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        const std::string& size = fields.at(at("published-size"));
        publishedLines += "source\t" + fields.at(at("year")) + "\t" + fields.at(at("published")) + "\t" +
                          (size == "0" ? "1" : size) + "\t" + fields.at(at("published-sha256")) + "\n";
    }
    const struct {
        const char* source;   // null: no table-source.txt
        bool recorded;        // the tables' lines below the first, as the build writes them
        bool withPublished;   // and the published files' lines after them
        const char* firstLine;   // null: the record is refused
        bool published;
    } cases[] = {
        {nullptr, false, false, "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023", false},
        {"synthetic", true, false, "Fernwhistle\tSynthetic stand-in, not IRS SOI\t2023", false},
        {"published", true, true, "Fernwhistle\tIRS SOI\t2023", true},
        {"published", true, false, nullptr, false},
        {"published", false, false, nullptr, false},
        {"published, mostly", true, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source != nullptr ? c.source : "none") + (c.recorded ? ", recorded" : "") +
                     (c.withPublished ? " with its files" : ""));
        const fs::path record = tables / "table-source.txt";
        fs::remove(record);
        if (c.recorded) {
            ASSERT_EQ(run({"record", "--tables", tables.string()}).status, 0);
        }
        if (c.source != nullptr) {
            const std::string written = slurp(record);
            std::ofstream(record) << c.source << (c.recorded ? written.substr(written.find('\n')) : "\n")
                                  << (c.withPublished ? publishedLines : "");
        }
        if (c.firstLine == nullptr) {
            for (const auto& [verb, arguments] :
                 {std::pair<std::string, std::vector<std::string>>{"compare", {"CA", "TX"}},
                  {"compare", {"--format=json", "CA", "TX"}}, {"export", {"TX"}}}) {
                const ToolRun result = onFixture(verb, arguments);
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err.rfind("soi-table: " + record.string() + ":1: damaged record: ", 0), 0u)
                    << result.err;
                EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            }
            continue;
        }
        const std::string mark = c.published ? "" : standInLine;
        for (const char* format : {"text", "tsv"}) {
            const ToolRun result = onFixture("compare", {"--format", format, "CA", "TX"});
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out.substr(0, result.out.find_first_of("\r\n")), c.firstLine);
            EXPECT_EQ(result.err, mark) << format;
        }
        EXPECT_EQ(onFixture("compare", {"--format", "csv", "CA", "TX"}).err, mark);
        EXPECT_EQ(onFixture("export", {"CA"}).err, mark);
        for (const auto& [verb, places] : {std::pair<std::string, std::vector<std::string>>{"compare", {"CA", "TX"}},
                                           {"export", {"TX"}}}) {
            std::vector<std::string> arguments = places;
            arguments.insert(arguments.begin(), "--format=json");
            const ToolRun result = onFixture(verb, arguments);
            ASSERT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const Json json = parseJson(result.out);
            const Json& source = json["source"];
            EXPECT_EQ(source["origin"].text, c.published ? "published" : "stand-in");
            EXPECT_EQ(source["file"].text, (tables / "soi2023.bin").string());
        }
    }
}

struct NumbersCase {
    const char* name;
    std::vector<std::string> arguments;   // before the two places
    int year;
    std::string code;                     // empty: the derived average
    const char* placeA;
    const char* placeB;
    std::string stateA, stateB;
    int zipA, zipB;
    std::string labelA, labelB;
    std::string status;
};

const NumbersCase numbersCases[] = {
    {"derived, statewide", {}, 2023, "", "CA", "TX", "CA", "TX", 0, 0, "California", "Texas", englishSuccess},
    {"an amount beyond 10^10, a ZIP place", {"--measure", "A00200"}, 2023, "A00200", "CA", "tx 75001", "CA", "TX",
     0, 75001, "California", "TX 75001", englishSuccess},
    {"an amount of a ZIP place", {"--measure", "A00200"}, 2023, "A00200", "CA:90210", "TX", "CA", "TX", 90210, 0,
     "CA 90210", "Texas", englishSuccess},
    {"a count, 2022, Spanish", {"--measure", "n1", "--year", "2022", "--spanish"}, 2022, "N1", "TX", "CA", "TX",
     "CA", 0, 0, "Texas", "California", spanishSuccess},
    {"derived without wage returns", {}, 2023, "", "NV:89001", "TX", "NV", "TX", 89001, 0, "NV 89001", "Texas",
     englishSuccess},
};

const FixturePlace* fixtureRecord(int year, const std::string& state, int zip, int band) {
    return year == 2022 ? findPlace(std::begin(places2022), std::end(places2022), state, zip, band)
                        : findPlace(std::begin(places2023), std::end(places2023), state, zip, band);
}

// The three numbers of a case's row for one band.
struct ExpectedRow {
    Expected a, b, difference;
};

ExpectedRow expectedRow(const NumbersCase& c, int band) {
    const Catalogue& catalogue = catalogueOf(c.year);
    const Expected a = expectedValue(catalogue, fixtureRecord(c.year, c.stateA, c.zipA, band), c.code);
    const Expected b = expectedValue(catalogue, fixtureRecord(c.year, c.stateB, c.zipB, band), c.code);
    return {a, b, {a.available && b.available, b.value - a.value}};
}

std::vector<std::string> caseArguments(const NumbersCase& c, const char* format) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--format", format, c.placeA, c.placeB});
    return arguments;
}

TEST_F(SoiTableVerbs, CompareCsvRowsHoldPlainNumbers) {
    for (const NumbersCase& c : numbersCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = onFixture("compare", caseArguments(c, "csv"));
        ASSERT_EQ(run.status, 0) << run.err;
        const auto records = parseCsv(run.out);
        // The six bands, then all of them together (tests/analysis holds that row to the tables).
        ASSERT_EQ(records.size(), 8u);
        EXPECT_EQ(records[0], (std::vector<std::string>{"band", "label", "a", "b", "difference", "pct_difference",
                                                        "year_a", "year_b", "dollars_of"}));
        EXPECT_EQ(records[7][0], "");
        for (int band = 1; band <= 6; ++band) {
            const std::vector<std::string>& row = records[std::size_t(band)];
            ASSERT_EQ(row.size(), 9u);
            EXPECT_EQ(row[6], std::to_string(c.year));
            EXPECT_EQ(row[7], std::to_string(c.year));
            EXPECT_EQ(row[0], std::to_string(band));
            EXPECT_EQ(row[1], bandLabels[band - 1]);
            const ExpectedRow expected = expectedRow(c, band);
            expectPlainNumber(row[2], expected.a, "a of band " + row[0]);
            expectPlainNumber(row[3], expected.b, "b of band " + row[0]);
            expectPlainNumber(row[4], expected.difference, "difference of band " + row[0]);
        }
    }
}

TEST_F(SoiTableVerbs, CompareJsonNamesThePlacesAndTheMeasure) {
    for (const NumbersCase& c : numbersCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = onFixture("compare", caseArguments(c, "json"));
        ASSERT_EQ(run.status, 0) << run.err;
        const Json json = parseJson(run.out);
        EXPECT_EQ(json["year"].numberValue, c.year);
        EXPECT_EQ(json["measure"].text, c.code.empty() ? "derived" : c.code);
        EXPECT_EQ(json["title"].kind, Json::string);
        EXPECT_EQ(json["status"].text, c.status);
        const struct {
            const char* side;
            const std::string& label;
            const std::string& state;
            int zip;
        } sides[] = {{"a", c.labelA, c.stateA, c.zipA}, {"b", c.labelB, c.stateB, c.zipB}};
        for (const auto& side : sides) {
            const Json& place = json[side.side];
            EXPECT_EQ(place["label"].text, side.label);
            EXPECT_EQ(place["state"].text, side.state);
            if (side.zip == 0) {
                EXPECT_EQ(place["zip"].kind, Json::null);
            } else {
                EXPECT_EQ(place["zip"].text, std::to_string(side.zip));
            }
        }
        const Json& rows = json["rows"];
        ASSERT_EQ(rows.items.size(), 6u);
        for (int band = 1; band <= 6; ++band) {
            const Json& row = rows[std::size_t(band - 1)];
            EXPECT_EQ(row["band"].numberValue, band);
            EXPECT_EQ(row["label"].text, bandLabels[band - 1]);
            const ExpectedRow expected = expectedRow(c, band);
            const std::string where = "band " + std::to_string(band);
            expectPlainNumber(jsonNumberText(row["a"]), expected.a, where);
            expectPlainNumber(jsonNumberText(row["b"]), expected.b, where);
            expectPlainNumber(jsonNumberText(row["difference"]), expected.difference, where);
        }
    }
}

struct RefusedCase {
    const char* name;
    std::string verb;
    std::vector<std::string> arguments;
    std::string message;   // the one line on standard error
};

// When the data says no: nothing printed, the window's status, exit 1.
TEST_F(SoiTableVerbs, WhereTheDataSaysNoTheStatusIsOneLineAndOne) {
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    const fs::path cut = dir / "cut";
    fs::create_directories(cut);
    const std::string whole = slurp(tables / "soi2023.bin");
    std::ofstream(cut / "soi2023.bin", std::ios::binary) << whole.substr(1);
    const std::string noFile = "soi-table: " + (empty / "soi2023.bin").string() + ": no such file";
    const std::string cutShort = "soi-table: " + (cut / "soi2023.bin").string() + ": size " +
                                 std::to_string(whole.size() - 1) + " is not a whole number of 660-byte records";
    const RefusedCase cases[] = {
        {"no records for A", "compare", {"TX:90210", "CA"}, "No published rows for A. Check the ZIP and its state."},
        {"no records for B, Spanish", "compare", {"--spanish", "CA", "TX:90210"},
         "Sin filas publicadas para B. Compruebe el ZIP y su estado."},
        {"no records for either", "compare", {"TX:90210", "NY:10001"},
         "No published rows for A + B. Check the ZIP and its state."},
        {"no table files", "compare", {"--tables", empty.string(), "CA", "TX"}, noFile},
        {"a table cut short", "compare", {"--tables", cut.string(), "CA", "TX"}, cutShort},
        {"export: no records", "export", {"TX:90210"}, "No published rows for A. Check the ZIP and its state."},
        {"export: no table files", "export", {"--tables", empty.string(), "CA"}, noFile},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.begin(), c.verb);
        const bool ownTables = std::find(arguments.begin(), arguments.end(), "--tables") != arguments.end();
        const ToolRun result = ownTables ? run(arguments) : onFixture(c.verb, c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message + "\n");
    }
}

// Every usage error: one line naming the word at fault, one line saying
// where help is, nothing on standard output, exit 2; before any table is
// opened, so the fixture's are not needed.
TEST_F(SoiTableVerbs, EachUsageErrorNamesItsWordAndExitsTwo) {
    const std::string longWord(100000, 'x');
    const std::string shownLong = std::string(79, 'x') + "\u2026";
    const std::string commit = "0123456789abcdef0123456789abcdef01234567", upperCommit = "0123456789ABCDEF0123456789ABCDEF01234567";
    const auto notACommit = [](const std::string& id) {
        return "--commit \"" + id + "\" is not a full commit id (40 lower-case hexadecimal digits)";
    };
    const std::string commitAlone = "--commit: give no --year or PUBLISHED_DIR with it";
    const std::string verbs = " (compare, export, measures, zips, rank, table, states, where, convert, check, show, synth, years, verify, record, source)";
    const RefusedCase cases[] = {
        {"no verb", "", {}, "soi-table: no verb" + verbs},
        {"unknown verb", "frobnicate", {"CA"}, "soi-table: unknown verb \"frobnicate\"" + verbs},
        {"an option before the verb", "--year", {"2022", "compare", "CA", "TX"},
         "soi-table: the verb comes first, not \"--year\"" + verbs},

        {"unknown option", "compare", {"--colour", "CA", "TX"}, "unknown option \"--colour\""},
        {"unknown option with a value", "compare", {"CA", "--colour=red", "TX"}, "unknown option \"--colour\""},
        {"a switch with a value", "compare", {"--spanish=yes", "CA", "TX"}, "--spanish takes no value"},
        {"help with a value", "compare", {"--help=all", "CA", "TX"}, "--help takes no value"},
        {"unknown state", "compare", {"CA", "XX:75001"}, "place B: unknown state \"XX\""},
        {"unknown state, lower case", "compare", {"xx", "TX"}, "place A: unknown state \"xx\""},
        {"no state", "compare", {":75001", "TX"}, "place A: no state in \":75001\""},
        {"four ZIP digits", "compare", {"CA", "TX:7500"}, "place B: ZIP \"7500\" is not five digits"},
        {"ZIP+4", "compare", {"CA", "TX:75001-1234"}, "place B: ZIP \"75001-1234\" is not five digits"},
        {"a letter in the ZIP", "compare", {"CA:9021a", "TX"}, "place A: ZIP \"9021a\" is not five digits"},
        {"full-width digits", "compare", {"CA", "TX:\uFF17\uFF15\uFF10\uFF10\uFF11"},
         "place B: ZIP \"\uFF17\uFF15\uFF10\uFF10\uFF11\" is not five digits"},
        {"bytes that are no UTF-8", "compare", {"CA", "TX:7500\xff"}, "place B: ZIP \"7500\uFFFD\" is not five digits"},
        {"a line end in the word", "compare", {"CA", "TX:75\n01"}, "place B: ZIP \"75\uFFFD01\" is not five digits"},
        {"reserved 00000", "compare", {"CA", "TX:00000"},
         "place B: ZIP \"00000\" is reserved (leave the ZIP out for the state total)"},
        {"reserved 99999, Spanish", "compare", {"--spanish", "CA:99999", "TX"},
         "place A: ZIP \"99999\" is reserved (leave the ZIP out for the state total)"},
        {"a long argument is cut", "compare", {"CA", longWord}, "place B: unknown state \"" + shownLong + "\""},
        {"unknown measure", "compare", {"--measure", "A99999", "CA", "TX"}, "no measure \"A99999\" in 2023"},
        {"a 2022 code in 2023", "compare", {"CA", "TX", "--measure=n07260"}, "no measure \"n07260\" in 2023"},
        {"unknown year", "compare", {"--year", "2024", "CA", "TX"}, "no tax year \"2024\" (2022, 2023)"},
        {"a malformed year", "compare", {"--year= 2023", "CA", "TX"}, "no tax year \" 2023\" (2022, 2023)"},
        {"unknown format", "compare", {"--format", "xml", "CA", "TX"},
         "unknown format \"xml\" (text, tsv, csv, json, svg, html)"},
        {"a format left empty", "compare", {"--format=", "CA", "TX"}, "--format needs a value"},
        {"a measure left empty", "compare", {"--measure", "", "CA", "TX"}, "--measure needs a value"},
        {"a last option without its value", "compare", {"CA", "TX", "--year"}, "--year needs a value"},
        {"one place", "compare", {"CA"}, "missing PLACE_B"},
        {"three places", "compare", {"CA", "TX", "NY"}, "extra operand \"NY\""},
        {"an option after -- is a place", "compare", {"CA", "--", "--spanish"},
         "place B: unknown state \"--spanish\""},

        {"export: invalid ZIP", "export", {"CA:902"}, "place: ZIP \"902\" is not five digits"},
        {"export: no text format", "export", {"--format", "text", "CA"}, "unknown format \"text\" (csv, json)"},
        {"export: no language", "export", {"--spanish", "CA"}, "export takes no option --spanish"},
        {"export: two places", "export", {"CA", "TX"}, "extra operand \"TX\""},
        {"export: no place", "export", {}, "missing PLACE"},

        {"measures: no tables", "measures", {"--tables", "x"}, "measures takes no option --tables"},
        {"measures: an operand", "measures", {"2022"}, "extra operand \"2022\""},
        {"measures: unknown year", "measures", {"--year=1999"}, "no tax year \"1999\" (2022, 2023)"},
        {"years: an option", "years", {"--year", "2023"}, "years takes no option --year"},
        {"years: an operand", "years", {"all"}, "extra operand \"all\""},

        {"convert: no year", "convert", {"in.csv", "out.bin"}, "missing --year YEAR"},
        {"convert: no output", "convert", {"--year", "2023", "in.csv"}, "missing OUT.bin"},
        {"convert: a third file", "convert", {"--year", "2023", "a", "b", "c"}, "extra operand \"c\""},
        {"check: no year", "check", {"t.bin"}, "missing --year YEAR"},
        {"check: no file", "check", {"--year=2023"}, "missing FILE.bin"},
        {"check: a format", "check", {"--year=2023", "--format", "csv", "t.bin"}, "check takes no option --format"},
        {"synth: no year", "synth", {"out.csv"}, "missing --year YEAR"},
        {"synth: no file", "synth", {"--year", "2022"}, "missing OUT.csv"},

        {"show: no year", "show", {"t.bin", "CA", "0", "1"}, "missing --year YEAR"},
        {"show: no band", "show", {"--year", "2023", "t.bin", "CA", "0"}, "missing BAND"},
        {"show: unknown state, lower case", "show", {"--year", "2023", "t.bin", "zz", "90210", "6"},
         "unknown state \"zz\""},
        {"show: a place is no state", "show", {"--year", "2023", "t.bin", "CA:90210", "90210", "6"},
         "unknown state \"CA:90210\""},
        {"show: a letter in the ZIP", "show", {"--year", "2023", "t.bin", "CA", "9021x", "6"},
         "ZIP \"9021x\" is not a number from 0 (the state total) to 99999"},
        {"show: a ZIP past 99999", "show", {"--year", "2023", "t.bin", "CA", "100000", "6"},
         "ZIP \"100000\" is not a number from 0 (the state total) to 99999"},
        {"show: a signed ZIP", "show", {"--year", "2023", "t.bin", "CA", "-1", "6"}, "unknown option \"-1\""},
        {"show: band 7", "show", {"--year", "2023", "t.bin", "CA", "0", "7"}, "band \"7\" is not a number from 1 to 6"},
        {"show: band 0", "show", {"--year", "2023", "t.bin", "CA", "0", "0"}, "band \"0\" is not a number from 1 to 6"},
        {"show: unknown code", "show", {"--year", "2023", "t.bin", "CA", "0", "1", "A99999"},
         "no measure \"A99999\" in 2023"},
        {"show: the derived average is not stored", "show", {"--year", "2023", "t.bin", "CA", "0", "1", "derived"},
         "no measure \"derived\" in 2023"},
        {"show: a code past the last", "show", {"--year", "2023", "t.bin", "CA", "0", "1", "N1", "N2"},
         "extra operand \"N2\""},

        {"zips", "zips", {}, "missing STATE"},
        {"zips XX", "zips", {"XX"}, "unknown state \"XX\""},
        {"zips CA TX", "zips", {"CA", "TX"}, "extra operand \"TX\""},
        {"zips --format tsv CA", "zips", {"--format", "tsv", "CA"}, "unknown format \"tsv\" (text, csv, json)"},
        {"rank --band 7 CA", "rank", {"--band", "7", "CA"}, "band \"7\" is not a number from 1 to 6, or all"},
        {"rank --share --measure N1 CA", "rank", {"--share", "--measure", "N1", "CA"}, "--share needs --band BAND"},
        {"rank --share --band 6 --measure derived CA", "rank", {"--share", "--band", "6", "--measure", "derived", "CA"},
         "--share needs a count or an amount, not \"derived\""},
        {"rank --share --band 6 --measure A00100/N1 CA", "rank", {"--share", "--band", "6", "--measure", "A00100/N1", "CA"},
         "--share needs a count or an amount, not \"A00100/N1\""},
        {"rank --share --band all CA", "rank", {"--share", "--band", "all", "CA"}, "--share needs --band BAND"},
        {"rank --band 0 CA", "rank", {"--band", "0", "CA"}, "band \"0\" is not a number from 1 to 6, or all"},
        {"rank --top every US", "rank", {"--top", "every", "US"},
         "--top \"every\" is not a whole number from 1 to 2147483647"},
        {"rank --format svg --top all US", "rank", {"--format", "svg", "--top", "all", "US"},
         "--top all: an svg chart shows at most 100 places"},
        {"rank --change 2022-2023 US", "rank", {"--change", "2022-2023", "US"},
         "--change \"2022-2023\" is not two tax years YEAR_A..YEAR_B (2022, 2023)"},
        {"rank --change 2023..2023 US", "rank", {"--change", "2023..2023", "US"},
         "--change \"2023..2023\" is not two tax years YEAR_A..YEAR_B (2022, 2023)"},
        {"rank --change 2021..2023 US", "rank", {"--change", "2021..2023", "US"},
         "--change \"2021..2023\" is not two tax years YEAR_A..YEAR_B (2022, 2023)"},
        {"rank --change 2022..2023 --year 2022 US", "rank", {"--change", "2022..2023", "--year", "2022", "US"},
         "--change and --year: give one of them"},
        {"rank --change 2022..2023 --measure N07262 US", "rank", {"--change", "2022..2023", "--measure", "N07262", "US"},
         "no measure \"N07262\" in 2022"},
        {"rank --percent US", "rank", {"--percent", "US"}, "--percent needs --change YEAR_A..YEAR_B"},
        {"rank --change 2022..2023 --share --band 6 US", "rank", {"--change", "2022..2023", "--share", "--band", "6", "US"},
         "--change and --share: give one of them"},
        {"rank --map --format svg CA", "rank", {"--map", "--format", "svg", "CA"},
         "--map needs --format svg and the scope states"},
        {"rank --map states", "rank", {"--map", "states"}, "--map needs --format svg and the scope states"},
        {"table EU", "table", {"EU"}, "scope: unknown state \"EU\" (a state, US or states)"},
        {"table --format text CA", "table", {"--format", "text", "CA"}, "unknown format \"text\" (csv, tsv, json)"},
        {"table --measure N1 --measure N9 CA", "table", {"--measure", "N1", "--measure", "N9", "CA"},
         "no measure \"N9\" in 2023"},
        {"table --band seven CA", "table", {"--band", "seven", "CA"},
         "band \"seven\" is not a number from 1 to 6, or all"},
        {"table --share CA", "table", {"--share", "CA"}, "table takes no option --share"},
        {"states CA", "states", {"CA"}, "extra operand \"CA\""},
        {"where CA TX", "where", {"CA", "TX"}, "extra operand \"TX\""},
        {"where 99999", "where", {"99999"}, "place: ZIP \"99999\" is reserved (give a state for its total)"},
        {"where --band 6 CA", "where", {"--band", "6", "CA"}, "where takes no option --band"},
        {"rank --top 0 US", "rank", {"--top", "0", "US"}, "--top \"0\" is not a whole number from 1 to 2147483647"},
        {"rank --bottom ten US", "rank", {"--bottom", "ten", "US"},
         "--bottom \"ten\" is not a whole number from 1 to 2147483647"},
        {"rank --top 2147483648 US", "rank", {"--top", "2147483648", "US"},
         "--top \"2147483648\" is not a whole number from 1 to 2147483647"},
        {"rank --top 3 --bottom 3 US", "rank", {"--top", "3", "--bottom", "3", "US"},
         "--top and --bottom: give one of them"},
        {"rank --format svg --top 101 US", "rank", {"--format", "svg", "--top", "101", "US"},
         "--top 101: an svg chart shows at most 100 places"},
        {"rank --format svg --bottom 101 US", "rank", {"--format", "svg", "--bottom", "101", "US"},
         "--bottom 101: an svg chart shows at most 100 places"},
        {"rank EU", "rank", {"EU"}, "scope: unknown state \"EU\" (a state, US or states)"},
        {"rank --measure A00100/A00200 US", "rank", {"--measure", "A00100/A00200", "US"},
         "measure \"A00100/A00200\" is no amount per count (an A code over an N code, as A00100/N1)"},
        {"rank --measure A00100/N9 US", "rank", {"--measure", "A00100/N9", "US"}, "no measure \"N9\" in 2023"},
        {"compare CA@2021 TX", "compare", {"CA@2021", "TX"}, "place A: no tax year \"2021\" (2022, 2023)"},
        {"compare CA 9021", "compare", {"CA", "9021"}, "place B: ZIP \"9021\" is not five digits"},
        {"compare 00000 TX", "compare", {"00000", "TX"},
         "place A: ZIP \"00000\" is reserved (give a state for its total)"},
        {"compare TX 99999", "compare", {"TX", "99999"},
         "place B: ZIP \"99999\" is reserved (give a state for its total)"},
        {"compare --measure N07260 CA@2022 CA@2023", "compare", {"--measure", "N07260", "CA@2022", "CA@2023"},
         "no measure \"N07260\" in 2023"},
        {"compare --measure n07262 CA@2022 CA", "compare", {"--measure", "n07262", "CA@2022", "CA"},
         "no measure \"n07262\" in 2022"},
        {"compare --dollars-of 2021 CA TX", "compare", {"--dollars-of", "2021", "CA", "TX"},
         "no tax year \"2021\" (2022, 2023)"},
        {"compare --dollars-of= CA TX", "compare", {"--dollars-of=", "CA", "TX"}, "--dollars-of needs a value"},
        {"record: upper-case commit digits", "record", {"--commit", upperCommit}, notACommit(upperCommit)},
        {"record: a short commit", "record", {"--commit", commit.substr(0, 7)}, notACommit(commit.substr(0, 7))},
        {"record: a commit one digit too long", "record", {"--commit", commit + "0"}, notACommit(commit + "0")},
        {"record: a commit and --year", "record", {"--commit", commit, "--year", "2022"}, commitAlone},
        {"record: a commit and published files", "record", {"--commit", commit, "data/soi"}, commitAlone},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        if (!c.verb.empty()) arguments.insert(arguments.begin(), c.verb);
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        const bool ofTheTool = c.message.rfind("soi-table: ", 0) == 0;
        const std::string message = ofTheTool ? c.message : "soi-table " + c.verb + ": " + c.message;
        const std::string help = ofTheTool ? "soi-table --help" : "soi-table " + c.verb + " --help";
        EXPECT_EQ(result.err, message + "\nTry '" + help + "'.\n");
    }
}

TEST_F(SoiTableVerbs, ExportHasEveryMeasureInEveryBand) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int year;
        std::string state;
        int zip;
        std::string label;
    } cases[] = {
        {"a ZIP place with three bands, 2023", {"CA:90210"}, 2023, "CA", 90210, "CA 90210"},
        {"statewide, 2022", {"--year", "2022", "tx"}, 2022, "TX", 0, "Texas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Catalogue& catalogue = catalogueOf(c.year);
        std::vector<std::string> codes = {""};
        codes.insert(codes.end(), catalogue.codes.begin(), catalogue.codes.end());

        const ToolRun csv = onFixture("export", c.arguments);
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto records = parseCsv(csv.out);
        ASSERT_EQ(records.size(), codes.size() + 1);
        std::vector<std::string> header = {"code", "description"};
        header.insert(header.end(), std::begin(bandLabels), std::end(bandLabels));
        EXPECT_EQ(records[0], header);

        std::vector<std::string> jsonArguments = c.arguments;
        jsonArguments.insert(jsonArguments.begin(), {"--format", "json"});
        const ToolRun jsonRun = onFixture("export", jsonArguments);
        ASSERT_EQ(jsonRun.status, 0) << jsonRun.err;
        const Json json = parseJson(jsonRun.out);
        EXPECT_EQ(json["year"].numberValue, c.year);
        EXPECT_EQ(json["place"]["label"].text, c.label);
        EXPECT_EQ(json["place"]["state"].text, c.state);
        EXPECT_EQ(json["place"]["zip"].kind, c.zip == 0 ? Json::null : Json::string);
        ASSERT_EQ(json["bands"].items.size(), 6u);
        for (int band = 0; band < 6; ++band) EXPECT_EQ(json["bands"][std::size_t(band)].text, bandLabels[band]);
        const Json& measures = json["measures"];
        ASSERT_EQ(measures.items.size(), codes.size());

        for (std::size_t m = 0; m < codes.size(); ++m) {
            const std::string& code = codes[m];
            SCOPED_TRACE(code.empty() ? "derived" : code);
            const std::vector<std::string>& row = records[m + 1];
            ASSERT_EQ(row.size(), 8u);
            const Json& entry = measures[m];
            if (code.empty()) {
                EXPECT_EQ(row[0], "derived");
                EXPECT_EQ(entry["code"].text, "derived");
                EXPECT_EQ(row[1], "Average wages per return reporting wages");
            } else {
                EXPECT_EQ(row[0], code);
                EXPECT_EQ(entry["code"].text, code);
                EXPECT_EQ(row[1], catalogue.descriptions[m - 1]);
            }
            EXPECT_EQ(entry["description"].text, row[1]);
            ASSERT_EQ(entry["values"].items.size(), 6u);
            for (int band = 1; band <= 6; ++band) {
                const Expected expected = expectedValue(catalogue, fixtureRecord(c.year, c.state, c.zip, band), code);
                const Json& value = entry["values"][std::size_t(band - 1)];
                expectPlainNumber(row[std::size_t(band + 1)], expected, "CSV band " + std::to_string(band));
                expectPlainNumber(jsonNumberText(value), expected,
                                  "JSON band " + std::to_string(band));
            }
        }
    }
}

TEST_F(SoiTableVerbs, MeasuresListsTheYearAsTheMeasureListDoes) {
    const struct {
        int year;
        std::vector<std::string> arguments;
    } cases[] = {{2022, {"measures", "--year", "2022"}}, {2023, {"measures"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const Catalogue& catalogue = catalogueOf(c.year);
        const ToolRun result = run(c.arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<std::string> lines = split(result.out, "\n");
        ASSERT_EQ(lines.back(), "");
        lines.pop_back();
        ASSERT_EQ(lines.size(), catalogue.count() + 1);
        EXPECT_EQ(lines[0], "derived   Average wages per return reporting wages");
        for (std::size_t i = 0; i < catalogue.count(); ++i)
            EXPECT_EQ(lines[i + 1], catalogue.codes[i] + "   " + catalogue.descriptions[i]);
    }
}

// Whether text holds the words followed by a space or a line end, so that
// a verb is not found inside a longer one.
bool holdsWords(const std::string& text, const std::string& words) {
    for (const char* end : {" ", "\n"})
        if (text.find(words + end) != std::string::npos) return true;
    return false;
}

TEST_F(SoiTableVerbs, HelpShowsEveryVerbWithAnExample) {
    const ToolRun all = run({"--help"});
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.err, "");
    for (const std::string verb : {"compare", "export", "measures", "convert", "check", "show", "synth", "years"}) {
        SCOPED_TRACE(verb);
        EXPECT_TRUE(holdsWords(all.out, "soi-table " + verb));
        EXPECT_TRUE(holdsWords(all.out, "e.g. soi-table " + verb));
        const ToolRun one = run({verb, "--help"});
        EXPECT_EQ(one.status, 0);
        EXPECT_EQ(one.out.rfind("usage: soi-table " + verb, 0), 0u);
        EXPECT_TRUE(holdsWords(one.out, "example: soi-table " + verb));
    }
}

// Help and the version win wherever they stand before "--", even among words
// that are wrong; after it they are operands like any other.
TEST_F(SoiTableVerbs, HelpAndVersionAnywhere) {
    const std::string compareUsage = run({"compare", "--help"}).out;
    const std::string version = "soi-table 1.0.0\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    } cases[] = {
        {{"--version"}, 0, version},
        {{"-V"}, 0, version},
        {{"compare", "CA", "-V"}, 0, version},
        {{"compare", "-h"}, 0, compareUsage},
        {{"compare", "XX", "--colour", "--help"}, 0, compareUsage},
        {{"compare", "--measure=A99999", "TX", "-h", "CA"}, 0, compareUsage},
        {{"compare", "CA", "--", "--help"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        if (c.status == 0) {
            EXPECT_EQ(result.err, "");
        }
    }
}

// The usage says what each operand is.
TEST_F(SoiTableVerbs, ShowsUsageSaysWhatABandAndAValueAre) {
    const ToolRun show = run({"show", "--help"});
    ASSERT_EQ(show.status, 0);
    for (const char* words : {"BAND        the income (AGI) band: 1 $1 to $24,999", "6 $200,000 and over",
                              "thousands of dollars", "ZIP         a ZIP code, or 0 for the state total"})
        EXPECT_NE(show.out.find(words), std::string::npos) << words;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    return x && y &&
           std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line;
}

// The same words joined to their options by "=", and the operands after
// "--", mean the same; so do options after the operands, and a repeated
// option is its last value. The verbs that read and write table files run
// on a small converted table in the folder they start from.
TEST_F(SoiTableVerbs, EveryVerbTakesJoinedValuesAndTheEndOfOptions) {
    const Built built;
    const std::string t = tables.string();
    const struct {
        std::vector<std::string> spaced, joined;
        const char* file;   // the file both write, compared after each, or null
    } cases[] = {
        {{"compare", "--tables", t, "--year", "2022", "--measure", "n1", "--format", "csv", "TX", "CA"},
         {"compare", "--format=csv", "--year=2023", "TX", "--measure=a00200", "--tables=" + t, "--year=2022",
          "--measure=n1", "--", "CA"},
         nullptr},
        {{"compare", "--tables", t, "--spanish", "CA:90210", "TX 75001"},
         {"compare", "CA:90210", "--tables=" + t, "--spanish", "--", " TX 75001 "},
         nullptr},
        {{"export", "--tables", t, "--format", "json", "CA:90210"},
         {"export", "--format=csv", "CA:90210", "--tables=" + t, "--format=json", "--"},
         nullptr},
        {{"measures", "--year", "2022"}, {"measures", "--year=2022", "--"}, nullptr},
        {{"years"}, {"years", "--"}, nullptr},
        {{"show", "--year", "2023", t + "/soi2023.bin", "CA", "90210", "2", "N1"},
         {"show", "--year=2023", "--", t + "/soi2023.bin", " ca ", " 90210 ", "2", "n1"},
         nullptr},
        {{"show", "--year", "2022", "table.bin", "CA", "0", "2", "A00300"},
         {"show", "table.bin", "--year=2023", "ca", "0", "2", "--year=2022", "--", "a00300"},
         nullptr},
        {{"show", "--year", "2022", "table.bin", "TX", "0", "6"},
         {"show", "--year=2022", "--", "table.bin", "tx", "00000", "6"},
         nullptr},
        {{"check", "--year", "2022", "table.bin"}, {"check", "--year=2022", "--", "table.bin"}, nullptr},
        {{"convert", "--year", "2022", "in.csv", "a.bin"}, {"convert", "in.csv", "--year=2022", "--", "a.bin"},
         "a.bin"},
        {{"synth", "--year", "2022", "out.csv"}, {"synth", "--year=2022", "--", "out.csv"}, "out.csv"},
        {{"--version"}, {"-V"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joinedWords(c.joined));
        const ToolRun spaced = runFrom(built.scratch.dir, c.spaced);
        ASSERT_EQ(spaced.status, 0) << spaced.err;
        const fs::path written = c.file != nullptr ? built.scratch.dir / c.file : fs::path();
        const fs::path spacedFile = written.string() + ".spaced";
        if (c.file != nullptr) {
            fs::rename(written, spacedFile);
        } else {
            EXPECT_NE(spaced.out, "");
        }
        const ToolRun joined = runFrom(built.scratch.dir, c.joined);
        EXPECT_EQ(joined.status, 0) << joined.err;
        EXPECT_EQ(joined.out, spaced.out);
        EXPECT_EQ(joined.err, spaced.err);
        if (c.file != nullptr) {
            EXPECT_TRUE(sameBytes(written, spacedFile));
            fs::remove(written);
            fs::remove(spacedFile);
        }
    }
}

// A result that does not reach its reader is a failure, whatever the verb:
// exit 1, one line naming standard output, after the stand-in mark where
// the result would have carried it.
TEST_F(SoiTableVerbs, EveryVerbFailsWhenItsOutputIsLost) {
    const Built built;
    const std::string t = tables.string();
    const struct {
        std::vector<std::string> arguments;
        bool marked;
    } runs[] = {
        {{"compare", "--tables", t, "CA", "TX"}, true},
        {{"compare", "--tables", t, "--format", "json", "CA", "TX"}, false},
        {{"export", "--tables", t, "CA"}, true},
        {{"measures"}, false},
        {{"years"}, false},
        {{"check", "--year", "2022", "table.bin"}, false},
        {{"show", "--year", "2022", "table.bin", "CA", "0", "2"}, false},
        {{"show", "--year", "2022", "table.bin", "CA", "0", "2", "A00300"}, false},
        {{"--help"}, false},
        {{"compare", "--help"}, false},
        {{"--version"}, false},
    };
    const struct {
        Output output;
        const char* reason;
    } losses[] = {{Output::full, "No space left on device"}, {Output::closed, "Bad file descriptor"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(joinedWords(r.arguments));
        for (const auto& loss : losses) {
            SCOPED_TRACE(loss.reason);
            const ToolRun lost = runFrom(built.scratch.dir, r.arguments, loss.output);
            EXPECT_EQ(lost.status, 1);
            EXPECT_EQ(lost.err, (r.marked ? standInLine : "") + "soi-table: standard output: " + loss.reason + "\n");
        }
    }
}

TEST_F(SoiTableVerbs, FindsTheBuildsTablesFromAnyFolder) {
    ASSERT_TRUE(fs::exists(fs::path(FW_TABLE_DIR) / "soi2023.bin"))
        << "no tables in " FW_TABLE_DIR " (the native build makes them)";
    const ToolRun result = run({"compare", "CA", "TX"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = split(result.out, "\n");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].substr(0, 12), "Fernwhistle\t");
    EXPECT_EQ(lines[2], "AGI band (USD)\tCalifornia\tTexas\tB \u2212 A");
}

// json names the build's table file and the checksum the build recorded for
// it, which is the file's own; each place its own table, the first place's
// at the top.
TEST_F(SoiTableVerbs, JsonNamesTheBuildsTableAndItsChecksum) {
    std::ifstream sourceFile(fs::path(FW_TABLE_DIR) / "table-source.txt");
    std::string origin;
    std::getline(sourceFile, origin);
    const auto expectSource = [&](const Json& source, int year) {
        SCOPED_TRACE(year);
        const fs::path table = fs::path(FW_TABLE_DIR) / ("soi" + std::to_string(year) + ".bin");
        const auto words = std::find_if(std::begin(originWords), std::end(originWords),
                                        [&](const OriginWords& w) { return origin == w.record; });
        ASSERT_NE(words, std::end(originWords)) << origin;
        EXPECT_EQ(source["origin"].text, words->shown);
        EXPECT_EQ(fs::path(source["file"].text), table.lexically_normal());
        const ToolRun sum = runInFolder(dir, "sha256sum '" + table.string() + "'");
        ASSERT_EQ(sum.status, 0);
        EXPECT_EQ(source["sha256"].text, sum.out.substr(0, 64));
    };
    const struct {
        const char* placeA;
        int yearA, yearB;
    } cases[] = {{"CA", 2023, 2023}, {"CA@2022", 2022, 2023}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeA);
        const ToolRun result = run({"compare", "--format", "json", c.placeA, "TX"});
        ASSERT_EQ(result.status, 0) << result.err;
        const Json json = parseJson(result.out);
        expectSource(json["source"], c.yearA);
        expectSource(json["a"]["source"], c.yearA);
        expectSource(json["b"]["source"], c.yearB);
    }
}

}  // namespace
