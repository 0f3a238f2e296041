/*
 * Locates, maps and describes the yearly table files. The years are written into several functions
 * here, which must change together when one is added.
 */
#include "year_tables.h"

#include <unistd.h>

#include <climits>

#include "data/table_file_map.h"
#include "table_layout.h"

int latestTableYear() { return 2023; }

std::string tableYearsText() { return "2022 or 2023"; }

TaxYearTable openYearTable(int year, const std::string& folder) {
    TaxYearTable table = tableLayout(year);
    const std::string path = folder + "/soi" + std::to_string(year) + ".bin";
    std::uint64_t size = 0;
    const unsigned char* bytes = mapTableFile(path.c_str(), size);
    describeTableBytes(table, bytes, size);
    return table;
}

// Any year but 2023 gives 0, so the caller must have checked it.
int comparisonYearIndex(int year) { return year == 2023 ? 1 : 0; }

std::string defaultTableFolder() {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return {};
    // readlink adds no terminator, so its length sets the end.
    std::string folder(path, std::size_t(length));
    // Keeps the final slash, to which the relative folder is joined.
    folder.erase(folder.rfind('/') + 1);
    return folder + FW_TABLE_DIR_FROM_TOOL;
}
