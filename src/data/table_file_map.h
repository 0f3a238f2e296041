#pragma once

#include <cstdint>

// Why a table file could not be mapped, as far as the file system tells:
// whether its folder is there, whether it is a file, whether it has bytes.
enum class TableFileProblem { none, noFolder, notAFolder, noFile, notRegularFile, empty, unreadable };

struct MappedTableFile {
    const unsigned char* bytes = nullptr;   // null unless problem is none
    std::uint64_t size = 0;
    TableFileProblem problem = TableFileProblem::unreadable;
    int error = 0;                          // errno of an unreadable file
};

// Maps a whole file read-only for the life of the process; the one way every
// reader of a table file opens it. What is not a regular file (a folder, a
// FIFO, a device, a socket) is refused before it is opened.
MappedTableFile mapTableFile(const char* path);
