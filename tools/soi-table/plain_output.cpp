#include "plain_output.h"

#include <charconv>
#include <cstdio>

std::string plainNumber(double value) {
    // Negative zero would read "-0", a difference of zero that looks signed.
    if (value == 0) value = 0.0;
    // Enough for the longest fixed form of any finite double.
    char digits[400];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, written.ec == std::errc() ? written.ptr : digits);
}

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // pass for a control character and be escaped.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string csvValue(MeasureValue value) { return value.available ? plainNumber(value.value) : std::string(); }

std::string jsonValue(MeasureValue value) { return value.available ? plainNumber(value.value) : "null"; }
