#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "data/table_format.h"
#include "data/tax_years.h"
#include "synth_items.h"
#include "synth_places.h"
#include "table_layout.h"

// Every number comes from hashing what it describes (year, ZIP, band,
// column), never from a running random stream: the same cell gets the same
// value however the rows are visited, and a ZIP code keeps its size and
// affluence from one year to the next. The standard distributions are
// avoided because their output differs between library versions.

static constexpr double remainderShare = 0.006;   // of a state's returns
static constexpr std::int32_t smallestReturns = 12;

// A figure of the published file that the stand-in reproduces exactly.
struct PinnedValue {
    const char* abbreviation;
    int zip;   // stateTotalZip: the state total, reached by scaling its places
    int band;
    const char* code;
    std::int32_t value;
    bool scaleAllAmounts;   // scale the band's every amount, so they stay in proportion
};

// What the stand-in of a year reproduces of its published file, apart from
// its columns, which are the years table's catalogue of the year.
struct YearFacts {
    int year;
    bool upperCaseHeader;   // the two publications spell their headers differently
    int zipPlaces;
    int recordsWithoutWages;
    double returnsGrowth;   // against 2022
    double amountsGrowth;
    std::uint64_t droppedFrom, droppedTo;   // per mille of ZIP codes without rows this year
    const PinnedValue* pins;
    int pinCount;
};

static constexpr PinnedValue pins2022[] = {
    {"CA", stateTotalZip, 6, "A02650", 1050210809, true},
    {"NY", 10022, 6, "A26270", -342198, false},
    {"UT", 84112, 1, "A00300", -1, false},
};
static constexpr PinnedValue pins2023[] = {
    {"CA", stateTotalZip, 6, "A02650", 1088401296, true},
    {"CA", stateTotalZip, 1, "N00200", 2896460, false},
    {"CA", stateTotalZip, 1, "A00200", 40538163, false},
    {"CA", 94027, 6, "A26270", -529424, false},
};

// Oldest first. A year with no figures of its own here takes those of the
// latest year before it, under its own year, so every year of the years
// table has a stand-in.
static const YearFacts yearFacts[] = {
    {2022, true, 27588, 12645, 1.0, 1.0, 0, 5, pins2022, int(std::size(pins2022))},
    {2023, false, 27689, 12031, 1.012, 1.035, 5, 10, pins2023, int(std::size(pins2023))},
};

static constexpr double bandBaseShare[bandCount + 1] = {0, 0.30, 0.22, 0.14, 0.095, 0.17, 0.075};
static constexpr double singleShare[bandCount + 1] = {0, 0.70, 0.56, 0.44, 0.30, 0.15, 0.07};
static constexpr double jointShare[bandCount + 1] = {0, 0.08, 0.20, 0.35, 0.53, 0.77, 0.87};
static constexpr double headOfHouseholdShare[bandCount + 1] = {0, 0.18, 0.20, 0.17, 0.13, 0.06, 0.03};
static constexpr double individualsPerReturn[bandCount + 1] = {0, 1.35, 1.75, 2.0, 2.35, 2.75, 2.95};
static constexpr double lossChance[bandCount + 1] = {0, 0.18, 0.10, 0.05, 0.03, 0.02, 0.02};

static std::uint64_t mix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

static std::uint64_t hashOf(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0) {
    return mix64(mix64(mix64(mix64(a) ^ b) ^ c) ^ d);
}

static double unitOf(std::uint64_t h) { return double(h >> 11) * 0x1p-53; }
static double signedUnitOf(std::uint64_t h) { return 2.0 * unitOf(h) - 1.0; }

// Close enough to a standard normal deviate for sizes and affluence.
static double normalOf(std::uint64_t h) {
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += unitOf(mix64(h + std::uint64_t(i)));
    return (sum - 2.0) * 1.7320508075688772;
}

enum : std::uint64_t { tagDrop = 1, tagPick, tagSize, tagAffluence, tagCell, tagReturns, tagTie };


struct ZipPlace {
    int zip;
    std::uint64_t identity;   // what its numbers are hashed from; remainders differ by state
    double returns;     // this year's returns of the place, all bands
    double affluence;   // 1 = the nation's average
    unsigned bandsWithheld;
};

