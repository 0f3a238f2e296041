#include "compare/place_selection.h"

#include "compare/state_table.h"
#include "data/table_format.h"
#include "locale/ui_text.h"

PlaceSelection validatePlace(int selectedIndex, std::u16string_view zipText) {
    PlaceSelection place;
    // Taken as unsigned, so CB_ERR (-1) falls out with every other bad index.
    if (static_cast<unsigned int>(selectedIndex) >= stateCount) return place;
    const StateEntry& state = stateTable[selectedIndex];

    if (zipText.empty()) {
        place.label = state.name;
        place.abbreviation = state.abbreviation;
        place.zip = 0;
        place.valid = true;
        return place;
    }
    if (zipText.size() != zipLength) return place;
    std::int32_t zip = 0;
    for (char16_t unit : zipText) {
        if (unit < u'0' || unit > u'9') return place;
        zip = zip * 10 + (unit - u'0');
    }
    // The state total's and the remainder's rows are no place the user can mean.
    if (isReservedZip(zip)) return place;

    place.label = state.abbreviation;
    place.label += texts::zipLabelSeparator;
    place.label += zipText;
    place.abbreviation = state.abbreviation;
    place.zip = zip;
    place.valid = true;
    return place;
}
