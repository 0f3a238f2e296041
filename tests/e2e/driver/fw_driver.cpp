// fw-driver: reads and drives the running Fernwhistle window from a second
// process, for the end-to-end tests under Wine.
//
//   fw-driver.exe VERB ARGS...   one command, its answer on stdout
//   fw-driver.exe serve          one command per stdin line, one answer line each
//
// Starting a Wine process costs about 0.3 s, so the tests keep one serving
// driver per application launch. Every answer is one line of JSON: texts are
// written with \uXXXX escapes for every unit outside printable ASCII, so
// CR LF, TAB and lone surrogates arrive exactly as the UTF-16 units they were.
// Text arguments are JSON strings too.

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "json_text.h"
#include "menu_reader.h"

// Main window lookup goes by this class alone, so a changed or translated title does not matter.
const wchar_t mainClassName[] = L"Fernwhistle.Comparison";
// readyNow takes the first non-empty text of this control as the sign that the application has
// started.
const int statusLabelId = 108;


// Splits a command line into words; a word that starts with a quote is a JSON
// string and may hold spaces and escapes.
static bool splitWords(const std::wstring& line, std::vector<std::wstring>& words)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == L' ' || line[i] == L'\t' || line[i] == L'\r' || line[i] == L'\n') {
            ++i;
            continue;
        }
        std::wstring word;
        // A quote counts only at the start of a word: ab"c keeps its quote as a plain character.
        // The closing quote ends the word, so "a"b gives the two words a and b, and "" gives an
        // empty word, which is how an empty text is passed.
        if (line[i] == L'"') {
            ++i;
            while (i < line.size() && line[i] != L'"') {
                wchar_t c = line[i++];
                if (c != L'\\') {
                    word += c;
                    continue;
                }
                if (i >= line.size()) return false;
                wchar_t e = line[i++];
                switch (e) {
                case L'n': word += L'\n'; break;
                case L'r': word += L'\r'; break;
                case L't': word += L'\t'; break;
                case L'b': word += L'\b'; break;
                case L'f': word += L'\f'; break;
                case L'u': {
                    if (i + 4 > line.size()) return false;
                    std::wstring hex = line.substr(i, 4);
                    i += 4;
                    word += static_cast<wchar_t>(std::wcstoul(hex.c_str(), nullptr, 16));
                    break;
                }
                // Covers the escaped quote, backslash and slash, which stand for themselves.
                default: word += e; break;
                }
            }
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && line[i] != L' ' && line[i] != L'\t' && line[i] != L'\r' && line[i] != L'\n')
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

static long long parseNumber(const std::wstring& word)
{
    // Base 0 lets the prefix choose: 16, 0x10 and 020 are the same number. A word that does not
    // begin with a number gives 0.
    return static_cast<long long>(std::wcstoll(word.c_str(), nullptr, 0));
}

// A message is given by number or by name; names cover what the tests send.
static UINT parseMessage(const std::wstring& word)
{
    struct Named {
        const wchar_t* name;
        UINT id;
    };
    static const Named names[] = {
        {L"WM_NULL", WM_NULL},
        {L"WM_CLOSE", WM_CLOSE},
        {L"WM_SETTINGCHANGE", WM_SETTINGCHANGE},
        {L"WM_TIMECHANGE", WM_TIMECHANGE},
        {L"WM_TIMER", WM_TIMER},
        {L"WM_COMMAND", WM_COMMAND},
        {L"WM_CHAR", WM_CHAR},
        {L"WM_PASTE", WM_PASTE},
        {L"WM_SYSCOMMAND", WM_SYSCOMMAND},
        {L"WM_TRAYNOTIFY", WM_APP + 20},
        {L"WM_LBUTTONUP", WM_LBUTTONUP},
        {L"WM_RBUTTONUP", WM_RBUTTONUP},
        {L"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
        {L"WM_CONTEXTMENU", WM_CONTEXTMENU},
        {L"WM_MOUSEMOVE", WM_MOUSEMOVE},
        {L"WM_KEYDOWN", WM_KEYDOWN},
        {L"BM_CLICK", BM_CLICK},
        {L"SC_CLOSE", SC_CLOSE},
        {L"SC_MINIMIZE", SC_MINIMIZE},
    };
    for (const Named& named : names)
        if (word == named.name) return named.id;
    // This number is assigned at run time, so it cannot stand in the table. Registering the same
    // string in two processes of a session gives both the same number.
    if (word == L"TaskbarCreated") return RegisterWindowMessageW(L"TaskbarCreated");
    return static_cast<UINT>(parseNumber(word));
}


// Searched again on each call, so a serving driver holds no stale handle when the application is
// closed and started again.
static HWND mainWindow() { return FindWindowW(mainClassName, nullptr); }

// Id 0 names the main window itself.
static HWND controlOf(HWND main, long long id)
{
    // Passing null through lets callers look up the window and the control together and test one
    // result.
    if (main == nullptr) return nullptr;
    if (id == 0) return main;
    return GetDlgItem(main, static_cast<int>(id));
}

static std::wstring windowText(HWND window)
{
    // WM_GETTEXT, not GetWindowTextW: across processes the latter returns
    // nothing for an edit control under Wine.
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // One unit more than the length, because WM_GETTEXT counts the terminating NUL in the capacity
    // but not in its result: for "2023" the length is 4, the buffer 5 units and the copied count
    // 4.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

static std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? static_cast<size_t>(length) : 0);
}