static bool parsePrefixes(const char* list, std::vector<int>& prefixes) {
    const char* p = list;
    while (*p) {
        int first = 0, last = 0;
        if (std::sscanf(p, "%d", &first) != 1) return false;
        while (*p >= '0' && *p <= '9') ++p;
        last = first;
        if (*p == '-') {
            ++p;
            if (std::sscanf(p, "%d", &last) != 1) return false;
            while (*p >= '0' && *p <= '9') ++p;
        }
        for (int prefix = first; prefix <= last; ++prefix) prefixes.push_back(prefix);
        if (*p == ',') ++p;
    }
    return true;
}

static const KnownPlace* knownPlaceOf(int zip) {
    for (const KnownPlace& place : knownPlaces)
        if (place.zip == zip) return &place;
    return nullptr;
}

// Most years' ZIP sets agree; a few codes per thousand drop out in one year
// or the other. Within a prefix, low-numbered codes are the ones in use.
static bool selectZips(const YearFacts& facts, const SynthState& state, int count, std::vector<ZipPlace>& zips) {
    std::vector<int> prefixes;
    if (!parsePrefixes(state.zipPrefixes, prefixes)) return false;
    std::vector<int> chosen;
    std::vector<std::pair<double, int>> ranked;
    for (const KnownPlace& place : knownPlaces) {
        if (std::strcmp(place.abbreviation, state.abbreviation) != 0) continue;
        if (std::find(prefixes.begin(), prefixes.end(), place.zip / 100) == prefixes.end()) return false;
        if (std::find(chosen.begin(), chosen.end(), place.zip) == chosen.end()) chosen.push_back(place.zip);
    }
    for (int prefix : prefixes) {
        for (int last = 1; last < 100; ++last) {
            const int zip = prefix * 100 + last;
            if (zip < lowestPublishedZip || zip > highestPublishedZip) continue;
            if (std::find(chosen.begin(), chosen.end(), zip) != chosen.end()) continue;
            const std::uint64_t drop = hashOf(tagDrop, std::uint64_t(zip)) % 1000;
            if (drop >= facts.droppedFrom && drop < facts.droppedTo) continue;
            ranked.push_back({last / 100.0 + 0.9 * unitOf(hashOf(tagPick, std::uint64_t(zip))), zip});
        }
    }
    if (count < int(chosen.size()) || count > int(chosen.size() + ranked.size())) return false;
    std::sort(ranked.begin(), ranked.end());
    for (std::size_t i = 0; int(chosen.size()) < count; ++i) chosen.push_back(ranked[i].second);
    std::sort(chosen.begin(), chosen.end());

    std::vector<double> sizes;
    double sizeSum = 0;
    for (int zip : chosen) {
        sizes.push_back(std::exp(0.9 * normalOf(hashOf(tagSize, std::uint64_t(zip)))));
        sizeSum += sizes.back();
    }
    const double stateReturns = state.returnsThousands * 1000.0 * facts.returnsGrowth * (1 - remainderShare);
    zips.clear();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int zip = chosen[i];
        const KnownPlace* known = knownPlaceOf(zip);
        double affluence = std::exp(0.3 * normalOf(hashOf(tagAffluence, std::uint64_t(zip))));
        if (known && known->affluence > 0) affluence = known->affluence;
        unsigned withheld = 0;
        for (const KnownPlace& place : knownPlaces)
            if (place.zip == zip && place.withheldYear == facts.year) withheld |= place.bandsWithheld;
        zips.push_back({zip, std::uint64_t(zip), stateReturns * sizes[i] / sizeSum, affluence * state.incomeLevel, withheld});
    }
    return true;
}

// Largest-remainder apportionment of the year's ZIP count over the states.
static std::vector<int> zipCountsOf(const YearFacts& facts) {
    double weightSum = 0;
    for (const SynthState& state : synthStates) weightSum += state.zipWeight;
    std::vector<int> counts(synthStateCount);
    std::vector<std::pair<double, int>> remainders;
    int given = 0;
    for (int s = 0; s < synthStateCount; ++s) {
        const double exact = facts.zipPlaces * synthStates[s].zipWeight / weightSum;
        counts[s] = int(exact);
        given += counts[s];
        remainders.push_back({-(exact - counts[s]), s});
    }
    std::sort(remainders.begin(), remainders.end());
    for (int i = 0; given < facts.zipPlaces; ++i, ++given) ++counts[remainders[i].second];
    return counts;
}


