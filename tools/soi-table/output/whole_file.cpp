#include "output/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "data/table_file_map.h"
#include "output/shown_text.h"
#include "output/stream_operand.h"

static void abandonWholeFile(WholeFileWriter& writer) {
    if (writer.file != nullptr && !writer.toStandardOutput) std::fclose(writer.file);
    writer.file = nullptr;
    if (!writer.temporaryPath.empty()) unlink(writer.temporaryPath.c_str());
    writer.temporaryPath.clear();
}

WholeFileWriter::~WholeFileWriter() { abandonWholeFile(*this); }

static bool failed(WholeFileWriter& writer, const char* what) {
    if (!writer.toStandardOutput)
        std::fprintf(stderr, "%s: cannot %s: %s\n", shownPath(writer.finalPath).c_str(), what, std::strerror(errno));
    abandonWholeFile(writer);
    return false;
}

bool beginWholeFile(WholeFileWriter& writer, const char* path) {
    writer.finalPath = path;
    if (isStandardStream(path)) {
        writer.toStandardOutput = true;
        writer.file = stdout;
        return true;
    }
    std::string pattern = writer.finalPath + ".partial-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return failed(writer, "create");
    writer.temporaryPath = pattern;
    fchmod(fd, 0644);
    writer.file = fdopen(fd, "wb");
    if (writer.file == nullptr) {
        close(fd);
        return failed(writer, "write");
    }
    std::setvbuf(writer.file, nullptr, _IOFBF, std::size_t(1) << 20);
    return true;
}

bool appendToWholeFile(WholeFileWriter& writer, const void* bytes, std::size_t size) {
    if (writer.file == nullptr) return false;
    if (std::fwrite(bytes, 1, size, writer.file) != size) return failed(writer, "write");
    return true;
}

bool finishWholeFile(WholeFileWriter& writer) {
    if (writer.file == nullptr) return false;
    if (std::fflush(writer.file) != 0 || std::ferror(writer.file)) return failed(writer, "write");
    if (writer.toStandardOutput) {
        writer.file = nullptr;
        return true;
    }
    const int closed = std::fclose(writer.file);
    writer.file = nullptr;
    if (closed != 0) return failed(writer, "write");
    if (std::rename(writer.temporaryPath.c_str(), writer.finalPath.c_str()) != 0) return failed(writer, "rename into place");
    writer.temporaryPath.clear();
    return true;
}

bool writeWholeFileUnlessSame(const std::string& path, const void* bytes, std::size_t size) {
    const MappedTableFile existing = mapTableFile(path.c_str());
    if (existing.bytes != nullptr && existing.size == size && std::memcmp(existing.bytes, bytes, size) == 0)
        return true;
    WholeFileWriter writer;
    return beginWholeFile(writer, path.c_str()) && appendToWholeFile(writer, bytes, size) && finishWholeFile(writer);
}
