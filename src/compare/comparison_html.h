#pragma once

#include <string>
#include <string_view>

#include "compare/comparison_builder.h"
#include "compare/number_format.h"

// The comparison's nine lines as an HTML table, UTF-8: one row per line and
// one cell per field, each showing the field's text. A value or difference
// cell also carries its plain number, so that a spreadsheet takes it as a
// number (a cell written "−$548.90" would be text to some); every other cell
// is marked as text, so that none takes a label such as "200,000+" for a
// number. Empty when the view has no comparison text. `form` is that of the
// measure whose cells the view holds.
std::string comparisonHtmlTable(const ComparisonView& view, CellForm form);
// The same from the comparison text and the values behind its band rows,
// which is all the table needs of a view.
std::string comparisonHtmlTable(std::u16string_view text, const std::array<ComparisonValues, bandCount>& values,
                                CellForm form);

// An HTML fragment inside the clipboard's "HTML Format" block: a header of
// byte offsets (StartHTML, EndHTML, StartFragment, EndFragment), then a
// whole document that holds the fragment between its markers.
std::string clipboardHtml(std::string_view fragment);