static std::string rectJson(const RECT& r)
{
    // Left, top, width, height rather than four edges: edges 10, 20, 110, 50 become
    // [10,20,100,30].
    return jsonArray({jsonNumber(r.left), jsonNumber(r.top), jsonNumber(r.right - r.left), jsonNumber(r.bottom - r.top)});
}


// Memory inside the process that owns a window. List view messages carry plain pointers that the
// system does not translate between processes, so their structures must lie where the receiver can
// read them. Whoever calls openRemote must call closeRemote.
struct RemoteBuffer {
    HANDLE process = nullptr;
    void* address = nullptr;
};

static RemoteBuffer openRemote(HWND window, size_t bytes)
{
    RemoteBuffer buffer;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    buffer.process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    // On failure address stays null. Callers test address alone, and closeRemote accepts a block
    // that was opened in part or not at all.
    if (buffer.process != nullptr)
        buffer.address = VirtualAllocEx(buffer.process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    return buffer;
}

static void closeRemote(RemoteBuffer& buffer)
{
    // The block is released while the process handle is still open, since freeing needs that
    // handle. MEM_RELEASE requires a size of 0 and frees the whole reservation.
    if (buffer.address != nullptr) VirtualFreeEx(buffer.process, buffer.address, 0, MEM_RELEASE);
    if (buffer.process != nullptr) CloseHandle(buffer.process);
    // Emptied so that closing the same buffer again does nothing.
    buffer = {};
}

// Capacity in UTF-16 units including the final NUL, so a longer text arrives cut to 1023 units.
const size_t remoteTextUnits = 1024;

// The remote block: the structure first, then the text buffer it points to.
template <typename Record>
static std::wstring remoteQuery(HWND list, UINT message, WPARAM wParam, Record record, wchar_t* Record::*textField, int Record::*capacityField)
{
    // Rounds the structure size up to a multiple of 16 so the text after it is aligned: 60 bytes
    // give (60 + 15) & ~15 = 64. The record is copied byte for byte, so driver and application
    // need the same pointer size.
    const size_t textOffset = (sizeof(Record) + 15) & ~static_cast<size_t>(15);
    RemoteBuffer remote = openRemote(list, textOffset + remoteTextUnits * sizeof(wchar_t));
    std::wstring text;
    if (remote.address != nullptr) {
        char* base = static_cast<char*>(remote.address);
        // This pointer is valid in the list's process and must not be dereferenced here. The
        // record is a copy, so the caller's structure stays as it was.
        record.*textField = reinterpret_cast<wchar_t*>(base + textOffset);
        record.*capacityField = static_cast<int>(remoteTextUnits);
        std::vector<wchar_t> zeros(remoteTextUnits, L'\0');
        // The text area is cleared before the message, so a request that the list refuses reads
        // back as an empty string and not as leftover bytes.
        WriteProcessMemory(remote.process, base + textOffset, zeros.data(), zeros.size() * sizeof(wchar_t), nullptr);
        WriteProcessMemory(remote.process, base, &record, sizeof record, nullptr);
        // Sent, not posted: the list has finished writing when this returns, and the block may
        // then be read and freed.
        SendMessageW(list, message, wParam, reinterpret_cast<LPARAM>(base));
        std::vector<wchar_t> units(remoteTextUnits, L'\0');
        ReadProcessMemory(remote.process, base + textOffset, units.data(), units.size() * sizeof(wchar_t), nullptr);
        // Forces an end inside the buffer, because the assignment below reads up to the first NUL.
        units.back() = L'\0';
        text = units.data();
    }
    closeRemote(remote);
    return text;
}

static std::wstring listColumnTitle(HWND list, int column)
{
    LVCOLUMNW record = {};
    record.mask = LVCF_TEXT;
    return remoteQuery(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), record, &LVCOLUMNW::pszText, &LVCOLUMNW::cchTextMax);
}

