#include "check.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "data/table_file_map.h"
#include "data/table_format.h"
#include "table_layout.h"

namespace {

// One broken rule: how often, and its first instance for the message.
struct Rule {
    const char* what;
    std::uint64_t count = 0;
    std::string first;
};

void broke(Rule& rule, const std::string& instance) {
    if (rule.count++ == 0) rule.first = instance;
}

std::string placeText(int state, std::int32_t zip) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %05d", keyOrderStates[state], int(zip));
    return text;
}

std::string keyText(std::uint64_t record, RecordKey key) {
    char text[64];
    std::snprintf(text, sizeof text, "record %" PRIu64 ", key %" PRIu64, record, key);
    return text;
}

struct Extreme {
    std::int32_t value;
    std::uint64_t column;
};

struct Figures {
    std::uint64_t places = 0, totals = 0, remainders = 0, zips = 0, lackingOne = 0, lackingTwo = 0;
    std::int32_t smallestZip = 0, largestZip = 0;
    Extreme smallest{INT32_MAX, 0}, largest{INT32_MIN, 0};
    std::uint64_t withoutWageReturns = 0;
    std::vector<bool> negativeColumns;
    std::vector<std::string> lacking;
};

std::string bandList(unsigned bands) {
    std::string out;
    for (int b = 1; b <= bandCount; ++b)
        if (!(bands & bandBit(b))) {
            if (!out.empty()) out += ',';
            out += char('0' + b);
        }
    return out;
}

}  // namespace

int runCheck(int year, const char* tablePath) {
    std::uint64_t size = 0;
    const unsigned char* bytes = mapTableFile(tablePath, size);
    if (bytes == nullptr) {
        std::fprintf(stderr, "%s: cannot read, or empty\n", tablePath);
        return 1;
    }
    return checkTableBytes(year, tablePath, bytes, size);
}

