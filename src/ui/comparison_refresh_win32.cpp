#include "ui/comparison_refresh.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

#include "compare/comparison_builder.h"
#include "locale/locale_state.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"
#include "ui/measure_list_choice.h"
#include "ui/place_reading.h"

namespace {

constexpr int cellTextCapacity = 256;

// A control whose painting is held back while the refresh rewrites it.
struct HeldPainting {
    HWND control;
    bool pending;   // it already had something to paint
};

}  // namespace

static int selectedIndex(HWND comboBox) { return static_cast<int>(SendMessageW(comboBox, CB_GETCURSEL, 0, 0)); }

static HWND listHeader() { return reinterpret_cast<HWND>(SendMessageW(appState.comparisonList, LVM_GETHEADER, 0, 0)); }

static int rowCount() { return static_cast<int>(SendMessageW(appState.comparisonList, LVM_GETITEMCOUNT, 0, 0)); }

static std::u16string columnTitle(int column) {
    char16_t text[cellTextCapacity] = {};
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_TEXT;
    lvColumn.pszText = asWide(text);
    lvColumn.cchTextMax = cellTextCapacity;
    SendMessageW(appState.comparisonList, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&lvColumn));
    return text;
}

static std::u16string cellText(int row, int column) {
    char16_t text[cellTextCapacity] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = asWide(text);
    item.cchTextMax = cellTextCapacity;
    SendMessageW(appState.comparisonList, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

using ColumnFlags = std::array<bool, comparisonColumnCount>;

static ColumnFlags titlesChanging(const ComparisonView& view) {
    ColumnFlags changing{};
    for (int column = 0; column < comparisonColumnCount; ++column)
        changing[column] = columnTitle(column) != view.columnTitles[column];
    return changing;
}

static bool rowsShown(const ComparisonView& view) {
    const int rows = rowCount();
    if (rows != (view.hasRows ? bandCount : 0)) return false;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < comparisonColumnCount; ++column)
            if (cellText(row, column) != view.rows[row][column]) return false;
    return true;
}

// The band of the list that its rows cover, from the first to the last.
static RECT rowsArea() {
    RECT area{};
    const int rows = rowCount();
    if (rows == 0) return area;
    RECT last{};
    area.left = last.left = LVIR_BOUNDS;
    SendMessageW(appState.comparisonList, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&area));
    SendMessageW(appState.comparisonList, LVM_GETITEMRECT, static_cast<WPARAM>(rows - 1),
                 reinterpret_cast<LPARAM>(&last));
    UnionRect(&area, &area, &last);
    return area;
}

static bool hasSomethingToPaint(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

static HeldPainting holdPainting(HWND control) {
    // Turning redrawing off validates what was waiting to be painted.
    const HeldPainting held = {control, hasSomethingToPaint(control)};
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    return held;
}

// The list view invalidates all of itself and of its header when its
// redrawing comes back on. Painted again are only the band where rows were or
// are, or the whole list when it has the focus, which it draws where the rows
// were; and of the header only the titles that changed, since under Wine
// each title painted costs about as much as all six rows.
static void resumeListPainting(const HeldPainting& list, bool rowsChange, const RECT& rowsChanged, HWND header,
                               bool headerPending, const ColumnFlags& titlesChange) {
    SendMessageW(list.control, WM_SETREDRAW, TRUE, 0);
    ValidateRect(list.control, nullptr);
    if (list.pending || (rowsChange && GetFocus() == list.control))
        InvalidateRect(list.control, nullptr, TRUE);
    else if (rowsChange)
        InvalidateRect(list.control, &rowsChanged, TRUE);
    if (headerPending) {
        InvalidateRect(header, nullptr, TRUE);
        return;
    }
    for (int column = 0; column < comparisonColumnCount; ++column) {
        if (!titlesChange[column]) continue;
        RECT title{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&title));
        InvalidateRect(header, &title, TRUE);
    }
}

// Only the text changes: widths and alignment stay as the columns were made.
static void setColumnTitle(int column, const std::u16string& title) {
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_TEXT;
    lvColumn.pszText = const_cast<wchar_t*>(asWide(title.c_str()));
    SendMessageW(appState.comparisonList, LVM_SETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&lvColumn));
}

static void insertRow(int rowIndex, const ComparisonRow& row) {
    for (int column = 0; column < comparisonColumnCount; ++column) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = rowIndex;
        item.iSubItem = column;
        item.pszText = const_cast<wchar_t*>(asWide(row[column].c_str()));
        SendMessageW(appState.comparisonList, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0,
                     reinterpret_cast<LPARAM>(&item));
    }
}

// Disabling the button that holds the keyboard focus leaves the focus on no
// window at all, where Tab and the keys do nothing until a click.
static void keepFocusNearCopy() {
    const HWND copy = appState.copyButton;
    if (IsWindowEnabled(copy))
        SetFocus(copy);
    else if (const HWND next = GetNextDlgTabItem(appState.mainWindow, copy, FALSE))
        SetFocus(next);
}

void refreshComparison() {
    if (!appState.controlsReady) return;
    const TaxYear& year = taxYearAt(selectedIndex(appState.yearList));
    const TaxYearTable& table = taxYearTable(year.year);
    const AnalysisMeasure measure = measureOfItem(table, selectedIndex(appState.measureList));
    const ComparisonView view =
        buildComparison(sameYearRequest(localeState.spanishUi, readPlace(appState.placeControls[0]),
                                        readPlace(appState.placeControls[1]), measure, table));

    // What changes is known before anything is written, so that each control
    // paints once afterwards, and only where it changed. The list is rebuilt
    // with its redrawing off. The status label and the Copy button paint as
    // they are written, so they are written only when they change, which
    // costs less than holding their painting back.
    // The header is not held back: the list lays it out again with its rows,
    // and what of it paints again is decided with the list's painting.
    const HWND copy = appState.copyButton;
    const bool copyHadFocus = GetFocus() == copy;
    const bool rowsChange = !rowsShown(view);
    const ColumnFlags titlesChange = titlesChanging(view);
    RECT rowsChanged = rowsArea();
    const HWND header = listHeader();
    const bool headerPending = hasSomethingToPaint(header);
    const HeldPainting list = holdPainting(appState.comparisonList);

    SendMessageW(appState.comparisonList, LVM_DELETEALLITEMS, 0, 0);
    for (int column = 0; column < comparisonColumnCount; ++column) setColumnTitle(column, view.columnTitles[column]);
    if (view.hasRows)
        for (int band = 0; band < bandCount; ++band) insertRow(band, view.rows[band]);
    const RECT newRows = rowsArea();
    UnionRect(&rowsChanged, &rowsChanged, &newRows);
    resumeListPainting(list, rowsChange, rowsChanged, header, headerPending, titlesChange);

    if (readWindowText(appState.statusLabel) != view.status)
        SetWindowTextW(appState.statusLabel, asWide(view.status.c_str()));
    appState.lastComparisonText = view.copyEnabled ? view.comparisonText : std::u16string();
    appState.lastComparisonValues = view.values;
    appState.lastCellForm = view.cellForm;
    if ((IsWindowEnabled(copy) != FALSE) != view.copyEnabled) EnableWindow(copy, view.copyEnabled);
    if (copyHadFocus) keepFocusNearCopy();
}
