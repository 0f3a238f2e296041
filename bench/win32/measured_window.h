#pragma once

// The top-level window of the programs the benchmarks set beside the
// application: its class, style and client size.

#include <windows.h>

#include "ui/window_layout.h"

inline constexpr DWORD measuredWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// Registers the class and creates the window, not yet shown; null when either fails.
inline HWND createMeasuredWindow(HINSTANCE instance, WNDPROC procedure, const wchar_t* className,
                                 const wchar_t* title, HBRUSH background) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    if (RegisterClassW(&windowClass) == 0) return nullptr;

    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, measuredWindowStyle, FALSE);
    return CreateWindowExW(0, className, title, measuredWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
}
