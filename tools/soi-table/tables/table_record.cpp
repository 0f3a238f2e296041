#include "tables/table_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "output/shown_text.h"
#include "output/whole_file.h"
#include "tables/column_file.h"

static constexpr RecordedOrigin origins[] = {RecordedOrigin::published, RecordedOrigin::publishedUnverified,
                                             RecordedOrigin::synthetic};
static_assert(std::size(originWords) == std::size(origins));

static const OriginWords& wordsOf(RecordedOrigin origin) { return originWords[static_cast<int>(origin)]; }

const char* originWord(RecordedOrigin origin) { return wordsOf(origin).record; }

const char* sourceFlag(RecordedOrigin origin) { return wordsOf(origin).shown; }

const char* releaseSuffix(RecordedOrigin origin) { return wordsOf(origin).releaseSuffix; }

TableOrigin tableOrigin(RecordedOrigin origin) {
    switch (origin) {
    case RecordedOrigin::published: return TableOrigin::published;
    case RecordedOrigin::publishedUnverified: return TableOrigin::publishedUnverified;
    case RecordedOrigin::synthetic: break;
    }
    return TableOrigin::standIn;
}

RecordedOrigin vouchedOrigin(const TableRecord& record, const RecordedTable* entry) {
    return record.present && record.problem.empty() && entry != nullptr ? entry->origin : RecordedOrigin::synthetic;
}

bool isPublishedFile(const TaxYear& year, std::uint64_t size, const std::string& sha256) {
    const PublishedFile& published = year.published;
    return published.sha256 != nullptr && sha256 == published.sha256 && (published.size == 0 || size == published.size);
}

static RecordedOrigin provenOrigin(const RecordedTable& table) {
    if (!table.hasSource) return RecordedOrigin::synthetic;
    const TaxYear* year = findTaxYear(table.year);
    return year != nullptr && isPublishedFile(*year, table.source.size, table.source.sha256)
               ? RecordedOrigin::published
               : RecordedOrigin::publishedUnverified;
}

static RecordedOrigin weakestOrigin(const std::vector<RecordedTable>& tables) {
    RecordedOrigin weakest = RecordedOrigin::published;
    for (const RecordedTable& table : tables) weakest = std::max(weakest, table.origin);
    return weakest;
}

const char* blockScheme() { return blockSchemeName; }

std::string fileBesideTable(const std::string& tableFileName, const char* extension) {
    const std::size_t dot = tableFileName.rfind('.');
    return (dot == std::string::npos ? tableFileName : tableFileName.substr(0, dot)) + extension;
}

std::string blockFileName(const std::string& tableFileName) { return fileBesideTable(tableFileName, blockFileExtension); }

enum class SmallFile { read, missing, unreadable, notRegular };

// The whole of a small file. POSIX reads: a compare reads this on every run,
// and a stream would cost it more than the lookups. A FIFO in its place is
// opened without waiting for a writer, and refused.
static SmallFile readSmallFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? SmallFile::missing : SmallFile::unreadable;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return SmallFile::notRegular;
    }
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    const int error = errno;
    close(fd);
    errno = error;
    return got == 0 ? SmallFile::read : SmallFile::unreadable;
}

static std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

static bool readNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + std::uint64_t(c - '0');
    }
    return true;
}

namespace {

// A record file being read, with the line of each table's entries, which
// the messages about them name.
struct RecordReading {
    TableRecord& record;
    std::vector<std::size_t> tableLines;    // by table: the line of its entry
    std::vector<std::size_t> sourceLines;   // by table: of its source, 0 without one
    std::vector<std::size_t> columnLines;   // by table: of its column form, 0 without one
};

}  // namespace

// The year of a table or source line, known to the years table; the problem
// otherwise.
static std::string readYear(const std::string& text, const TaxYear*& year) {
    std::uint64_t value = 0;
    year = readNumber(text, value) && value <= 99999 ? findTaxYear(int(value)) : nullptr;
    return year != nullptr ? "" : "no tax year of this build's";
}

static std::string readFileFields(const std::vector<std::string>& fields, RecordedFile& file) {
    file.name = fields[recordFileNameField];
    file.sha256 = fields[recordFileSha256Field];
    if (!readNumber(fields[recordFileSizeField], file.size) || file.size == 0) return "the size is not a number of bytes";
    if (!isRecordHex(file.sha256, recordSha256Digits)) return "the SHA-256 is not 64 lower-case hexadecimal digits";
    return {};
}

