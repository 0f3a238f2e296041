#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A ZIP code's digits, as typed and as shown.
inline constexpr std::size_t zipLength = 5;

// One read place. When valid is false the other fields mean nothing.
struct PlaceSelection {
    std::u16string label;                  // "California" or "CA 90210"
    const char16_t* abbreviation = nullptr;  // a stateTable row's, static
    std::int32_t zip = 0;                  // 0 = the state total
    bool valid = false;
};

// The place for a state list selection (CB_ERR = -1 for none) and the ZIP
// field's text taken exactly as it stands.
PlaceSelection validatePlace(int selectedIndex, std::u16string_view zipText);
