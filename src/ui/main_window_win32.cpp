#include "ui/main_window.h"

#include "ui/clipboard_copy.h"
#include "ui/comparison_refresh.h"
#include "data/tax_year_table.h"
#include "locale/language.h"
#include "tray/tray_icon.h"
#include "ui/app_state.h"
#include "ui/controls.h"
#include "ui/header_band.h"
#include "ui/measure_list_choice.h"
#include "ui/window_layout.h"

static LRESULT onCreate(HWND window) {
    appState.mainWindow = window;
    createControls();
    updateTrayIcon(NIM_ADD);
    SetTimer(window, clockTimerId, clockTimerPeriodMs, nullptr);
    return 0;
}

static LRESULT onDestroy(HWND window) {
    // Tearing the controls down sends notifications that must not refresh.
    appState.controlsReady = false;
    KillTimer(window, clockTimerId);
    updateTrayIcon(NIM_DELETE);
    PostQuitMessage(0);
    return 0;
}

static LRESULT onPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    paintHeaderBand(dc);
    EndPaint(window, &paint);
    return 0;
}

// Hidden while the notification-area icon can bring the window back.
static LRESULT onCloseRequest(HWND window) {
    if (appState.trayIconPresent) {
        ShowWindow(window, SW_HIDE);
    } else {
        DestroyWindow(window);
    }
    return 0;
}

static LRESULT onClockChange() {
    updateClockLabel();
    return 0;
}

// Any system setting may have moved language or regional format, so wParam
// and lParam are not examined.
static LRESULT onSettingChange(HWND window) {
    if (appState.controlsReady) {
        detectLanguage();
        applyLanguageLabels();
        // Rebuilt for item 0's language; the choice is kept by position.
        const LRESULT selected = SendMessageW(appState.measureList, CB_GETCURSEL, 0, 0);
        fillMeasureList(nullptr);
        SendMessageW(appState.measureList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        refreshComparison();
        updateTrayIcon(NIM_MODIFY);
        InvalidateRect(window, nullptr, TRUE);
    }
    updateClockLabel();
    return 0;
}

// The code is read from the catalogue the list was last filled from, the
// previous year's, since the year list already shows the new one.
static void onYearChange(HWND window) {
    const LRESULT selected = SendMessageW(appState.measureList, CB_GETCURSEL, 0, 0);
    const TaxYearTable& previous = taxYearTable(appState.tableYear);
    fillMeasureList(measureCodeOfItem(previous.measures, previous.measureCount, selected));
    refreshComparison();
    // The subtitle marks a table that is not published; only a change of origin changes it.
    if (taxYearTable(appState.tableYear).year.origin != previous.year.origin) repaintHeaderBand(window);
}

static void dispatchCommand(HWND window, int id, int code) {
    switch (id) {
    case stateListAId:
    case stateListBId:
    case measureListId:
        if (code == CBN_SELCHANGE) refreshComparison();
        break;
    case zipEditAId:
    case zipEditBId:
        if (code == EN_CHANGE) refreshComparison();
        break;
    case yearListId:
        if (code == CBN_SELCHANGE) onYearChange(window);
        break;
    case copyButtonId:
        copyComparison();
        break;
    case hideButtonId:
        SendMessageW(window, WM_CLOSE, 0, 0);
        break;
    case exitButtonId:
        DestroyWindow(window);
        break;
    default:
        break;
    }
}

static LRESULT onCommand(HWND window, WPARAM wParam) {
    if (appState.controlsReady) dispatchCommand(window, LOWORD(wParam), HIWORD(wParam));
    return 0;
}

static LRESULT onCtlColorStatic(HDC dc) {
    SetBkColor(dc, backgroundColour);
    SetTextColor(dc, textColour);
    return reinterpret_cast<LRESULT>(appState.backgroundBrush);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered id can take any value, so it is tested before the switch.
    if (appState.taskbarCreatedMessage != 0 && message == appState.taskbarCreatedMessage) return onTaskbarCreated();

    switch (message) {
    case WM_CREATE: return onCreate(window);
    case WM_DESTROY: return onDestroy(window);
    case WM_PAINT: return onPaint(window);
    case WM_CLOSE: return onCloseRequest(window);
    case WM_SETTINGCHANGE: return onSettingChange(window);
    case WM_TIMECHANGE: return onClockChange();
    case WM_COMMAND: return onCommand(window, wParam);
    case WM_TIMER: return onClockChange();
    case WM_CTLCOLORSTATIC: return onCtlColorStatic(reinterpret_cast<HDC>(wParam));
    case WM_TRAYNOTIFY: return onTrayNotify(lParam);
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
