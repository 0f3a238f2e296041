#include <string>
#include <vector>

#include "analysis_verbs.h"
#include "comparison_verbs.h"
#include "compare/state_table.h"
#include "output/plain_output.h"
#include "locale/utf8_text.h"

static constexpr std::size_t fipsDigits = 2;

static std::string fipsText(const StateFacts& state) {
    std::string text = std::to_string(state.fips);
    if (text.size() < fipsDigits) text.insert(0, fipsDigits - text.size(), '0');
    return text;
}

int runStates(const VerbArguments& arguments) {
    // ZIP codes with records, per year and per state in the window's order.
    std::vector<int> years;
    std::vector<std::vector<std::size_t>> zips;
    for (const TaxYear& year : taxYears()) {
        const TableOpening opening = chosenTable(arguments, &year);
        if (opening.table == nullptr) return tableSaysNo(opening.problem);
        const TaxYearTable& table = *opening.table;
        // One line says it for every year.
        if (arguments.format != OutputFormat::json && year.year == latestTaxYear().year) markOrigin(table.year.origin);
        std::vector<std::size_t> counts(stateCount, 0);
        int lastState = -1;
        const char16_t* lastAbbreviation = nullptr;
        const bool read = forEachZipPlace(
            table, nullptr,
            [&](const PlaceBands& place) {
                if (place.abbreviation != lastAbbreviation) {
                    lastAbbreviation = place.abbreviation;
                    lastState = stateListIndex(place.abbreviation);
                }
                if (lastState >= 0) ++counts[std::size_t(lastState)];
            },
            checkOf(table));
        if (!read) return tableSaysNo(tableDamage(table));
        years.push_back(year.year);
        zips.push_back(counts);
    }
    std::string out;
    const bool csv = arguments.format == OutputFormat::csv;
    if (arguments.format == OutputFormat::json) {
        out = "{\n  \"years\": [";
        for (std::size_t y = 0; y < years.size(); ++y) {
            out += y == 0 ? "" : ", ";
            out += std::to_string(years[y]);
        }
        out += "],\n  \"states\": [";
    } else {
        out = csv ? "state,name,fips" : "State\tName\tFIPS";
        for (const int year : years) {
            out += csv ? ",zips_" : "\tZIPs ";
            out += std::to_string(year);
        }
        out += "\n";
    }
    for (std::size_t s = 0; s < std::size_t(stateCount); ++s) {
        const StateEntry& state = stateTable[s];
        const std::string code = utf8FromUtf16(state.abbreviation);
        const std::string name = utf8FromUtf16(state.name);
        if (arguments.format == OutputFormat::json) {
            out += std::string(s == 0 ? "\n" : ",\n") + "    {\"state\": " + jsonString(code) + ", \"name\": " +
                   jsonString(name) + ", \"fips\": " + jsonString(fipsText(state)) + ", \"zips\": [";
            for (std::size_t y = 0; y < years.size(); ++y) {
                out += y == 0 ? "" : ", ";
                out += std::to_string(zips[y][s]);
            }
            out += "]}";
            continue;
        }
        const char* between = csv ? "," : "\t";
        out += code + between + (csv ? csvField(name) : name) + between + fipsText(state);
        for (std::size_t y = 0; y < years.size(); ++y) {
            out += between;
            out += std::to_string(zips[y][s]);
        }
        out += "\n";
    }
    if (arguments.format == OutputFormat::json) out += "\n  ]\n}\n";
    return written(out);
}
