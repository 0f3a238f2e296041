#include "ui/header_band.h"

#include <string>

#include "data/tax_year_table.h"
#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"
#include "compare/origin_marks.h"
#include "ui/window_layout.h"

namespace {
constexpr int bandHeight = 70;
constexpr COLORREF titleColour = RGB(0xFF, 0xF3, 0xD5);
constexpr COLORREF subtitleColour = RGB(0xC5, 0xE1, 0xD5);
constexpr COLORREF strokeColour = RGB(0xDF, 0xAF, 0x61);
constexpr COLORREF ruleColour = RGB(0xD2, 0xDA, 0xCA);
static_assert(titleColour == 14021631 && subtitleColour == 14016965);
static_assert(strokeColour == 6402015 && ruleColour == 13294290);

// FillRect leaves out the right and bottom edges, so each rule is one pixel high.
constexpr RECT separatorRules[] = {{contentLeft, 221, contentRight, 222}, {contentLeft, 478, contentRight, 479}};
}

// Red steps every eighth row, green and blue every fourth.
static COLORREF bandRowColour(int row) {
    return RGB(18 + row / 8, 64 + row / 4, 67 + row / 4);
}
// The second value is the last row: 69 / 8 = 8 and 69 / 4 = 17 give 26, 81, 84.
static_assert(RGB(18, 64, 67) == 4407314 && RGB(26, 81, 84) == 5525786);

// The stock DC brush takes a colour per call, so no brush object is made.
static void fillWithDcBrush(HDC dc, const RECT& rect) {
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The whole text, at its full length.
static void textOut(HDC dc, int x, int y, const char16_t* text) {
    TextOutW(dc, x, y, asWide(text), static_cast<int>(std::char_traits<char16_t>::length(text)));
}

namespace {
// A pen selected into the DC for one scope, then put back and deleted.
struct SelectedPen {
    HDC dc;
    HPEN pen;
    HGDIOBJ previous;
    SelectedPen(HDC into, int width, COLORREF colour)
        : dc(into), pen(CreatePen(PS_SOLID, width, colour)), previous(SelectObject(into, pen)) {}
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;
    ~SelectedPen() {
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
};
}

static void drawCornerStrokes(HDC dc) {
    const SelectedPen stroke(dc, 2, strokeColour);
    for (int k = 0; k < 3; ++k) {
        const int x = 650 + 18 * k;
        const int top = 24 - 6 * k;
        MoveToEx(dc, x, 48 - 7 * k, nullptr);
        LineTo(dc, x, top);
        LineTo(dc, 758, top);
    }
}

void repaintHeaderBand(HWND window) {
    const RECT band = {0, 0, clientWidth, bandHeight};
    // Every row of the band is filled, so what was there needs no erasing.
    InvalidateRect(window, &band, FALSE);
}

void paintHeaderBand(HDC dc) {
    for (int row = 0; row < bandHeight; ++row) {
        SetDCBrushColor(dc, bandRowColour(row));
        fillWithDcBrush(dc, {0, row, clientWidth, row + 1});
    }

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, titleColour);
    SelectObject(dc, appState.titleFont);
    DrawIconEx(dc, contentLeft, 16, appState.headerIcon, headerIconSize, headerIconSize, 0, nullptr, DI_NORMAL);
    textOut(dc, 78, 13, texts::productName);

    SelectObject(dc, appState.bodyFont);
    SetTextColor(dc, subtitleColour);
    textOut(dc, 307, 29, inUiLanguage(headerSubtitle(taxYearTable(appState.tableYear).year.origin)));

    drawCornerStrokes(dc);

    SetDCBrushColor(dc, ruleColour);
    for (const RECT& rule : separatorRules) fillWithDcBrush(dc, rule);
}