static double interpolateShare(double lowest, double highest, int band) {
    return lowest + (highest - lowest) * (band - 1) / double(bandCount - 1);
}

static double interpolateMean(double lowest, double highest, int band) {
    if (lowest <= 0) return 0;
    return lowest * std::pow(highest / lowest, (band - 1) / double(bandCount - 1));
}

// Richer places have more of their returns in the upper bands.
static double bandShare(int band, double affluence) {
    double sum = 0, mine = 0;
    for (int b = 1; b <= bandCount; ++b) {
        const double share = bandBaseShare[b] * std::pow(affluence, (b - 3.5) * 0.5);
        sum += share;
        if (b == band) mine = share;
    }
    return mine / sum;
}

// Average AGI in dollars, inside the band's bounds.
static double meanAgi(int band, double affluence) {
    const double lean = affluence - 1.0;
    const double lower = bandLowerBounds[band - 1];
    if (band == bandCount) return lower * (1.0 + std::pow(affluence, 1.4));
    const double width = bandLowerBounds[band] - lower;
    switch (band) {
    case 1: return bandLowerBounds[1] / 2 * std::clamp(1.0 + 0.1 * lean, 0.5, 1.6);
    case 5: return lower + width * std::clamp(0.38 + 0.08 * lean, 0.25, 0.65);
    default: return lower + width * std::clamp(0.48 + 0.08 * lean, 0.3, 0.7);
    }
}

static std::int32_t cellReturns(const YearFacts& facts, const ZipPlace& place, int band) {
    const double noise = 1.0 + 0.05 * signedUnitOf(hashOf(tagReturns, place.identity, std::uint64_t(band),
                                                            std::uint64_t(facts.year)));
    const double returns = place.returns * bandShare(band, place.affluence) * noise;
    return std::max(smallestReturns, std::int32_t(std::llround(returns)));
}

enum class Rule {
    Returns, Single, Joint, HeadOfHousehold, Individuals, CountShare, Vita, Tce,
    Agi, TotalIncomeReturns, TotalIncome, ItemizerAgi, TaxableIncome, ItemReturns, ItemAmount
};

struct Column {
    std::string code;
    Rule rule;
    int shape;   // index into itemShapes or countShapes
};

struct YearPlan {
    const YearFacts* facts;
    std::vector<Column> columns;
    int totalVitaShape = -1, wagesShape = -1, adjustmentsShape = -1, itemizedShape = -1, taxableShape = -1;
};

static int columnOf(const YearPlan& plan, const char* code) {
    for (std::size_t i = 0; i < plan.columns.size(); ++i)
        if (plan.columns[i].code == code) return int(i);
    return -1;
}

static int itemShapeOf(const char* suffix) {
    for (int s = 0; s < itemShapeCount; ++s)
        if (std::strcmp(itemShapes[s].suffix, suffix) == 0) return s;
    return -1;
}

static bool planYear(const YearFacts& facts, const TaxYear& taxYear, YearPlan& plan, std::string& problem) {
    plan.facts = &facts;
    struct Fixed { const char* code; Rule rule; };
    static constexpr Fixed fixedRules[] = {
        {"N1", Rule::Returns}, {"MARS1", Rule::Single}, {"MARS2", Rule::Joint},
        {"MARS4", Rule::HeadOfHousehold}, {"N2", Rule::Individuals}, {"VITA", Rule::Vita},
        {"TCE", Rule::Tce}, {"A00100", Rule::Agi}, {"N02650", Rule::TotalIncomeReturns},
        {"A02650", Rule::TotalIncome}, {"A00101", Rule::ItemizerAgi}, {"A04800", Rule::TaxableIncome},
    };
    for (std::size_t i = 0; i < taxYear.measureCount; ++i) {
        const std::string code = codeText(taxYear.catalogue[i]);
        Column column{code, Rule::Returns, -1};
        bool known = false;
        for (const Fixed& fixed : fixedRules)
            if (code == fixed.code) column.rule = fixed.rule, known = true;
        for (int s = 0; !known && s < countShapeCount; ++s)
            if (code == countShapes[s].code) column = {code, Rule::CountShare, s}, known = true;
        for (int s = 0; !known && s < itemShapeCount; ++s)
            if (code.size() == 6 && code.compare(1, 5, itemShapes[s].suffix) == 0 && (code[0] == 'N' || code[0] == 'A'))
                column = {code, code[0] == 'N' ? Rule::ItemReturns : Rule::ItemAmount, s}, known = true;
        if (!known) {
            problem = "no way to make column " + code;
            return false;
        }
        plan.columns.push_back(column);
    }
    for (int s = 0; s < countShapeCount; ++s)
        if (std::strcmp(countShapes[s].code, "TOTAL_VITA") == 0) plan.totalVitaShape = s;
    plan.wagesShape = itemShapeOf("00200");
    plan.adjustmentsShape = itemShapeOf("02900");
    plan.itemizedShape = itemShapeOf("04470");
    plan.taxableShape = itemShapeOf("04800");
    return true;
}

