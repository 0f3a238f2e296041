/*
 * Writes a file through a temporary neighbour and renames it over the final path at the end, so
 * the final name shows either the earlier file or the whole new one. The calls go begin, append as
 * often as needed, finish; after a false result the writer must not be appended to or finished.
 */
#include "table_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

static bool abandon(TableWriter& writer, const char* what) {
    // Printed first, because fclose and unlink may overwrite errno.
    std::fprintf(stderr, "%s: cannot %s: %s\n", writer.finalPath.c_str(), what, std::strerror(errno));
    if (writer.file != nullptr) std::fclose(writer.file);
    writer.file = nullptr;
    unlink(writer.temporaryPath.c_str());
    return false;
}

bool beginTableFile(TableWriter& writer, const char* path) {
    writer.finalPath = path;
    writer.temporaryPath = writer.finalPath + ".partial-XXXXXX";
    const int fd = mkstemp(writer.temporaryPath.data());
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot create: %s\n", path, std::strerror(errno));
        return false;
    }
    // mkstemp creates the file with mode 0600, which the rename would carry over to the final
    // file.
    fchmod(fd, 0644);
    writer.file = fdopen(fd, "wb");
    if (writer.file == nullptr) {
        close(fd);
        return abandon(writer, "write");
    }
    std::setvbuf(writer.file, nullptr, _IOFBF, std::size_t(1) << 20);
    return true;
}

bool appendTableBytes(TableWriter& writer, const void* bytes, std::size_t size) {
    if (std::fwrite(bytes, 1, size, writer.file) != size) return abandon(writer, "write");
    return true;
}

bool finishTableFile(TableWriter& writer) {
    if (std::fflush(writer.file) != 0 || std::ferror(writer.file)) return abandon(writer, "write");
    const int closed = std::fclose(writer.file);
    writer.file = nullptr;
    // fclose can still report a late write error, so the rename waits for its result.
    if (closed != 0) return abandon(writer, "write");
    if (std::rename(writer.temporaryPath.c_str(), writer.finalPath.c_str()) != 0) return abandon(writer, "rename into place");
    return true;
}