static std::wstring listCellText(HWND list, int row, int column)
{
    LVITEMW record = {};
    record.mask = LVIF_TEXT;
    // The message takes the row from wParam and the column from iSubItem; column 0 is the item's
    // own text.
    record.iItem = row;
    record.iSubItem = column;
    return remoteQuery(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), record, &LVITEMW::pszText, &LVITEMW::cchTextMax);
}

// A row's bounds in the list's client coordinates, read through a block in
// the list's process as its text is.
static RECT listRowRect(HWND list, int row)
{
    RemoteBuffer remote = openRemote(list, sizeof(RECT));
    // LVM_GETITEMRECT reads from left which part of the row is wanted, so the rectangle must be
    // written across before the message and read back after it. LVIR_BOUNDS is 0, so a failed
    // block or an unknown row gives an empty rectangle.
    RECT rect = {LVIR_BOUNDS, 0, 0, 0};
    if (remote.address != nullptr) {
        WriteProcessMemory(remote.process, remote.address, &rect, sizeof rect, nullptr);
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.address));
        ReadProcessMemory(remote.process, remote.address, &rect, sizeof rect, nullptr);
    }
    closeRemote(remote);
    return rect;
}

static int listColumnCount(HWND list)
{
    // The list has no message for its column count, so the header control is asked. Without a
    // header the count is 0.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    return header != nullptr ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}


static bool openClipboardPatiently()
{
    // The application may hold the clipboard for a moment while it copies.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // 100 attempts 20 ms apart give up after about two seconds. After true the caller owes a
        // CloseClipboard, as other processes are locked out until then.
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

static std::string clipboardJson()
{
    if (!openClipboardPatiently()) return jsonError("clipboard busy");
    std::vector<std::string> formats;
    // Enumeration starts from 0 and ends with 0, and it needs the clipboard open.
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        formats.push_back(jsonNumber(format));
    std::string text = "null";
    std::string units = "null";
    // The handle still belongs to the clipboard: it is locked and unlocked here but not freed, and
    // its contents are copied before CloseClipboard.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != nullptr) {
        size_t bytes = GlobalSize(data);
        const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data));
        if (locked != nullptr) {
            // The text stops at the first NUL or at the end of the block. A 6 byte block holding
            // AK and a NUL has count 3 and length 2, so "text" is AK and "block" also shows the
            // NUL.
            size_t count = bytes / sizeof(wchar_t);
            size_t length = 0;
            while (length < count && locked[length] != L'\0') ++length;
            text = jsonString(std::wstring(locked, length));
            // All units of the block, so a test can see the one terminating NUL.
            units = jsonString(std::wstring(locked, count));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return jsonObject({{"text", text}, {"block", units}, {"formats", jsonArray(formats)}});
}

static bool putClipboardText(const std::wstring& text)
{
    // Clipboard data must be in movable memory. The extra unit holds the NUL, which the copy below
    // takes along from c_str. The block is filled before the clipboard is opened, which keeps the
    // time it is locked short.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (block == nullptr) return false;
    wchar_t* locked = static_cast<wchar_t*>(GlobalLock(block));
    if (locked == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::wmemcpy(locked, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!openClipboardPatiently()) {
        GlobalFree(block);
        return false;
    }
    bool placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    // A successful SetClipboardData hands the block to the system, and freeing it then would
    // destroy the clipboard's contents. After a failure it is still ours to free.
    if (!placed) GlobalFree(block);
    return placed;
}


// #32768 is the system's window class for popup menus.
static HWND popupMenuWindow() { return FindWindowW(L"#32768", nullptr); }

// Places the menu reader in the thread that owns TARGET, asks it through
// TARGET and reads its answer from the shared block.
static std::string askReader(HWND target)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring library = path;
    // The reader library is expected beside the executable: C:\t\fw-driver.exe leads to
    // C:\t\fw-driver-menu.dll. A hook for another process's thread must live in a DLL, as the
    // system loads it there.
    library = library.substr(0, library.find_last_of(L"\\/") + 1) + L"fw-driver-menu.dll";
    HMODULE module = LoadLibraryW(library.c_str());
    HOOKPROC hook = module != nullptr ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, FW_MENU_READER_PROC))) : nullptr;
    // A named mapping backed by the paging file, which another process can open by the same name.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, fwMenuReaderBlockSize, FW_MENU_READER_BLOCK);
    char* block = mapping != nullptr ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, fwMenuReaderBlockSize)) : nullptr;
    std::string answer = "null";
    if (hook != nullptr && block != nullptr) {
        // Cleared before asking, so an empty block afterwards means that no answer came and the
        // result stays "null".
        block[0] = '\0';
        // Limited to the one thread that owns the target, so no other thread runs the hook.
        HHOOK installed = SetWindowsHookExW(WH_CALLWNDPROC, hook, module, GetWindowThreadProcessId(target, nullptr));
        if (installed != nullptr) {
            DWORD_PTR ignored = 0;
            // A WH_CALLWNDPROC hook runs when a message is sent to the thread, so this send is
            // what sets the reader to work. The wait ends after 5 seconds if the thread does not
            // respond.
            SendMessageTimeoutW(target, RegisterWindowMessageW(FW_MENU_READER_MESSAGE), 0, 0, SMTO_NORMAL, 5000, &ignored);
            UnhookWindowsHookEx(installed);
            // The block's text goes into the reply as it stands, so the reader must write valid
            // JSON.
            if (block[0] != '\0') answer = block;
        }
    }
    if (block != nullptr) UnmapViewOfFile(block);
    if (mapping != nullptr) CloseHandle(mapping);
    if (module != nullptr) FreeLibrary(module);
    return answer;
}


