#pragma once

#include "analysis_measure.h"
#include "compare/comparison_builder.h"

// The window's comparison, widened for the command line: each place with a
// year of its own, a ratio measure, dollars of one year, and beside the six
// bands their total and the relative change.

// Between the parts of a title: "California · 2022", "2022 · 2023".
inline constexpr char16_t titleSeparator[] = u" \u00B7 ";

struct ComparisonSide {
    PlaceSelection place;
    const TaxYearTable* table;
    AnalysisMeasure measure;   // placed in this side's year
};

struct ComparisonRequest {
    bool spanishUi = false;
    ComparisonSide a;
    ComparisonSide b;
    const TaxYear* dollarsOf = nullptr;   // amounts in this year's dollars; null: as published
};

struct AnalysisComparison {
    ComparisonView view;            // what the window's builder fills, for these inputs
    ComparisonValues allBands;      // the six bands together
    MeasureValue percentChange[bandCount];
    MeasureValue allBandsPercentChange;
    bool dollarsConverted = false;  // an amount was turned into dollarsOf's dollars
    double dollarFactorA = 1.0;
    double dollarFactorB = 1.0;
};

// The weaker of the origins of the comparison's two tables.
TableOrigin comparisonOrigin(const ComparisonRequest& request);

// "2023", or "2022 · 2023" when the places are in two years.
std::u16string comparisonYearsText(const ComparisonRequest& request);

// With both places in one year, a column or the derived average, and no
// dollars asked for, the view is the window's to the character.
AnalysisComparison buildAnalysisComparison(const ComparisonRequest& request);

// " · in 2023 dollars (CPI-U)", after a measure's title.
std::u16string dollarsOfTitle(bool spanishUi, const TaxYear& dollarsOf);

// (B - A) / |A| * 100; unavailable where A is zero or either is unavailable.
MeasureValue percentChange(MeasureValue a, MeasureValue b);
