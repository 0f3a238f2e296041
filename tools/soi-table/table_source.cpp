#include "table_source.h"

#include "plain_output.h"

std::string tableSourceJson(TableOrigin origin, const std::string& file, const std::string& sha256) {
    return std::string("{\"origin\": \"") + (origin == TableOrigin::published ? "published" : "stand-in") +
           "\", \"file\": " + jsonString(file) + ", \"sha256\": " + (sha256.empty() ? "null" : jsonString(sha256)) +
           "}";
}
