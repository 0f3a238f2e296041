// The pure comparison and formatNumber under Wine, with the KERNEL32 locale
// services the application uses, beside a bare snprintf; and the control
// updates of one refresh (list, status label, button) done in process on
// controls of the application's kinds and styles. Together they split one
// refresh round trip into the comparison, the controls and the message.
//
//   fw-bench-core-wine.exe TABLE_2023.bin   prints "NAME MEDIAN_NS" lines

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "compare/comparison_builder.h"
#include "compare/number_format.h"
#include "compare/state_table.h"
#include "ui/app_state.h"

namespace {

constexpr int batches = 31;
constexpr int callsPerBatch = 200;
constexpr int controlBatchSize = 4;   // one update of the controls takes milliseconds under Wine

double nowNs() {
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
double medianNs(Work work, int batchSize = callsPerBatch) {
    std::vector<double> perCall;
    for (int batch = 0; batch < batches; ++batch) {
        const double start = nowNs();
        for (int i = 0; i < batchSize; ++i) work(i);
        perCall.push_back((nowNs() - start) / batchSize);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

const unsigned char* mapFile(const wchar_t* path, std::uint64_t& size) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER length{};
    GetFileSizeEx(file, &length);
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);
    if (mapping == nullptr) return nullptr;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    size = std::uint64_t(length.QuadPart);
    return static_cast<const unsigned char*>(view);
}

int stateIndex(const char16_t* abbreviation) {
    for (std::size_t i = 0; i < stateCount; ++i)
        if (stateTable[i].abbreviation[0] == abbreviation[0] && stateTable[i].abbreviation[1] == abbreviation[1])
            return int(i);
    return -1;
}

volatile std::size_t sink;

struct Controls {
    HWND list;
    HWND label;
    HWND button;
};

Controls createControls() {
    INITCOMMONCONTROLSEX common{sizeof common, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    const HWND window = CreateWindowExW(0, L"STATIC", L"Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 580,
                                        nullptr, nullptr, nullptr, nullptr);
    Controls controls{};
    controls.list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                        LVS_SHOWSELALWAYS,
                                    16, 150, 754, 300, window, nullptr, nullptr, nullptr);
    SendMessageW(controls.list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < comparisonColumnCount; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 180;
        column.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(controls.list, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    controls.label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 16, 460, 754, 40, window, nullptr,
                                     nullptr, nullptr);
    controls.button = CreateWindowExW(0, L"BUTTON", L"Copy", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 16, 510, 100, 26,
                                      window, nullptr, nullptr, nullptr);
    return controls;
}

// The controls take the texts as LPWSTR but only read them.
wchar_t* wideText(const std::u16string& text) { return const_cast<wchar_t*>(asWide(text.c_str())); }

// The messages a refresh sends to the list for one successful comparison,
// in its order.
void updateList(const Controls& controls, const ComparisonView& view) {
    SendMessageW(controls.list, LVM_DELETEALLITEMS, 0, 0);
    for (int column = 0; column < comparisonColumnCount; ++column) {
        LVCOLUMNW title{};
        title.mask = LVCF_TEXT;
        title.pszText = wideText(view.columnTitles[column]);
        SendMessageW(controls.list, LVM_SETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&title));
    }
    for (int band = 0; band < bandCount; ++band)
        for (int column = 0; column < comparisonColumnCount; ++column) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = band;
            item.iSubItem = column;
            item.pszText = wideText(view.rows[band][column]);
            SendMessageW(controls.list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
}

void updateLabelAndButton(const Controls& controls, const ComparisonView& view) {
    EnableWindow(controls.button, FALSE);
    SetWindowTextW(controls.label, wideText(view.status));
    EnableWindow(controls.button, TRUE);
}

// Lets the new controls finish creating and painting before the timing, which
// then sees only what the updates do themselves; their painting is timed from
// the driver, against the real window.
void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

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
    const PlaceSelection placeA = validatePlace(stateIndex(u"CA"), u"");
    const PlaceSelection placeB = validatePlace(stateIndex(u"TX"), u"");

    const double comparison = medianNs([&](int) {
        sink = buildComparison(false, placeA, placeB, 0, table).comparisonText.size();
    });
    const double format = medianNs([&](int i) { sink = formatNumber(1234567.0 + i, 0).size(); });
    char text[80];
    const double snprintfFloor =
        medianNs([&](int i) { sink = std::size_t(std::snprintf(text, sizeof text, "%.0f", 1234567.0 + i)); });
    const Controls controls = createControls();
    const ComparisonView view = buildComparison(false, placeA, placeB, 0, table);
    pumpMessages();
    const double list = medianNs([&](int) { updateList(controls, view); }, controlBatchSize);
    const double labelAndButton = medianNs([&](int) { updateLabelAndButton(controls, view); }, controlBatchSize);
    std::printf("comparison %.0f\nformatNumber %.0f\nsnprintf %.0f\nlist %.0f\nlabel-button %.0f\n", comparison,
                format, snprintfFloor, list, labelAndButton);
    return 0;
}