static std::string readTableLine(RecordReading& reading, const std::vector<std::string>& fields, std::size_t line) {
    const TaxYear* year = nullptr;
    std::string problem = readYear(fields[recordYearField], year);
    if (!problem.empty()) return problem;
    RecordedTable table;
    table.year = year->year;
    problem = readFileFields(fields, table.table);
    if (!problem.empty()) return problem;
    if (table.table.name != tableFileName(*year))
        return "the table of " + std::to_string(year->year) + " is " + tableFileName(*year);
    table.blockFile = fields[recordBlockFileField];
    table.blockScheme = fields[recordBlockSchemeField];
    if (table.blockFile != blockFileName(table.table.name))
        return "the block hashes of " + table.table.name + " are " + blockFileName(table.table.name);
    if (table.blockScheme.empty()) return "no kind of block hashes";
    std::vector<RecordedTable>& tables = reading.record.tables;
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].year == table.year)
            return "a second table of " + std::to_string(table.year) + " (the first at line " +
                   std::to_string(reading.tableLines[i]) + ")";
    tables.push_back(table);
    reading.tableLines.push_back(line);
    reading.sourceLines.push_back(0);
    reading.columnLines.push_back(0);
    return {};
}

// A line about a table read before it (its published file, its column form):
// the table's entry, of which lines holds the line number of each such line
// read so far, 0 for none. Sets problem where the year is unknown, or has no
// table or such a line already (what names it in the messages).
static RecordedTable* tableOfLine(RecordReading& reading, const std::vector<std::string>& fields,
                                  std::vector<std::size_t>& lines, const std::string& what, std::string& problem) {
    const TaxYear* year = nullptr;
    problem = readYear(fields[recordYearField], year);
    if (!problem.empty()) return nullptr;
    std::vector<RecordedTable>& tables = reading.record.tables;
    std::size_t i = 0;
    while (i < tables.size() && tables[i].year != year->year) ++i;
    const std::string ofYear = what + " of " + std::to_string(year->year);
    if (i == tables.size())
        problem = "the " + ofYear + " follows no table of it";
    else if (lines[i] != 0)
        problem = "a second " + ofYear + " (the first at line " + std::to_string(lines[i]) + ")";
    return problem.empty() ? &tables[i] : nullptr;
}

static std::string readSourceLine(RecordReading& reading, const std::vector<std::string>& fields, std::size_t line) {
    std::string problem;
    RecordedTable* table = tableOfLine(reading, fields, reading.sourceLines, "published file", problem);
    if (table == nullptr) return problem;
    problem = readFileFields(fields, table->source);
    if (!problem.empty()) return problem;
    const TaxYear& year = *findTaxYear(table->year);
    if (table->source.name != year.publishedFile)
        return "the published file of " + std::to_string(year.year) + " is " + year.publishedFile;
    table->hasSource = true;
    reading.sourceLines[std::size_t(table - reading.record.tables.data())] = line;
    return {};
}

static std::string readColumnsLine(RecordReading& reading, const std::vector<std::string>& fields, std::size_t line) {
    std::string problem;
    RecordedTable* table = tableOfLine(reading, fields, reading.columnLines, "column form", problem);
    if (table == nullptr) return problem;
    problem = readFileFields(fields, table->columns);
    if (!problem.empty()) return problem;
    if (table->columns.name != columnFileName(table->table.name))
        return "the column form of " + table->table.name + " is " + columnFileName(table->table.name);
    table->columnScheme = fields[recordColumnSchemeField];
    if (table->columnScheme.empty()) return "no kind of block hashes";
    table->hasColumns = true;
    reading.columnLines[std::size_t(table - reading.record.tables.data())] = line;
    return {};
}

static std::string readCommitLine(TableRecord& record, const std::vector<std::string>& fields) {
    if (!record.commit.empty()) return "a second commit";
    if (!isRecordHex(fields[recordCommitField], recordCommitDigits))
        return "the commit is not 40 lower-case hexadecimal digits";
    record.commit = fields[recordCommitField];
    return {};
}

static std::string quotedOrigin(RecordedOrigin origin) { return std::string("\"") + originWord(origin) + "\""; }

// Whether the first line is the weakest origin that the tables' lines prove;
// the problem otherwise, naming the line that proves less.
static std::string originProblem(const RecordReading& reading) {
    const TableRecord& record = reading.record;
    if (record.tables.empty()) return "it lists no table";
    const RecordedOrigin proven = weakestOrigin(record.tables);
    if (proven == record.origin) return {};
    const std::string says = "it says " + quotedOrigin(record.origin) + ", but ";
    if (proven < record.origin) return says + "its lines prove " + quotedOrigin(proven);
    for (std::size_t i = 0; i < record.tables.size(); ++i) {
        const RecordedTable& table = record.tables[i];
        if (table.origin <= record.origin) continue;
        if (!table.hasSource)
            return says + table.table.name + " (line " + std::to_string(reading.tableLines[i]) +
                   ") lists no published file it was converted from";
        return says + table.source.name + " (line " + std::to_string(reading.sourceLines[i]) +
               ") is not the published file of " + std::to_string(table.year) + " by the years table";
    }
    return {};
}

