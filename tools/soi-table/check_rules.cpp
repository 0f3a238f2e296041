#include "check_rules.h"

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

void checkRecordKey(TableRules& rules, std::uint64_t record, RecordKey key, const DecodedKey& decoded, int state) {
    if (record > 0 && key == rules.previous) broke(rules.repeated, keyText(record, key));
    if (record > 0 && key < rules.previous) broke(rules.order, keyText(record, key));
    rules.previous = key;
    if (state < 0) broke(rules.unlisted, keyText(record, key));
    if (!isBand(decoded.band)) broke(rules.badBand, keyText(record, key));
}

void checkPlaceStart(TableRules& rules, const TablePlace& place) {
    if (place.state < 0 || isReservedZip(place.zip)) return;
    std::int8_t& owner = rules.zipState[std::size_t(place.zip)];
    if (owner >= 0 && owner != place.state)
        broke(rules.twoStates, placeText(place.state, place.zip) + " and " + keyOrderStates[owner]);
    owner = std::int8_t(place.state);
}

void checkPlaceEnd(TableRules& rules, const TablePlace& place) {
    if (place.state < 0) return;
    if (place.zip == stateTotalZip) rules.totalBands[place.state] = place.bands;
    if (place.zip == remainderZip) rules.remainderBands[place.state] = place.bands;
}

int reportTableRules(TableRules& rules, const char* tablePath) {
    for (int s = 0; s < keyOrderStateCount; ++s) {
        if (rules.totalBands[s] != allBandsMask)
            broke(rules.noTotal, std::string(keyOrderStates[s]) + " lacks " + missingBandList(rules.totalBands[s]));
        if (rules.remainderBands[s] != allBandsMask)
            broke(rules.noRemainder, std::string(keyOrderStates[s]) + " lacks " + missingBandList(rules.remainderBands[s]));
    }
    int status = 0;
    for (const BrokenRule* rule : {&rules.order, &rules.repeated, &rules.unlisted, &rules.badBand, &rules.twoStates,
                                   &rules.noTotal, &rules.noRemainder})
        if (rule->count > 0) {
            std::fprintf(stderr, "%s: %s: %" PRIu64 " times, first %s\n", tablePath, rule->what, rule->count,
                         rule->first.c_str());
            status = 1;
        }
    return status;
}
