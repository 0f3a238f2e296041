#include "data/table_file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// A missing file is told apart from a missing folder only once it is known to
// be missing, so the common path costs one stat, one open and one fstat.
static TableFileProblem missingFileProblem(const char* path, int openError) {
    if (openError == ENOTDIR) return TableFileProblem::notAFolder;
    if (openError != ENOENT) return TableFileProblem::unreadable;
    const std::string file(path);
    const std::size_t slash = file.rfind('/');
    // A bare file name is relative to the current directory, so there is no folder to check.
    if (slash == std::string::npos) return TableFileProblem::noFile;
    struct stat folder {};
    // For "/a.bin" the slash is at 0 and substr would give an empty path, so the root is named
    // outright.
    const std::string folderPath = slash == 0 ? "/" : file.substr(0, slash);
    if (stat(folderPath.c_str(), &folder) != 0) return TableFileProblem::noFolder;
    return S_ISDIR(folder.st_mode) ? TableFileProblem::noFile : TableFileProblem::notAFolder;
}

MappedTableFile mapTableFile(const char* path) {
    MappedTableFile mapped;
    // Opening a FIFO waits for a writer for ever, and opening a device can do
    // anything: only what is a regular file when looked at is opened, and
    // without waiting, should another kind of file take its place between the
    // look and the open.
    struct stat seen {};
    if (stat(path, &seen) != 0) {
        mapped.error = errno;
        mapped.problem = missingFileProblem(path, mapped.error);
        return mapped;
    }
    if (!S_ISREG(seen.st_mode)) {
        mapped.problem = TableFileProblem::notRegularFile;
        return mapped;
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        mapped.error = errno;
        mapped.problem = missingFileProblem(path, mapped.error);
        return mapped;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        mapped.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        mapped.problem = TableFileProblem::notRegularFile;
    } else if (info.st_size <= 0) {
        mapped.problem = TableFileProblem::empty;
    } else {
        void* bytes = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (bytes == MAP_FAILED) {
            mapped.error = errno;
        } else {
            mapped.bytes = static_cast<const unsigned char*>(bytes);
            mapped.size = std::uint64_t(info.st_size);
            mapped.problem = TableFileProblem::none;
        }
    }
    close(fd);
    return mapped;
}
