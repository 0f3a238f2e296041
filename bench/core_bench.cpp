// The data core and the pure comparison on the full-size 2023 table, each
// beside the least work that could give the same answer on this machine: a
// bare binary search over the same bytes, a bare load, a bare snprintf.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench_support.h"
#include "compare/comparison_builder.h"
#include "compare/number_format.h"
#include "data/measure_value.h"
#include "data/table_format.h"

static_assert(std::endian::native == std::endian::little, "the floors load keys and values as native integers");

namespace {

constexpr std::size_t sampleSize = 4096;   // a power of two, so the next sample is one mask away
constexpr std::size_t sampleMask = sampleSize - 1;

// One lookup in both forms: the separate parts that findRecord takes and the packed key that
// bareSearch takes, so the floor does not pay for forming a key.
struct Target {
    char16_t abbreviation[2];
    std::int32_t zip;
    std::int32_t band;
    RecordKey key;
};

struct PlacePair {
    PlaceSelection a;
    PlaceSelection b;
};

// Filled once by prepare and only read while the benchmarks run. records, amounts and averages run
// parallel to existing: entry i of each comes from existing[i].
struct BenchData {
    const TaxYearTable* table = nullptr;
    std::vector<Target> existing;
    std::vector<Target> missing;
    Target first{};
    Target last{};
    std::vector<RecordValues> records;   // the records of `existing`
    std::vector<double> amounts;         // A00200 in dollars, as the cells get them
    std::vector<double> averages;        // the derived measure where it exists
    std::vector<PlacePair> placePairs;   // random ZIP places of the table
    PlacePair statewide;                 // the window's first comparison: California, Texas
    int wagesAmount = -1;                // A00200
    int wageReturns = -1;                // N00200
};

BenchData data;

Target targetOf(RecordKey key) {
    const DecodedKey parts = decodeRecordKey(key);
    return Target{{parts.letters[0], parts.letters[1]}, parts.zip, parts.band, key};
}

// No range check: index must be below recordCount.
RecordKey keyAt(const TaxYearTable& table, std::uint64_t index) {
    return readRecordKey(table.records + index * table.recordSize);
}

// The floor of findRecord: the same search with the key already formed and
// each probe one native 8-byte load.
RecordValues bareSearch(const unsigned char* records, std::uint64_t count, std::uint64_t recordSize,
                        RecordKey target, int& probes) {
    // The records must be in ascending key order. The target, if present, is always within [lo,
    // hi). With 5 records and the target at index 3, the probes are 2, 4 and 3.
    std::uint64_t lo = 0;
    std::uint64_t hi = count;
    probes = 0;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        RecordKey key;
        // memcpy because a record need not start at an address aligned for a RecordKey. The bytes
        // are taken as they lie, which gives the right order only on a little-endian machine.
        std::memcpy(&key, records + mid * recordSize, sizeof key);
        // Counted before the comparison, so the probe that hits is included.
        ++probes;
        if (key == target) return recordValuesOf(records + mid * recordSize);
        if (key < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

// The form for the timed loops: it searches the table that prepare chose and drops the probe
// count.
RecordValues bareSearch(RecordKey target) {
    int probes = 0;
    return bareSearch(data.table->records, data.table->recordCount, data.table->recordSize, target, probes);
}

// Loads one value with no check. position must be a real catalogue position, not the -1 that
// stands for an unknown code.
std::int32_t bareValue(RecordValues values, int position) {
    std::int32_t value;
    std::memcpy(&value, values + recordValueField.size * position, sizeof value);
    return value;
}

bool prepare() {
    if (!openBenchTables()) return false;
    const TaxYearTable& table = taxYearTable(latestTaxYear().year);
    data.table = &table;
    data.wagesAmount = measurePosition(table, u"A00200");
    data.wageReturns = measurePosition(table, u"N00200");
    std::mt19937_64 random(20231);
    std::uniform_int_distribution<std::uint64_t> anyRecord(0, table.recordCount - 1);

    for (std::size_t i = 0; i < sampleSize; ++i) {
        const Target target = targetOf(keyAt(table, anyRecord(random)));
        data.existing.push_back(target);
        const RecordValues values = findRecord(table, target.abbreviation, target.zip, target.band);
        data.records.push_back(values);
        data.amounts.push_back(double(recordValue(values, std::uint64_t(data.wagesAmount))) * dollarsPerAmountUnit);
        const MeasureValue average = analysisValue(table, derivedMeasure(table), values, 1.0);
        data.averages.push_back(average.available ? average.value : 52345.678);
    }
    // Keys that fall between records: another state's ZIP, a ZIP the state
    // does not list, a band past the sixth.
    std::uniform_int_distribution<std::int32_t> anyZip(1, 99998);
    std::uniform_int_distribution<std::int32_t> anyBand(1, 7);
    while (data.missing.size() < sampleSize) {
        Target target = targetOf(keyAt(table, anyRecord(random)));
        target.zip = anyZip(random);
        target.band = anyBand(random);
        target.key = makeRecordKey(target.abbreviation[0], target.abbreviation[1], target.zip, target.band);
        if (bareSearch(target.key) == nullptr) data.missing.push_back(target);
    }
    data.first = targetOf(keyAt(table, 0));
    data.last = targetOf(keyAt(table, table.recordCount - 1));

    while (data.placePairs.size() < sampleSize) {
        const Target a = targetOf(keyAt(table, anyRecord(random)));
        const Target b = targetOf(keyAt(table, anyRecord(random)));
        if (a.zip == remainderZip || b.zip == remainderZip) continue;
        data.placePairs.push_back({benchPlace(a.abbreviation, a.zip), benchPlace(b.abbreviation, b.zip)});
    }
    data.statewide = {benchPlace(u"CA", 0), benchPlace(u"TX", 0)};
    return true;
}

// Repeats each search with bareSearch and keeps the highest probe count. The figure is therefore
// the depth of the bare search, not a count taken inside findRecord.
int maxProbes(const std::vector<Target>& targets) {
    int most = 0;
    for (const Target& target : targets) {
        int probes = 0;
        bareSearch(data.table->records, data.table->recordCount, data.table->recordSize, target.key, probes);
        if (probes > most) most = probes;
    }
    return most;
}

// Walks the targets in a circle. A list of one gives mask 0, so the same record is looked up each
// time.
void lookup(benchmark::State& state, const std::vector<Target>& targets) {
    const std::size_t mask = targets.size() - 1;   // sizes are powers of two
    std::size_t i = 0;
    for (auto _ : state) {
        const Target& target = targets[i++ & mask];
        // DoNotOptimize makes the result count as used; otherwise the compiler could drop a call
        // whose result nobody reads.
        benchmark::DoNotOptimize(findRecord(*data.table, target.abbreviation, target.zip, target.band));
    }
    // Set after the timed loop, so these extra searches do not enter the time.
    state.counters["keys_read_max"] = maxProbes(targets);
}

// Takes the targets in the same order as lookup, so the two times differ by the search and not by
// the input.
void lookupFloor(benchmark::State& state, const std::vector<Target>& targets) {
    const std::size_t mask = targets.size() - 1;   // sizes are powers of two
    std::size_t i = 0;
    for (auto _ : state) {
        const Target& target = targets[i++ & mask];
        benchmark::DoNotOptimize(bareSearch(target.key));
    }
}

// The measure is placed once, as a refresh places it for its twelve values.
void evaluate(benchmark::State& state, std::int32_t position) {
    const AnalysisMeasure measure = position < 0 ? derivedMeasure(*data.table) : columnMeasure(*data.table, position);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(analysisValue(*data.table, measure, data.records[i++ & sampleMask], 1.0));
}

void evaluateCatalogueFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(double(bareValue(data.records[i++ & sampleMask], data.wagesAmount)) *
                                 dollarsPerAmountUnit);
}

// Two loads, a multiplication and a division. An amount of 500 over 10 returns gives 50 times
// dollarsPerAmountUnit; without returns the result is 0.0 and nothing is divided.
void evaluateDerivedFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const RecordValues values = data.records[i++ & sampleMask];
        const std::int32_t returns = bareValue(values, data.wageReturns);
        benchmark::DoNotOptimize(
            returns > 0 ? double(bareValue(values, data.wagesAmount)) * dollarsPerAmountUnit / returns : 0.0);
    }
}

