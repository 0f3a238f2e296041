#include "compare/comparison_html.h"

#include <charconv>
#include <optional>
#include <vector>

#include "locale/ui_text.h"
#include "locale/utf8_text.h"

static constexpr std::u16string_view fieldSeparator = comparisonFieldSeparator;
static constexpr std::u16string_view lineEnd = comparisonLineEnd;
static constexpr std::size_t headerLines = comparisonHeaderLines;

// The number formats are read in the language they are written in, US
// English, whatever the language of the spreadsheet's document ("0": the
// format's own is the same).
static constexpr char calcLanguage[] = "1033;0";
static constexpr char textFormat[] = "@";

// Excel's attributes live in its own namespace, declared by the document.
static constexpr char excelNamespace[] = "urn:schemas-microsoft-com:office:excel";

// A space after a space is written as a reference, which HTML readers keep
// where they would fold a run of spaces into one ("amount  [A00900]").
static std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char previous = '\0';
    for (const char c : text) {
        const bool foldedSpace = c == ' ' && previous == ' ';
        previous = c;
        if (foldedSpace) {
            out += "&#32;";
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

static std::vector<std::u16string_view> splitOn(std::u16string_view text, std::u16string_view separator) {
    std::vector<std::u16string_view> parts;
    for (std::size_t at = text.find(separator); at != std::u16string_view::npos; at = text.find(separator)) {
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    if (!text.empty()) parts.push_back(text);
    return parts;
}

// The format in which a spreadsheet shows the number much as the cell's text
// reads in US English. Calc keeps a pasted format only when it is one of its
// own built-in ones (else the cell shows bare digits), and these are; Excel
// reads the same codes.
static const char* numberFormat(CellForm form) {
    if (form.currency)
        return form.decimals > 0 ? "[$$-409]#,##0.00;-[$$-409]#,##0.00" : "[$$-409]#,##0;-[$$-409]#,##0";
    return form.decimals > 0 ? "#,##0.00" : "#,##0";
}

// Calc reads sdval and sdnum, Excel x:num and mso-number-format.
static std::string numberCell(std::string_view text, double value, const std::string& format) {
    const std::string number = fixedNumberText(value, std::nullopt);
    const std::string shown = htmlEscaped(format);
    return "<td align=\"right\" sdval=\"" + number + "\" sdnum=\"" + calcLanguage + ";" + shown + "\" x:num=\"" +
           number + "\" style=\"mso-number-format:'" + shown + "'\">" + htmlEscaped(text) + "</td>";
}

static std::string textCell(std::string_view text) {
    return std::string("<td sdnum=\"") + calcLanguage + ";" + textFormat +
           "\" x:str style=\"mso-number-format:'\\" + textFormat + "'\">" + htmlEscaped(text) + "</td>";
}

static MeasureValue valueOfColumn(const ComparisonValues& values, std::size_t column) {
    return column == 1 ? values.a : column == 2 ? values.b : values.difference;
}

std::string comparisonHtmlTable(const ComparisonView& view, CellForm form) {
    return comparisonHtmlTable(view.comparisonText, view.values, form);
}

std::string comparisonHtmlTable(std::u16string_view text, const std::array<ComparisonValues, bandCount>& values,
                                CellForm form) {
    if (text.empty()) return {};
    const std::string format = numberFormat(form);
    const std::vector<std::u16string_view> lines = splitOn(text, lineEnd);
    std::string out = "<table>\n";
    for (std::size_t line = 0; line < lines.size(); ++line) {
        out += "<tr>";
        const std::vector<std::u16string_view> fields = splitOn(lines[line], fieldSeparator);
        const bool bandLine = line >= headerLines && line - headerLines < std::size_t(bandCount);
        for (std::size_t column = 0; column < fields.size(); ++column) {
            const std::string shown = utf8FromUtf16(fields[column]);
            const MeasureValue value =
                bandLine && column > 0 ? valueOfColumn(values[line - headerLines], column) : MeasureValue{};
            out += value.available ? numberCell(shown, value.value, format) : textCell(shown);
        }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

static constexpr char startFragmentMark[] = "<!--StartFragment-->";
static constexpr char endFragmentMark[] = "<!--EndFragment-->";
static constexpr char headerVersion[] = "Version:0.9\r\n";
static constexpr const char* offsetNames[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:"};
// Ten digits each, so that the header's length does not depend on them.
static constexpr std::size_t offsetDigits = 10;

static std::size_t headerLength() {
    std::size_t length = sizeof headerVersion - 1;
    for (const char* name : offsetNames) length += std::char_traits<char>::length(name) + offsetDigits + 2;
    return length;
}

static std::string offsetLine(const char* name, std::size_t offset) {
    char digits[offsetDigits] = {};
    const std::to_chars_result written = std::to_chars(digits, digits + offsetDigits, offset);
    const std::size_t length = std::size_t(written.ptr - digits);
    std::string line(name);
    line.append(offsetDigits - length, '0');
    line.append(digits, length);
    return line.append("\r\n");
}

std::string clipboardHtml(std::string_view fragment) {
    const std::string documentStart = std::string("<html xmlns:x=\"") + excelNamespace +
                                      "\">\r\n<head><meta charset=\"utf-8\"></head>\r\n<body>\r\n" +
                                      startFragmentMark;
    const std::string documentEnd = std::string(endFragmentMark) + "\r\n</body>\r\n</html>\r\n";
    const std::size_t startHtml = headerLength();
    const std::size_t startFragment = startHtml + documentStart.size();
    const std::size_t endFragment = startFragment + fragment.size();
    const std::size_t offsets[] = {startHtml, endFragment + documentEnd.size(), startFragment, endFragment};
    std::string out = headerVersion;
    for (std::size_t i = 0; i < std::size(offsets); ++i) out += offsetLine(offsetNames[i], offsets[i]);
    return out + documentStart + std::string(fragment) + documentEnd;
}
