#pragma once

#include <cstdint>

// Maps a whole file read-only for the life of the process. Returns null and
// size 0 when it cannot be opened or mapped, and for an empty file.
const unsigned char* mapTableFile(const char* path, std::uint64_t& size);