int checkTableBytes(int year, const char* tablePath, const unsigned char* bytes, std::uint64_t size) {
    TaxYearTable table = tableLayout(year);
    describeTableBytes(table, bytes, size);
    if (table.recordCount == 0) {
        std::fprintf(stderr, "%s: size %" PRIu64 " is not a whole number of %" PRIu64 "-byte records\n", tablePath, size,
                     table.recordSize);
        return 1;
    }

    Rule order{"keys are not strictly ascending", 0, {}};
    Rule repeated{"keys appear twice", 0, {}};
    Rule unlisted{"keys name a state outside the state list", 0, {}};
    Rule badBand{"keys carry a band outside 1 to 6", 0, {}};
    Rule twoStates{"ZIP codes lie under two states", 0, {}};
    Rule noTotal{"states lack bands of their state total (ZIP 0)", 0, {}};
    Rule noRemainder{"states lack bands of their remainder (ZIP 99999)", 0, {}};

    Figures f;
    f.negativeColumns.assign(table.measureCount, false);
    const std::int64_t wageReturns = catalogueIndex(table, "N00200");
    std::vector<std::int8_t> zipState(zipNumberCount, -1);
    std::vector<unsigned> totalBands(keyOrderStateCount, 0), remainderBands(keyOrderStateCount, 0);

    // A place is a run of records with one state and ZIP; it closes when the next begins.
    int placeState = -1;
    std::int32_t placeZip = -1;
    unsigned placeBands = 0;
    const auto closePlace = [&] {
        if (placeState < 0) return;
        ++f.places;
        if (placeZip == stateTotalZip) {
            ++f.totals;
            totalBands[std::size_t(placeState)] = placeBands;
        } else if (placeZip == remainderZip) {
            ++f.remainders;
            remainderBands[std::size_t(placeState)] = placeBands;
        } else {
            if (f.zips++ == 0) f.smallestZip = placeZip;
            f.smallestZip = std::min(f.smallestZip, placeZip);
            f.largestZip = std::max(f.largestZip, placeZip);
            int present = 0;
            for (int b = 1; b <= bandCount; ++b) present += (placeBands & bandBit(b)) != 0;
            f.lackingOne += present == bandCount - 1;
            f.lackingTwo += present == bandCount - 2;
            if (present < bandCount) f.lacking.push_back("lacking: " + placeText(placeState, placeZip) + " " + bandList(placeBands));
        }
    };

    RecordKey previous = 0;
    for (std::uint64_t r = 0; r < table.recordCount; ++r) {
        const unsigned char* record = table.records + r * table.recordSize;
        const RecordKey key = readRecordKey(record);
        if (r > 0 && key == previous) broke(repeated, keyText(r, key));
        if (r > 0 && key < previous) broke(order, keyText(r, key));
        previous = key;
        const DecodedKey k = decodeRecordKey(key);
        const int state = keyOrderStateIndex(k);
        if (state < 0) broke(unlisted, keyText(r, key));
        if (!isBand(k.band)) broke(badBand, keyText(r, key));

        if (state != placeState || k.zip != placeZip) {
            closePlace();
            placeState = state;
            placeZip = k.zip;
            placeBands = 0;
            if (state >= 0 && !isReservedZip(k.zip)) {
                std::int8_t& owner = zipState[std::size_t(k.zip)];
                if (owner >= 0 && owner != state)
                    broke(twoStates, placeText(state, k.zip) + " and " + keyOrderStates[owner]);
                owner = std::int8_t(state);
            }
        }
        placeBands |= bandBit(k.band);

        const RecordValues values = recordValuesOf(record);
        for (std::uint64_t i = 0; i < table.measureCount; ++i) {
            const std::int32_t v = recordValue(values, i);
            if (v < f.smallest.value) f.smallest = {v, i};
            if (v > f.largest.value) f.largest = {v, i};
            if (v < 0) f.negativeColumns[i] = true;
        }
        if (wageReturns >= 0 && recordValue(values, std::uint64_t(wageReturns)) == 0) ++f.withoutWageReturns;
    }
    closePlace();

    for (int s = 0; s < keyOrderStateCount; ++s) {
        if (totalBands[std::size_t(s)] != allBandsMask)
            broke(noTotal, std::string(keyOrderStates[s]) + " lacks " + bandList(totalBands[std::size_t(s)]));
        if (remainderBands[std::size_t(s)] != allBandsMask)
            broke(noRemainder, std::string(keyOrderStates[s]) + " lacks " + bandList(remainderBands[std::size_t(s)]));
    }

    const RecordKey firstKey = readRecordKey(table.records);
    const RecordKey lastKey = readRecordKey(table.records + (table.recordCount - 1) * table.recordSize);
    std::printf("measures per record: %" PRIu64 "\n", table.measureCount);
    std::printf("record size: %" PRIu64 "\n", table.recordSize);
    std::printf("file size: %" PRIu64 "\n", size);
    std::printf("records: %" PRIu64 "\n", table.recordCount);
    std::printf("places: %" PRIu64 "\n", f.places);
    std::printf("state-total places: %" PRIu64 "\n", f.totals);
    std::printf("remainder places: %" PRIu64 "\n", f.remainders);
    std::printf("zip places: %" PRIu64 "\n", f.zips);
    std::printf("zip places lacking one band: %" PRIu64 "\n", f.lackingOne);
    std::printf("zip places lacking two bands: %" PRIu64 "\n", f.lackingTwo);
    std::printf("smallest zip: %d\n", int(f.smallestZip));
    std::printf("largest zip: %d\n", int(f.largestZip));
    std::printf("smallest value: %d %s\n", int(f.smallest.value), codeText(table.measures[f.smallest.column]).c_str());
    std::printf("largest value: %d %s\n", int(f.largest.value), codeText(table.measures[f.largest.column]).c_str());
    std::printf("first key: %" PRIu64 "\n", firstKey);
    std::printf("last key: %" PRIu64 "\n", lastKey);
    std::string negatives;
    for (std::uint64_t i = 0; i < table.measureCount; ++i)
        if (f.negativeColumns[i]) {
            if (!negatives.empty()) negatives += ' ';
            negatives += codeText(table.measures[i]);
        }
    std::printf("negative value columns: %s\n", negatives.c_str());
    std::printf("records without wage returns: %" PRIu64 "\n", f.withoutWageReturns);
    for (const std::string& line : f.lacking) std::printf("%s\n", line.c_str());

    int status = 0;
    for (const Rule* rule : {&order, &repeated, &unlisted, &badBand, &twoStates, &noTotal, &noRemainder})
        if (rule->count > 0) {
            std::fprintf(stderr, "%s: %s: %" PRIu64 " times, first %s\n", tablePath, rule->what, rule->count,
                         rule->first.c_str());
            status = 1;
        }
    return status;
}
