#include "tables/table_source.h"

#include "output/plain_output.h"

std::string tableSourceJson(const TableSource& source) {
    return "{\"origin\": " + jsonString(source.origin) + ", \"file\": " + jsonString(source.file) +
           ", \"sha256\": " + (source.sha256.empty() ? "null" : jsonString(source.sha256)) + "}";
}