struct Cell {
    int zip;
    int band;
    std::vector<std::int64_t> values;
};

static std::int64_t thousands(double dollars) { return std::llround(dollars / dollarsPerAmountUnit); }

// Small items in thin cells come to a fraction of a thousand dollars; rounding
// them up or down by chance keeps sums and averages unbiased.
static std::int64_t thousandsByChance(double dollars, std::uint64_t h) {
    return std::int64_t(std::floor(dollars / dollarsPerAmountUnit + unitOf(h)));
}

static void fillCell(const YearPlan& plan, const ZipPlace& place, int band, std::int32_t returns, bool withoutWages,
                     Cell& cell) {
    const YearFacts& facts = *plan.facts;
    const std::uint64_t seed = hashOf(tagCell, place.identity, std::uint64_t(band), std::uint64_t(facts.year));
    auto noise = [&](std::uint64_t what, double spread) { return 1.0 + spread * signedUnitOf(mix64(seed ^ mix64(what))); };
    const double n1 = returns;
    const double agi = meanAgi(band, place.affluence) * facts.amountsGrowth;
    const double richer = meanAgi(band, place.affluence) / meanAgi(band, 1.0);

    std::int64_t itemReturns[itemShapeCount];
    std::int64_t itemAmounts[itemShapeCount];
    for (int s = 0; s < itemShapeCount; ++s) {
        const ItemShape& shape = itemShapes[s];
        const double share =
            std::clamp(interpolateShare(shape.shareLowest, shape.shareHighest, band) * noise(2 * s, 0.08), 0.0, 1.0);
        std::int64_t count = std::int64_t(n1 * share);
        if (s == plan.wagesShape && withoutWages) count = 0;
        const double mean = interpolateMean(shape.meanLowest, shape.meanHighest, band) * richer * facts.amountsGrowth;
        double amount = double(count) * mean * noise(2 * s + 1, 0.06);
        if (shape.netOfLosses && unitOf(mix64(seed ^ mix64(1000 + s))) < lossChance[band])
            amount = -double(count) * mean * (0.05 + 0.45 * unitOf(mix64(seed ^ mix64(2000 + s))));
        itemReturns[s] = count;
        itemAmounts[s] = thousandsByChance(amount, mix64(seed ^ mix64(5000 + s)));
    }

    const std::int64_t n1Count = returns;
    const std::int64_t single = std::int64_t(n1 * singleShare[band] * noise(3000, 0.03));
    const std::int64_t joint = std::int64_t(n1 * jointShare[band] * noise(3001, 0.03));
    const std::int64_t head = std::min(n1Count - single - joint,
                                       std::int64_t(n1 * headOfHouseholdShare[band] * noise(3002, 0.05)));
    const std::int64_t agiAmount = thousands(n1 * agi);
    auto countShare = [&](int s) {
        const CountShape& shape = countShapes[s];
        const double share =
            std::clamp(interpolateShare(shape.shareLowest, shape.shareHighest, band) * noise(4000 + s, 0.08), 0.0, 1.0);
        return std::int64_t(n1 * share);
    };
    const std::int64_t totalVita = countShare(plan.totalVitaShape);
    const std::int64_t vita = std::int64_t(double(totalVita) * 0.8);

    cell.zip = place.zip;
    cell.band = band;
    cell.values.resize(plan.columns.size());
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
        const Column& column = plan.columns[i];
        std::int64_t v = 0;
        switch (column.rule) {
        case Rule::Returns: v = n1Count; break;
        case Rule::Single: v = single; break;
        case Rule::Joint: v = joint; break;
        case Rule::HeadOfHousehold: v = head; break;
        case Rule::Individuals: v = std::int64_t(n1 * individualsPerReturn[band] * noise(3003, 0.05)); break;
        case Rule::CountShare: v = column.shape == plan.totalVitaShape ? totalVita : countShare(column.shape); break;
        case Rule::Vita: v = vita; break;
        case Rule::Tce: v = totalVita - vita; break;
        case Rule::Agi: v = agiAmount; break;
        case Rule::TotalIncomeReturns: v = n1Count - std::int64_t(n1 * 0.003 * unitOf(mix64(seed ^ 3004))); break;
        case Rule::TotalIncome: v = agiAmount + itemAmounts[plan.adjustmentsShape]; break;
        case Rule::ItemizerAgi: v = thousands(double(itemReturns[plan.itemizedShape]) * agi * 1.12); break;
        case Rule::TaxableIncome:
            v = thousands(double(itemReturns[plan.taxableShape]) * agi *
                          interpolateShare(taxableShareLowest, taxableShareHighest, band));
            break;
        case Rule::ItemReturns: v = itemReturns[column.shape]; break;
        case Rule::ItemAmount: v = itemAmounts[column.shape]; break;
        }
        cell.values[i] = v;
    }
}


