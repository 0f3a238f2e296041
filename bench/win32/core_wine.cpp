// The pure comparison and formatNumber under Wine, with the KERNEL32 locale
// services the application uses, beside a bare snprintf: the part of a
// keystroke that is the application's own logic.
//
//   fw-bench-core-wine.exe TABLE_2023.bin   prints "NAME MEDIAN_NS" lines

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "compare/comparison_builder.h"
#include "compare/number_format.h"
#include "compare/state_table.h"

namespace {

// An odd count, so after sorting the index 31 / 2 = 15 is the true middle, with 15 batches on
// either side.
constexpr int batches = 31;
// The two clock reads around a batch are shared out over its calls: with a 100 ns tick, one tick
// of error adds 0.5 ns to a call's mean.
constexpr int callsPerBatch = 200;

double nowNs() {
    // Queried once, on the first call and before that call reads the counter, so the query stays
    // outside the first timed span. A 10 MHz counter gives 100 ns per tick.
    static const double nsPerTick = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return 1e9 / double(frequency.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * nsPerTick;
}

// Median over batches of the mean time of one call within a batch.
template <typename Work>
double medianNs(Work work) {
    std::vector<double> perCall;
    for (int batch = 0; batch < batches; ++batch) {
        const double start = nowNs();
        for (int i = 0; i < callsPerBatch; ++i) work(i);
        perCall.push_back((nowNs() - start) / callsPerBatch);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

// Returns a read-only view that stays mapped until the process ends, or null. An empty file also
// gives null, since Windows refuses to map one.
const unsigned char* mapFile(const wchar_t* path, std::uint64_t& size) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER length{};
    GetFileSizeEx(file, &length);
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    if (mapping == nullptr) return nullptr;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // The view keeps the mapping alive after its handle is closed, just as the mapping kept the
    // file.
    CloseHandle(mapping);
    // Set even when the view is null, so callers must test the pointer, not the size.
    size = std::uint64_t(length.QuadPart);
    return static_cast<const unsigned char*>(view);
}

// A volatile store must happen, so the optimizer cannot drop the call whose result size is stored
// here.
volatile std::size_t sink;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: fw-bench-core-wine.exe TABLE_2023.bin\n", stderr);
        return 2;
    }
    std::uint64_t size = 0;
    const unsigned char* bytes = mapFile(argv[1], size);
    TaxYearTable table = unloadedTable(latestTaxYear());
    describeTableBytes(table, bytes, size);
    if (bytes == nullptr || table.recordCount == 0) {
        std::fputs("table unavailable\n", stderr);
        return 1;
    }
    const PlaceSelection placeA = validatePlace(stateListIndex(u"CA"), u"");
    const PlaceSelection placeB = validatePlace(stateListIndex(u"TX"), u"");

    const double comparison = medianNs([&](int) {
        sink = buildComparison(sameYearRequest(false, placeA, placeB, derivedMeasure(table), table))
                   .comparisonText.size();
    });
    const double format = medianNs([&](int i) { sink = formatNumber(1234567.0 + i, 0).size(); });
    char text[80];
    const double snprintfFloor =
        medianNs([&](int i) { sink = std::size_t(std::snprintf(text, sizeof text, "%.0f", 1234567.0 + i)); });
    std::printf("comparison %.0f\nformatNumber %.0f\nsnprintf %.0f\n", comparison, format, snprintfFloor);
    return 0;
}
