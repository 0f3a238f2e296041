#pragma once

// What a run of one of the project's command-line tools left behind.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