static std::uint64_t cellKey(int zip, int band) { return std::uint64_t(zip) * 8 + std::uint64_t(band); }

// The publication has no wage returns in its thinnest cells; the stand-in
// takes that many of its smallest ZIP cells.
static std::vector<std::uint64_t> cellsWithoutWages(const YearFacts& facts,
                                                    const std::vector<std::vector<ZipPlace>>& zipsByState) {
    struct Candidate { std::int32_t returns; std::uint64_t tie; std::uint64_t key; };
    std::vector<Candidate> candidates;
    for (const std::vector<ZipPlace>& zips : zipsByState)
        for (const ZipPlace& place : zips)
            for (int band = 1; band <= bandCount; ++band)
                if (!(place.bandsWithheld & bandBit(band)))
                    candidates.push_back({cellReturns(facts, place, band),
                                          hashOf(tagTie, std::uint64_t(place.zip), std::uint64_t(band)),
                                          cellKey(place.zip, band)});
    const std::size_t wanted = std::size_t(facts.recordsWithoutWages);
    auto smaller = [](const Candidate& a, const Candidate& b) {
        return a.returns != b.returns ? a.returns < b.returns : a.tie < b.tie;
    };
    std::nth_element(candidates.begin(), candidates.begin() + std::ptrdiff_t(wanted), candidates.end(), smaller);
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < wanted; ++i) keys.push_back(candidates[i].key);
    std::sort(keys.begin(), keys.end());
    return keys;
}


static bool isAmount(const Column& column) { return isAmountCode(column.code.c_str()); }

static Cell* largestIn(std::vector<Cell>& cells, int band, int column) {
    Cell* best = nullptr;
    for (Cell& cell : cells)
        if (cell.band == band && (!best || cell.values[std::size_t(column)] > best->values[std::size_t(column)]))
            best = &cell;
    return best;
}

// Scales the band's places so that their sum, the state total, is exactly the
// published figure; rounding leaves a few units, which the largest place takes.
static bool pinStateTotal(const YearPlan& plan, std::vector<Cell>& cells, const PinnedValue& pin, int column) {
    std::int64_t sum = 0;
    for (const Cell& cell : cells)
        if (cell.band == pin.band) sum += cell.values[std::size_t(column)];
    if (sum <= 0) return false;
    const double factor = double(pin.value) / double(sum);
    for (Cell& cell : cells) {
        if (cell.band != pin.band) continue;
        for (std::size_t i = 0; i < plan.columns.size(); ++i)
            if (int(i) == column || (pin.scaleAllAmounts && isAmount(plan.columns[i])))
                cell.values[i] = std::llround(double(cell.values[i]) * factor);
    }
    sum = 0;
    for (const Cell& cell : cells)
        if (cell.band == pin.band) sum += cell.values[std::size_t(column)];
    largestIn(cells, pin.band, column)->values[std::size_t(column)] += pin.value - sum;
    return true;
}

// Pins a value of one place, or returns false when the place has no such record.
static bool pinPlace(std::vector<Cell>& cells, const PinnedValue& pin, int column) {
    for (Cell& cell : cells)
        if (cell.zip == pin.zip && cell.band == pin.band) {
            cell.values[std::size_t(column)] = pin.value;
            return true;
        }
    return false;
}

