#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/table_format.h"

// The content rules that a CSV must keep to be converted and a table file to
// pass its check, each with the one message both name it by. A message says
// where it happened as a CSV line or a table record: `unit` is "line" or
// "record", and the caller puts the place of the instance itself before it.

// A ZIP code lies under one state only.
struct ZipOwners {
    std::vector<std::int8_t> state = std::vector<std::int8_t>(zipNumberCount, -1);
    std::vector<std::uint64_t> firstAt = std::vector<std::uint64_t>(zipNumberCount, 0);
};

// Gives a five-digit ZIP to `state`, first seen at `at`. Returns the other
// state that already holds it, or -1. The reserved ZIP numbers are every
// state's and are not claimed.
int claimZip(ZipOwners& owners, int state, std::int32_t zip, std::uint64_t at);
std::string zipUnderTwoStatesMessage(const ZipOwners& owners, int state, std::int32_t zip, const char* unit);

// Every state has its state total and its remainder in all six bands.
struct ReservedPlaceBands {
    unsigned total[keyOrderStateCount] = {};
    unsigned remainder[keyOrderStateCount] = {};
};

enum class ReservedPlace { total, remainder };

void noteReservedPlaceBand(ReservedPlaceBands& bands, int state, std::int32_t zip, std::int32_t band);

// Empty when the state has the place in all six bands.
std::string lackingBandsMessage(const ReservedPlaceBands& bands, int state, ReservedPlace place);

// The bands missing from a set of bandBit, as "4,5".
std::string missingBandList(unsigned bands);

// No key twice; firstAt is where the key came first.
std::string duplicateKeyMessage(RecordKey key, const char* unit, std::uint64_t firstAt);
