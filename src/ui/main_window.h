#pragma once

#include <windows.h>

// Window procedure of the main window class.
LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
