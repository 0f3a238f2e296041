#include "ui/place_reading.h"

#include "compare/state_table.h"
#include "locale/wide_text.h"

std::u16string readWindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, asWide(text.data()), length + 1);
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}

PlaceSelection readPlace(const PlaceControls& controls) {
    const int selected = static_cast<int>(SendMessageW(controls.stateList, CB_GETCURSEL, 0, 0));
    // Without a state the ZIP field is not worth reading.
    if (static_cast<unsigned int>(selected) >= stateCount) return validatePlace(selected, {});
    return validatePlace(selected, readWindowText(controls.zipEdit));
}