static std::int32_t smallestPinned(const YearFacts& facts) {
    std::int32_t smallest = 0;
    for (int p = 0; p < facts.pinCount; ++p) smallest = std::min(smallest, facts.pins[p].value);
    return smallest;
}

struct StateRows {
    std::vector<Cell> totals;   // bands 1..6 of ZIP 0
    std::vector<Cell> places;   // five-digit ZIP cells, then the remainder's six
};

static bool buildState(const YearPlan& plan, const SynthState& state, const std::vector<ZipPlace>& zips,
                       const std::vector<std::uint64_t>& withoutWages, StateRows& rows, std::string& problem) {
    const YearFacts& facts = *plan.facts;
    rows.places.clear();
    for (const ZipPlace& place : zips) {
        for (int band = 1; band <= bandCount; ++band) {
            if (place.bandsWithheld & bandBit(band)) continue;
            const bool noWages = std::binary_search(withoutWages.begin(), withoutWages.end(), cellKey(place.zip, band));
            rows.places.emplace_back();
            fillCell(plan, place, band, cellReturns(facts, place, band), noWages, rows.places.back());
        }
    }
    const ZipPlace remainder{remainderZip, std::uint64_t(remainderZip + 1 + state.fips),
                             state.returnsThousands * 1000.0 * facts.returnsGrowth * remainderShare,
                             state.incomeLevel, 0};
    for (int band = 1; band <= bandCount; ++band) {
        rows.places.emplace_back();
        fillCell(plan, remainder, band, cellReturns(facts, remainder, band), false, rows.places.back());
    }

    // State totals first: their scaling would move a pinned place value.
    for (bool totals : {true, false}) {
        for (int p = 0; p < facts.pinCount; ++p) {
            const PinnedValue& pin = facts.pins[p];
            if (std::strcmp(pin.abbreviation, state.abbreviation) != 0 || (pin.zip == stateTotalZip) != totals) continue;
            const int column = columnOf(plan, pin.code);
            if (column < 0 || !(totals ? pinStateTotal(plan, rows.places, pin, column) : pinPlace(rows.places, pin, column))) {
                problem = std::string("cannot pin ") + pin.code + " of " + pin.abbreviation + " " + std::to_string(pin.zip);
                return false;
            }
        }
        // Net losses never go past the year's smallest published value,
        // which belongs to one place alone.
        const std::int64_t lossFloor = smallestPinned(facts) + 1;
        if (totals)
            for (Cell& cell : rows.places)
                for (std::int64_t& v : cell.values) v = std::max(v, lossFloor);
    }

    const std::size_t width = plan.columns.size();
    rows.totals.assign(bandCount, Cell{stateTotalZip, 0, std::vector<std::int64_t>(width, 0)});
    std::vector<std::int64_t> largest(bandCount * width, INT64_MIN);
    for (int band = 1; band <= bandCount; ++band) rows.totals[std::size_t(band - 1)].band = band;
    for (const Cell& cell : rows.places)
        for (std::size_t i = 0; i < width; ++i) {
            rows.totals[std::size_t(cell.band - 1)].values[i] += cell.values[i];
            std::int64_t& most = largest[std::size_t(cell.band - 1) * width + i];
            most = std::max(most, cell.values[i]);
        }
    // A state total stays at least as large as any of its places even where
    // losses elsewhere outweigh it; the unpublished remainder absorbs the gap.
    for (int band = 1; band <= bandCount; ++band)
        for (std::size_t i = 0; i < width; ++i) {
            std::int64_t& total = rows.totals[std::size_t(band - 1)].values[i];
            const std::int64_t gap = largest[std::size_t(band - 1) * width + i] - total;
            if (gap <= 0) continue;
            total += gap;
            rows.places[rows.places.size() - bandCount + std::size_t(band - 1)].values[i] += gap;
        }
    for (const std::vector<Cell>* group : {&rows.totals, &rows.places})
        for (const Cell& cell : *group)
            for (std::int64_t v : cell.values)
                if (v < INT32_MIN || v > INT32_MAX) {
                    problem = std::string("a value of ") + state.abbreviation + " leaves the 32-bit range";
                    return false;
                }
    return true;
}


