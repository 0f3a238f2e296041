#include "table_files.h"

#include <unistd.h>

#include <climits>
#include <deque>
#include <fstream>
#include <optional>

#include "data/table_file_map.h"

static constexpr char tableSourceFile[] = "/table-source.txt";
static constexpr char publishedSource[] = "published";

static TableOrigin originOf(const std::string& folder) {
    std::ifstream source(folder + tableSourceFile);
    std::string firstLine;
    std::getline(source, firstLine);
    return firstLine == publishedSource ? TableOrigin::published : TableOrigin::standIn;
}

// The descriptor refers to its year, so both stay here for the run; a
// deque, so that a year opened later moves none opened before.
struct OpenedTable {
    TaxYear year;
    std::optional<TaxYearTable> table;
};
static std::deque<OpenedTable> openedTables;

const TaxYearTable& openYearTable(const TaxYear& year, const std::string& folder) {
    for (const OpenedTable& opened : openedTables)
        if (opened.year.year == year.year) return *opened.table;
    OpenedTable& opened = openedTables.emplace_back(OpenedTable{year, std::nullopt});
    opened.year.origin = originOf(folder);
    opened.table.emplace(unloadedTable(opened.year));
    const std::string path = folder + "/" + tableFileName(year);
    std::uint64_t size = 0;
    const unsigned char* bytes = mapTableFile(path.c_str(), size);
    describeTableBytes(*opened.table, bytes, size);
    return *opened.table;
}

std::string defaultTableFolder() {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return {};
    std::string folder(path, std::size_t(length));
    folder.erase(folder.rfind('/') + 1);
    return folder + FW_TABLE_DIR_FROM_TOOL;
}
