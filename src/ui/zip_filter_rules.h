#pragma once

#include <cstddef>
#include <cstdint>

// What the ZIP field holds at the moment a keystroke or paste arrives, read
// from the field itself (EM_GETSEL, GetWindowTextLengthW, EM_GETLIMITTEXT).
struct ZipFieldState {
    std::uint32_t selectionStart;
    std::uint32_t selectionEnd;
    std::int64_t textLength;
    std::int64_t limit;
};

// Units that stay when the selection is replaced; never negative, whatever
// order or range the selection bounds come in.
std::int64_t zipRemainingLength(const ZipFieldState& field);

// WM_CHAR: whether the character code may reach the edit control.
bool zipCharacterAllowed(std::uint64_t characterCode, const ZipFieldState& field);

// WM_PASTE: a paste is taken whole or not at all.
bool zipPasteAllowed(const ZipFieldState& field, std::uint64_t pasteLength);

// Units before the first NUL of a clipboard text block of byteSize bytes; a
// block without a NUL counts to its end, an odd last byte is ignored.
std::uint64_t clipboardTextLength(const char16_t* units, std::uint64_t byteSize);
