// The floor of a keystroke for a list-view program of this toolchain: a bare
// window with the application's control kinds, styles, fonts, colours and
// sizes (a ZIP edit under place B's id, a report-style list view of four
// columns and six rows, the status label, the Copy button and one drop-down
// list) that, on each change of its edit, does the least that shows new
// texts in all 24 cells, the four column titles and the status label: it
// sets them, and nothing else. The benchmarks launch it beside
// Fernwhistle.exe and time a ZIP text change until the window has painted it
// in both.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "measured_window.h"
#include "ui/window_layout.h"

namespace {

constexpr wchar_t floorClassName[] = L"Fernwhistle.Floor";
constexpr int rowCount = 6;
constexpr int columnCount = 4;
constexpr int zipLimit = 5;

// One child window, positioned in pixels of the parent's client area. The id is what onCreate and
// onCommand later find it by.
struct ControlDef {
    int id;
    const wchar_t* className;
    DWORD extendedStyle;
    DWORD style;
    int x, y, width, height;
    bool smallFont;
};

// As the application creates them.
constexpr ControlDef controlDefs[] = {
    {yearListId, L"COMBOBOX", 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 24, 180, 120, 310,
     false},
    {zipEditBId, L"EDIT", WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 613, 111, 144, 25,
     false},
    {comparisonListId, WC_LISTVIEWW, 0,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 24, 233, 733,
     182, false},
    {statusLabelId, L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 24, 432, 733, 44, true},
    {copyButtonId, L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 24, 489, 158, 32, false},
};

struct ColumnDef {
    int format;
    int width;
    const wchar_t* title;
};

// The widths add up to 727, inside the list's 733, so the columns need no horizontal scrolling.
constexpr ColumnDef columns[] = {
    {LVCFMT_LEFT, 214, L"Income band (USD)"},
    {LVCFMT_RIGHT, 170, L"Place A"},
    {LVCFMT_RIGHT, 170, L"Place B"},
    {LVCFMT_RIGHT, 173, L"Difference \u00b7 B \u2212 A"},
};
// Loops index this array up to columnCount, so a column added or removed without changing the
// constant stops the build.
static_assert(std::size(columns) == columnCount);

// List-view extended styles are separate from window extended styles: they cannot go through
// CreateWindowExW and are sent by message in setUpList.
constexpr DWORD listExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER;

// wWinMain fills the fonts and brush before creating the window and deletes them after the message
// loop; onCreate fills the control handles.
struct Floor {
    HFONT bodyFont = nullptr;
    HFONT smallFont = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HWND zipEdit = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
};

Floor floorState;

// The callers pass negative heights, which ask for the character height without internal leading
// rather than the cell height.
HFONT createFont(int height) {
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

// A dollar amount of the application's length that differs for every cell
// and for every edit text.
std::wstring cellText(unsigned seed, int row, int column) {
    // Unsigned arithmetic may wrap harmlessly, and the remainder caps the amount at $999,999.99.
    // With seed 1, row 0 and column 0 the value is 7919 + 1234567 = 1242486, shown as $12,424.86.
    const unsigned value = (seed * 7919u + unsigned(row * columnCount + column + 1) * 1234567u) % 100000000u;
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"$%u,%03u.%02u", value / 100000u, value / 100u % 1000u, value % 100u);
    return text;
}

// The mask names the text alone, so width and alignment stay as setUpList made them. The cast is
// needed because the structure also serves for reading; setting does not write through it.
void setColumnTitle(int column, const std::wstring& title) {
    LVCOLUMNW lvColumn{};
    lvColumn.mask = LVCF_TEXT;
    lvColumn.pszText = const_cast<wchar_t*>(title.c_str());
    SendMessageW(floorState.list, LVM_SETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&lvColumn));
}

