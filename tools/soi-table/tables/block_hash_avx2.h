#pragma once

#include <cstdint>

// The block hash of file_digest.h for a processor with AVX2 only.
std::uint64_t blockHashAvx2(const unsigned char* bytes, std::uint64_t size);
