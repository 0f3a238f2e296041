#pragma once

#include <algorithm>
#include <iterator>

#include "data/state_facts.h"
#include "data/table_format.h"

// The geography behind the stand-in tables: each state's real three-digit ZIP
// prefixes, and rough real sizes so that states compare as users expect.

struct SynthState {
    constexpr SynthState(const char* code, const char* prefixes, int weight, int returns, double level)
        : abbreviation(code), fips(stateFips(code)),
          zipPrefixes(prefixes), zipWeight(weight), returnsThousands(returns), incomeLevel(level) {}
    const char* abbreviation;
    int fips;   // that of stateFacts
    // Comma-separated three-digit prefixes or prefix ranges ("350-369"). No two
    // states share a prefix, so a ZIP code belongs to one state only.
    const char* zipPrefixes;
    // Relative number of ZIP codes with published rows (apportioned to the
    // year's exact ZIP count).
    int zipWeight;
    int returnsThousands;   // individual returns filed, tax year 2022
    double incomeLevel;     // average income relative to the nation
};

// Ordered by FIPS code, as the published files are.
inline constexpr SynthState synthStates[] = {
    {"AL", "350-369", 560, 2200, 0.82},
    {"AK", "995-999", 150, 360, 1.05},
    {"AZ", "850-865", 400, 3500, 0.98},
    {"AR", "716-729", 520, 1330, 0.80},
    {"CA", "900-961", 1600, 18500, 1.25},
    {"CO", "800-816", 480, 3000, 1.18},
    {"CT", "060-069", 280, 1800, 1.40},
    {"DE", "197-199", 60, 500, 1.00},
    {"DC", "200,202-205", 24, 360, 1.50},
    {"FL", "320-339,341-342,344,346-347,349", 950, 11000, 1.05},
    {"GA", "300-319,398-399", 690, 5000, 0.95},
    {"HI", "967-968", 90, 700, 1.00},
    {"ID", "832-838", 220, 900, 0.92},
    {"IL", "600-629", 1260, 6200, 1.08},
    {"IN", "460-479", 720, 3200, 0.88},
    {"IA", "500-528", 780, 1500, 0.92},
    {"KS", "660-679", 540, 1400, 0.95},
    {"KY", "400-427", 650, 2000, 0.82},
    {"LA", "700-714", 480, 2000, 0.85},
    {"ME", "039-049", 360, 680, 0.90},
    {"MD", "206-212,214-219", 440, 3000, 1.15},
    {"MA", "010-027,055", 500, 3600, 1.38},
    {"MI", "480-499", 930, 4800, 0.92},
    {"MN", "550-567", 770, 2850, 1.05},
    {"MS", "386-397", 370, 1300, 0.72},
    {"MO", "630-658", 870, 2900, 0.90},
    {"MT", "590-599", 250, 540, 0.95},
    {"NE", "680-693", 430, 950, 0.95},
    {"NV", "889-898", 160, 1500, 1.00},
    {"NH", "030-038", 230, 720, 1.15},
    {"NJ", "070-089", 580, 4500, 1.30},
    {"NM", "870-884", 260, 960, 0.78},
    {"NY", "100-149", 1560, 9800, 1.25},
    {"NC", "270-289", 780, 5000, 0.95},
    {"ND", "580-588", 270, 370, 1.00},
    {"OH", "430-459", 1130, 5600, 0.90},
    {"OK", "730-731,734-749", 540, 1750, 0.85},
    {"OR", "970-979", 360, 2000, 1.00},
    {"PA", "150-196", 1660, 6400, 1.00},
    {"RI", "028-029", 70, 540, 1.05},
    {"SC", "290-299", 380, 2400, 0.88},
    {"SD", "570-577", 290, 440, 0.98},
    {"TN", "370-385", 560, 3300, 0.92},
    {"TX", "733,750-799,885", 1650, 13800, 1.02},
    {"UT", "840-847", 240, 1500, 1.00},
    {"VT", "050-054,056-059", 220, 330, 0.95},
    {"VA", "201,220-246", 800, 4100, 1.10},
    {"WA", "980-994", 520, 3800, 1.22},
    {"WV", "247-268", 560, 780, 0.75},
    {"WI", "530-549", 700, 2900, 0.95},
    {"WY", "820-831", 140, 280, 1.10},
};
inline constexpr int synthStateCount = int(sizeof synthStates / sizeof synthStates[0]);
static_assert(synthStateCount == keyOrderStateCount);
static_assert(std::adjacent_find(std::begin(synthStates), std::end(synthStates),
                                 [](const SynthState& a, const SynthState& b) { return a.fips <= 0 || a.fips >= b.fips; }) ==
                  std::end(synthStates),
              "every state once, by FIPS code");

// The lowest and highest ZIP codes with published rows: nothing below the
// first Massachusetts code, nothing past Ketchikan.
inline constexpr int lowestPublishedZip = 1001;
inline constexpr int highestPublishedZip = 99901;

// ZIP codes that exist in both years whatever the selection draws: places
// users type and compare, and the places whose rows the publication withholds
// in some bands (bandsWithheld, a bit per band, in withheldYear only).
// affluence 0 lets the place draw its own.
struct KnownPlace {
    const char* abbreviation;
    int zip;
    int withheldYear;
    unsigned bandsWithheld;
    double affluence;
};

inline constexpr KnownPlace knownPlaces[] = {
    {"MA", 1001, 0, 0, 0.0},
    {"CA", 90210, 0, 0, 3.0},
    {"CA", 94027, 0, 0, 3.5},
    {"NY", 10022, 0, 0, 3.0},
    {"AK", 99901, 0, 0, 0.0},
    {"AZ", 85309, 2022, bandBit(3), 0.0},
    {"MO", 64147, 2022, bandBit(4), 0.0},
    {"NM", 87063, 2022, bandBit(4), 0.0},
    {"NM", 87828, 2022, bandBit(4), 0.0},
    {"VA", 23691, 2022, bandBit(4), 0.0},
    {"WV", 26217, 2022, bandBit(4), 0.0},
    {"UT", 84112, 2022, bandBit(5), 0.5},
    {"WI", 53706, 2022, bandBit(4) | bandBit(5), 0.5},
    {"FL", 32228, 2023, bandBit(4), 0.0},
    {"IN", 47406, 2023, bandBit(4), 0.5},
    {"MI", 48825, 2023, bandBit(4), 0.5},
    {"ND", 58202, 2023, bandBit(4), 0.5},
    {"NM", 88314, 2023, bandBit(4), 0.0},
    {"OK", 73523, 2023, bandBit(4), 0.0},
    {"OK", 73705, 2023, bandBit(4), 0.0},
    {"PA", 16802, 2023, bandBit(4), 0.5},
    {"VA", 23691, 2023, bandBit(4), 0.0},
    {"WI", 53706, 2023, bandBit(4), 0.5},
    {"MA", 1003, 2023, bandBit(4) | bandBit(5), 0.5},
    {"SC", 29905, 2023, bandBit(4) | bandBit(5), 0.0},
};
