#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline void writeUint64LE(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void writeInt32LE(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// A file written under a temporary name beside its final one and renamed
// into place only when complete, so a failed run leaves nothing behind.
struct TableWriter {
    std::FILE* file = nullptr;
    std::string temporaryPath;
    std::string finalPath;
};

// Each reports on stderr and removes the temporary file when it fails.
bool beginTableFile(TableWriter& writer, const char* path);
bool appendTableBytes(TableWriter& writer, const void* bytes, std::size_t size);
bool finishTableFile(TableWriter& writer);
