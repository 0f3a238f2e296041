#include "table_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "whole_file.h"

// Indexed by the numeric value of RecordedOrigin and paired by position with origins below, so
// both arrays must follow the enum's order.
static constexpr const char* originWords[] = {"published", "published, unverified", "synthetic"};
static constexpr RecordedOrigin origins[] = {RecordedOrigin::published, RecordedOrigin::publishedUnverified,
                                             RecordedOrigin::synthetic};
static constexpr char tableTag[] = "table";
static constexpr char sourceTag[] = "source";

const char* originWord(RecordedOrigin origin) { return originWords[static_cast<int>(origin)]; }

const char* sourceFlag(RecordedOrigin origin) {
    return origin == RecordedOrigin::synthetic ? "stand-in" : originWord(origin);
}

TableOrigin tableOrigin(RecordedOrigin origin) {
    return origin == RecordedOrigin::synthetic ? TableOrigin::standIn : TableOrigin::published;
}

// Only the nullness of entry is tested, so the caller must pass one that came from this same
// record.
RecordedOrigin vouchedOrigin(const TableRecord& record, const RecordedTable* entry) {
    return record.present && entry != nullptr ? record.origin : RecordedOrigin::synthetic;
}

const char* blockScheme() { return "xxh3-64/4096"; }

// Cuts at the last dot: "a.b.bin" gives "a.b.blocks", and a name without a dot just gains the
// suffix.
std::string blockFileName(const std::string& tableFileName) {
    const std::size_t dot = tableFileName.rfind('.');
    return (dot == std::string::npos ? tableFileName : tableFileName.substr(0, dot)) + ".blocks";
}

// The whole of a small file, or false when it cannot be read. POSIX reads: a
// compare reads this on every run, and a stream would cost it more than the
// lookups. A FIFO in its place is opened without waiting for a writer, and
// refused.
static bool readSmallFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    close(fd);
    return got == 0;
}

// Empty fields are kept, so a doubled or trailing tab changes the field count that readTableRecord
// tests.
static std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr clamps the huge length to the end of the
        // line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

static bool readNumber(const std::string& text, std::uint64_t& value) {
    // Nineteen nines still fit in 64 unsigned bits, so this length limit is what keeps the loop
    // below from overflowing.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return true;
}

static bool readYear(const std::string& text, int& year) {
    std::uint64_t value = 0;
    if (!readNumber(text, value) || value > 99999) return false;
    year = int(value);
    return true;
}

// Takes three fields in a row (name, size, hash) from first; the caller must have checked that
// they exist. The hash is tested for its length only, and file may be partly filled when this
// returns false.
static bool readFile(const std::vector<std::string>& fields, std::size_t first, RecordedFile& file) {
    file.name = fields[first];
    file.sha256 = fields[first + 2];
    return !file.name.empty() && readNumber(fields[first + 1], file.size) && file.sha256.size() == 64;
}

TableRecord readTableRecord(const std::string& folder) {
    TableRecord record;
    std::string text;
    if (!readSmallFile(folder + "/" + tableRecordFileName, text)) return record;
    record.present = true;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            // A first line that matches no word leaves the origin at its default, synthetic.
            for (std::size_t i = 0; i < std::size(originWords); ++i)
                if (line == originWords[i]) record.origin = origins[i];
            continue;
        }
        const std::vector<std::string> fields = splitFields(line);
        int year = 0;
        if (fields.size() == 7 && fields[0] == tableTag && readYear(fields[1], year)) {
            RecordedTable table;
            table.year = year;
            // A malformed table line drops just that table, which then counts as unrecorded; later
            // lines are still read.
            if (!readFile(fields, 2, table.table)) continue;
            table.blockFile = fields[5];
            table.blockScheme = fields[6];
            record.tables.push_back(table);
        } else if (fields.size() == 5 && fields[0] == sourceTag && readYear(fields[1], year)) {
            // Matches only tables already read, so a source line must come after its table line,
            // the order in which recordText writes them.
            for (RecordedTable& table : record.tables)
                if (table.year == year) table.hasSource = readFile(fields, 2, table.source);
        }
    }
    return record;
}

static std::string fileFields(const RecordedFile& file) {
    return file.name + "\t" + std::to_string(file.size) + "\t" + file.sha256;
}

static std::string recordText(const TableRecord& record) {
    std::string text = std::string(originWord(record.origin)) + "\n";
    for (const RecordedTable& table : record.tables) {
        const std::string year = std::to_string(table.year);
        text += std::string(tableTag) + "\t" + year + "\t" + fileFields(table.table) + "\t" + table.blockFile + "\t" +
                table.blockScheme + "\n";
        if (table.hasSource) text += std::string(sourceTag) + "\t" + year + "\t" + fileFields(table.source) + "\n";
    }
    return text;
}

bool writeTableRecord(const std::string& folder, const TableRecord& record) {
    const std::string path = folder + "/" + tableRecordFileName;
    const std::string text = recordText(record);
    std::string previous;
    // A failed read, as when no record exists yet, falls through to writing.
    if (readSmallFile(path, previous) && previous == text) return true;
    WholeFileWriter writer;
    return beginWholeFile(writer, path.c_str()) && appendToWholeFile(writer, text.data(), text.size()) &&
           finishWholeFile(writer);
}

// The pointer leads into record.tables and is good only while the record lives and that vector is
// unchanged.
const RecordedTable* recordedTable(const TableRecord& record, const std::string& fileName) {
    for (const RecordedTable& table : record.tables)
        if (table.table.name == fileName) return &table;
    return nullptr;
}
