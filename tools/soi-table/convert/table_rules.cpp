#include "convert/table_rules.h"

#include <cinttypes>
#include <cstdio>

int claimZip(ZipOwners& owners, int state, std::int32_t zip, std::uint64_t at) {
    if (isReservedZip(zip)) return -1;
    std::int8_t& owner = owners.state[std::size_t(zip)];
    if (owner >= 0) return owner == state ? -1 : owner;
    owner = std::int8_t(state);
    owners.firstAt[std::size_t(zip)] = at;
    return -1;
}

std::string zipUnderTwoStatesMessage(const ZipOwners& owners, int state, std::int32_t zip, const char* unit) {
    char text[128];
    std::snprintf(text, sizeof text, "ZIP %05d is under %s here and under %s at %s %" PRIu64, int(zip),
                  keyOrderStates[state], keyOrderStates[owners.state[std::size_t(zip)]], unit,
                  owners.firstAt[std::size_t(zip)]);
    return text;
}

void noteReservedPlaceBand(ReservedPlaceBands& bands, int state, std::int32_t zip, std::int32_t band) {
    if (!isBand(band)) return;
    if (zip == stateTotalZip) bands.total[state] |= bandBit(band);
    if (zip == remainderZip) bands.remainder[state] |= bandBit(band);
}

std::string lackingBandsMessage(const ReservedPlaceBands& bands, int state, ReservedPlace place) {
    const bool total = place == ReservedPlace::total;
    const unsigned present = total ? bands.total[state] : bands.remainder[state];
    if (present == allBandsMask) return {};
    const std::string missing = missingBandList(present);
    return std::string(keyOrderStates[state]) + " lacks its " + (total ? "state total (ZIP 0)" : "remainder (ZIP 99999)") +
           (missing.size() > 1 ? " in bands " : " in band ") + missing;
}

std::string missingBandList(unsigned bands) {
    std::string out;
    for (int b = 1; b <= bandCount; ++b)
        if (!(bands & bandBit(b))) {
            if (!out.empty()) out += ',';
            out += char('0' + b);
        }
    return out;
}

std::string duplicateKeyMessage(RecordKey key, const char* unit, std::uint64_t firstAt) {
    const DecodedKey k = decodeRecordKey(key);
    char text[128];
    if (keyOrderStateIndex(k) >= 0)
        std::snprintf(text, sizeof text, "duplicate record for %c%c %05d band %d (first at %s %" PRIu64 ")",
                      char(k.letters[0]), char(k.letters[1]), int(k.zip), int(k.band), unit, firstAt);
    else
        std::snprintf(text, sizeof text, "duplicate record for key %" PRIu64 " (first at %s %" PRIu64 ")", key, unit,
                      firstAt);
    return text;
}
