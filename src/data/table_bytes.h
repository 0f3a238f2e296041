#pragma once

#include <cstdint>

// The platform half of loading: where a year's table bytes are. Leaves
// data null and size 0 when the table cannot be had.
void locateTableBytes(int year, const unsigned char*& data, std::uint64_t& size);
