// JSON answers of the driver and of the menu reader it places in the
// application. Texts are written with \uXXXX escapes for every unit outside
// printable ASCII, so CR LF, TAB and lone surrogates survive exactly.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline std::string jsonString(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t unit : text) {
        unsigned code = static_cast<unsigned>(unit) & 0xFFFFu;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
        }
    }
    return out + "\"";
}

inline std::string jsonNumber(long long value) { return std::to_string(value); }
inline std::string jsonBool(bool value) { return value ? "true" : "false"; }
inline std::string jsonError(const std::string& message) { return "{\"error\":\"" + message + "\"}"; }

inline std::string jsonArray(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ',';
        out += items[i];
    }
    return out + "]";
}

struct Field {
    const char* name;
    std::string value;
};

inline std::string jsonObject(const std::vector<Field>& fields)
{
    std::string out = "{";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i != 0) out += ',';
        out += '"';
        out += fields[i].name;
        out += "\":";
        out += fields[i].value;
    }
    return out + "}";
}