// The shell's notify-icon call hands its record to the first window of the
// taskbar's class that it finds. A topmost window of that class, newer than
// the real taskbar, is found first, and by answering FALSE it makes every
// icon operation fail, as when there is no notification area at all.
const wchar_t taskbarClassName[] = L"Shell_TrayWnd";
// Written by the window's own thread before it sets the ready event, and read by the command
// thread after waiting for that event.
static HWND refusingTaskbar = nullptr;
// Non-null means started; both the start and the stop function decide by this handle.
static HANDLE refusingTaskbarThread = nullptr;

static LRESULT CALLBACK refusingTaskbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) return FALSE;
    if (message == WM_CLOSE) {
        // A window can be destroyed only by the thread that created it, so stopRefusingTaskbar
        // posts WM_CLOSE here. Destroying it leads to WM_DESTROY, then to the quit message that
        // ends the loop and the thread.
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs on its own thread because the serving thread blocks on stdin, while this window must answer
// messages from other processes at once.
static DWORD WINAPI refusingTaskbarMain(void* ready)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = refusingTaskbarProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = taskbarClassName;
    // The class outlives the window. On a second start this call fails because the class exists,
    // and the window is made from the earlier registration.
    RegisterClassW(&windowClass);
    refusingTaskbar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, taskbarClassName, L"", WS_POPUP, 0, 0, 1, 1,
                                      nullptr, nullptr, windowClass.hInstance, nullptr);
    // Set even when the window could not be created, so the starter does not sit out its timeout;
    // it checks the handle itself.
    SetEvent(static_cast<HANDLE>(ready));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

static bool startRefusingTaskbar()
{
    if (refusingTaskbarThread != nullptr) return true;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    refusingTaskbarThread = CreateThread(nullptr, 0, refusingTaskbarMain, ready, 0, nullptr);
    WaitForSingleObject(ready, 5000);
    CloseHandle(ready);
    // Being created is not enough: the window must also be the one a lookup by class finds, since
    // that is the window the shell will use.
    return refusingTaskbar != nullptr && FindWindowW(taskbarClassName, nullptr) == refusingTaskbar;
}

static bool stopRefusingTaskbar()
{
    if (refusingTaskbarThread == nullptr) return true;
    // Order matters: ask the window to close, wait for its thread, then drop the handles. Clearing
    // both variables lets a later start create a new thread and window.
    PostMessageW(refusingTaskbar, WM_CLOSE, 0, 0);
    WaitForSingleObject(refusingTaskbarThread, 5000);
    CloseHandle(refusingTaskbarThread);
    refusingTaskbarThread = nullptr;
    refusingTaskbar = nullptr;
    return true;
}


using Words = std::vector<std::wstring>;

static bool readyNow()
{
    HWND main = mainWindow();
    // Without a main window controlOf returns null, so the one test of status also covers an
    // application that is not running yet.
    HWND status = controlOf(main, statusLabelId);
    return status != nullptr && IsWindowVisible(main) && !windowText(status).empty();
}

