/*
 * Writes a place and its missing bands as text: when bands 2 and 5 are the absent ones, the list
 * reads "2,5".
 */
#include "check_place.h"

#include <cstdio>

#include "data/table_format.h"

std::string placeText(int state, std::int32_t zip) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %05d", keyOrderStates[state], int(zip));
    return text;
}

std::string missingBandList(unsigned bands) {
    std::string out;
    for (int b = 1; b <= bandCount; ++b)
        if (!(bands & bandBit(b))) {
            if (!out.empty()) out += ',';
            out += char('0' + b);
        }
    return out;
}
