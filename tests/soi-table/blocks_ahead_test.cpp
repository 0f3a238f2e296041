// A walk whose blocks are hashed on a second thread gets each block's own
// verdict, whoever hashed it: where the walk catches up with the thread it
// waits on the piece the thread is hashing, and a damaged piece right there,
// beside an intact one, shows whether it read that piece's verdict or
// another's.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tables/blocks_ahead.h"
#include "data/table_format.h"
#include "tables/file_digest.h"
#include "tables/table_record.h"

namespace {

constexpr std::uint64_t blocksPerPiece = 16;   // blocks_ahead.cpp's pieces

struct HashedBytes {
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> hashes;
};

// Random bytes of whole blocks but a short last one, hashed as the block
// file holds them; then every other piece damaged in one byte.
HashedBytes alternatelyDamaged(std::uint64_t blocks) {
    HashedBytes made;
    made.bytes.resize(std::size_t(blocks * tableBlockSize - 100));
    std::uint32_t state = 23;
    for (unsigned char& byte : made.bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    made.hashes.resize(std::size_t(blocks * blockHashSize));
    for (std::uint64_t block = 0; block < blocks; ++block) {
        const std::uint64_t start = block * tableBlockSize;
        const std::uint64_t length = std::min<std::uint64_t>(tableBlockSize, made.bytes.size() - start);
        writeUint64LE(&made.hashes[std::size_t(block * blockHashSize)], blockHash(&made.bytes[std::size_t(start)], length));
    }
    for (std::uint64_t block = 0; block < blocks; block += 2 * blocksPerPiece)
        made.bytes[std::size_t(block * tableBlockSize + 7)] ^= 0x40;
    return made;
}

bool damagedPiece(std::uint64_t block, std::uint64_t first) { return (block - first) / blocksPerPiece % 2 == 0; }

TEST(BlocksAhead, EveryBlockGetsItsOwnPiecesVerdictWhereverTheTwoThreadsMeet) {
    const std::uint64_t blocks = 4096;
    const HashedBytes made = alternatelyDamaged(blocks);
    // Many walks, so that the walk meets the thread at many pieces: each
    // meeting with another piece's verdict would call a damaged piece
    // intact or an intact one damaged.
    std::uint64_t wrong = 0;
    for (int walk = 0; walk < 40; ++walk) {
        BlocksAhead ahead(made.bytes.data(), made.bytes.size(), 0, blocks, made.hashes.data());
        for (std::uint64_t block = 0; block < blocks; ++block)
            wrong += ahead.intact(block) == damagedPiece(block, 0);
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(BlocksAhead, AWalkFromTheMiddleCoversTheShortLastBlock) {
    const std::uint64_t blocks = 1000;
    HashedBytes made = alternatelyDamaged(blocks);
    const std::uint64_t first = 8 * blocksPerPiece;
    BlocksAhead ahead(made.bytes.data(), made.bytes.size(), first, blocks - first, made.hashes.data());
    EXPECT_FALSE(ahead.covers(first - 1));
    EXPECT_TRUE(ahead.covers(blocks - 1));
    EXPECT_FALSE(ahead.covers(blocks));
    for (std::uint64_t block = first; block < blocks; ++block)
        EXPECT_EQ(ahead.intact(block), !damagedPiece(block, first)) << block;
}

}  // namespace
