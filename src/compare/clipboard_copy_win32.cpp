/*
 * Copies the stored comparison text into a global memory block, offers it to the clipboard and
 * shows success or failure in the status label; empty text leaves both untouched.
 */
#include "compare/clipboard_copy.h"

#include <cstring>

#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"

// A moveable block holding the text and its NUL, unlocked; null on failure.
static HGLOBAL copyToGlobalBlock(const std::u16string& text) {
    // Counts the NUL too, since CF_UNICODETEXT ends at it: 5 characters take 12 bytes.
    const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr) return nullptr;
    void* memory = GlobalLock(block);
    if (memory == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(memory, text.c_str(), bytes);
    GlobalUnlock(block);
    return block;
}

// Once SetClipboardData accepts the block it belongs to the clipboard.
static bool handBlockToClipboard(HGLOBAL block) {
    if (!OpenClipboard(appState.mainWindow)) return false;
    // Emptying comes first, as it makes the main window the clipboard's owner.
    const bool accepted = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    return accepted;
}

void copyComparison() {
    const std::u16string& text = appState.lastComparisonText;
    if (text.empty()) return;
    bool copied = false;
    if (HGLOBAL block = copyToGlobalBlock(text)) {
        copied = handBlockToClipboard(block);
        // A refused block is still ours to free; an accepted one must not be touched.
        if (!copied) GlobalFree(block);
    }
    SetWindowTextW(appState.statusLabel, asWide(inUiLanguage(copied ? texts::copiedStatus : texts::copyFailedStatus)));
}
