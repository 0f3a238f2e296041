/*
 * Holds the length rules of the ZIP fields as plain arithmetic, without window calls. Keystrokes
 * and pastes both start from zipRemainingLength, since typed or pasted text replaces the
 * selection.
 */
#include "ui/zip_filter_rules.h"

namespace {
constexpr std::uint64_t lineFeed = 10;
constexpr std::uint64_t carriageReturn = 13;
constexpr std::uint64_t escape = 27;
constexpr std::uint64_t backspace = 8;
constexpr std::uint64_t firstPrintable = 32;
}

std::int64_t zipRemainingLength(const ZipFieldState& field) {
    const std::int64_t start = field.selectionStart;
    const std::int64_t end = field.selectionEnd;
    const std::int64_t selected = end >= start ? end - start : start - end;
    const std::int64_t remaining = field.textLength - selected;
    return remaining > 0 ? remaining : 0;
}

bool zipCharacterAllowed(std::uint64_t characterCode, const ZipFieldState& field) {
    if (characterCode == lineFeed || characterCode == carriageReturn || characterCode == escape) return false;
    // With the caret at the start and nothing selected, backspace has nothing to delete.
    if (characterCode == backspace) return !(field.selectionStart == 0 && field.selectionEnd == 0);
    // Other control codes pass, such as 3 for Ctrl+C and 22 for Ctrl+V.
    if (characterCode < firstPrintable) return true;
    return zipRemainingLength(field) < field.limit;
}

bool zipPasteAllowed(const ZipFieldState& field, std::uint64_t pasteLength) {
    const std::int64_t remaining = zipRemainingLength(field);
    if (field.limit < remaining) return false;
    // The test above keeps the difference from going negative before the cast. With limit 5,
    // length 5 and 2 units selected, 3 remain and a paste of up to 2 fits.
    return pasteLength <= static_cast<std::uint64_t>(field.limit - remaining);
}

std::uint64_t clipboardTextLength(const char16_t* units, std::uint64_t byteSize) {
    const std::uint64_t capacity = byteSize / 2;
    std::uint64_t length = 0;
    while (length < capacity && units[length] != u'\0') ++length;
    return length;
}
