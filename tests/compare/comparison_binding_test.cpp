#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "ui/app_state.h"

#include <commctrl.h>

#include "ui/clipboard_copy.h"
#include "compare/comparison_builder.h"
#include "window_comparison.h"
#include "ui/comparison_refresh.h"
#include "locale/locale_state.h"
#include "locale/wide_text.h"
#include "ui/measure_list_choice.h"

// The controls the comparison reads and writes, in a window that is never
// shown. Window creation needs a display, which run_on_private_display.sh
// gives them.

namespace {

// This is an item number in the measure list, where the derived entry is item 0. It is not the
// index buildComparison takes; measureIndexOf converts it.
constexpr int countSelection = 1;   // N1
constexpr int oldestItem = 0;
// Only the latest year has a table in this executable.
const int latestItem = static_cast<int>(taxYears().size()) - 1;
const std::u16string copiedText = u"Comparison copied. Paste it into a spreadsheet or a note.";
const std::u16string copyFailedText = u"Could not copy. Close the other clipboard operation and try again.";

// The main window must exist before this is called, since it becomes the parent. In return,
// destroying the main window destroys the children with it.
HWND child(const wchar_t* className, DWORD style) {
    return CreateWindowExW(0, className, L"", WS_CHILD | style, 0, 0, 400, 300, appState.mainWindow, nullptr,
                           nullptr, nullptr);
}

std::u16string windowText(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return asUtf16(text);
}

// The row goes in the message parameter and the column in iSubItem. The zeroed buffer makes a
// failed read come back as empty text.
std::u16string cellText(int row, int column) {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(appState.comparisonList, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return asUtf16(text);
}

std::u16string columnTitle(int column) {
    wchar_t text[256] = {};
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_TEXT;
    lvColumn.pszText = text;
    lvColumn.cchTextMax = 256;
    SendMessageW(appState.comparisonList, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&lvColumn));
    return asUtf16(text);
}

int rowCount() { return static_cast<int>(SendMessageW(appState.comparisonList, LVM_GETITEMCOUNT, 0, 0)); }

// The scan is bounded by the size of the block, so a missing terminator cannot carry it past the
// end. The two bracketed markers make an unopened clipboard or unterminated text fail a comparison
// visibly, while a clipboard without Unicode text gives an empty string.
std::u16string clipboardText() {
    std::u16string text;
    if (!OpenClipboard(nullptr)) return u"<clipboard not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* units = static_cast<const char16_t*>(GlobalLock(data));
        const std::size_t capacity = GlobalSize(data) / sizeof(char16_t);
        std::size_t length = 0;
        while (length < capacity && units[length] != u'\0') ++length;
        text.assign(units, length);
        if (length == capacity) text += u"<no NUL>";
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void putOnClipboard(const std::u16string& text) {
    // The terminator is counted in: six letters of text need seven units, or 14 bytes.
    const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    OpenClipboard(nullptr);
    EmptyClipboard();
    // Once this succeeds the block belongs to the system, which is why it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

class ComparisonBinding : public testing::Test {
protected:
    void SetUp() override {
        // The list view class has to be registered before a window of that class can be created.
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        appState.mainWindow =
            CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        // A fatal failure here skips the test body but not TearDown, which therefore checks the
        // window for null.
        ASSERT_NE(appState.mainWindow, nullptr)
            << "no display to create windows on (run_on_private_display.sh gives one)";
        for (PlaceControls& place : appState.placeControls) {
            place.stateList = child(L"COMBOBOX", CBS_DROPDOWNLIST);
            place.zipEdit = child(L"EDIT", 0);
            for (const wchar_t* name : {L"Alabama", L"Alaska", L"Arizona", L"Arkansas", L"California"})
                SendMessageW(place.stateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        // The second list is filled up to item 50 so that item 42 can be selected; the first stops
        // at item 4, California. The filler text does no harm, because the titles the tests
        // expect, such as Texas, are not the item texts.
        for (int state = 5; state <= 50; ++state)
            SendMessageW(appState.placeControls[1].stateList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"state"));
        appState.yearList = child(L"COMBOBOX", CBS_DROPDOWNLIST);
        for (const TaxYear& year : taxYears())
            SendMessageW(appState.yearList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(asWide(yearText(year).c_str())));
        appState.measureList = child(L"COMBOBOX", CBS_DROPDOWNLIST);
        for (const wchar_t* measure : {L"derived", L"N1", L"MARS1"})
            SendMessageW(appState.measureList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(measure));
        appState.comparisonList = child(WC_LISTVIEWW, LVS_REPORT);
        for (int column = 0; column < 4; ++column) {
            LVCOLUMNW lvColumn{};
            lvColumn.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            lvColumn.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
            // Four different widths, 100 to 130, so that a refresh that reset or swapped columns
            // would show.
            lvColumn.cx = 100 + 10 * column;
            lvColumn.pszText = const_cast<wchar_t*>(L" ");
            SendMessageW(appState.comparisonList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&lvColumn));
        }
        appState.statusLabel = child(L"STATIC", 0);
        appState.copyButton = child(L"BUTTON", BS_PUSHBUTTON);
        select(4, u"", 42, u"", latestItem, countSelection);
        // Set last, because refreshComparison does nothing until this is true.
        appState.controlsReady = true;
    }

    void TearDown() override {
        if (appState.mainWindow != nullptr) DestroyWindow(appState.mainWindow);
        appState.mainWindow = nullptr;
        appState.controlsReady = false;
        localeState.spanishUi = false;
        appState.lastComparisonText.clear();
    }

    // This only sets the controls. The test calls refreshComparison afterwards to bring the list
    // and status in line with them. An empty ZIP stands for the whole state.
    static void select(int stateA, const std::u16string& zipA, int stateB, const std::u16string& zipB, int year,
                       int measure) {
        SendMessageW(appState.placeControls[0].stateList, CB_SETCURSEL, static_cast<WPARAM>(stateA), 0);
        SetWindowTextW(appState.placeControls[0].zipEdit, asWide(zipA.c_str()));
        SendMessageW(appState.placeControls[1].stateList, CB_SETCURSEL, static_cast<WPARAM>(stateB), 0);
        SetWindowTextW(appState.placeControls[1].zipEdit, asWide(zipB.c_str()));
        SendMessageW(appState.yearList, CB_SETCURSEL, static_cast<WPARAM>(year), 0);
        SendMessageW(appState.measureList, CB_SETCURSEL, static_cast<WPARAM>(measure), 0);
    }
};

TEST_F(ComparisonBinding, DoesNothingBeforeTheControlsAreReady) {
    appState.controlsReady = false;
    SetWindowTextW(appState.statusLabel, L"untouched");
    appState.lastComparisonText = u"kept";
    refreshComparison();
    EXPECT_EQ(windowText(appState.statusLabel), u"untouched");
    EXPECT_EQ(appState.lastComparisonText, u"kept");
    EXPECT_EQ(columnTitle(1), u" ");
}

TEST_F(ComparisonBinding, WritesTheListStatusTextAndCopyButton) {
    refreshComparison();
    const PlaceSelection california = validatePlace(4, u"");
    const PlaceSelection texas = validatePlace(42, u"");
    const ComparisonView expected = windowComparison(false, california, texas, countSelection - 1, taxYearTable(latestTaxYear().year));
    ASSERT_TRUE(expected.copyEnabled);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(columnTitle(column), expected.columnTitles[column]);
    ASSERT_EQ(rowCount(), 6);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_EQ(cellText(row, column), expected.rows[row][column]);
    EXPECT_EQ(cellText(5, 3), u"3,000");
    EXPECT_EQ(windowText(appState.statusLabel), expected.status);
    EXPECT_EQ(appState.lastComparisonText, expected.comparisonText);
    EXPECT_TRUE(IsWindowEnabled(appState.copyButton));
    // Only the titles changed; the widths are still those the columns were made with.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(SendMessageW(appState.comparisonList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0),
                  100 + 10 * column);
}

// Every outcome without rows empties what a success left behind.
TEST_F(ComparisonBinding, ClearsTheLastSuccessOnEveryOtherOutcome) {
    // An invalid ZIP or a year without a table leaves the list empty, while a valid ZIP without
    // records keeps six rows. An invalid place is titled with its letter, the others with their
    // name.
    const struct {
        const char* why;
        int stateB;
        std::u16string zipB;
        int year;
        int rows;
        std::u16string titleB;
        std::u16string status;
    } cases[] = {
        {"invalidZip", 42, u"9021", latestItem, 0, u"B",
         u"Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved."},
        {"unavailableYear", 42, u"", oldestItem, 0, u"Texas", u"The selected data table is unavailable."},
        {"noRecordsForB", 42, u"75001", latestItem, 6, u"TX 75001", u"No published rows for B. Check the ZIP and its state."},
    };
    for (const auto& c : cases) {
        // Each turn starts from a fresh success, and the assertion below proves there was
        // something to clear.
        select(4, u"", 42, u"", latestItem, countSelection);
        refreshComparison();
        ASSERT_FALSE(appState.lastComparisonText.empty());
        select(4, u"", c.stateB, c.zipB, c.year, countSelection);
        refreshComparison();
        EXPECT_EQ(rowCount(), c.rows) << c.why;
        EXPECT_EQ(columnTitle(1), u"California") << c.why;
        EXPECT_EQ(columnTitle(2), c.titleB) << c.why;
        EXPECT_EQ(windowText(appState.statusLabel), c.status) << c.why;
        EXPECT_TRUE(appState.lastComparisonText.empty()) << c.why;
        EXPECT_FALSE(IsWindowEnabled(appState.copyButton)) << c.why;
    }
}

// Outcomes in turn, each the same as the one before or not: the status, the
// stored text and the Copy button always show the latest.
TEST_F(ComparisonBinding, StatusAndCopyFollowEachOutcomeInTurn) {
    const struct {
        const char* why;
        std::u16string zipB;
        bool success;
    } steps[] = {
        {"success", u"", true},
        {"success again", u"", true},
        {"invalid", u"9021", false},
        {"invalid again", u"902", false},
        {"success after invalid", u"", true},
    };
    for (const auto& step : steps) {
        select(4, u"", 42, step.zipB, latestItem, countSelection);
        refreshComparison();
        const ComparisonView expected = windowComparison(false, validatePlace(4, u""), validatePlace(42, step.zipB),
                                                         countSelection - 1, taxYearTable(latestTaxYear().year));
        EXPECT_EQ(windowText(appState.statusLabel), expected.status) << step.why;
        EXPECT_EQ(appState.lastComparisonText, expected.comparisonText) << step.why;
        EXPECT_EQ(IsWindowEnabled(appState.copyButton) != FALSE, step.success) << step.why;
    }
}

TEST_F(ComparisonBinding, CopyPutsTheStoredTextOnTheClipboard) {
    refreshComparison();
    for (bool spanish : {false, true}) {
        localeState.spanishUi = spanish;
        putOnClipboard(u"before");
        copyComparison();
        EXPECT_EQ(clipboardText(), appState.lastComparisonText);
        EXPECT_EQ(windowText(appState.statusLabel),
                  spanish ? u"Comparaci\u00F3n copiada. P\u00E9guela en una hoja de c\u00E1lculo o una nota." : copiedText);
    }
}

TEST_F(ComparisonBinding, CopyOfNothingTouchesNothing) {
    putOnClipboard(u"before");
    SetWindowTextW(appState.statusLabel, L"untouched");
    appState.lastComparisonText.clear();
    copyComparison();
    EXPECT_EQ(clipboardText(), u"before");
    EXPECT_EQ(windowText(appState.statusLabel), u"untouched");
}

// The clipboard can be open for one window at a time. A second thread holds it through its own
// window, which that same thread must also destroy.
TEST_F(ComparisonBinding, CopyWhileAnotherHoldsTheClipboardFails) {
    refreshComparison();
    putOnClipboard(u"before");
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        OpenClipboard(owner);
        SetEvent(opened);
        WaitForSingleObject(release, INFINITE);
        CloseClipboard();
        DestroyWindow(owner);
    });
    // Without this wait the copy could run before the other thread has opened the clipboard, and
    // succeed.
    WaitForSingleObject(opened, INFINITE);
    copyComparison();
    // The release must precede the join, because the thread waits without a limit. The clipboard
    // can be read again only after the join.
    SetEvent(release);
    holder.join();
    CloseHandle(opened);
    CloseHandle(release);
    EXPECT_EQ(windowText(appState.statusLabel), copyFailedText);
    EXPECT_EQ(clipboardText(), u"before");
}

}  // namespace
