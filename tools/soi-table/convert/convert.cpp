#include "convert/convert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "output/ascii_text.h"
#include "data/table_format.h"
#include "output/shown_text.h"
#include "output/stream_operand.h"
#include "convert/table_layout.h"
#include "convert/table_rules.h"
#include "output/whole_file.h"
#include "output/exit_status.h"

namespace {

// What a CSV column feeds; measure columns carry their catalogue position.
enum ColumnRole : std::int32_t { ignored = -4, stateColumn = -3, zipColumn = -2, bandColumn = -1 };

const char* const lineUnit = "line";

struct Placed {
    RecordKey key;
    std::uint64_t line;
    std::uint64_t index;   // record number in file order
};

struct Conversion {
    std::string shownName;   // of the CSV, as messages name it
    TaxYearTable layout;
    std::vector<std::int32_t> roles;     // by CSV column
    std::vector<std::string> names;      // header names, for messages
    std::vector<unsigned char> records;  // file order, keys filled in
    std::vector<Placed> placed;
    ZipOwners zipOwners;
    ReservedPlaceBands reservedBands;
    std::uint64_t line = 0;
};

void report(const Conversion& c, std::uint64_t line, std::size_t column, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void report(const Conversion& c, std::uint64_t line, std::size_t column, const char* format, ...) {
    if (column > 0)
        std::fprintf(stderr, "%s:%llu:%zu: ", c.shownName.c_str(), static_cast<unsigned long long>(line), column);
    else
        std::fprintf(stderr, "%s:%llu: ", c.shownName.c_str(), static_cast<unsigned long long>(line));
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

// A field as a message quotes it: a very long one is cut, so that the
// message stays one readable line.
std::string shownField(const char* begin, const char* end) {
    const std::size_t longest = 40;
    if (std::size_t(end - begin) <= longest) return std::string(begin, end);
    return std::string(begin, begin + longest) + "...";
}

// Splits one line (without its end) at commas.
void splitFields(const char* begin, const char* end, std::vector<const char*>& starts) {
    starts.clear();
    starts.push_back(begin);
    for (const char* p = begin; p != end; ++p)
        if (*p == ',') starts.push_back(p + 1);
}

const char* fieldEnd(const std::vector<const char*>& starts, std::size_t i, const char* lineEnd) {
    return i + 1 < starts.size() ? starts[i + 1] - 1 : lineEnd;
}

bool readHeader(Conversion& c, const char* begin, const char* end) {
    std::vector<const char*> starts;
    splitFields(begin, end, starts);
    c.roles.assign(starts.size(), ignored);
    std::vector<std::size_t> columnOfMeasure(c.layout.measureCount, 0);
    // Every column is taken by its name, never by its place in the header:
    // the two publications order and spell their headers differently.
    static constexpr struct {
        const char* name;
        ColumnRole role;
    } keyColumns[] = {{"STATE", stateColumn}, {"ZIPCODE", zipColumn}, {"AGI_STUB", bandColumn}};
    std::size_t columnOfKey[std::size(keyColumns)] = {};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const char* fe = fieldEnd(starts, i, end);
        const std::string name = asciiUpper(std::string_view(starts[i], std::size_t(fe - starts[i])));
        c.names.emplace_back(starts[i], fe);
        const std::size_t column = std::size_t(starts[i] - begin) + 1;
        std::size_t* seenAt = nullptr;
        std::int32_t role = ignored;
        for (std::size_t k = 0; k < std::size(keyColumns); ++k)
            if (name == keyColumns[k].name) {
                seenAt = &columnOfKey[k];
                role = keyColumns[k].role;
            }
        if (seenAt == nullptr) {
            const std::int64_t position = catalogueIndex(c.layout, name.c_str());
            if (position < 0) continue;
            seenAt = &columnOfMeasure[std::size_t(position)];
            role = std::int32_t(position);
        }
        if (*seenAt != 0) {
            report(c, 1, column, "column %s appears twice (first at column %zu)", name.c_str(), *seenAt);
            return false;
        }
        *seenAt = column;
        c.roles[i] = role;
    }
    for (std::size_t k = 0; k < std::size(keyColumns); ++k)
        if (columnOfKey[k] == 0) {
            report(c, 1, 0, "missing column %s", keyColumns[k].name);
            return false;
        }
    for (std::uint64_t m = 0; m < c.layout.measureCount; ++m)
        if (columnOfMeasure[m] == 0) {
            report(c, 1, 0, "missing measure column %s", codeText(c.layout.measures[m]).c_str());
            return false;
        }
    return true;
}

// Whether a number may carry a decimal point with a fraction of zeros, as
// the published files write every count and amount ("659530.0000"). Any
// other fraction, or an exponent, is no integer.
enum class ZeroFraction { refused, taken };

// A decimal integer with an optional minus sign, and a zero fraction where
// that is taken; nothing else.
bool parseInteger(const char* begin, const char* end, std::int64_t low, std::int64_t high, ZeroFraction fraction,
                  std::int64_t& out) {
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    std::int64_t v = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > high + 1) return false;   // past any bound; also keeps v from overflowing
    }
    if (p == digits) return false;
    if (p != end) {
        if (*p != '.' || fraction == ZeroFraction::refused) return false;
        for (++p; p != end; ++p)
            if (*p != '0') return false;
    }
    if (negative) v = -v;
    out = v;
    return v >= low && v <= high;
}

