// XXH3 as the library's own header builds it for AVX2, which hashes a table
// from memory a third faster than the library's generic build; its hashes
// are the same on every vector path.
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

#include "tables/block_hash_avx2.h"

std::uint64_t blockHashAvx2(const unsigned char* bytes, std::uint64_t size) {
    return XXH3_64bits(bytes, std::size_t(size));
}
