#include "output/shown_text.h"

#include <vector>

#include "output/stream_operand.h"
#include "locale/utf8_text.h"

static constexpr std::size_t longestShownWord = 80;
static constexpr std::size_t longestShownPath = 200;
static constexpr char ellipsis[] = "\u2026";

static bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }

// The text one character (code point) an element, each as UTF-8.
static std::vector<std::string> shownCharacters(std::string_view text) {
    std::u16string units = utf16FromUtf8(text);
    for (char16_t& unit : units)
        if (unit < 0x20 || unit == 0x7F) unit = u'\uFFFD';
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t length = isHighSurrogate(units[at]) && at + 1 < units.size() ? 2 : 1;
        characters.push_back(utf8FromUtf16(std::u16string_view(units).substr(at, length)));
        at += length;
    }
    return characters;
}

static std::string joined(const std::vector<std::string>& characters, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += characters[i];
    return text;
}

std::string quotedWord(const std::string& word) {
    const std::vector<std::string> characters = shownCharacters(word);
    const bool cut = characters.size() > longestShownWord;
    std::string quoted(1, '"');
    quoted += joined(characters, 0, cut ? longestShownWord - 1 : characters.size());
    if (cut) quoted += ellipsis;
    quoted += '"';
    return quoted;
}

std::string shownPath(std::string_view path) {
    const std::vector<std::string> characters = shownCharacters(path);
    const std::size_t count = characters.size();
    if (count <= longestShownPath) return joined(characters, 0, count);
    const std::size_t head = longestShownPath / 2;
    const std::size_t tail = longestShownPath - head - 1;
    return joined(characters, 0, head) + ellipsis + joined(characters, count - tail, count);
}

std::string shownInputPath(std::string_view path) {
    return isStandardStream(path) ? "standard input" : shownPath(path);
}