TableRecord readTableRecord(const std::string& folder) {
    TableRecord record;
    const std::string path = folder + "/" + tableRecordFileName;
    std::string text;
    switch (readSmallFile(path, text)) {
    case SmallFile::missing: return record;
    case SmallFile::unreadable:
        record.present = true;
        record.problem = shownPath(path) + ": cannot read: " + std::strerror(errno);
        return record;
    case SmallFile::notRegular:
        record.present = true;
        record.problem = shownPath(path) + ": not a regular file";
        return record;
    case SmallFile::read: break;
    }
    record.present = true;
    RecordReading reading{record, {}, {}, {}};
    const auto damaged = [&](std::size_t line, const std::string& what) {
        record.problem = shownPath(path) + ":" + std::to_string(line) + ": damaged record: " + what;
        record.tables.clear();
        return record;
    };
    std::size_t start = 0;
    std::size_t line = 0;
    bool originRead = false;
    bool cutShort = false;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        cutShort = end == std::string::npos;
        if (cutShort) end = text.size();
        const std::string content = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (line == 1) {
            for (std::size_t i = 0; i < std::size(originWords); ++i)
                if (content == originWords[i].record) {
                    record.origin = origins[i];
                    originRead = true;
                }
            if (!originRead)
                return damaged(line, "the first line is not " + quotedOrigin(RecordedOrigin::published) + ", " +
                                         quotedOrigin(RecordedOrigin::publishedUnverified) + " or " +
                                         quotedOrigin(RecordedOrigin::synthetic));
            continue;
        }
        const std::vector<std::string> fields = splitFields(content);
        std::string problem = "not a table or a published file line";
        const auto is = [&fields](const RecordLineForm& form) {
            return fields.size() == form.fields && fields[0] == form.tag;
        };
        if (is(recordTableLine))
            problem = readTableLine(reading, fields, line);
        else if (is(recordSourceLine))
            problem = readSourceLine(reading, fields, line);
        else if (is(recordColumnsLine))
            problem = readColumnsLine(reading, fields, line);
        else if (is(recordCommitLine))
            problem = readCommitLine(record, fields);
        if (!problem.empty()) return damaged(line, problem);
    }
    if (!originRead) return damaged(1, "empty");
    if (cutShort) return damaged(line, "the last line has no line end; the record may be cut short");
    for (RecordedTable& table : record.tables) table.origin = provenOrigin(table);
    const std::string problem = originProblem(reading);
    if (!problem.empty()) return damaged(1, problem);
    return record;
}

void putRecordedTable(TableRecord& record, RecordedTable table) {
    table.origin = provenOrigin(table);
    std::erase_if(record.tables, [&](const RecordedTable& earlier) { return earlier.year == table.year; });
    record.tables.push_back(std::move(table));
    std::stable_sort(record.tables.begin(), record.tables.end(),
                     [](const RecordedTable& a, const RecordedTable& b) { return a.year < b.year; });
    record.origin = weakestOrigin(record.tables);
}

static std::string fileFields(const RecordedFile& file) {
    return file.name + "\t" + std::to_string(file.size) + "\t" + file.sha256;
}

static std::string recordText(const TableRecord& record) {
    std::string text = std::string(originWord(record.origin)) + "\n";
    for (const RecordedTable& table : record.tables) {
        const std::string year = std::to_string(table.year);
        text += std::string(recordTableLine.tag) + "\t" + year + "\t" + fileFields(table.table) + "\t" + table.blockFile + "\t" +
                table.blockScheme + "\n";
        if (table.hasSource) text += std::string(recordSourceLine.tag) + "\t" + year + "\t" + fileFields(table.source) + "\n";
    }
    // After every table and its source, where the readers of the lines
    // before them need not know them.
    for (const RecordedTable& table : record.tables)
        if (table.hasColumns)
            text += std::string(recordColumnsLine.tag) + "\t" + std::to_string(table.year) + "\t" +
                    fileFields(table.columns) + "\t" + table.columnScheme + "\n";
    if (!record.commit.empty()) text += std::string(recordCommitLine.tag) + "\t" + record.commit + "\n";
    return text;
}

bool writeTableRecord(const std::string& folder, const TableRecord& record) {
    const std::string path = folder + "/" + tableRecordFileName;
    const std::string text = recordText(record);
    return writeWholeFileUnlessSame(path, text.data(), text.size());
}

const RecordedTable* recordedTable(const TableRecord& record, const std::string& fileName) {
    for (const RecordedTable& table : record.tables)
        if (table.table.name == fileName) return &table;
    return nullptr;
}