bool readRow(Conversion& c, const char* begin, const char* end, std::vector<const char*>& starts) {
    splitFields(begin, end, starts);
    if (starts.size() != c.roles.size()) {
        report(c, c.line, 0, "%zu fields where the header has %zu", starts.size(), c.roles.size());
        return false;
    }
    const std::size_t at = c.records.size();
    c.records.resize(at + c.layout.recordSize);
    unsigned char* record = c.records.data() + at;
    int state = -1;
    std::int64_t zip = 0, band = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::int32_t role = c.roles[i];
        if (role == ignored) continue;
        const char* fb = starts[i];
        const char* fe = fieldEnd(starts, i, end);
        const std::size_t column = std::size_t(fb - begin) + 1;
        if (role == stateColumn) {
            state = fe - fb == 2 ? keyOrderStateIndex(char16_t(fb[0]), char16_t(fb[1])) : -1;
            if (state < 0) {
                report(c, c.line, column, "STATE \"%s\" is not one of the 50 states and DC", shownField(fb, fe).c_str());
                return false;
            }
        } else if (role == zipColumn) {
            if (!parseInteger(fb, fe, 0, zipNumberCount - 1, ZeroFraction::refused, zip)) {
                report(c, c.line, column, "zipcode \"%s\" is not a number from 0 to 99999", shownField(fb, fe).c_str());
                return false;
            }
        } else if (role == bandColumn) {
            if (!parseInteger(fb, fe, 1, bandCount, ZeroFraction::refused, band)) {
                report(c, c.line, column, "agi_stub \"%s\" is not a number from 1 to 6", shownField(fb, fe).c_str());
                return false;
            }
        } else {
            std::int64_t value = 0;
            if (!parseInteger(fb, fe, INT32_MIN, INT32_MAX, ZeroFraction::taken, value)) {
                report(c, c.line, column, "%s value \"%s\" is not an integer in the signed 32-bit range",
                       c.names[i].c_str(), shownField(fb, fe).c_str());
                return false;
            }
            writeRecordValue(record, std::uint64_t(role), std::int32_t(value));
        }
    }
    const char* abbreviation = keyOrderStates[state];
    noteReservedPlaceBand(c.reservedBands, state, std::int32_t(zip), std::int32_t(band));
    if (claimZip(c.zipOwners, state, std::int32_t(zip), c.line) >= 0) {
        report(c, c.line, 0, "%s", zipUnderTwoStatesMessage(c.zipOwners, state, std::int32_t(zip), lineUnit).c_str());
        return false;
    }
    const RecordKey key = makeRecordKey(char16_t(abbreviation[0]), char16_t(abbreviation[1]), std::int32_t(zip),
                                        std::int32_t(band));
    writeRecordKey(record, key);
    c.placed.push_back({key, c.line, c.placed.size()});
    return true;
}

// Reads the CSV in large blocks and hands each whole line on.
bool readCsv(Conversion& c, int fd, std::uint64_t fileSize) {
    // A small file gets a buffer of its own size, not the full block.
    const std::uint64_t largestBlock = std::uint64_t(16) << 20;
    const std::size_t blockSize = std::size_t(fileSize > 0 ? std::min(fileSize + 1, largestBlock) : largestBlock);
    std::vector<char> buffer(blockSize * 2);
    std::size_t held = 0;
    std::uint64_t consumed = 0;
    bool atEnd = false;
    bool headerRead = false;
    std::vector<const char*> starts;
    const bool showProgress = isatty(STDERR_FILENO) == 1 && fileSize > 0;
    while (!atEnd) {
        if (buffer.size() - held < blockSize) buffer.resize(held + blockSize);
        const ssize_t got = read(fd, buffer.data() + held, blockSize);
        if (got < 0) {
            report(c, c.line + 1, 0, "cannot read: %s", std::strerror(errno));
            return false;
        }
        atEnd = got == 0;
        held += std::size_t(got);
        consumed += std::uint64_t(got);
        const char* p = buffer.data();
        const char* limit = buffer.data() + held;
        // Skip a UTF-8 byte order mark before the header.
        if (!headerRead && held >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(p, '\n', std::size_t(limit - p)));
            if (newline == nullptr && !(atEnd && p != limit)) break;
            // A file cut short mostly ends inside a row, and a row cut inside
            // its last value still has every field: only the missing line end
            // tells it from a whole one.
            if (newline == nullptr) {
                report(c, c.line + 1, 0, "the last line has no line end; the file may be cut short");
                return false;
            }
            const char* contentEnd = newline != p && newline[-1] == '\r' ? newline - 1 : newline;
            ++c.line;
            if (!headerRead) {
                if (!readHeader(c, p, contentEnd)) return false;
                headerRead = true;
            } else if (!readRow(c, p, contentEnd, starts)) {
                return false;
            }
            p = newline + 1;
        }
        held = std::size_t(limit - p);
        std::memmove(buffer.data(), p, held);
        if (showProgress)
            std::fprintf(stderr, "\rconverting %s: %3d%%", c.shownName.c_str(),
                         int(consumed * 100 / std::max<std::uint64_t>(fileSize, 1)));
    }
    if (showProgress) std::fputc('\n', stderr);
    if (!headerRead) {
        report(c, 1, 0, "no header row");
        return false;
    }
    return true;
}

