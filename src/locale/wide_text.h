#pragma once

#include <windows.h>

// Windows' WCHAR and char16_t are both UTF-16 units; the casts only change
// the spelling of the pointer type where a text crosses to the Win32 API.
inline const wchar_t* asWide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline wchar_t* asWide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }
inline const char16_t* asUtf16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* asUtf16(wchar_t* text) { return reinterpret_cast<char16_t*>(text); }
