#pragma once

#include <windows.h>
#include <shellapi.h>

// Callback message of the notification-area icon.
inline constexpr UINT WM_TRAYNOTIFY = WM_APP + 20;
static_assert(WM_TRAYNOTIFY == 32788);

// NIM_ADD, NIM_MODIFY or NIM_DELETE of the one icon, with the tip of the
// current language; keeps appState.trayIconPresent.
void updateTrayIcon(DWORD operation);

// Handlers the main window procedure passes on; each returns 0 to it.
LRESULT onTaskbarCreated();
LRESULT onTrayNotify(LPARAM mouseMessage);
