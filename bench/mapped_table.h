#pragma once

// What both bare floor processes do first: map the whole table file
// read-only, with nothing more than the system calls.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

// The file's bytes and size, or null when it cannot be opened, is empty or
// cannot be mapped.
inline const unsigned char* mapWholeFile(const char* path, std::uint64_t& size) {
    const int fd = open(path, O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) return nullptr;
    const void* mapped = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) return nullptr;
    size = std::uint64_t(info.st_size);
    return static_cast<const unsigned char*>(mapped);
}
