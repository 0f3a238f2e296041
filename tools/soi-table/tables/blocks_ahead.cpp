#include "tables/blocks_ahead.h"

#include <algorithm>
#include <system_error>

#include "data/table_format.h"
#include "tables/file_digest.h"
#include "tables/table_record.h"

// What one thread claims at a time: small, so that a walk waiting for the
// piece the other thread is hashing waits little, large enough that the
// claims cost nothing beside the hashing.
static constexpr std::uint64_t blocksPerPiece = 16;
// How far the thread runs ahead of the walk: far enough that the walk seldom
// waits, near enough that a walk that stops early (one state's ZIP codes)
// leaves little hashed for nothing.
static constexpr std::uint32_t piecesAhead = 32;

BlocksAhead::BlocksAhead(const unsigned char* bytes, std::uint64_t size, std::uint64_t first, std::uint64_t count,
                         const unsigned char* hashes)
    : bytes_(bytes),
      size_(size),
      first_(first),
      count_(count),
      hashes_(hashes),
      pieceCount_(std::size_t((count + blocksPerPiece - 1) / blocksPerPiece)),
      pieces_(new std::atomic<unsigned char>[pieceCount_]) {
    for (std::size_t piece = 0; piece < pieceCount_; ++piece) pieces_[piece].store(unclaimed);
    // Without a second thread every piece is hashed by the walk itself.
    try {
        thread_ = std::thread([this] { hashAhead(); });
    } catch (const std::system_error&) {
    }
}

BlocksAhead::~BlocksAhead() {
    stop_.store(true);
    walked_.store(~std::uint32_t(0));
    walked_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Claims the piece unless another thread has; the one that claims it hashes
// it and tells any waiter. True when this thread settled it.
bool BlocksAhead::settle(std::size_t piece) {
    unsigned char expected = unclaimed;
    if (!pieces_[piece].compare_exchange_strong(expected, claimed, std::memory_order_acquire)) return false;
    const std::uint64_t begin = std::uint64_t(piece) * blocksPerPiece;
    const std::uint64_t end = std::min<std::uint64_t>(begin + blocksPerPiece, count_);
    bool intact = true;
    for (std::uint64_t block = first_ + begin; block < first_ + end && intact; ++block) {
        const std::uint64_t start = block * tableBlockSize;
        intact = blockHash(bytes_ + start, std::min(tableBlockSize, size_ - start)) ==
                 readUint64LE(hashes_ + block * blockHashSize);
    }
    pieces_[piece].store(intact ? matched : mismatched, std::memory_order_release);
    pieces_[piece].notify_all();
    return true;
}

void BlocksAhead::hashAhead() {
    for (std::size_t piece = 0; piece < pieceCount_ && !stop_.load(); ++piece) {
        for (std::uint32_t walked = walked_.load(); piece > std::size_t(walked) + piecesAhead && !stop_.load();
             walked = walked_.load())
            walked_.wait(walked);
        settle(piece);
    }
}

bool BlocksAhead::intact(std::uint64_t block) {
    const std::size_t piece = std::size_t((block - first_) / blocksPerPiece);
    if (piece > walked_.load(std::memory_order_relaxed)) {
        walked_.store(std::uint32_t(piece));
        walked_.notify_one();
    }
    settle(piece);
    unsigned char state = pieces_[piece].load(std::memory_order_acquire);
    // The other thread is hashing it: rather than wait idle, take the pieces
    // after it that it has not come to.
    for (std::size_t next = piece + 1; state == claimed && next < pieceCount_; ++next) {
        settle(next);
        state = pieces_[piece].load(std::memory_order_acquire);
    }
    while (state == claimed) {
        pieces_[piece].wait(claimed, std::memory_order_acquire);
        state = pieces_[piece].load(std::memory_order_acquire);
    }
    return state == matched;
}
