#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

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
