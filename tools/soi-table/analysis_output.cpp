#include "analysis_output.h"

#include "compare/comparison_builder.h"
#include "compare/number_format.h"
#include "locale/ui_text.h"
#include "output/plain_output.h"
#include "locale/utf8_text.h"


// For text output only: a grouping comma, as in 1,234, would split a CSV field and is not valid in
// a JSON number.
static std::string grouped(double value, int decimals) { return utf8FromUtf16(formatNumber(value, decimals)); }

std::string zipsText(const std::vector<ZipSummary>& zips) {
    std::string out = "ZIP code\tReturns (N1)\tBands\n";
    for (const ZipSummary& zip : zips)
        out += zipText(zip.zip) + "\t" + utf8FromUtf16(formatCell(zip.returns, {false, 0})) + "\t" +
               std::to_string(zip.bands) + "\n";
    return out;
}

std::string zipsCsv(const std::vector<ZipSummary>& zips) {
    std::string out = "zip,returns,bands\n";
    for (const ZipSummary& zip : zips)
        out += zipText(zip.zip) + "," + csvValue(zip.returns) + "," + std::to_string(zip.bands) + "\n";
    return out;
}

std::string zipsJson(const std::vector<ZipSummary>& zips, const TaxYearTable& table, const char16_t* state,
                     const std::string& source) {
    std::string out = "{\n  \"year\": " + std::to_string(table.year.year) + ",\n  \"source\": " + source +
                      ",\n  \"state\": " + jsonString(utf8FromUtf16(state)) + ",\n  \"zips\": [";
    for (std::size_t i = 0; i < zips.size(); ++i)
        out += std::string(i == 0 ? "\n" : ",\n") + "    {\"zip\": \"" + zipText(zips[i].zip) +
               "\", \"returns\": " + jsonValue(zips[i].returns) +
               ", \"bands\": " + std::to_string(zips[i].bands) + "}";
    return out + (zips.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::string rankTitle(const RankedQuestion& question) {
    const RankRequest& request = *question.request;
    const bool spanish = question.spanishUi;
    std::u16string title = question.title;
    if (question.dollarsOf != nullptr) title += dollarsOfTitle(spanish, *question.dollarsOf);
    title += texts::titleSeparator;
    if (request.share) title += inLanguage(texts::shareInTitle, spanish);
    title += request.band == 0 ? std::u16string(inLanguage(texts::allBandsInTitle, spanish)) : bandLabel(request.band - 1);
    title += texts::titleSeparator;
    if (request.changeFrom != nullptr)
        title += inLanguage(request.percent ? texts::percentChangeInTitle : texts::changeInTitle, spanish) +
                 yearText(request.changeFrom->year) + inLanguage(texts::changeYearsBetween, spanish);
    return utf8FromUtf16(title + yearText(question.table->year));
}

// ZIP 0 marks a place without a ZIP code. Its cell is left empty but its separators are still
// written, so later columns keep their position.
static std::string placeZip(const RankedPlace& place) { return place.zip == 0 ? std::string() : zipText(place.zip); }

static std::string measureValueText(double value, const RankedQuestion& question) {
    return utf8FromUtf16(formatValueCell({value, true}, question.request->measure, *question.table));
}

static bool inPercent(const RankRequest& request) { return request.share || request.percent; }

std::string rankedValueText(double value, const RankedQuestion& question) {
    if (inPercent(*question.request)) return grouped(value, 2) + "%";
    return measureValueText(value, question);
}

// The columns after the ranked value: a share's count and total, or the
// two years' values before a change.
static bool changeRanked(const RankRequest& request) { return request.changeFrom != nullptr; }

std::string rankedWholeText(double value, const RankedQuestion& question) {
    if (inPercent(*question.request)) return grouped(value, 0) + "%";
    const CellForm form = cellForm(question.request->measure, *question.table);
    return utf8FromUtf16(formatCell({value, true}, {form.currency, 0}));
}

std::string rankText(const Ranking& ranking, const RankedQuestion& question) {
    const RankRequest& request = *question.request;
    std::string out = rankTitle(question) + "\n";
    for (const RankedPlace& place : ranking.places) {
        out += std::to_string(place.rank) + "\t" + utf8FromUtf16(place.abbreviation) + "\t" + placeZip(place) +
               "\t" + utf8FromUtf16(place.label) + "\t";
        if (changeRanked(request))
            out += measureValueText(place.from, question) + "\t" + measureValueText(place.to, question) + "\t";
        out += rankedValueText(place.value, question);
        if (request.share) {
            out += '\t';
            out += measureValueText(place.count, question);
            out += '\t';
            out += measureValueText(place.total, question);
        }
        out += "\n";
    }
    return out;
}

// The ranked value's name in csv and json.
static const char* rankedValueName(const RankRequest& request) {
    if (request.share) return "share";
    if (changeRanked(request)) return request.percent ? "pct_change" : "change";
    return "value";
}

std::string rankCsv(const Ranking& ranking, const RankedQuestion& question) {
    const RankRequest& request = *question.request;
    const bool share = request.share;
    std::string out = share ? "rank,state,zip,label,share,count,total\n"
                      : changeRanked(request) ? std::string("rank,state,zip,label,value_a,value_b,") +
                                                    rankedValueName(request) + "\n"
                                              : "rank,state,zip,label,value\n";
    for (const RankedPlace& place : ranking.places) {
        out += std::to_string(place.rank) + "," + utf8FromUtf16(place.abbreviation) + "," + placeZip(place) + "," +
               csvField(utf8FromUtf16(place.label)) + ",";
        if (changeRanked(request)) out += plainNumber(place.from) + "," + plainNumber(place.to) + ",";
        out += plainNumber(place.value);
        if (share) {
            out += ',';
            out += plainNumber(place.count);
            out += ',';
            out += plainNumber(place.total);
        }
        out += '\n';
    }
    return out;
}

static std::string changeJson(const RankRequest& request) {
    if (!changeRanked(request)) return "null";
    return "{\"year_a\": " + std::to_string(request.changeFrom->year.year) +
           ", \"percent\": " + (request.percent ? "true" : "false") + "}";
}

std::string rankJson(const Ranking& ranking, const RankedQuestion& question) {
    const RankRequest& request = *question.request;
    std::string out = "{\n  \"year\": " + std::to_string(question.table->year.year) +
                      ",\n  \"source\": " + question.source + ",\n  \"measure\": " + jsonString(request.measure.code) +
                      ",\n  \"title\": " + jsonString(rankTitle(question)) +
                      ",\n  \"band\": " + (request.band == 0 ? std::string("null") : std::to_string(request.band)) +
                      ",\n  \"share\": " + (request.share ? "true" : "false") + ",\n  \"change\": " +
                      changeJson(request) + ",\n  \"dollars_of\": " +
                      (question.dollarsOf == nullptr ? std::string("null") : std::to_string(question.dollarsOf->year)) +
                      ",\n  \"ranked\": " + std::to_string(ranking.ranked) +
                      ",\n  \"unavailable\": " + std::to_string(ranking.unavailable) + ",\n  \"places\": [";
    for (std::size_t i = 0; i < ranking.places.size(); ++i) {
        const RankedPlace& place = ranking.places[i];
        out += std::string(i == 0 ? "\n" : ",\n") + "    {\"rank\": " + std::to_string(place.rank) +
               ", \"state\": " + jsonString(utf8FromUtf16(place.abbreviation)) +
               ", \"zip\": " + zipJson(place.zip) +
               ", \"label\": " + jsonString(utf8FromUtf16(place.label)) +
               ", ";
        if (changeRanked(request))
            out += "\"value_a\": " + plainNumber(place.from) + ", \"value_b\": " + plainNumber(place.to) + ", ";
        out += jsonString(rankedValueName(request));
        out += ": ";
        out += plainNumber(place.value);
        if (request.share)
            out += ", \"count\": " + plainNumber(place.count) + ", \"total\": " + plainNumber(place.total);
        out += "}";
    }
    return out + (ranking.places.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::string rankTiedLine(const Ranking& ranking) {
    if (ranking.tiedPastCut == 0 || ranking.places.empty()) return {};
    return "soi-table rank: " + std::to_string(ranking.tiedPastCut) +
           (ranking.tiedPastCut == 1 ? " more place shares rank " : " more places share rank ") +
           std::to_string(ranking.places.back().rank);
}

// Returns an empty string when nothing was left out, so a caller can test for that before
// printing. The line carries no newline of its own.
std::string rankLeftOutLine(const Ranking& ranking) {
    if (ranking.unavailable == 0) return {};
    return "soi-table rank: " + std::to_string(ranking.unavailable) +
           (ranking.unavailable == 1 ? " place left out, its value unavailable"
                                     : " places left out, their value unavailable");
}
