#include "tray/tray_icon.h"

#include <algorithm>
#include <string_view>

#include "ui/clipboard_copy.h"
#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"

// Without NIM_SETVERSION the callback carries the icon id in wParam and the
// mouse message alone in lParam.
static_assert(sizeof(NOTIFYICONDATAW) == 976, "the full structure, with the balloon icon");

namespace {
constexpr UINT trayIconId = 1;

constexpr std::size_t tipCapacity = sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t);
static_assert(tipCapacity == 128);

enum TrayCommand : UINT { openCommand = 1, copyCommand = 2, exitCommand = 3 };

struct TrayMenuItem {
    TrayCommand command;
    const UiText& text;
};

constexpr TrayMenuItem trayMenuItems[] = {
    {openCommand, texts::openComparison},
    {copyCommand, texts::copyComparison},
    {exitCommand, texts::exit},
};
}

void updateTrayIcon(DWORD operation) {
    NOTIFYICONDATAW icon = {};
    icon.cbSize = sizeof icon;
    icon.hWnd = appState.mainWindow;
    icon.uID = trayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_TRAYNOTIFY;
    icon.hIcon = appState.smallIcon;
    // The last unit stays NUL whatever the tip's length.
    const std::u16string_view tip = inUiLanguage(texts::trayTip);
    std::copy_n(tip.data(), std::min(tip.size(), tipCapacity - 1), icon.szTip);

    const BOOL done = Shell_NotifyIconW(operation, &icon);
    if (operation == NIM_ADD) appState.trayIconPresent = done != FALSE;
    if (operation == NIM_DELETE) appState.trayIconPresent = false;
}

// Shows the main window (hidden or minimised) and brings it to the front.
static void restoreMainWindow() {
    ShowWindow(appState.mainWindow, SW_RESTORE);
    SetForegroundWindow(appState.mainWindow);
}

static HMENU buildTrayMenu() {
    const HMENU menu = CreatePopupMenu();
    for (const TrayMenuItem& item : trayMenuItems) {
        if (item.command == exitCommand) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        const UINT flags = item.command == copyCommand && appState.lastComparisonText.empty() ? MF_GRAYED : MF_STRING;
        AppendMenuW(menu, flags, item.command, asWide(inUiLanguage(item.text)));
    }
    return menu;
}

static void runTrayCommand(UINT command) {
    switch (command) {
    case openCommand:
        restoreMainWindow();
        break;
    case copyCommand:
        copyComparison();
        restoreMainWindow();
        break;
    case exitCommand:
        DestroyWindow(appState.mainWindow);
        break;
    default:
        break;
    }
}

static void showTrayMenu() {
    const HMENU menu = buildTrayMenu();
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    // Without being the foreground window, the menu would not close when the
    // user clicks elsewhere.
    SetForegroundWindow(appState.mainWindow);
    const UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y,
                                                          0, appState.mainWindow, nullptr));
    DestroyMenu(menu);
    // A message of our own after the menu makes the switch to the foreground
    // complete, so the menu opens again at the next click.
    PostMessageW(appState.mainWindow, WM_NULL, 0, 0);
    runTrayCommand(command);
}

LRESULT onTaskbarCreated() {
    updateTrayIcon(NIM_ADD);
    // The message also reaches us while our icon is still there (anyone may
    // broadcast it), and the add then fails on the icon that exists: put it
    // in anew rather than take it for gone and lose the hidden window's way back.
    if (!appState.trayIconPresent) {
        updateTrayIcon(NIM_DELETE);
        updateTrayIcon(NIM_ADD);
    }
    // With no icon to bring it back, a hidden window would be unreachable.
    if (!appState.trayIconPresent) restoreMainWindow();
    return 0;
}

LRESULT onTrayNotify(LPARAM mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONUP:
        restoreMainWindow();
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        showTrayMenu();
        break;
    default:
        break;
    }
    return 0;
}
