#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

// "-" as a file operand: standard input for a verb that reads one file,
// standard output for one that writes one, where the file's format can
// travel through a pipe.
inline constexpr std::string_view standardStreamOperand = "-";

inline bool isStandardStream(std::string_view path) { return path == standardStreamOperand; }

// The file to read, or standard input for "-": a descriptor of its own
// either way, which the caller closes.
inline int openInputFile(const char* path) {
    return isStandardStream(path) ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0) : open(path, O_RDONLY | O_CLOEXEC);
}
