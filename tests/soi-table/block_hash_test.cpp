// The block hash where the processor has AVX2 is xxHash's header built for
// it; the record's hashes must not depend on which form wrote or reads them.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <vector>

#include "tables/file_digest.h"

TEST(BlockHash, IsTheLibrarysXxh3AtEveryLengthItsPathsTellApart) {
    std::vector<unsigned char> bytes(4096);
    std::uint32_t state = 16;
    for (unsigned char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    // Short inputs, the two middle ranges, the long loop and its stripes.
    for (const std::size_t size : {0, 1, 3, 4, 8, 9, 16, 17, 128, 129, 240, 241, 1023, 1024, 1025, 4095, 4096}) {
        EXPECT_EQ(blockHash(bytes.data(), size), XXH3_64bits(bytes.data(), size)) << size;
        EXPECT_EQ(blockHash(bytes.data() + 1, size - (size > 0)), XXH3_64bits(bytes.data() + 1, size - (size > 0)))
            << size << " at an odd address";
    }
}
