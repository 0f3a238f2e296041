/*
 * Holds the rows behind the state lists and finds a row's index from its abbreviation.
 */
#include "compare/state_table.h"

// The order here is by name, not by key: AL comes before AK, while keyOrderStates has AK first, so
// an index into one must not be used on the other. Moving a row also moves what defaultStateA (4)
// and defaultStateB (42) select. Each of the stateCount rows must be filled, since a missing one
// would leave null pointers for stateListIndex to compare with.
const StateEntry stateTable[stateCount] = {
    {u"AL", u"Alabama"},        {u"AK", u"Alaska"},         {u"AZ", u"Arizona"},
    {u"AR", u"Arkansas"},       {u"CA", u"California"},     {u"CO", u"Colorado"},
    {u"CT", u"Connecticut"},    {u"DE", u"Delaware"},       {u"FL", u"Florida"},
    {u"GA", u"Georgia"},        {u"HI", u"Hawaii"},         {u"ID", u"Idaho"},
    {u"IL", u"Illinois"},       {u"IN", u"Indiana"},        {u"IA", u"Iowa"},
    {u"KS", u"Kansas"},         {u"KY", u"Kentucky"},       {u"LA", u"Louisiana"},
    {u"ME", u"Maine"},          {u"MD", u"Maryland"},       {u"MA", u"Massachusetts"},
    {u"MI", u"Michigan"},       {u"MN", u"Minnesota"},      {u"MS", u"Mississippi"},
    {u"MO", u"Missouri"},       {u"MT", u"Montana"},        {u"NE", u"Nebraska"},
    {u"NV", u"Nevada"},         {u"NH", u"New Hampshire"},  {u"NJ", u"New Jersey"},
    {u"NM", u"New Mexico"},     {u"NY", u"New York"},       {u"NC", u"North Carolina"},
    {u"ND", u"North Dakota"},   {u"OH", u"Ohio"},           {u"OK", u"Oklahoma"},
    {u"OR", u"Oregon"},         {u"PA", u"Pennsylvania"},   {u"RI", u"Rhode Island"},
    {u"SC", u"South Carolina"}, {u"SD", u"South Dakota"},   {u"TN", u"Tennessee"},
    {u"TX", u"Texas"},          {u"UT", u"Utah"},           {u"VT", u"Vermont"},
    {u"VA", u"Virginia"},       {u"WA", u"Washington"},     {u"WV", u"West Virginia"},
    {u"WI", u"Wisconsin"},      {u"WY", u"Wyoming"},        {u"DC", u"District of Columbia"},
};

int stateListIndex(std::u16string_view abbreviation) {
    // Exact comparison of the whole text: "CA" gives 4, "ca" and "C" give -1.
    for (std::size_t i = 0; i < stateCount; ++i)
        if (abbreviation == stateTable[i].abbreviation) return int(i);
    return -1;
}
