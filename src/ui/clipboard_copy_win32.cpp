#include "ui/clipboard_copy.h"

#include <cstring>

#include "compare/comparison_html.h"
#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"

// The registered format that spreadsheets take in preference to plain text.
static constexpr wchar_t htmlFormatName[] = L"HTML Format";

namespace {

// A moveable block until the clipboard accepts it, freed here otherwise.
struct ClipboardBlock {
    HGLOBAL handle = nullptr;

    ClipboardBlock(const void* bytes, SIZE_T size) {
        handle = GlobalAlloc(GMEM_MOVEABLE, size);
        if (handle == nullptr) return;
        void* memory = GlobalLock(handle);
        if (memory == nullptr) {
            GlobalFree(handle);
            handle = nullptr;
            return;
        }
        std::memcpy(memory, bytes, size);
        GlobalUnlock(handle);
    }
    ClipboardBlock(const ClipboardBlock&) = delete;
    ClipboardBlock& operator=(const ClipboardBlock&) = delete;
    ~ClipboardBlock() {
        if (handle != nullptr) GlobalFree(handle);
    }

    // Once SetClipboardData accepts the block it belongs to the clipboard.
    bool handTo(UINT format) {
        if (handle == nullptr || format == 0 || SetClipboardData(format, handle) == nullptr) return false;
        handle = nullptr;
        return true;
    }
};

}  // namespace

// Both blocks in one opening, so that a paste never meets one without the other.
static bool handBlocksToClipboard(ClipboardBlock& text, ClipboardBlock& html) {
    if (text.handle == nullptr || html.handle == nullptr) return false;
    if (!OpenClipboard(appState.mainWindow)) return false;
    const bool accepted = EmptyClipboard() && text.handTo(CF_UNICODETEXT) &&
                          html.handTo(RegisterClipboardFormatW(htmlFormatName));
    CloseClipboard();
    return accepted;
}

void copyComparison() {
    const std::u16string& text = appState.lastComparisonText;
    if (text.empty()) return;
    const std::string html = clipboardHtml(
        comparisonHtmlTable(text, appState.lastComparisonValues, appState.lastCellForm));
    ClipboardBlock textBlock(text.c_str(), (text.size() + 1) * sizeof(char16_t));
    ClipboardBlock htmlBlock(html.c_str(), html.size() + 1);
    const bool copied = handBlocksToClipboard(textBlock, htmlBlock);
    SetWindowTextW(appState.statusLabel, asWide(inUiLanguage(copied ? texts::copiedStatus : texts::copyFailedStatus)));
}
