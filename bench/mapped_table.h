#pragma once

// What the bare floor processes do first: map the whole table file (or its
// column form) read-only, with nothing more than the system calls.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "data/table_format.h"
#include "data/tax_years.h"

struct MappedTable {
    const unsigned char* records = nullptr;   // null when the file cannot be mapped
    std::uint64_t recordSize = 0;
    std::uint64_t count = 0;
    const TaxYear& year = latestTaxYear();
};

// The whole file, or null.
inline const unsigned char* mapWholeFile(const char* path, std::uint64_t& size) {
    const int fd = open(path, O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) return nullptr;
    const void* mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return nullptr;
    size = std::uint64_t(info.st_size);
    return static_cast<const unsigned char*>(mapped);
}

inline MappedTable mapLatestTable(const char* path) {
    MappedTable table;
    table.recordSize = recordSizeFor(table.year.measureCount);
    std::uint64_t size = 0;
    table.records = mapWholeFile(path, size);
    table.count = size / table.recordSize;
    return table;
}
