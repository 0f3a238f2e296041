#pragma once

#include <string>
#include <vector>

#include "analysis/place_ranking.h"
#include "compare/comparison_builder.h"
#include "analysis/zip_places.h"

// The analysis verbs' results as text for a reader (the window's number
// forms), CSV and JSON for a program (plain numbers); every line ends in LF.

std::string zipsText(const std::vector<ZipSummary>& zips);
std::string zipsCsv(const std::vector<ZipSummary>& zips);
// source: the "source" member as json names the table's origin.
std::string zipsJson(const std::vector<ZipSummary>& zips, const TaxYearTable& table, const char16_t* state,
                     const std::string& source);

// What was ranked, beside the ranking itself.
struct RankedQuestion {
    const TaxYearTable* table;
    const RankRequest* request;
    std::u16string title;   // the measure's
    std::string source;     // json's "source" member
    bool spanishUi = false; // the window's texts in Spanish where it has them
    const TaxYear* dollarsOf = nullptr;   // amounts in this year's dollars; null: as published
};

// "Average wages per wage return (USD) · all bands · 2023", the first line of
// the text format.
std::string rankTitle(const RankedQuestion& question);
// A ranked value as the text format writes it: the comparison's cell, or
// "12.50%" for a share.
std::string rankedValueText(double value, const RankedQuestion& question);
// The same without decimals, for a whole value: "$200,000", "12%".
std::string rankedWholeText(double value, const RankedQuestion& question);

std::string rankText(const Ranking& ranking, const RankedQuestion& question);
std::string rankCsv(const Ranking& ranking, const RankedQuestion& question);
std::string rankJson(const Ranking& ranking, const RankedQuestion& question);

// "soi-table rank: 2 more places share rank 495", or empty when the cut
// splits no tie.
std::string rankTiedLine(const Ranking& ranking);

// "soi-table rank: 3 places left out, their value unavailable", or empty
// when every place was ranked.
std::string rankLeftOutLine(const Ranking& ranking);