bool checkPlaces(const Conversion& c) {
    for (int s = 0; s < keyOrderStateCount; ++s)
        for (ReservedPlace place : {ReservedPlace::total, ReservedPlace::remainder}) {
            const std::string lacking = lackingBandsMessage(c.reservedBands, s, place);
            if (!lacking.empty()) {
                report(c, c.line, 0, "%s", lacking.c_str());
                return false;
            }
        }
    return true;
}

bool checkDuplicates(const Conversion& c) {
    const Placed* first = nullptr;
    const Placed* again = nullptr;
    for (std::size_t i = 1; i < c.placed.size(); ++i)
        if (c.placed[i].key == c.placed[i - 1].key && (again == nullptr || c.placed[i].line < again->line)) {
            first = &c.placed[i - 1];
            again = &c.placed[i];
        }
    if (again == nullptr) return true;
    report(c, again->line, 0, "%s", duplicateKeyMessage(again->key, lineUnit, first->line).c_str());
    return false;
}

// Whether the file at the output already is a table of the year: a whole
// number of its records, the first of them under a key of a state and a band.
bool holdsTable(const TaxYearTable& layout, const char* path, const struct stat& info) {
    if (!S_ISREG(info.st_mode) || info.st_size <= 0 || std::uint64_t(info.st_size) % layout.recordSize != 0)
        return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    unsigned char key[sizeof(RecordKey)] = {};
    const bool read = pread(fd, key, sizeof key, 0) == ssize_t(sizeof key);
    close(fd);
    if (!read) return false;
    const DecodedKey k = decodeRecordKey(readRecordKey(key));
    return keyOrderStateIndex(k) >= 0 && isBand(k.band);
}

// Why the table may not go to outPath, or empty. A missing output, or one
// that cannot be looked at, is for the writer to make or to report.
std::string outputProblem(const TaxYearTable& layout, int csv, const char* outPath, bool force) {
    struct stat out {}, in {};
    if (stat(outPath, &out) != 0) return {};
    if (fstat(csv, &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
        return shownPath(outPath) + ": is the CSV being converted; name another file for the table";
    if (!force && !holdsTable(layout, outPath, out))
        return shownPath(outPath) + ": not a table of " + std::to_string(layout.year.year) +
               ", left as it is (--force writes the table over it)";
    return {};
}

}  // namespace

bool convertCsv(int year, const char* csvPath, const TableBytesSink& add, const CsvOpened& opened) {
    Conversion c{shownInputPath(csvPath), tableLayout(year), {}, {}, {}, {}, {}, {}, 0};
    const int fd = openInputFile(csvPath);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot open: %s\n", c.shownName.c_str(), std::strerror(errno));
        return false;
    }
    const std::string refused = opened ? opened(c.layout, fd) : std::string();
    if (!refused.empty()) {
        close(fd);
        std::fprintf(stderr, "%s\n", refused.c_str());
        return false;
    }
    struct stat info {};
    fstat(fd, &info);
    const bool read = readCsv(c, fd, S_ISREG(info.st_mode) ? std::uint64_t(info.st_size) : 0);
    close(fd);
    if (!read) return false;

    // Sorting by key, then line, puts a repeated key's first row first.
    std::sort(c.placed.begin(), c.placed.end(), [](const Placed& a, const Placed& b) {
        return a.key != b.key ? a.key < b.key : a.line < b.line;
    });
    if (!checkDuplicates(c) || !checkPlaces(c)) return false;
    for (const Placed& p : c.placed)
        if (!add(c.records.data() + p.index * c.layout.recordSize, c.layout.recordSize)) return false;
    return true;
}

int runConvert(int year, const char* csvPath, const char* outPath, bool force) {
    WholeFileWriter writer;
    bool begun = false;
    const auto add = [&](const unsigned char* bytes, std::size_t size) {
        // Begun only once the whole file has been read and found sound, so
        // that a refused file leaves no trace at outPath.
        if (!begun && !beginWholeFile(writer, outPath)) return false;
        begun = true;
        return appendToWholeFile(writer, bytes, size);
    };
    const auto outputFree = [&](const TaxYearTable& layout, int csv) { return outputProblem(layout, csv, outPath, force); };
    const bool converted = convertCsv(year, csvPath, add, outputFree);
    return converted && begun && finishWholeFile(writer) ? 0 : dataSaysNoStatus;
}
