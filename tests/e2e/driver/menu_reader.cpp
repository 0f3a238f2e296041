#include <windows.h>

#include <cstring>

#include "json_text.h"
#include "menu_reader.h"

namespace {

std::string menuItemsJson(HMENU menu)
{
    std::vector<std::string> items;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back(jsonObject({{"id", jsonNumber(static_cast<int>(GetMenuItemID(menu, i)))},
                                    {"text", jsonString(text)},
                                    {"grayed", jsonBool((state & MF_GRAYED) != 0)},
                                    {"separator", jsonBool((state & MF_SEPARATOR) != 0)}}));
    }
    return jsonArray(items);
}

void writeBlock(const std::string& text)
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, FW_MENU_READER_BLOCK);
    if (mapping == nullptr) return;
    char* block = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, fwMenuReaderBlockSize));
    if (block != nullptr) {
        size_t length = text.size() < fwMenuReaderBlockSize - 1 ? text.size() : fwMenuReaderBlockSize - 1;
        std::memcpy(block, text.data(), length);
        block[length] = '\0';
        UnmapViewOfFile(block);
    }
    CloseHandle(mapping);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK fwMenuReaderHook(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT readMenuMessage = RegisterWindowMessageW(FW_MENU_READER_MESSAGE);
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr && call->message == readMenuMessage) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(call->hwnd, MN_GETHMENU, 0, 0));
        writeBlock(menu != nullptr ? menuItemsJson(menu) : std::string("null"));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