struct CsvWriter {
    std::FILE* file;
    std::vector<char> buffer;
    std::size_t used = 0;
    bool failed = false;
};

static void flush(CsvWriter& out) {
    if (out.used && std::fwrite(out.buffer.data(), 1, out.used, out.file) != out.used) out.failed = true;
    out.used = 0;
}

static void put(CsvWriter& out, const char* text, std::size_t length) {
    if (out.used + length > out.buffer.size()) flush(out);
    std::memcpy(out.buffer.data() + out.used, text, length);
    out.used += length;
}

static void putInteger(CsvWriter& out, std::int64_t v) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = v < 0;
    std::uint64_t u = negative ? 0 - std::uint64_t(v) : std::uint64_t(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = '-';
    put(out, p, std::size_t(end - p));
}

static void putRow(CsvWriter& out, const SynthState& state, const Cell& cell) {
    char lead[16];
    const int n = std::snprintf(lead, sizeof lead, "%02d,%s,", state.fips, state.abbreviation);
    put(out, lead, std::size_t(n));
    putInteger(out, cell.zip);
    put(out, ",", 1);
    putInteger(out, cell.band);
    // The published files write every count and amount with four decimals.
    for (std::int64_t v : cell.values) {
        put(out, ",", 1);
        putInteger(out, v);
        put(out, ".0000", 5);
    }
    put(out, "\n", 1);
}

static void putHeader(CsvWriter& out, const YearPlan& plan) {
    std::string header = plan.facts->upperCaseHeader ? "STATEFIPS,STATE,zipcode,agi_stub" : "statefips,state,zipcode,agi_stub";
    for (const Column& column : plan.columns) {
        header += ',';
        for (char c : column.code)
            header += plan.facts->upperCaseHeader ? c : char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    header += '\n';
    put(out, header.data(), header.size());
}

static int fail(const std::string& message) {
    std::fprintf(stderr, "soi-table synth: %s\n", message.c_str());
    return 1;
}

int runSynth(int year, const char* outCsvPath) {
    const TaxYear* taxYear = findTaxYear(year);
    const YearFacts* nearest = nullptr;
    for (const YearFacts& f : yearFacts)
        if (f.year <= year) nearest = &f;
    if (taxYear == nullptr || nearest == nullptr) return fail("no stand-in for tax year " + std::to_string(year));
    YearFacts yearOwn = *nearest;
    yearOwn.year = year;
    const YearFacts* facts = &yearOwn;
    YearPlan plan;
    std::string problem;
    if (!planYear(*facts, *taxYear, plan, problem)) return fail(problem);

    const std::vector<int> zipCounts = zipCountsOf(*facts);
    std::vector<std::vector<ZipPlace>> zipsByState(synthStateCount);
    for (int s = 0; s < synthStateCount; ++s)
        if (!selectZips(*facts, synthStates[s], zipCounts[std::size_t(s)], zipsByState[std::size_t(s)]))
            return fail(std::string("cannot choose the ZIP codes of ") + synthStates[s].abbreviation);
    const std::vector<std::uint64_t> withoutWages = cellsWithoutWages(*facts, zipsByState);

    const std::string temporary = std::string(outCsvPath) + ".tmp";
    CsvWriter out{std::fopen(temporary.c_str(), "wb"), std::vector<char>(std::size_t(1) << 22)};
    if (!out.file) return fail("cannot create " + temporary);
    putHeader(out, plan);
    StateRows rows;
    for (int s = 0; s < synthStateCount && !out.failed; ++s) {
        if (!buildState(plan, synthStates[s], zipsByState[std::size_t(s)], withoutWages, rows, problem)) {
            std::fclose(out.file);
            std::remove(temporary.c_str());
            return fail(problem);
        }
        for (const Cell& cell : rows.totals) putRow(out, synthStates[s], cell);
        for (const Cell& cell : rows.places) putRow(out, synthStates[s], cell);
    }
    flush(out);
    const bool closed = std::fclose(out.file) == 0;
    if (out.failed || !closed) {
        std::remove(temporary.c_str());
        return fail("cannot write " + temporary);
    }
    std::error_code error;
    std::filesystem::rename(temporary, outCsvPath, error);
    if (error) {
        std::remove(temporary.c_str());
        return fail(std::string("cannot rename ") + temporary + " to " + outCsvPath + ": " + error.message());
    }
    return 0;
}
