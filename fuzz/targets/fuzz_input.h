#pragma once

#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A broken property is reported through the sanitizer's own report channel,
// which stays open when the run discards the target's stdout and stderr.
[[noreturn]] inline void fuzzFailed(const char* what) {
    __sanitizer_report_error_summary(what);
    std::abort();
}

#define FUZZ_REQUIRE(condition)                                                         \
    do {                                                                                \
        if (!(condition)) fuzzFailed("fuzz property broken: " #condition " at " __FILE__); \
    } while (0)

// Takes little-endian numbers off the front of the input; past its end it
// yields zeros, so every input is a complete case.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;

    std::uint64_t take(std::size_t bytes) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint64_t byte = size > 0 ? *data : 0;
            if (size > 0) {
                ++data;
                --size;
            }
            v |= byte << (8 * i);
        }
        return v;
    }
    std::uint8_t byte() { return std::uint8_t(take(1)); }
    std::uint32_t u32() { return std::uint32_t(take(4)); }
    std::int32_t i32() {
        const std::uint32_t u = u32();
        std::int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    std::int64_t i64() {
        const std::uint64_t u = take(8);
        std::int64_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    double real() {
        const std::uint64_t u = take(8);
        double v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
};