static std::string verbWaitReady(const Words& w, int& exitCode)
{
    long long timeout = w.size() > 1 ? parseNumber(w[1]) : 20000;
    DWORD start = GetTickCount();
    while (!readyNow()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 0x20, or 32 ms. Readiness is tested before the time, so a timeout of 0 still gets one
        // look.
        if (static_cast<long long>(GetTickCount() - start) > timeout) {
            exitCode = 1;
            return jsonBool(false);
        }
        Sleep(25);
    }
    return jsonBool(true);
}

static std::string verbWindow(HWND main)
{
    RECT client = {};
    GetClientRect(main, &client);
    // The client area's corner on the screen, which lets a test turn client coordinates into
    // screen positions.
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    RECT outer = {};
    GetWindowRect(main, &outer);
    DWORD pid = 0;
    DWORD thread = GetWindowThreadProcessId(main, &pid);
    // GetFocus would report the driver's own thread, so the focus is asked for by the window's
    // thread id. cbSize must be set beforehand; if the call fails the focus stays null and is
    // reported as -1 with an empty class.
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    // The style words are signed, so the mask keeps a set top bit from printing as a negative
    // number: WS_POPUP appears as 2147483648.
    return jsonObject({
        {"text", jsonString(windowText(main))},
        {"pid", jsonNumber(pid)},
        {"client", jsonArray({jsonNumber(client.right), jsonNumber(client.bottom)})},
        {"origin", jsonArray({jsonNumber(origin.x), jsonNumber(origin.y)})},
        {"outer", rectJson(outer)},
        {"style", jsonNumber(static_cast<long long>(GetWindowLongW(main, GWL_STYLE)) & 0xFFFFFFFFll)},
        {"exstyle", jsonNumber(static_cast<long long>(GetWindowLongW(main, GWL_EXSTYLE)) & 0xFFFFFFFFll)},
        {"visible", jsonBool(IsWindowVisible(main) != FALSE)},
        {"iconic", jsonBool(IsIconic(main) != FALSE)},
        {"foreground", jsonBool(GetForegroundWindow() == main)},
        {"focus", jsonNumber(info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : -1)},
        {"focusClass", jsonString(info.hwndFocus != nullptr ? className(info.hwndFocus) : L"")},
    });
}

static std::string controlJson(HWND main, HWND control)
{
    RECT r = {};
    GetWindowRect(control, &r);
    // A RECT is laid out as two points, hence the count of 2. A null source window means screen
    // coordinates.
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
    return jsonObject({
        {"id", jsonNumber(GetDlgCtrlID(control))},
        {"class", jsonString(className(control))},
        {"style", jsonNumber(static_cast<long long>(GetWindowLongW(control, GWL_STYLE)) & 0xFFFFFFFFll)},
        {"exstyle", jsonNumber(static_cast<long long>(GetWindowLongW(control, GWL_EXSTYLE)) & 0xFFFFFFFFll)},
        {"enabled", jsonBool(IsWindowEnabled(control) != FALSE)},
        {"visible", jsonBool(IsWindowVisible(control) != FALSE)},
        {"rect", rectJson(r)},
        {"text", jsonString(windowText(control))},
    });
}

// Children in z-order, which for controls created in turn is creation order.
static std::string verbChildren(HWND main)
{
    std::vector<std::string> items;
    for (HWND child = GetWindow(main, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        items.push_back(controlJson(main, child));
    return jsonArray(items);
}

static std::string verbCombo(HWND combo)
{
    long long count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    std::vector<std::string> items;
    for (long long i = 0; i < count; ++i) {
        // Unlike the list view's messages, these standard combo box messages are carried between
        // processes by the system, so a local buffer will do. A length of -1 for an error still
        // leaves room for the NUL.
        LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(length > 0 ? static_cast<size_t>(length) + 1 : 1, L'\0');
        LRESULT copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
        items.push_back(jsonString(text));
    }
    return jsonObject({{"sel", jsonNumber(SendMessageW(combo, CB_GETCURSEL, 0, 0))},
                       {"count", jsonNumber(count)},
                       {"items", jsonArray(items)}});
}

static std::string verbList(HWND list)
{
    int columns = listColumnCount(list);
    std::vector<std::string> titles;
    for (int c = 0; c < columns; ++c) titles.push_back(jsonString(listColumnTitle(list, c)));
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    std::vector<std::string> cells;
    // One inner array per row, in column order. Each cell takes its own block in the list's
    // process, so large lists are slow to read.
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) row.push_back(jsonString(listCellText(list, r, c)));
        cells.push_back(jsonArray(row));
    }
    return jsonObject({{"columns", jsonArray(titles)}, {"rows", jsonArray(cells)}});
}

