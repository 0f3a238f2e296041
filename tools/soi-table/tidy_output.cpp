#include "tidy_output.h"

#include "compare/comparison_builder.h"
#include "output/plain_output.h"
#include "locale/ui_text.h"
#include "locale/utf8_text.h"

static constexpr char allBandsWord[] = "all";

static const char* separatorOf(OutputFormat format) { return format == OutputFormat::tsv ? "\t" : ","; }

static std::string bandName(const PlaceRow& row) { return row.band == 0 ? allBandsWord : std::to_string(row.band); }

static std::string labelOf(const PlaceRow& row) {
    return utf8FromUtf16(row.band == 0 ? std::u16string(inLanguage(texts::allBandsLabel, false)) : bandLabel(row.band - 1));
}

static std::string zipField(const PlaceRow& row) { return row.zip == stateTotalZip ? std::string() : zipText(row.zip); }

std::string tidyHeader(OutputFormat format, const std::vector<std::string>& codes) {
    if (format == OutputFormat::json) return {};
    const std::string between = separatorOf(format);
    std::string out = "state" + between + "zip" + between + "year" + between + "band" + between + "label";
    for (const std::string& code : codes) out += between + (format == OutputFormat::csv ? csvField(code) : code);
    return out + "\n";
}

std::string tidyLine(OutputFormat format, const PlaceRow& row, const std::vector<std::string>& codes) {
    const std::string state = utf8FromUtf16(row.abbreviation);
    if (format == OutputFormat::json) {
        std::string out = "{\"state\": " + jsonString(state) + ", \"zip\": " + zipJson(row.zip) +
                          ", \"year\": " + std::to_string(row.year) + ", \"band\": " +
                          (row.band == 0 ? jsonString(allBandsWord) : std::to_string(row.band)) +
                          ", \"label\": " + jsonString(labelOf(row));
        for (std::size_t i = 0; i < codes.size(); ++i) out += ", " + jsonString(codes[i]) + ": " + jsonValue(row.values[i]);
        return out + "}\n";
    }
    const std::string between = separatorOf(format);
    const std::string label = labelOf(row);
    std::string out = state + between + zipField(row) + between + std::to_string(row.year) + between + bandName(row) +
                      between + (format == OutputFormat::csv ? csvField(label) : label);
    for (const MeasureValue& value : row.values) out += between + csvValue(value);
    return out + "\n";
}
