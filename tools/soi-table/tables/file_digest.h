#pragma once

#include <cstdint>
#include <string>

// SHA-256 of bytes in memory, as lower-case hexadecimal.
std::string sha256Hex(const unsigned char* bytes, std::uint64_t size);

// SHA-256 and size of a file read through once; false (errno set) when it
// cannot be read.
bool sha256OfFile(const char* path, std::string& hex, std::uint64_t& size);

// The hash of one block of a table file (see table_record.h).
std::uint64_t blockHash(const unsigned char* bytes, std::uint64_t size);
