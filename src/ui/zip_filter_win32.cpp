/*
 * Connects the ZIP length rules to the live edit controls. For a character or a paste, the
 * subclass procedure reads the field's current state, asks the rules, and either swallows the
 * message by returning 0 or hands it on to the next procedure.
 */
#include "ui/zip_filter.h"

#include <commctrl.h>

#include "ui/zip_filter_rules.h"

static ZipFieldState readZipField(HWND window) {
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    return {selectionStart, selectionEnd, GetWindowTextLengthW(window),
            static_cast<std::int64_t>(SendMessageW(window, EM_GETLIMITTEXT, 0, 0))};
}

// Returns false only when the clipboard text could be measured and does not
// fit; anything unreadable is left to the edit control's own bounded paste.
static bool clipboardPasteFits(HWND window, const ZipFieldState& field) {
    // The format test comes first, so the clipboard is opened only when it offers Unicode text;
    // each later way out has to close it again.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window)) return true;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const void* units = data != nullptr ? GlobalLock(data) : nullptr;
    if (units == nullptr) {
        CloseClipboard();
        return true;
    }
    // Measured while the block is locked; GlobalSize may exceed the text, so the count stops at
    // the NUL.
    const std::uint64_t pasteLength = clipboardTextLength(static_cast<const char16_t*>(units), GlobalSize(data));
    GlobalUnlock(data);
    CloseClipboard();
    return zipPasteAllowed(field, pasteLength);
}

LRESULT CALLBACK zipEditFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                   DWORD_PTR) {
    switch (message) {
    case WM_CHAR:
        if (!zipCharacterAllowed(wParam, readZipField(window))) return 0;
        break;
    case WM_PASTE:
        if (!clipboardPasteFits(window, readZipField(window))) return 0;
        break;
    case WM_NCDESTROY:
        // The subclass has to be removed before the window is gone; the message still goes on to
        // the control below.
        RemoveWindowSubclass(window, zipEditFilterProc, subclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