// The row must already exist, since this message only changes text. SendMessageW returns after the
// list has handled it, so a temporary string is enough.
void setCell(int row, int column, const std::wstring& text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(floorState.list, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

void showTextsFor(const std::wstring& zip) {
    // Each character shifts the earlier ones by a factor of 31, so order matters: "7" gives 31 +
    // 55 = 86, and "75" gives 86 * 31 + 53 = 2719. Empty text leaves 1.
    unsigned seed = 1;
    for (wchar_t unit : zip) seed = seed * 31u + unit;
    const std::wstring mark = L" [" + zip + L"]";
    // Built from the constant title each time, so marks from earlier edits do not pile up.
    for (int column = 0; column < columnCount; ++column) setColumnTitle(column, columns[column].title + mark);
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column) setCell(row, column, cellText(seed, row, column));
    const std::wstring status = L"Texts for" + mark +
                                L": every cell, column title and this line are new, as after a keystroke that "
                                L"changes the whole comparison.";
    SetWindowTextW(floorState.status, status.c_str());
}

std::wstring zipText() {
    // Room for five characters and the terminator; longer text is cut to fit. Zeroed, so an empty
    // edit or a failed read yields an empty string.
    wchar_t text[zipLimit + 1] = {};
    GetWindowTextW(floorState.zipEdit, text, int(std::size(text)));
    return text;
}

void setUpList() {
    // A zero mask in wParam makes the message replace the whole set of extended styles.
    SendMessageW(floorState.list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, listExtendedStyle);
    SendMessageW(floorState.list, LVM_SETBKCOLOR, 0, backgroundColour);
    // The background behind item text is a separate setting from the list's own and must match it,
    // or the text would sit on patches of another colour.
    SendMessageW(floorState.list, LVM_SETTEXTBKCOLOR, 0, backgroundColour);
    SendMessageW(floorState.list, LVM_SETTEXTCOLOR, 0, textColour);
    for (int i = 0; i < columnCount; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = columns[i].format;
        column.cx = columns[i].width;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        SendMessageW(floorState.list, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    // Rows start with empty labels so that setCell has items to write to.
    for (int row = 0; row < rowCount; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        SendMessageW(floorState.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// Runs inside CreateWindowExW, before wWinMain has the window handle, so everything here uses the
// parameter. Returning -1 instead of 0 would cancel the creation.
LRESULT onCreate(HWND window) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    HWND created[std::size(controlDefs)] = {};
    for (std::size_t i = 0; i < std::size(controlDefs); ++i) {
        const ControlDef& def = controlDefs[i];
        // For a child window the menu argument carries the control id, widened to pointer size
        // first.
        created[i] = CreateWindowExW(def.extendedStyle, def.className, L"", def.style, def.x, def.y, def.width,
                                     def.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(def.id)),
                                     instance, nullptr);
        const HFONT font = def.smallFont ? floorState.smallFont : floorState.bodyFont;
        SendMessageW(created[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // These handles must be stored before setUpList and showTextsFor, which send their messages
    // through them.
    floorState.zipEdit = GetDlgItem(window, zipEditBId);
    floorState.list = GetDlgItem(window, comparisonListId);
    floorState.status = GetDlgItem(window, statusLabelId);
    // This limits typing and pasting, not text set by a program; zipText cuts that to five
    // characters itself.
    SendMessageW(floorState.zipEdit, EM_LIMITTEXT, zipLimit, 0);
    SetDlgItemTextW(window, copyButtonId, L"Copy comparison");
    setUpList();
    showTextsFor(zipText());
    return 0;
}

// The measurement driver ends every program the same way: the exit button's
// command.
LRESULT onCommand(HWND window, WPARAM wParam) {
    // The edit sends EN_CHANGE once its text has changed, so zipText reads the new value. All the
    // texts are set before this notification returns.
    if (LOWORD(wParam) == zipEditBId && HIWORD(wParam) == EN_CHANGE) showTextsFor(zipText());
    if (LOWORD(wParam) == exitButtonId) DestroyWindow(window);
    return 0;
}

// The colours cover the label's text and the returned brush fills the rest. The brush stays owned
// by floorState, so nothing is created per paint.
LRESULT onCtlColorStatic(HDC dc) {
    SetBkColor(dc, backgroundColour);
    SetTextColor(dc, textColour);
    return reinterpret_cast<LRESULT>(floorState.backgroundBrush);
}

// Ends the loop in wWinMain, whether the window was destroyed by the exit command or by the
// default handling of its close button.
LRESULT onDestroy() {
    PostQuitMessage(0);
    return 0;
}

LRESULT CALLBACK floorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return onCreate(window);
    case WM_COMMAND: return onCommand(window, wParam);
    case WM_CTLCOLORSTATIC: return onCtlColorStatic(reinterpret_cast<HDC>(wParam));
    case WM_DESTROY: return onDestroy();
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Loads SHELL32 as the application does, for its notification-area icon,
    // without adding one.
    volatile auto notifyIcon = &Shell_NotifyIconW;
    (void)notifyIcon;

    // Registers the list-view class, without which onCreate could not create the list.
    const INITCOMMONCONTROLSEX commonControls = {sizeof commonControls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&commonControls);
    floorState.bodyFont = createFont(-16);
    floorState.smallFont = createFont(-15);
    floorState.backgroundBrush = CreateSolidBrush(backgroundColour);

    const HWND window =
        createMeasuredWindow(instance, floorWindowProc, floorClassName, L"Floor window", floorState.backgroundBrush);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    // Paints at once instead of waiting for the queue to run empty.
    UpdateWindow(window);

    MSG message;
    // Stops on WM_QUIT, which returns 0, and also on an error, which returns -1 and would pass a
    // plain truth test.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Gives Tab movement between the controls. A message it accepts has already been
        // dispatched, so handling it further would deliver it twice.
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The controls only borrow the fonts, so these are deleted once the loop has ended and the
    // window is gone.
    DeleteObject(floorState.bodyFont);
    DeleteObject(floorState.smallFont);
    DeleteObject(floorState.backgroundBrush);
    return 0;
}
