#pragma once

#include <string>
#include <string_view>

// The boundary between the application's UTF-16 texts and the UTF-8 of a
// terminal, a file, an argument or the clipboard's HTML.
std::string utf8FromUtf16(std::u16string_view text);

// Bytes that are no well-formed UTF-8 become U+FFFD each, so a malformed
// argument is still a text that validation can refuse.
std::u16string utf16FromUtf8(std::string_view text);
