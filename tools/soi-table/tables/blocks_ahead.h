#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// The blocks of a table held to their recorded hashes on a second thread,
// ahead of a walk that reads them in order, so that a scan of the whole
// table hashes beside the walk instead of before each piece of it. The walk
// still has each block's verdict before it reads the block: this changes
// which thread hashes a block, never whether it is hashed.
class BlocksAhead {
public:
    // Blocks [first, first + count) of the size bytes at bytes (of
    // tableBlockSize each but the last), against the hashes of every block
    // of them, as the block file holds them (little-endian).
    BlocksAhead(const unsigned char* bytes, std::uint64_t size, std::uint64_t first, std::uint64_t count,
                const unsigned char* hashes);
    ~BlocksAhead();
    BlocksAhead(const BlocksAhead&) = delete;
    BlocksAhead& operator=(const BlocksAhead&) = delete;

    bool covers(std::uint64_t block) const { return block >= first_ && block - first_ < count_; }

    // Whether a covered block matches its hash: settled by the thread
    // already, or waited for while it hashes it (hashing the next pieces
    // meanwhile), or hashed here when neither has come to it yet.
    bool intact(std::uint64_t block);

private:
    enum PieceState : unsigned char { unclaimed, claimed, matched, mismatched };

    bool settle(std::size_t piece);
    void hashAhead();

    const unsigned char* bytes_;
    std::uint64_t size_;
    std::uint64_t first_;
    std::uint64_t count_;
    const unsigned char* hashes_;
    std::size_t pieceCount_;
    std::unique_ptr<std::atomic<unsigned char>[]> pieces_;
    std::atomic<std::uint32_t> walked_{0};   // the last piece the walk asked for
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
