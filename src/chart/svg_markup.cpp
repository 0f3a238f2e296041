#include "chart/svg_markup.h"

#include <cmath>
#include <iterator>

#include "compare/number_format.h"

static constexpr char replacementCharacter[] = "\xEF\xBF\xBD";
static constexpr double titleBaseline = 30;
static constexpr double subtitleBaseline = 50;
// Common faces, by name only: the file carries and loads no font of its own.
static constexpr char fontFamilies[] = "DejaVu Sans, Verdana, Arial, sans-serif";
// How much wider bold letters are than the regular ones textWidth knows.
static constexpr double boldWidening = 1.1;

const char* seriesColour(std::size_t series) { return seriesColours[series % std::size(seriesColours)]; }

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                out += replacementCharacter;
            } else if (byte == 0xEF && text.substr(i + 1, 1) == "\xBF" && i + 2 < text.size() &&
                       (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
                out += replacementCharacter;   // U+FFFE, U+FFFF
                i += 2;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string svgNumber(double value) {
    std::string text = fixedNumberText(std::round(value * 100) / 100, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

double textWidth(std::string_view text, double fontSize) {
    double ems = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;   // inside a character
        if (byte >= 0x80) {
            // U+2014 and U+2212 are wider than a letter; the accented
            // letters of Spanish about one.
            ems += byte == 0xE2 ? 0.85 : 0.65;
        } else if (text[i] == ',' || text[i] == '.' || text[i] == ' ' || text[i] == ':' || text[i] == '\'') {
            ems += 0.32;
        } else if (text[i] >= 'A' && text[i] <= 'Z') {
            ems += 0.72;
        } else {
            ems += 0.64;
        }
    }
    return ems * fontSize;
}

std::string fontSize(double size) { return "font-size=\"" + svgNumber(size) + "\""; }

std::string classAttribute(std::string_view kind) {
    std::string out = "class=\"";
    out += classPrefix;
    out += kind;
    return out += '"';
}

std::string svgText(std::string_view kind, double x, double y, std::string_view text, std::string_view attributes) {
    std::string out = "<text " + classAttribute(kind);
    out += " x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\"";
    if (!attributes.empty()) {
        out += ' ';
        out += attributes;
    }
    return out + ">" + xmlEscaped(text) + "</text>\n";
}

std::string svgLine(std::string_view kind, double x1, double y1, double x2, double y2, const char* colour) {
    return "<line " + classAttribute(kind) + " x1=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(y1) + "\" x2=\"" +
           svgNumber(x2) + "\" y2=\"" + svgNumber(y2) + "\" stroke=\"" + colour + "\" stroke-width=\"1\"/>\n";
}

std::string svgBar(double x, double y, double width, double height, const char* colour, std::string_view tooltip) {
    return "<rect " + classAttribute("bar") + " x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\" width=\"" +
           svgNumber(width) + "\" height=\"" + svgNumber(height) + "\" fill=\"" + colour + "\"><title>" +
           xmlEscaped(tooltip) + "</title></rect>\n";
}

// A long title (a ratio's two descriptions) is set smaller rather than cut
// off at the chart's edge.
static double fittingSize(std::string_view text, double size, double widening) {
    const double room = chartWidth - 2 * chartMargin;
    const double width = textWidth(text, size) * widening;
    return width > room ? std::floor(size * room / width * 10) / 10 : size;
}

std::string svgOpening(double height, const ChartTexts& texts, std::string_view description) {
    const std::string width = svgNumber(chartWidth);
    const std::string tall = svgNumber(height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "\" height=\"" + tall +
           "\" viewBox=\"0 0 " + width + " " + tall + "\" font-family=\"" + fontFamilies + "\" fill=\"" + inkColour +
           "\">\n";
    out += "<title>" + xmlEscaped(texts.title) + "</title>\n";
    out += "<desc>" + xmlEscaped(description) + "</desc>\n";
    out += "<rect " + classAttribute("paper") + " x=\"0\" y=\"0\" width=\"" + width + "\" height=\"" + tall +
           "\" fill=\"" + paperColour + "\"/>\n";
    out += svgText("title", chartMargin, titleBaseline, texts.title,
                   fontSize(fittingSize(texts.title, titleSize, boldWidening)) + " font-weight=\"bold\"");
    if (!texts.subtitle.empty())
        out += svgText("subtitle", chartMargin, subtitleBaseline, texts.subtitle,
                       fontSize(fittingSize(texts.subtitle, subtitleSize, 1)));
    return out;
}

std::string svgClosing() { return "</svg>\n"; }

ChartValueText tickText(const ValueAxis& axis, const ChartValueText& valueText, const ChartValueText& wholeText) {
    const bool wholeSteps = axis.step >= 1 && std::floor(axis.step) == axis.step;
    return wholeSteps && wholeText ? wholeText : valueText;
}

double belowTitles(const ChartTexts& texts) {
    return (texts.subtitle.empty() ? titleBaseline : subtitleBaseline) + 12;
}
