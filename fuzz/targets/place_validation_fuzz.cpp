// Place validation on any selection index and any UTF-16 text, against an
// independent reading of the rule: a listed state, then nothing or exactly
// five ASCII digits other than 00000 and 99999.
#include <string>

#include "compare/place_selection.h"
#include "compare/state_table.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    // Mostly an index near the list; otherwise any int.
    const int selection = (mode & 1) ? in.i32() : int(in.byte()) - 2;
    std::u16string text;
    while (in.size >= 2) text.push_back(char16_t(in.take(2)));

    const PlaceSelection place = validatePlace(selection, text);

    bool expectValid = selection >= 0 && selection < int(stateCount);
    std::int32_t expectZip = 0;
    if (expectValid && !text.empty()) {
        expectValid = text.size() == 5;
        for (std::size_t i = 0; expectValid && i < text.size(); ++i) {
            expectValid = text[i] >= u'0' && text[i] <= u'9';
            expectZip = expectZip * 10 + (text[i] - u'0');
        }
        if (expectValid) expectValid = expectZip != 0 && expectZip != 99999;
    }
    FUZZ_REQUIRE(place.valid == expectValid);
    if (!place.valid) return 0;

    const StateEntry& state = stateTable[selection];
    FUZZ_REQUIRE(place.abbreviation == state.abbreviation);
    FUZZ_REQUIRE(place.zip == expectZip);
    if (text.empty())
        FUZZ_REQUIRE(place.label == state.name);
    else
        FUZZ_REQUIRE(place.label == std::u16string(state.abbreviation) + u" " + text);
    return 0;
}