void format(benchmark::State& state, const std::vector<double>& values, int decimals) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(formatNumber(values[i++ & sampleMask], decimals));
}

void formatFloor(benchmark::State& state, const std::vector<double>& values, int decimals) {
    std::size_t i = 0;
    char text[80];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.*f", decimals, values[i++ & sampleMask]));
        // Using the returned length does not by itself keep the characters written. This makes the
        // compiler assume that memory is read, so the writes to text stay.
        benchmark::ClobberMemory();
    }
}


void compare(benchmark::State& state, const PlacePair* pairs, std::size_t mask) {
    std::size_t i = 0;
    for (auto _ : state) {
        const PlacePair& pair = pairs[i++ & mask];
        benchmark::DoNotOptimize(
            buildComparison(sameYearRequest(false, pair.a, pair.b, derivedMeasure(*data.table), *data.table)));
    }
}

// The least a comparison can do: twelve bare searches and derived values,
// and the 29 numbers of the text (11 band bounds, 18 cells) printed into one
// buffer with snprintf.
void compareFloor(benchmark::State& state, const PlacePair* pairs, std::size_t mask) {
    std::size_t i = 0;
    char text[2048];
    for (auto _ : state) {
        const PlacePair& pair = pairs[i++ & mask];
        int at = 0;
        for (int band = 1; band <= bandCount; ++band) {
            double values[2] = {0, 0};
            const PlaceSelection* places[2] = {&pair.a, &pair.b};
            for (int side = 0; side < 2; ++side) {
                const PlaceSelection& place = *places[side];
                const RecordValues record =
                    bareSearch(makeRecordKey(place.abbreviation[0], place.abbreviation[1], place.zip, band));
                // A record that is not found counts as zero returns, and the test below then keeps
                // bareValue from reading through a null record.
                const std::int32_t returns = record != nullptr ? bareValue(record, data.wageReturns) : 0;
                values[side] =
                    returns > 0 ? double(bareValue(record, data.wagesAmount)) * dollarsPerAmountUnit / returns : 0.0;
            }
            // Bands count from 1 but their bounds from 0, so bandLowerBounds[band] is the lower
            // bound of the next band, and one less is the top of this one. The last band has no
            // next one and prints 0.
            const double upper = band < bandCount ? bandLowerBounds[band] - 1 : 0;
            // Each line starts on the terminating NUL of the one before: after a first line of 30
            // characters, the second begins at text + 30. All six lines must fit, because snprintf
            // returns the full length even when it cuts the text.
            at += std::snprintf(text + at, sizeof text - std::size_t(at), "%.0f\t%.0f\t%.2f\t%.2f\t%.2f\n",
                                bandLowerBounds[band - 1], upper, values[0], values[1], values[1] - values[0]);
        }
        benchmark::DoNotOptimize(at);
        benchmark::ClobberMemory();
    }
}

