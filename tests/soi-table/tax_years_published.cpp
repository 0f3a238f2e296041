// The years table of a test build of the table tool whose published files
// are the small ones that make_published_files.py writes: the built-in
// years with those files' sizes, checksums and rows, linked in place of the
// library's taxYears(). The oldest year keeps its size unknown, as a year
// whose size is learned from the file that matches.
#include <vector>

#include "data/tax_years.h"
#include "published_files.h"

// A build that counts rows the file does not have, as a converter that
// dropped some would leave them missing.
#ifndef FW_TEST_ROWS_MORE
#define FW_TEST_ROWS_MORE 0
#endif

struct TestPublishedFile {
    int year;
    std::uint64_t size;
    const char* sha256;
    std::uint64_t dataRows;
};

std::span<const TaxYear> taxYears() {
    static const std::vector<TaxYear> years = [] {
        static constexpr TestPublishedFile files[] = {FW_TEST_PUBLISHED_FILES};
        std::vector<TaxYear> all(builtInTaxYears().begin(), builtInTaxYears().end());
        for (TaxYear& year : all)
            for (const TestPublishedFile& file : files)
                if (file.year == year.year)
                    year.published = {&year == &all.front() ? 0 : file.size, file.sha256,
                                      file.dataRows + (&year == &all.back() ? FW_TEST_ROWS_MORE : 0)};
        return all;
    }();
    return years;
}
