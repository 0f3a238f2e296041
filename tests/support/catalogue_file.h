#pragma once

// The measure catalogues as the checked-in files tests/data/catalogues/YEAR.tsv
// hold them: one line per entry, position, code and description separated by
// tabs, in UTF-8. Tests hold the application's catalogues to these files and
// build their fixtures from them, so a slip in the catalogue code cannot
// carry over into what it is checked against.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

struct CatalogueFileEntry {
    std::u16string code;
    std::u16string description;
};

// Appends the UTF-16 form of UTF-8 text of the Basic Multilingual Plane,
// which is all the descriptions use; false on anything else.
inline bool appendUtf16(std::u16string& out, const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t extra = lead < 0x80 ? 0 : lead >> 5 == 0x6 ? 1 : lead >> 4 == 0xE ? 2 : 3;
        if (extra == 3 || i + extra >= utf8.size()) return false;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if (next >> 6 != 0x2) return false;
            c = c << 6 | (next & 0x3F);
        }
        out += char16_t(c);
        i += extra + 1;
    }
    return true;
}

// The year's entries in position order; a missing or malformed file fails
// the calling test and gives what was read before the fault.
inline std::vector<CatalogueFileEntry> readCatalogueFile(int year) {
    const std::string path = FW_CATALOGUE_DIR "/" + std::to_string(year) + ".tsv";
    std::vector<CatalogueFileEntry> entries;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return entries;
    }
    std::string text;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
    std::fclose(file);

    for (std::size_t start = 0, line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string row = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab1 = row.find('\t');
        const std::size_t tab2 = tab1 == std::string::npos ? tab1 : row.find('\t', tab1 + 1);
        CatalogueFileEntry entry;
        if (tab2 == std::string::npos || row.find('\t', tab2 + 1) != std::string::npos ||
            row.substr(0, tab1) != std::to_string(entries.size()) ||
            !appendUtf16(entry.code, row.substr(tab1 + 1, tab2 - tab1 - 1)) ||
            !appendUtf16(entry.description, row.substr(tab2 + 1))) {
            ADD_FAILURE() << path << ":" << line << ": not position, code and description of entry "
                          << entries.size();
            return entries;
        }
        entries.push_back(entry);
    }
    return entries;
}