void registerAll() {
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("findRecord/random", lookup, std::cref(data.existing));
    RegisterBenchmark("floor/search/random", lookupFloor, std::cref(data.existing));
    RegisterBenchmark("findRecord/missing", lookup, std::cref(data.missing));
    RegisterBenchmark("floor/search/missing", lookupFloor, std::cref(data.missing));
    static const std::vector<Target> first{data.first};
    static const std::vector<Target> last{data.last};
    RegisterBenchmark("findRecord/first", lookup, std::cref(first));
    RegisterBenchmark("floor/search/first", lookupFloor, std::cref(first));
    RegisterBenchmark("findRecord/last", lookup, std::cref(last));
    RegisterBenchmark("floor/search/last", lookupFloor, std::cref(last));
    RegisterBenchmark("analysisValue/A00200", evaluate, data.wagesAmount);
    RegisterBenchmark("floor/load", evaluateCatalogueFloor);
    RegisterBenchmark("analysisValue/derived", evaluate, -1);
    RegisterBenchmark("floor/load-divide", evaluateDerivedFloor);
    RegisterBenchmark("formatNumber/0", format, std::cref(data.amounts), 0);
    RegisterBenchmark("floor/snprintf/0", formatFloor, std::cref(data.amounts), 0);
    RegisterBenchmark("formatNumber/2", format, std::cref(data.averages), 2);
    RegisterBenchmark("floor/snprintf/2", formatFloor, std::cref(data.averages), 2);
    RegisterBenchmark("comparison/statewide", compare, &data.statewide, std::size_t(0));
    RegisterBenchmark("floor/comparison/statewide", compareFloor, &data.statewide, std::size_t(0));
    RegisterBenchmark("comparison/random", compare, data.placePairs.data(), sampleMask);
    RegisterBenchmark("floor/comparison/random", compareFloor, data.placePairs.data(), sampleMask);
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv first, so what is left over is unknown and ends
    // the program before the tables are loaded.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    if (!prepare()) return 1;
    registerAll();
    benchmark::AddCustomContext("locale_services", "neutral en-US services (src/locale/locale_services_neutral.cpp)");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
