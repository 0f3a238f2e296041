#include "tables/check_rules.h"

#include <cinttypes>
#include <cstdio>

static void broke(BrokenRule& rule, const std::string& instance) {
    if (rule.count++ == 0) rule.first = instance;
}

static std::string keyText(std::uint64_t record, RecordKey key) {
    char text[64];
    std::snprintf(text, sizeof text, "record %" PRIu64 ", key %" PRIu64, record, key);
    return text;
}

static std::string atRecord(std::uint64_t record, const std::string& message) {
    return "record " + std::to_string(record) + ": " + message;
}

static const char* const unit = "record";

void checkRecordKey(TableRules& rules, std::uint64_t record, RecordKey key, const DecodedKey& decoded, int state) {
    if (record > 0 && key == rules.previous)
        broke(rules.repeated, atRecord(record, duplicateKeyMessage(key, unit, rules.previousFirstAt)));
    else
        rules.previousFirstAt = record;
    if (record > 0 && key < rules.previous) broke(rules.order, keyText(record, key));
    rules.previous = key;
    if (state < 0) broke(rules.unlisted, keyText(record, key));
    if (!isBand(decoded.band)) broke(rules.badBand, keyText(record, key));
    if (state >= 0) noteReservedPlaceBand(rules.reservedBands, state, decoded.zip, decoded.band);
}

void checkPlaceStart(TableRules& rules, const TablePlace& place) {
    if (place.state < 0) return;
    if (claimZip(rules.zipOwners, place.state, place.zip, place.firstRecord) >= 0)
        broke(rules.twoStates,
              atRecord(place.firstRecord, zipUnderTwoStatesMessage(rules.zipOwners, place.state, place.zip, unit)));
}

int reportTableRules(TableRules& rules, const char* tablePath) {
    for (int s = 0; s < keyOrderStateCount; ++s) {
        const std::string total = lackingBandsMessage(rules.reservedBands, s, ReservedPlace::total);
        if (!total.empty()) broke(rules.noTotal, total);
    }
    for (int s = 0; s < keyOrderStateCount; ++s) {
        const std::string remainder = lackingBandsMessage(rules.reservedBands, s, ReservedPlace::remainder);
        if (!remainder.empty()) broke(rules.noRemainder, remainder);
    }
    int status = 0;
    for (const BrokenRule* rule : {&rules.order, &rules.repeated, &rules.unlisted, &rules.badBand, &rules.twoStates,
                                   &rules.noTotal, &rules.noRemainder}) {
        if (rule->count == 0) continue;
        status = 1;
        if (rule->what != nullptr)
            std::fprintf(stderr, "%s: %s: %" PRIu64 " times, first %s\n", tablePath, rule->what, rule->count,
                         rule->first.c_str());
        else if (rule->count == 1)
            std::fprintf(stderr, "%s: %s\n", tablePath, rule->first.c_str());
        else
            std::fprintf(stderr, "%s: %s (and %" PRIu64 " more like it)\n", tablePath, rule->first.c_str(),
                         rule->count - 1);
    }
    return status;
}
