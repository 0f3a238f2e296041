// The table tool's whole command line on any argument vector: the words of
// the input, split at NUL bytes, after "soi-table". Whatever they are, it
// ends with 0, 1 or 2; it prints nothing on standard output unless it ends
// with 0; a usage error is one line naming it and one line saying where help
// is. The tables it finds are small sound ones of every year, written once
// beside the target in the folder it runs in; words with a "/" become "." so
// that it reads nothing else, and standard input is empty. Writing a stand-in
// CSV (synth) takes a second and a hundred megabytes, so synth is replaced by
// a stand-in that refuses as any verb does, with one line saying why.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "grammar/command_line.h"
#include "data/table_format.h"
#include "data/tax_years.h"
#include "fuzz_input.h"
#include "synth/synth.h"
#include "locale/language.h"

int runSynth(int, const char*) {
    std::fputs("soi-table synth: no stand-in CSV in this fuzz target\n", stderr);
    return 1;
}

namespace {

constexpr std::size_t mostWords = 24;

// The tool runs in the tables' folder; the fuzzer keeps its own, where its
// corpus and findings are named from.
int tableFolder = -1;
int startFolder = -1;

// Every state's total and remainder in every band, and a few ZIP places,
// under ascending keys: a table that check passes and compare can answer.
std::string soundTable(const TaxYear& year) {
    std::vector<RecordKey> keys;
    for (const char* state : keyOrderStates)
        for (const std::int32_t zip : {stateTotalZip, remainderZip})
            for (int band = 1; band <= bandCount; ++band)
                keys.push_back(makeRecordKey(char16_t(state[0]), char16_t(state[1]), zip, band));
    for (int band = 1; band <= 3; ++band) keys.push_back(makeRecordKey(u'C', u'A', 90210, band));
    for (int band = 4; band <= 6; ++band) keys.push_back(makeRecordKey(u'T', u'X', 75001, band));
    std::sort(keys.begin(), keys.end());
    const std::uint64_t recordSize = recordSizeFor(year.measureCount);
    std::string bytes(keys.size() * recordSize, '\0');
    auto* at = reinterpret_cast<unsigned char*>(bytes.data());
    for (std::size_t r = 0; r < keys.size(); ++r, at += recordSize) {
        writeRecordKey(at, keys[r]);
        for (std::uint64_t i = 0; i < year.measureCount; ++i)
            writeRecordValue(at, i, std::int32_t(1 + r * 7 + i));
    }
    return bytes;
}

// Written under a name of this process and renamed, so that a run beside
// this one never maps a file half written.
void writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path temporary = path.string() + "." + std::to_string(getpid());
    std::ofstream(temporary, std::ios::binary) << bytes;
    std::filesystem::rename(temporary, path);
}

bool isDevNull(int fd) {
    struct stat of {}, null {};
    return fstat(fd, &of) == 0 && stat("/dev/null", &null) == 0 && of.st_rdev == null.st_rdev &&
           S_ISCHR(of.st_mode);
}

// Standard output and error into memory files, read after each run.
int capture(int fd, const char* name) {
    const int memory = memfd_create(name, 0);
    if (memory < 0 || dup2(memory, fd) < 0) fuzzFailed("cannot capture the tool's output");
    close(memory);
    return fd;
}

std::string takeCaptured(int fd, std::FILE* stream) {
    std::fflush(stream);
    std::clearerr(stream);
    const off_t size = lseek(fd, 0, SEEK_END);
    std::string text(std::size_t(size > 0 ? size : 0), '\0');
    if (!text.empty() && pread(fd, text.data(), text.size(), 0) != ssize_t(text.size()))
        fuzzFailed("cannot read the tool's output back");
    if (ftruncate(fd, 0) != 0) fuzzFailed("cannot empty the tool's output");
    std::fseek(stream, 0, SEEK_SET);
    return text;
}

void setUp() {
    // First, so that no folder opened below can be given the number of a
    // closed standard input.
    const int empty = open("/dev/null", O_RDONLY);
    if (empty < 0 || dup2(empty, STDIN_FILENO) < 0) fuzzFailed("cannot empty the tool's input");
    if (empty != STDIN_FILENO) close(empty);
    char self[PATH_MAX + 1] = {};
    if (readlink("/proc/self/exe", self, PATH_MAX) <= 0) fuzzFailed("cannot find the target");
    const std::filesystem::path folder = std::filesystem::path(self).parent_path() / FW_TABLE_DIR_FROM_TOOL;
    std::filesystem::create_directories(folder);
    for (const TaxYear& year : taxYears()) writeWhole(folder / tableFileName(year), soundTable(year));
    // Tables of no record: stand-ins, held to their key order.
    std::filesystem::remove(folder / "table-source.txt");
    tableFolder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    startFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tableFolder < 0 || startFolder < 0) fuzzFailed("cannot open the folders");
    useNeutralFormatting();
    // Unless the run already keeps its own copy of the error stream for the
    // sanitizers' reports, keep one before the stream is captured.
    if (!isDevNull(STDERR_FILENO)) __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(dup(STDERR_FILENO))));
    capture(STDOUT_FILENO, "stdout");
    capture(STDERR_FILENO, "stderr");
}

std::size_t lineCount(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    std::vector<std::string> words = {"soi-table"};
    std::string word;
    for (std::size_t i = 0; i <= size && words.size() <= mostWords; ++i) {
        if (i == size || data[i] == 0) {
            words.push_back(word.find('/') == std::string::npos ? word : ".");
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    if (fchdir(tableFolder) != 0) fuzzFailed("cannot enter the tables' folder");
    const int status = runCommandLine(int(words.size()), argv.data());
    if (fchdir(startFolder) != 0) fuzzFailed("cannot return to the fuzzer's folder");
    const std::string out = takeCaptured(STDOUT_FILENO, stdout);
    const std::string err = takeCaptured(STDERR_FILENO, stderr);
    FUZZ_REQUIRE(status == 0 || status == 1 || status == 2);
    if (status != 0) FUZZ_REQUIRE(out.empty());
    if (status == 1) FUZZ_REQUIRE(!err.empty() && err.back() == '\n');
    if (status == 2) {
        FUZZ_REQUIRE(lineCount(err) == 2 && err.rfind("soi-table", 0) == 0);
        const std::size_t second = err.find('\n') + 1;
        FUZZ_REQUIRE(err.compare(second, 15, "Try 'soi-table ") == 0);
        FUZZ_REQUIRE(err.size() - second < 40);
        // The word named is cut, whatever its length.
        FUZZ_REQUIRE(second < 600);
    }
    return 0;
}
