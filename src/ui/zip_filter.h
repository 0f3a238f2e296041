#pragma once

#include <windows.h>

inline constexpr UINT_PTR zipFilterSubclassId = 1;

// Subclass procedure in front of both ZIP edits: drops keystrokes and pastes
// the field cannot take, passes everything else on.
LRESULT CALLBACK zipEditFilterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                   DWORD_PTR referenceData);