// Where the list paints, in the main window's client coordinates: its client
// area, the bottom of its header and the bounds of each row.
static std::string verbListGeometry(HWND main, HWND list)
{
    RECT client = {};
    GetClientRect(list, &client);
    MapWindowPoints(list, main, reinterpret_cast<POINT*>(&client), 2);
    RECT header = {};
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&header), 2);
    std::vector<std::string> rows;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
        // Rows scrolled out of view are reported too, so a rectangle can lie outside the client
        // area.
        RECT row = listRowRect(list, r);
        MapWindowPoints(list, main, reinterpret_cast<POINT*>(&row), 2);
        rows.push_back(rectJson(row));
    }
    return jsonObject(
        {{"client", rectJson(client)}, {"headerBottom", jsonNumber(header.bottom)}, {"rows", jsonArray(rows)}});
}

static std::string verbSelect(HWND main, long long id, long long index)
{
    HWND combo = controlOf(main, id);
    if (combo == nullptr) return jsonError("no such control");
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification; a person's choice would.
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    // The notification was sent and not posted, so the application has handled the choice by now.
    // The answer is what the combo box holds afterwards, -1 if nothing is selected.
    return jsonNumber(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

static std::string verbMessage(HWND main, const Words& w, bool post)
{
    if (w.size() < 5) return jsonError("usage: send|post ID MESSAGE WPARAM LPARAM");
    HWND target = controlOf(main, parseNumber(w[1]));
    if (target == nullptr) return jsonError("no such window");
    UINT message = parseMessage(w[2]);
    // The parameters go through the same name table, so SC_CLOSE can be given as the WPARAM of
    // WM_SYSCOMMAND; plain numbers fall through to parseNumber.
    WPARAM wParam = static_cast<WPARAM>(parseMessage(w[3]));
    LPARAM lParam = static_cast<LPARAM>(parseMessage(w[4]));
    // True here means that the message was queued, not that it was handled.
    if (post) return jsonBool(PostMessageW(target, message, wParam, lParam) != FALSE);
    DWORD_PTR result = 0;
    LRESULT sent = SendMessageTimeoutW(target, message, wParam, lParam, SMTO_NORMAL, 10000, &result);
    // sent tells whether the call completed and result is what the window returned, so an answer
    // of 0 is not mistaken for a failure.
    return sent != 0 ? jsonNumber(static_cast<long long>(result)) : jsonError("timeout");
}

static std::string verbMenu(int& exitCode, long long timeout)
{
    DWORD start = GetTickCount();
    HWND popup = popupMenuWindow();
    // The menu window can exist before it is shown, so both are awaited, with a fresh lookup after
    // each pause.
    while (popup == nullptr || !IsWindowVisible(popup)) {
        if (static_cast<long long>(GetTickCount() - start) > timeout) {
            exitCode = 1;
            return "null";
        }
        Sleep(25);
        popup = popupMenuWindow();
    }
    RECT r = {};
    GetWindowRect(popup, &r);
    return jsonObject({{"rect", rectJson(r)}, {"items", askReader(popup)}});
}

// What Wine made of the Unix locale of this run, to tell a broken test setup
// from a fault of the application.
static std::string verbLocale()
{
    // The buffers start zeroed, so a lookup that fails shows up as an empty string.
    wchar_t ui[LOCALE_NAME_MAX_LENGTH] = {};
    LCIDToLocaleName(GetUserDefaultUILanguage(), ui, LOCALE_NAME_MAX_LENGTH, 0);
    wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH);
    wchar_t decimal[12] = {};
    GetLocaleInfoEx(user, LOCALE_SDECIMAL, decimal, 12);
    wchar_t thousand[12] = {};
    GetLocaleInfoEx(user, LOCALE_STHOUSAND, thousand, 12);
    return jsonObject({{"ui", jsonString(ui)},
                       {"user", jsonString(user)},
                       {"decimal", jsonString(decimal)},
                       {"thousand", jsonString(thousand)}});
}

// The width of TEXT in a font made the way the application makes its fonts,
// so a screenshot test knows where painted text must end.
static long long textWidth(const std::wstring& face, int height, int weight, const std::wstring& text)
{
    HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, face.c_str());
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The font must be out of the device context before it is deleted, and the context must have
    // its old font back before it is released.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size.cx;
}

