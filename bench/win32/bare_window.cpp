// The least a Win32 window program of this toolchain does before it shows a
// text: one class, one window of the application's client size, one static
// label under the status label's id with its text set during creation, and
// the message loop. The benchmarks launch it beside Fernwhistle.exe in the
// same prefix, so what they show is what the application adds.

#include <windows.h>

#include "measured_window.h"
#include "ui/window_layout.h"

static constexpr wchar_t bareClassName[] = L"Fernwhistle.BareWindow";

static LRESULT onCreate(HWND window) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    CreateWindowExW(0, L"STATIC", L"Ready.", WS_CHILD | WS_VISIBLE, 16, 500, 600, 20, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(statusLabelId)), instance, nullptr);
    return 0;
}

// The measurement driver ends both programs the same way: the exit button's command.
static LRESULT onCommand(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == exitButtonId) DestroyWindow(window);
    return 0;
}

static LRESULT onDestroy() {
    PostQuitMessage(0);
    return 0;
}

static LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return onCreate(window);
    case WM_COMMAND: return onCommand(window, wParam);
    case WM_DESTROY: return onDestroy();
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const HWND window = createMeasuredWindow(instance, bareWindowProc, bareClassName, L"Bare window",
                                             reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
