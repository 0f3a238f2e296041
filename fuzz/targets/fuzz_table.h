#pragma once

#include <vector>

#include "data/table_format.h"
#include "fuzz_input.h"

// Table bytes made from the rest of the input, by the low bits of `shape`:
// 0 the bytes as they come (any size), 1 the same cut to whole records,
// 2 and 3 one record per 9 input bytes, an 8-byte key and one byte that fills
// every value, so that tables of valid size and real keys are the common case.
inline std::vector<unsigned char> fuzzTableBytes(FuzzInput& in, std::uint8_t shape, std::uint64_t recordSize) {
    if ((shape & 2) == 0) {
        std::size_t size = in.size;
        if (shape & 1) size -= size % recordSize;
        std::vector<unsigned char> bytes(in.data, in.data + size);
        in.size = 0;
        return bytes;
    }
    std::vector<unsigned char> bytes;
    while (in.size >= 9) {
        const std::uint64_t key = in.take(8);
        const std::uint8_t fill = in.byte();
        const std::size_t at = bytes.size();
        bytes.resize(at + recordSize, fill);
        writeRecordKey(bytes.data() + at, key);
    }
    // Allocated to the exact size, so a read one past the end is caught.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}
