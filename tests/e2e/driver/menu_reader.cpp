/*
 * Answers one registered window message from inside the target's UI thread by writing a JSON text
 * into a shared block that must already exist. The hook chooses by the class of the receiving
 * window: a popup menu yields its items, another window yields the tooltip texts of the current
 * thread. Either way finished JSON pieces are gathered in a vector, joined and copied out before
 * the message goes on to the next hook.
 */
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "json_text.h"
#include "menu_reader.h"

static std::string menuItemsJson(HMENU menu)
{
    std::vector<std::string> items;
    // A failed count is -1, which skips the loop and gives an empty array.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // An item that opens a submenu has no id and reports 0xFFFFFFFF; the cast through int
        // writes it as -1 instead of 4294967295.
        items.push_back(jsonObject({{"id", jsonNumber(static_cast<int>(GetMenuItemID(menu, i)))},
                                    {"text", jsonString(text)},
                                    {"grayed", jsonBool((state & MF_GRAYED) != 0)},
                                    {"separator", jsonBool((state & MF_SEPARATOR) != 0)}}));
    }
    return jsonArray(items);
}

static BOOL CALLBACK collectTips(HWND window, LPARAM found)
{
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (lstrcmpiW(className, TOOLTIPS_CLASSW) != 0) return TRUE;
    int count = static_cast<int>(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (SendMessageW(window, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tool)) == 0) continue;
        // The enumeration fills the structure and may change its text pointer, so it is aimed at
        // the local buffer again before the text is fetched.
        tool.lpszText = text;
        SendMessageW(window, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        reinterpret_cast<std::vector<std::string>*>(found)->push_back(jsonString(text));
    }
    return TRUE;
}

static std::string tipsJson()
{
    std::vector<std::string> tips;
    EnumThreadWindows(GetCurrentThreadId(), collectTips, reinterpret_cast<LPARAM>(&tips));
    return jsonArray(tips);
}

static void writeBlock(const std::string& text)
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, FW_MENU_READER_BLOCK);
    if (mapping == nullptr) return;
    char* block = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, fwMenuReaderBlockSize));
    if (block != nullptr) {
        // At most 65535 bytes are copied, which keeps the last byte for the NUL.
        size_t length = text.size() < fwMenuReaderBlockSize - 1 ? text.size() : fwMenuReaderBlockSize - 1;
        std::memcpy(block, text.data(), length);
        block[length] = '\0';
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK fwMenuReaderHook(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT readMenuMessage = RegisterWindowMessageW(FW_MENU_READER_MESSAGE);
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr && call->message == readMenuMessage) {
        wchar_t className[16] = {};
        GetClassNameW(call->hwnd, className, 16);
        if (lstrcmpW(className, L"#32768") == 0) {
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(call->hwnd, MN_GETHMENU, 0, 0));
            // A window without a menu gives null, which the reader can tell from the [] of an
            // empty menu.
            writeBlock(menu != nullptr ? menuItemsJson(menu) : std::string("null"));
        } else {
            writeBlock(tipsJson());
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
