#pragma once

#include <cstdint>

#include "data/tax_years.h"

// The platform half of loading: where a year's table bytes are. Leaves
// data null and size 0 when the table cannot be had.
void locateTableBytes(const TaxYear& year, const unsigned char*& data, std::uint64_t& size);
