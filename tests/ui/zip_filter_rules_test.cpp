/*
 * Pins the rules for what may enter a five-character ZIP field: typed characters, whole pastes,
 * the room left and the length of clipboard text. The rules take the field's state as plain
 * numbers, so tables of cases run without a window. Letters pass as well as digits, since length
 * and control codes decide.
 */
#include "ui/zip_filter_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int64_t zipLimit = 5;

// Takes the text length first, while ZipFieldState starts with the selection: field(5, 2, 5) is
// five characters with the last three selected.
ZipFieldState field(std::int64_t textLength, std::uint32_t start, std::uint32_t end) {
    return {start, end, textLength, zipLimit};
}

struct CharacterCase {
    const char* what;
    ZipFieldState field;
    std::uint64_t character;
    bool allowed;
};

TEST(ZipFilterCharacter, DecidesByCodeSelectionAndRoom) {
    // A typed character replaces the selection, so 5 - 3 leaves two characters and a digit fits.
    // Enter, line feed and escape are refused even with room; backspace only where there is
    // nothing to delete.
    const CharacterCase cases[] = {
        {"full field, caret at end, digit", field(5, 5, 5), u'6', false},
        {"full field with three selected, digit", field(5, 2, 5), u'6', true},
        {"full field, all selected", field(5, 0, 5), u'9', true},
        {"four of five, digit fills it", field(4, 4, 4), u'5', true},
        {"empty field, letter", field(0, 0, 0), u'a', true},
        {"space counts as a character", field(5, 5, 5), u' ', false},
        {"unit above the basic plane half", field(4, 4, 4), 0xD83D, true},
        {"enter", field(0, 0, 0), 13, false},
        {"line feed", field(0, 0, 0), 10, false},
        {"escape", field(2, 1, 1), 27, false},
        {"backspace at start, nothing selected", field(3, 0, 0), 8, false},
        {"backspace after first character", field(3, 1, 1), 8, true},
        {"backspace with selection from start", field(3, 0, 2), 8, true},
        {"tab on a full field", field(5, 5, 5), 9, true},
        {"ctrl+v control code on a full field", field(5, 5, 5), 22, true},
        {"ctrl+a control code", field(5, 5, 5), 1, true},
        {"over-long text set from outside", field(7, 7, 7), u'1', false},
    };
    for (const CharacterCase& c : cases) {
        EXPECT_EQ(zipCharacterAllowed(c.character, c.field), c.allowed) << c.what;
    }
}

struct PasteCase {
    const char* what;
    ZipFieldState field;
    std::uint64_t pasteLength;
    bool allowed;
};

TEST(ZipFilterPaste, TakesTheWholePasteOrNothing) {
    // UINT64_MAX added to a length of 1 would wrap to 0 and seem to fit. Text already over the
    // limit refuses even an empty paste, which a full field accepts.
    const PasteCase cases[] = {
        {"123 + 45 fills exactly", field(3, 3, 3), 2, true},
        {"123 + 456 is refused whole", field(3, 3, 3), 3, false},
        {"all of 12345 replaced by 98765", field(5, 0, 5), 5, true},
        {"ZIP with CR LF into empty field", field(0, 0, 0), 7, false},
        {"empty paste on a full field", field(5, 5, 5), 0, true},
        {"one more on a full field", field(5, 5, 5), 1, false},
        {"empty field, two letters", field(0, 0, 0), 2, true},
        {"huge paste cannot wrap around", field(1, 1, 1), UINT64_MAX, false},
        {"text longer than the limit", field(7, 7, 7), 0, false},
    };
    for (const PasteCase& c : cases) {
        EXPECT_EQ(zipPasteAllowed(c.field, c.pasteLength), c.allowed) << c.what;
    }
}

TEST(ZipFilterPaste, RemainingLengthNeverGoesNegative) {
    EXPECT_EQ(zipRemainingLength(field(5, 2, 5)), 2);
    // The same selection given backwards: 5 - 3 = 2 again.
    EXPECT_EQ(zipRemainingLength(field(5, 5, 2)), 2);
    // A selection past the text's end would give 2 - 9; the result is held at 0.
    EXPECT_EQ(zipRemainingLength(field(2, 0, 9)), 0);
}

struct LengthCase {
    const char* what;
    std::u16string block;
    std::uint64_t byteSize;
    std::uint64_t length;
};

TEST(ClipboardTextLength, StopsAtNulOrBlockEnd) {
    // Sizes are in bytes, lengths in 16-bit units: 13 bytes hold six whole units. Texts with NULs
    // pass an explicit length, or the string would end at the first one.
    const LengthCase cases[] = {
        {"terminated text", std::u16string(u"12345\0", 6), 12, 5},
        {"no NUL: counted to the end", u"1234567", 14, 7},
        {"odd last byte ignored", u"1234567", 13, 6},
        {"NUL in the middle", std::u16string(u"12\0" u"45", 5), 10, 2},
        {"block larger than its text", std::u16string(u"90210\0\0\0", 8), 16, 5},
        {"empty block", u"x", 0, 0},
        {"one byte", u"x", 1, 0},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(clipboardTextLength(c.block.data(), c.byteSize), c.length) << c.what;
    }
}

}  // namespace