// Dispatches in three stages: verbs that need no application window, then verbs for the main
// window, then verbs that take a control id in w[1]. A new verb must stand below the checks it
// relies on. holdingClipboard belongs to the caller, because a clipboard opened by one command can
// stay open over later ones.
static std::string runCommand(const Words& w, int& exitCode, bool& holdingClipboard)
{
    exitCode = 0;
    if (w.empty()) return jsonError("empty command");
    const std::wstring& verb = w[0];
    if (verb == L"wait-ready") return verbWaitReady(w, exitCode);
    if (verb == L"exists") return jsonBool(mainWindow() != nullptr);
    if (verb == L"clip") return clipboardJson();
    if (verb == L"clip-set") return jsonBool(w.size() > 1 && putClipboardText(w[1]));
    if (verb == L"clip-open") {
        // The clipboard stays open after the answer, so the application meets a busy clipboard
        // until clip-close or the driver's end.
        holdingClipboard = openClipboardPatiently();
        return jsonBool(holdingClipboard);
    }
    if (verb == L"clip-close") {
        bool closed = holdingClipboard && CloseClipboard();
        holdingClipboard = false;
        return jsonBool(closed);
    }
    if (verb == L"clip-hold") {
        if (!openClipboardPatiently()) return jsonBool(false);
        // Blocks the driver itself for the given milliseconds, 1000 by default; the answer comes
        // after the clipboard is closed again.
        Sleep(static_cast<DWORD>(w.size() > 1 ? parseNumber(w[1]) : 1000));
        return jsonBool(CloseClipboard() != FALSE);
    }
    if (verb == L"locale") return verbLocale();
    if (verb == L"tray-tips") {
        HWND taskbar = FindWindowW(taskbarClassName, nullptr);
        return taskbar != nullptr ? askReader(taskbar) : jsonError("no taskbar");
    }
    if (verb == L"refuse-icons") return jsonBool(startRefusingTaskbar());
    if (verb == L"accept-icons") return jsonBool(stopRefusingTaskbar());
    if (verb == L"text-width") {
        if (w.size() < 5) return jsonError("usage: text-width FACE HEIGHT WEIGHT TEXT");
        return jsonNumber(textWidth(w[1], static_cast<int>(parseNumber(w[2])), static_cast<int>(parseNumber(w[3])), w[4]));
    }
    if (verb == L"menu") return verbMenu(exitCode, w.size() > 1 ? parseNumber(w[1]) : 5000);
    if (verb == L"menu-choose" || verb == L"menu-dismiss") {
        // Keys posted to the menu window reach the modal menu loop that runs
        // in the application's thread; Down from no selection lands on the
        // first item, and separators are skipped.
        HWND popup = popupMenuWindow();
        if (popup == nullptr) return jsonBool(false);
        if (verb == L"menu-dismiss") return jsonBool(PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0) != FALSE);
        // With 3, Down is posted three times and then Enter, which picks the third item that can
        // be selected. The answer tells that Enter was queued, not that the command has run.
        long long steps = w.size() > 1 ? parseNumber(w[1]) : 1;
        for (long long i = 0; i < steps; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        return jsonBool(PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0) != FALSE);
    }
    if (verb == L"broadcast") {
        // As the system tells every top-level window, for example of a
        // changed regional format.
        if (w.size() < 4) return jsonError("usage: broadcast MESSAGE WPARAM LPARAM");
        DWORD_PTR result = 0;
        return jsonBool(SendMessageTimeoutW(HWND_BROADCAST, parseMessage(w[1]), static_cast<WPARAM>(parseMessage(w[2])),
                                            static_cast<LPARAM>(parseMessage(w[3])), SMTO_ABORTIFHUNG, 10000,
                                            &result) != 0);
    }
    if (verb == L"menu-gone") return jsonBool(popupMenuWindow() == nullptr || !IsWindowVisible(popupMenuWindow()));

    HWND main = mainWindow();
    if (main == nullptr) {
        exitCode = 1;
        return jsonError("no window");
    }
    if (verb == L"window") return verbWindow(main);
    if (verb == L"tray-icon" || verb == L"tray-remove") {
        // The shell finds an icon by its window and id alone, so from here a
        // modify that changes nothing tells whether the application's icon
        // exists, and a delete stands in for a restarted taskbar losing it.
        NOTIFYICONDATAW icon = {};
        icon.cbSize = sizeof icon;
        icon.hWnd = main;
        // Must equal the id under which the application adds its icon. uFlags stays 0, which is
        // what makes the modify change nothing.
        icon.uID = 1;
        return jsonBool(Shell_NotifyIconW(verb == L"tray-icon" ? NIM_MODIFY : NIM_DELETE, &icon) != FALSE);
    }
    if (verb == L"children") return verbChildren(main);
    if (w.size() < 2) return jsonError("missing control id");
    long long id = parseNumber(w[1]);
    HWND control = controlOf(main, id);
    if (control == nullptr) return jsonError("no such control");
    if (verb == L"text") return jsonString(windowText(control));
    if (verb == L"control") return controlJson(main, control);
    if (verb == L"combo") return verbCombo(control);
    if (verb == L"sel") {
        DWORD start = 0;
        DWORD end = 0;
        // Both ends come packed in one result, so no pointers cross the process border: 0x00050002
        // gives [2,5]. Each end has 16 bits, which limits positions to 65535.
        LRESULT packed = SendMessageW(control, EM_GETSEL, 0, 0);
        start = LOWORD(packed);
        end = HIWORD(packed);
        return jsonArray({jsonNumber(start), jsonNumber(end)});
    }
    if (verb == L"list") return verbList(control);
    if (verb == L"list-geometry") return verbListGeometry(main, control);
    if (verb == L"settext")
        return jsonBool(w.size() > 2 && SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w[2].c_str())) != 0);
    if (verb == L"select") return w.size() > 2 ? verbSelect(main, id, parseNumber(w[2])) : jsonError("missing index");
    if (verb == L"click") {
        // Returns after the application has handled the click. If the handler opens a menu or a
        // modal dialog, that is not until it closes; post-click does not wait.
        SendMessageW(control, BM_CLICK, 0, 0);
        return jsonBool(true);
    }
    if (verb == L"invalidate") {
        // Part of a window to paint again, as when something that covered it
        // moves away.
        if (w.size() < 6) return jsonError("usage: invalidate ID X Y WIDTH HEIGHT");
        // Width and height become edges: X 10, Y 20, width 30, height 40 give right 40 and bottom
        // 60.
        RECT r = {static_cast<LONG>(parseNumber(w[2])), static_cast<LONG>(parseNumber(w[3])),
                  static_cast<LONG>(parseNumber(w[2]) + parseNumber(w[4])), static_cast<LONG>(parseNumber(w[3]) + parseNumber(w[5]))};
        // RDW_UPDATENOW makes the window paint before the call returns, so a screenshot taken
        // after the answer shows the result.
        return jsonBool(RedrawWindow(control, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) != FALSE);
    }
    if (verb == L"post-click") return jsonBool(PostMessageW(control, BM_CLICK, 0, 0) != FALSE);
    if (verb == L"send" || verb == L"post") return verbMessage(main, w, verb == L"post");
    return jsonError("unknown verb");
}

