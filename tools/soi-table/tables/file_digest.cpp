#include "tables/file_digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <vector>

#include "tables/block_hash_avx2.h"
#include "output/stream_operand.h"

static std::string hexText(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

static std::string finish(sha256_ctx& context) {
    unsigned char digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    return hexText(digest, sizeof digest);
}

std::string sha256Hex(const unsigned char* bytes, std::uint64_t size) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, std::size_t(size), bytes);
    return finish(context);
}

bool sha256OfFile(const char* path, std::string& hex, std::uint64_t& size) {
    const int fd = openInputFile(path);
    if (fd < 0) return false;
    sha256_ctx context;
    sha256_init(&context);
    std::vector<unsigned char> buffer(std::size_t(1) << 20);
    size = 0;
    ssize_t got = 0;
    while ((got = read(fd, buffer.data(), buffer.size())) > 0) {
        sha256_update(&context, std::size_t(got), buffer.data());
        size += std::uint64_t(got);
    }
    const int error = errno;
    close(fd);
    if (got < 0) {
        errno = error;
        return false;
    }
    hex = finish(context);
    return true;
}

std::uint64_t blockHash(const unsigned char* bytes, std::uint64_t size) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? blockHashAvx2(bytes, size) : XXH3_64bits(bytes, std::size_t(size));
}
