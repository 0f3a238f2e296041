// The ZIP field's keystroke and paste decisions on any selection, length,
// limit, character and paste length, against the rule read independently in
// wider arithmetic; and the clipboard measurement over blocks of any size.
#include <vector>

#include "fuzz_input.h"
#include "ui/zip_filter_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in{data, size};
    const std::uint8_t mode = in.byte();
    ZipFieldState field{};
    if (mode & 1) {
        // What the window can report: EM_GETSEL positions, GetWindowTextLengthW
        // (an int) and EM_GETLIMITTEXT (a whole LRESULT).
        field = {in.u32(), in.u32(), in.i32(), in.i64()};
    } else {
        // Near the real field: five units or a few more.
        field = {in.byte() % 8u, in.byte() % 8u, in.byte() % 8, in.byte() % 8};
    }
    const std::uint64_t character = (mode & 2) ? in.take(8) : in.take(2);
    const std::uint64_t pasteLength = (mode & 4) ? in.take(8) : in.byte();

    using Wide = __int128;
    const Wide selected = Wide(field.selectionEnd) - Wide(field.selectionStart);
    Wide remaining = Wide(field.textLength) - (selected < 0 ? -selected : selected);
    if (remaining < 0) remaining = 0;
    FUZZ_REQUIRE(Wide(zipRemainingLength(field)) == remaining);

    bool characterExpected;
    if (character == 10 || character == 13 || character == 27)
        characterExpected = false;
    else if (character == 8)
        characterExpected = field.selectionStart != 0 || field.selectionEnd != 0;
    else if (character < 32)
        characterExpected = true;
    else
        characterExpected = remaining < Wide(field.limit);
    FUZZ_REQUIRE(zipCharacterAllowed(character, field) == characterExpected);
    FUZZ_REQUIRE(zipPasteAllowed(field, pasteLength) == (remaining + Wide(pasteLength) <= Wide(field.limit)));

    // The rest is a clipboard block of exactly its byte size.
    const std::uint64_t byteSize = in.size;
    std::vector<char16_t> units(in.size / 2);
    for (char16_t& unit : units) unit = char16_t(in.take(2));
    const std::uint64_t length = clipboardTextLength(units.data(), byteSize);
    FUZZ_REQUIRE(length <= units.size());
    for (std::uint64_t i = 0; i < length; ++i) FUZZ_REQUIRE(units[i] != u'\0');
    FUZZ_REQUIRE(length == units.size() || units[length] == u'\0');
    return 0;
}
