// The least a cold process can do to answer soi-table's whole-table
// questions from a table's column form: map it, hash every block of the keys
// and of the two columns it reads (A00100 and N1) with the tool's own block
// hash, without comparing the hashes to anything, walk the keys and print
// the answer with no labels or texts beyond what the answer needs, its
// numbers to the last bit. The floor that the verbs reading the column form
// are set against.
//
//   fw-bench-floor-columns rank   2023.columns              the 10 ZIP codes of most A00100/N1, all bands
//   fw-bench-floor-columns table  2023.columns              csv of every ZIP code with all bands: A00100, N1
//   fw-bench-floor-columns where  2023.columns              CA 90210's rank and the quartiles, 6 bands and all
//   fw-bench-floor-columns change 2022.columns 2023.columns the 10 ZIP codes whose A00100/N1 grew most

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/column_format.h"
#include "data/measure_catalogue.h"
#include "data/tax_years.h"
#include "tables/file_digest.h"
#include "mapped_table.h"

namespace {

struct Columns {
    const unsigned char* bytes = nullptr;
    ColumnLayout layout{};
    std::uint64_t amounts = 0;   // A00100's position
    std::uint64_t counts = 0;    // N1's
    std::uint64_t hashes = 0;
};

void hashRange(Columns& columns, std::uint64_t offset, std::uint64_t size) {
    for (std::uint64_t at = offset; at < offset + size; at += columnBlockSize)
        columns.hashes ^= blockHash(columns.bytes + at, columnBlockSize);
}

bool mapColumns(const char* path, Columns& columns) {
    std::uint64_t size = 0;
    columns.bytes = mapWholeFile(path, size);
    if (columns.bytes == nullptr || size < columnBlockSize) return false;
    const std::uint64_t measures = readUint64LE(columns.bytes + columnMeasureCountField.offset);
    const std::uint64_t records = readUint64LE(columns.bytes + columnRecordCountField.offset);
    columns.layout = columnLayoutFor(records, measures);
    const TaxYear* year = nullptr;
    for (const TaxYear& known : taxYears())
        if (known.measureCount == measures) year = &known;
    if (year == nullptr) return false;
    columns.amounts = std::uint64_t(findMeasureCode(year->catalogue, year->measureCount, u"A00100"));
    columns.counts = std::uint64_t(findMeasureCode(year->catalogue, year->measureCount, u"N1"));
    hashRange(columns, columns.layout.keysOffset, wholeColumnBlocks(records * columnKeySize));
    hashRange(columns, columns.layout.valuesOffset(columns.amounts), columns.layout.columnStride);
    hashRange(columns, columns.layout.valuesOffset(columns.counts), columns.layout.columnStride);
    return true;
}

// One ZIP code's sums over its bands, and its bands one by one.
struct Place {
    RecordKey key;   // of its first record
    double amount[bandCount];
    double count[bandCount];
    unsigned bands;
};

std::vector<Place> placesOf(const Columns& columns) {
    std::vector<Place> places;
    places.reserve(std::size_t(columns.layout.recordCount / bandCount) + 1);
    std::uint64_t last = ~std::uint64_t(0);
    for (std::uint64_t i = 0; i < columns.layout.recordCount; ++i) {
        const RecordKey key = columnKey(columns.bytes, columns.layout, i);
        const std::uint64_t place = key / keyBandRadix;
        const auto zip = std::int32_t(place % zipNumberCount);
        if (isReservedZip(zip)) continue;
        if (place != last) {
            places.push_back({key, {}, {}, 0});
            last = place;
        }
        const auto band = int(key % keyBandRadix) - 1;
        Place& p = places.back();
        p.amount[band] = columnValue(columns.bytes, columns.layout, columns.amounts, i);
        p.count[band] = columnValue(columns.bytes, columns.layout, columns.counts, i);
        p.bands |= 1u << band;
    }
    return places;
}

constexpr unsigned everyBand = (1u << bandCount) - 1;

void bandSums(const Place& p, double& amount, double& count) {
    amount = 0;
    count = 0;
    for (int b = 0; b < bandCount; ++b) {
        amount += p.amount[b];
        count += p.count[b];
    }
}

// All bands together: the sums' ratio, or false.
bool allBands(const Place& p, double& value) {
    if (p.bands != everyBand) return false;
    double amount = 0, count = 0;
    bandSums(p, amount, count);
    if (count <= 0) return false;
    value = amount * dollarsPerAmountUnit / count;
    return true;
}

void printPlace(RecordKey key, double value) {
    const DecodedKey k = decodeRecordKey(key);
    std::printf("%c%c\t%05d\t%.17g\n", char(k.letters[0]), char(k.letters[1]), k.zip, value);
}

struct Ranked {
    double value;
    RecordKey key;
};

void printTop(std::vector<Ranked>& ranked) {
    const std::size_t shown = std::min<std::size_t>(10, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(shown), ranked.end(),
                      [](const Ranked& a, const Ranked& b) { return a.value != b.value ? a.value > b.value : a.key < b.key; });
    for (std::size_t i = 0; i < shown; ++i) printPlace(ranked[i].key, ranked[i].value);
}

int rank(const Columns& columns) {
    std::vector<Ranked> ranked;
    for (const Place& p : placesOf(columns))
        if (double value = 0; allBands(p, value)) ranked.push_back({value, p.key});
    printTop(ranked);
    return 0;
}

int table(const Columns& columns) {
    std::string out = "state,zip,year,band,label,A00100,N1\n";
    char line[128];
    for (const Place& p : placesOf(columns)) {
        if (p.bands != everyBand) continue;
        double amount = 0, count = 0;
        bandSums(p, amount, count);
        const DecodedKey k = decodeRecordKey(p.key);
        const int n = std::snprintf(line, sizeof line, "%c%c,%05d,2023,all,All bands,%.0f,%.0f\n", char(k.letters[0]),
                                    char(k.letters[1]), k.zip, amount * dollarsPerAmountUnit, count);
        out.append(line, std::size_t(n));
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

double quantile(const std::vector<double>& sorted, double at) {
    const double position = at * double(sorted.size() - 1);
    const auto below = std::size_t(std::floor(position));
    if (below + 1 >= sorted.size()) return sorted[below];
    return sorted[below] + (position - double(below)) * (sorted[below + 1] - sorted[below]);
}

int where(const Columns& columns) {
    const RecordKey target = makeRecordKey(u'C', u'A', 90210, 0) / keyBandRadix;
    const std::uint64_t state = target / zipNumberCount;
    std::vector<double> inState[bandCount + 1], inCountry[bandCount + 1];
    double own[bandCount + 1] = {};
    for (const Place& p : placesOf(columns)) {
        const std::uint64_t place = p.key / keyBandRadix;
        for (int b = 0; b <= bandCount; ++b) {
            double value = 0;
            if (b < bandCount) {
                if ((p.bands & (1u << b)) == 0 || p.count[b] <= 0) continue;
                value = p.amount[b] * dollarsPerAmountUnit / p.count[b];
            } else if (!allBands(p, value)) {
                continue;
            }
            if (place == target) own[b] = value;
            inCountry[b].push_back(value);
            if (place / zipNumberCount == state) inState[b].push_back(value);
        }
    }
    for (int b = 0; b <= bandCount; ++b)
        for (std::vector<double>* scope : {&inState[b], &inCountry[b]}) {
            std::sort(scope->begin(), scope->end());
            const auto atOrBelow = std::upper_bound(scope->begin(), scope->end(), own[b]) - scope->begin();
            std::printf("%d\t%.17g\t%zu\t%zu\t%.17g\t%.17g\t%.17g\t%.17g\n", b + 1, own[b],
                        scope->size() - std::size_t(atOrBelow) + 1, scope->size(),
                        double(atOrBelow) / double(scope->size()) * 100, quantile(*scope, 0.25), quantile(*scope, 0.5),
                        quantile(*scope, 0.75));
        }
    return 0;
}

int change(const Columns& from, const Columns& to) {
    const std::vector<Place> before = placesOf(from);
    std::vector<Ranked> ranked;
    std::size_t at = 0;
    for (const Place& p : placesOf(to)) {
        const std::uint64_t place = p.key / keyBandRadix;
        while (at < before.size() && before[at].key / keyBandRadix < place) ++at;
        double a = 0, b = 0;
        if (at < before.size() && before[at].key / keyBandRadix == place && allBands(before[at], a) && allBands(p, b))
            ranked.push_back({b - a, p.key});
    }
    printTop(ranked);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string question = argv[1];
    Columns columns, later;
    if (!mapColumns(argv[2], columns)) return 1;
    int status = 2;
    if (question == "rank") status = rank(columns);
    if (question == "table") status = table(columns);
    if (question == "where") status = where(columns);
    if (question == "change" && argc == 4) status = mapColumns(argv[3], later) ? change(columns, later) : 1;
    std::fprintf(stderr, "%016llx\n", static_cast<unsigned long long>(columns.hashes ^ later.hashes));
    return status;
}