static void answer(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered, so without the flush a test would wait for a line still held
    // in this process.
    std::fflush(stdout);
}

static std::wstring widen(const std::string& utf8)
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty input is answered here. The
    // first call below measures and the second converts.
    if (utf8.empty()) return {};
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    return wide;
}

static int serve()
{
    bool holdingClipboard = false;
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF) {
        // Bytes are gathered up to the newline and converted as a whole, so a multi-byte UTF-8
        // character is not split. A CR before the newline is harmless, since splitWords skips it
        // as a space.
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        Words words;
        // Unused while serving: failures show in the answer line alone. A blank line also gets an
        // answer, an error, which keeps lines and answers in step; quit gets none.
        int exitCode = 0;
        if (!splitWords(widen(line), words))
            answer(jsonError("bad quoting"));
        else if (!words.empty() && words[0] == L"quit")
            break;
        else
            answer(runCommand(words, exitCode, holdingClipboard));
        line.clear();
    }
    // Reached by quit and by the end of stdin, so a test that just closes the pipe also gives back
    // the clipboard and removes the refusing taskbar.
    if (holdingClipboard) CloseClipboard();
    stopRefusingTaskbar();
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && std::wstring(argv[1]) == L"serve") return serve();
    Words words;
    // The arguments arrive already split, so splitWords is not used and an escape such as \n stays
    // two characters. Skipping argv[0] puts the verb in words[0], as in serve.
    for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
    int exitCode = 0;
    bool holdingClipboard = false;
    answer(runCommand(words, exitCode, holdingClipboard));
    if (holdingClipboard) CloseClipboard();
    // 1 when a wait ran out or the main window was missing; other errors are told by the JSON
    // answer and leave it at 0.
    return exitCode;
}
