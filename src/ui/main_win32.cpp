#include <windows.h>
#include <commctrl.h>

#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"
#include "ui/header_band.h"
#include "ui/icon_resources.h"
#include "ui/main_window.h"
#include "ui/window_layout.h"

namespace {
constexpr int exitNormal = 0;
constexpr int exitStartFailed = 1;

constexpr DWORD mainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
static_assert(mainWindowStyle == 0x02CA0000);
static_assert(sizeof(INITCOMMONCONTROLSEX) == 8);
static_assert(sizeof(LocaleState::formattingLocale) / sizeof(char16_t) == LOCALE_NAME_MAX_LENGTH &&
              LOCALE_NAME_MAX_LENGTH == 85);

// The member pointer lets one table drive both the creation and the deletion of the fonts, so a
// new font needs only a new entry.
struct FontDef {
    HFONT AppState::*field;
    int height;
    int weight;
    const wchar_t* face;
};

// In creation order, which is also the order of deletion. Under Wine,
// tools/wine-env.sh substitutes a font of the same width for each face.
constexpr FontDef fontDefs[] = {
    {&AppState::bodyFont, -16, FW_NORMAL, L"Segoe UI"},
    {&AppState::smallFont, -15, FW_NORMAL, L"Segoe UI"},
    {&AppState::labelFont, -17, FW_SEMIBOLD, L"Segoe UI"},
    {&AppState::titleFont, -34, FW_SEMIBOLD, L"Georgia"},
};
}

// Negative heights ask for the character height, not the cell height.
static void createFonts() {
    for (const FontDef& def : fontDefs) {
        appState.*def.field = CreateFontW(def.height, 0, 0, 0, def.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, def.face);
    }
}

// Run after the message loop, when nothing paints with these objects any more. largeIcon and
// smallIcon are left out because LoadIconW and LR_SHARED give shared icons, which must not be
// destroyed; headerIcon is loaded without LR_SHARED and so belongs to the program.
static void deleteDrawingResources() {
    for (const FontDef& def : fontDefs) DeleteObject(appState.*def.field);
    DeleteObject(appState.backgroundBrush);
    DestroyIcon(appState.headerIcon);
}

// LoadIconW gives the system's large-icon size, which the header band would
// stretch; the band's own size is in the group too.
static void loadIcons() {
    appState.largeIcon = LoadIconW(appState.appInstance, MAKEINTRESOURCEW(FW_APPLICATION_ICON_ID));
    appState.headerIcon = static_cast<HICON>(LoadImageW(appState.appInstance, MAKEINTRESOURCEW(FW_APPLICATION_ICON_ID),
                                                        IMAGE_ICON, headerIconSize, headerIconSize, LR_DEFAULTCOLOR));
    appState.smallIcon = static_cast<HICON>(LoadImageW(appState.appInstance, MAKEINTRESOURCEW(FW_TRAY_ICON_ID),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

static ATOM registerMainWindowClass() {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = appState.appInstance;
    windowClass.hIcon = appState.largeIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = appState.backgroundBrush;
    windowClass.lpszClassName = mainWindowClassName;
    return RegisterClassW(&windowClass);
}

static HWND createMainWindow() {
    // The client size grows by caption and border. The adjusted left and top are negative, so the
    // outer size is a difference of edges, not just right and bottom.
    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, mainWindowStyle, FALSE);
    return CreateWindowExW(0, mainWindowClassName, asWide(texts::productName), mainWindowStyle, CW_USEDEFAULT,
                           CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           appState.appInstance, nullptr);
}

// Every message goes through the dialog keyboard handling, so Tab walks the
// controls in creation order although this is a plain overlapped window.
static void runMessageLoop(HWND window) {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; the comparison with 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Libraries loaded later come from the system directory only, never from
    // the directory the executable was started in.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    // SW_RESTORE also shows a window that its close button has hidden, so starting the program
    // again brings it back.
    if (const HWND running = FindWindowW(mainWindowClassName, nullptr)) {
        ShowWindow(running, SW_RESTORE);
        SetForegroundWindow(running);
        return exitNormal;
    }

    detectLanguage();
    appState.appInstance = instance;

    const INITCOMMONCONTROLSEX commonControls = {sizeof commonControls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&commonControls);

    createFonts();
    appState.backgroundBrush = CreateSolidBrush(backgroundColour);
    loadIcons();

    if (registerMainWindowClass() == 0) return exitStartFailed;
    // If registration fails the id is 0, which mainWindowProc tests for, so WM_NULL is not
    // mistaken for it.
    appState.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    const HWND window = createMainWindow();
    if (window == nullptr) return exitStartFailed;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    runMessageLoop(window);
    deleteDrawingResources();
    return exitNormal;
}
