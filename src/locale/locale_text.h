#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text a locale service left in a NUL-filled buffer: up to its first NUL,
// and never past the buffer even if the service filled every unit.
inline std::u16string_view bufferText(const char16_t* buffer, std::size_t capacity) {
    std::size_t length = 0;
    while (length < capacity && buffer[length] != u'\0') ++length;
    return {buffer, length};
}

// Some locale data of the platform carries Cyrillic letters into numbers,
// dates and times where the application cannot show them; a text from a
// locale service that holds any unit of the Cyrillic and Cyrillic Supplement
// blocks is replaced by the caller's own plain form.
inline bool holdsSuspectUnit(std::u16string_view text) {
    for (char16_t unit : text)
        if (unit >= 0x0400 && unit <= 0x052F) return true;
    return false;
}

// A formatted text as the callers may show it: none when the service failed
// (result 0) or its text holds a suspect unit, so that the caller shows its
// own plain form instead.
inline std::optional<std::u16string> shownServiceText(int result, const char16_t* buffer, std::size_t capacity) {
    if (result == 0) return std::nullopt;
    const std::u16string_view text = bufferText(buffer, capacity);
    if (holdsSuspectUnit(text)) return std::nullopt;
    return std::u16string(text);
}
