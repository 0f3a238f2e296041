/*
 * Keeps a path for each year and maps the file at that path when the year's table bytes are asked
 * for.
 */
#include <map>
#include <mutex>
#include <string>

#include "data/table_bytes.h"
#include "data/table_file_map.h"
#include "data/tax_year_table.h"

static std::mutex pathsLock;
static std::map<int, std::string> pathsByYear;

void useTaxYearTableFile(int year, const char* path) {
    const std::lock_guard<std::mutex> hold(pathsLock);
    // A null path is stored as empty, which locateTableBytes treats like a year never named.
    pathsByYear[year] = path != nullptr ? path : "";
}

void locateTableBytes(const TaxYear& year, const unsigned char*& data, std::uint64_t& size) {
    std::string path;
    {
        // The path is copied out so that the lock is not held during file access.
        const std::lock_guard<std::mutex> hold(pathsLock);
        const auto named = pathsByYear.find(year.year);
        if (named != pathsByYear.end()) path = named->second;
    }
    const MappedTableFile mapped = path.empty() ? MappedTableFile{} : mapTableFile(path.c_str());
    data = mapped.bytes;
    size = mapped.size;
}
