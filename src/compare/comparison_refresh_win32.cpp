#include "compare/comparison_refresh.h"

// windows.h, which commctrl.h needs first, comes with the state record.
#include "ui/app_state.h"

#include <commctrl.h>

#include "compare/comparison_builder.h"
#include "compare/place_reading.h"

static int selectedIndex(HWND comboBox) { return static_cast<int>(SendMessageW(comboBox, CB_GETCURSEL, 0, 0)); }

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

void refreshComparison() {
    if (!appState.controlsReady) return;
    const PlaceSelection placeA = readPlace(appState.placeControls[0]);
    const PlaceSelection placeB = readPlace(appState.placeControls[1]);
    const TaxYear& year = taxYearAt(selectedIndex(appState.yearList));
    const int measureSelection = selectedIndex(appState.measureList);
    const ComparisonView view =
        buildComparison(appState.spanishUi, placeA, placeB, measureSelection, taxYearTable(year.year));

    SendMessageW(appState.comparisonList, LVM_DELETEALLITEMS, 0, 0);
    appState.lastComparisonText.clear();
    EnableWindow(appState.copyButton, FALSE);
    for (int column = 0; column < comparisonColumnCount; ++column) setColumnTitle(column, view.columnTitles[column]);
    if (view.hasRows)
        for (int band = 0; band < bandCount; ++band) insertRow(band, view.rows[band]);
    SetWindowTextW(appState.statusLabel, asWide(view.status.c_str()));
    if (view.copyEnabled) {
        appState.lastComparisonText = view.comparisonText;
        EnableWindow(appState.copyButton, TRUE);
    }
}
