#include <mutex>
#include <string>

#include "data/table_bytes.h"
#include "data/table_file_map.h"
#include "data/tax_year_table.h"

static std::mutex pathsLock;
static std::string path2022;
static std::string path2023;

void useTaxYearTableFiles(const char* first, const char* second) {
    const std::lock_guard<std::mutex> hold(pathsLock);
    path2022 = first != nullptr ? first : "";
    path2023 = second != nullptr ? second : "";
}

void locateTableBytes(int year, const unsigned char*& data, std::uint64_t& size) {
    std::string path;
    {
        const std::lock_guard<std::mutex> hold(pathsLock);
        path = year == 2022 ? path2022 : path2023;
    }
    data = path.empty() ? nullptr : mapTableFile(path.c_str(), size);
    if (data == nullptr) size = 0;
}
