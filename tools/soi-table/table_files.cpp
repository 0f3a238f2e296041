#include "table_files.h"

#include <unistd.h>

#include <climits>

const TaxYearTable& openYearTable(const TaxYear& year, const std::string& folder) {
    const std::string path = folder + "/" + tableFileName(year);
    useTaxYearTableFile(year.year, path.c_str());
    return taxYearTable(year.year);
}

std::string defaultTableFolder() {
    char path[PATH_MAX + 1] = {};
    const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0) return {};
    std::string folder(path, std::size_t(length));
    folder.erase(folder.rfind('/') + 1);
    return folder + FW_TABLE_DIR_FROM_TOOL;
}
