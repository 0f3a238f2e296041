#include "grammar/place_argument.h"

#include <string_view>

#include "output/ascii_text.h"
#include "compare/state_table.h"
#include "locale/utf8_text.h"
#include "grammar/verb_options.h"

// The state list's index of the letters, or -1.
static int stateIndex(std::string_view letters) { return stateListIndex(utf16FromUtf8(asciiUpper(letters))); }

static std::string unknownState(std::string_view letters) {
    return "unknown state " + quotedWord(std::string(letters));
}

std::string readState(const std::string& text, PlaceSelection& place) {
    const std::string_view letters = trimmedSpaces(text);
    const int index = stateIndex(letters);
    if (index < 0) return unknownState(letters);
    place = validatePlace(index, u"");
    return {};
}

std::string readPlace(const std::string& text, PlaceSelection& place) {
    const std::string_view whole = trimmedSpaces(text);
    const std::size_t split = whole.find_first_of(": ");
    const std::string_view letters = trimmedSpaces(whole.substr(0, split));
    const std::string_view zip = split == std::string_view::npos ? std::string_view() : trimmedSpaces(whole.substr(split + 1));
    if (letters.empty()) return "no state in " + quotedWord(text);
    const int index = stateIndex(letters);
    if (index < 0) return unknownState(letters);
    place = validatePlace(index, utf16FromUtf8(zip));
    if (place.valid) return {};
    // The window refuses a ZIP text for one of two reasons; which one, so
    // that the message says what to change.
    std::int32_t number = 0;
    if (zip.size() == zipLength && readWholeNumber(zip, 0, 99999, number))
        return "ZIP " + quotedWord(std::string(zip)) + " is reserved (leave the ZIP out for the state total)";
    return "ZIP " + quotedWord(std::string(zip)) + " is not five digits";
}
