#include "output/plain_output.h"

#include <cstdio>

#include "compare/number_format.h"

std::string plainNumber(double value) { return fixedNumberText(value, std::nullopt); }

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string zipText(std::int32_t zip) {
    char text[8];
    std::snprintf(text, sizeof text, "%05d", int(zip));
    return text;
}

std::string zipJson(std::int32_t zip) { return zip == 0 ? std::string("null") : jsonString(zipText(zip)); }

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
