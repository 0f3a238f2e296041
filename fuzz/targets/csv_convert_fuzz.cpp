// The CSV converter on arbitrary bytes: it either writes a table that passes
// the check and holds one record per data line, or stops with exactly one
// message naming the input, and then leaves no file of any kind behind.
//
// First byte: bit 0 picks the year; bit 1 splices the rest of the input into
// a valid CSV (4-byte offset, 2-byte count of bytes removed, then the bytes
// inserted) instead of taking it as the whole file, so the later stages of
// the conversion are reached as often as its parsing of the header.
#include <dirent.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tables/check.h"
#include "convert/convert.h"
#include "data/table_format.h"
#include "fuzz_input.h"
#include "convert/table_layout.h"

namespace {

struct Workspace {
    int csvFd = -1;
    std::string csvPath;
    std::string directory;
    std::string outPath;
    int captureFd = -1;
    std::string base[2];   // a valid CSV of each year
};

std::string validCsv(int year) {
    const TaxYearTable layout = tableLayout(year);
    std::string csv = "STATEFIPS,STATE,zipcode,agi_stub";
    for (std::uint64_t m = 0; m < layout.measureCount; ++m) csv += "," + codeText(layout.measures[m]);
    csv += "\r\n";
    const auto row = [&](const char* state, int zip, int band) {
        csv += "1,";
        csv += state;
        csv += "," + std::to_string(zip) + "," + std::to_string(band);
        // Values in the published files' four-decimal form and the other
        // ways of writing an integer that the converter takes.
        static const char* const fractions[] = {".0000", "", ".", ".00"};
        for (std::uint64_t m = 0; m < layout.measureCount; ++m)
            csv += "," + std::to_string(int(m % 7) - 3) + fractions[m % std::size(fractions)];
        csv += "\r\n";
    };
    for (int s = keyOrderStateCount - 1; s >= 0; --s)
        for (int zip : {stateTotalZip, remainderZip, 10000 + s})
            for (int band = 1; band <= bandCount; ++band) row(keyOrderStates[s], zip, band);
    return csv;
}

Workspace& workspace() {
    static Workspace w = [] {
        Workspace fresh;
        fresh.csvFd = memfd_create("csv", 0);
        fresh.captureFd = memfd_create("stderr", 0);
        fresh.csvPath = "/proc/self/fd/" + std::to_string(fresh.csvFd);
        char pattern[] = "/tmp/fw-convert-fuzz-XXXXXX";
        fresh.directory = mkdtemp(pattern);
        fresh.outPath = fresh.directory + "/out.bin";
        for (int i = 0; i < 2; ++i) fresh.base[i] = validCsv(taxYearAt(i).year);
        return fresh;
    }();
    static const int cleanup = std::atexit([] {
        std::remove(workspace().outPath.c_str());
        rmdir(workspace().directory.c_str());
    });
    (void)cleanup;
    return w;
}

void writeAll(int fd, const std::string& bytes) {
    FUZZ_REQUIRE(ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        FUZZ_REQUIRE(n > 0);
        done += std::size_t(n);
    }
}

std::string readAll(int fd) {
    std::string bytes;
    char block[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, block, sizeof block, at)) > 0; at += n) bytes.append(block, std::size_t(n));
    return bytes;
}

// Runs the conversion with stderr going to a capture file.
int convertCapturing(Workspace& w, int year, std::string& messages) {
    FUZZ_REQUIRE(ftruncate(w.captureFd, 0) == 0 && lseek(w.captureFd, 0, SEEK_SET) == 0);
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(w.captureFd, 2);
    const int status = runConvert(year, w.csvPath.c_str(), w.outPath.c_str(), false);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    messages = readAll(w.captureFd);
    return status;
}

std::vector<std::string> directoryEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    FUZZ_REQUIRE(dir != nullptr);
    while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

std::uint64_t dataLines(const std::string& csv) {
    std::uint64_t lines = 0;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t newline = csv.find('\n', start);
        ++lines;
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines > 0 ? lines - 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& w = workspace();
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    const int year = taxYearAt(mode & 1).year;
    std::string csv;
    if (mode & 2) {
        csv = w.base[mode & 1];
        const std::size_t at = in.u32() % (csv.size() + 1);
        const std::size_t removed = std::size_t(in.take(2));
        csv.replace(at, removed, reinterpret_cast<const char*>(in.data), in.size);
    } else {
        csv.assign(reinterpret_cast<const char*>(in.data), in.size);
    }
    writeAll(w.csvFd, csv);

    std::string messages;
    const int status = convertCapturing(w, year, messages);
    const std::vector<std::string> left = directoryEntries(w.directory);
    if (status == 0) {
        FUZZ_REQUIRE(messages.empty());
        FUZZ_REQUIRE(left.size() == 1 && left[0] == "out.bin");
        std::FILE* out = std::fopen(w.outPath.c_str(), "rb");
        FUZZ_REQUIRE(out != nullptr);
        std::vector<unsigned char> table;
        unsigned char block[65536];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, out)) > 0;) table.insert(table.end(), block, block + n);
        std::fclose(out);
        FUZZ_REQUIRE(table.size() == dataLines(csv) * tableLayout(year).recordSize);
        FUZZ_REQUIRE(checkTableBytes(year, "converted", table.data(), table.size()) == 0);
        std::remove(w.outPath.c_str());
    } else {
        FUZZ_REQUIRE(status == 1);
        FUZZ_REQUIRE(left.empty());
        FUZZ_REQUIRE(!messages.empty() && messages.back() == '\n');
        FUZZ_REQUIRE(messages.find('\n') == messages.size() - 1);
        FUZZ_REQUIRE(messages.compare(0, w.csvPath.size() + 1, w.csvPath + ":") == 0);
    }
    return 0;
}
