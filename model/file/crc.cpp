#include "model/file/crc.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define CRC16_CAN_FOLD 1
#else
#define CRC16_CAN_FOLD 0
#endif

namespace {

using Table = std::array<uint16_t, 256>;

// tables[0][b] is the register after the byte b from 0; tables[k][b] the same followed by k zero bytes,
// so that eight bytes can be looked up at once.
constexpr std::array<Table, 8> makeTables() {
    std::array<Table, 8> t{};
    for (int b = 0; b < 256; b++) {
        uint16_t value = static_cast<uint16_t>(b);
        for (int bit = 0; bit < 8; bit++) {
            value = static_cast<uint16_t>((value & 1) ? (value >> 1) ^ cCRC::kPolynomial : value >> 1);
        }
        t[0][b] = value;
    }
    for (int k = 1; k < 8; k++) {
        for (int b = 0; b < 256; b++) {
            const uint16_t prev = t[k - 1][b];
            t[k][b] = static_cast<uint16_t>((prev >> 8) ^ t[0][prev & 0xFF]);
        }
    }
    return t;
}

constexpr std::array<Table, 8> kTables = makeTables();

uint16_t byTable(uint16_t value, const uint8_t* p, size_t length) {
    for (size_t i = 0; i < length; i++) {
        value = static_cast<uint16_t>((value >> 8) ^ kTables[0][(value ^ p[i]) & 0xFF]);
    }
    return value;
}

uint64_t littleEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) {
        v = (v << 8) | p[i];
    }
    return v;
}

#if CRC16_CAN_FOLD

// Carry-less multiplication on bit-reflected numbers: bit i of a 64-bit lane is the coefficient of
// x^(63 - i), so the first byte of the data holds the highest powers. The product of two lanes comes
// out one power low, x * A * C; hence every constant is x^(n - 1) mod P where x^n is meant.

// x^n mod P for P = x^16 + x^15 + x^2 + 1 (0x8005, whose reflection is 0xA001), coefficient d in bit d.
constexpr uint64_t powerModP(int n) {
    uint32_t r = 1;
    for (int i = 0; i < n; i++) {
        r <<= 1;
        if (r & 0x10000u) {
            r ^= 0x18005u;
        }
    }
    return r;
}

constexpr uint64_t reflect64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; i++) {
        r = (r << 1) | ((v >> i) & 1);
    }
    return r;
}

// The constant whose product with a lane gives that lane times x^n (mod P).
constexpr uint64_t foldConstant(int n) {
    return reflect64(powerModP(n - 1));
}

// A 128-bit remainder X, low lane first in the data, stands for L * x^64 + H. Moving it n + 64 bits on:
// X * x^n = L * x^(n + 64) + H * x^n, each product below 80 bits again.
struct FoldConstants {
    uint64_t low;
    uint64_t high;
};
constexpr FoldConstants kFold128{foldConstant(128 + 64), foldConstant(128)};
constexpr FoldConstants kFold512{foldConstant(512 + 64), foldConstant(512)};

// The two constants of a fold as one 128-bit lane, the low one first.
inline __m128i lane(const FoldConstants& k) {
    return _mm_set_epi64x(static_cast<long long>(k.high), static_cast<long long>(k.low));
}

__attribute__((target("pclmul,sse2"))) inline __m128i fold(__m128i x, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Four remainders of consecutive 16-byte blocks, the first holding the highest powers, as one.
__attribute__((target("pclmul,sse2"))) inline __m128i combine(__m128i k128, __m128i x0, __m128i x1,
                                                              __m128i x2, __m128i x3) {
    return fold(fold(fold(x0, k128, x1), k128, x2), k128, x3);
}

// Folds the whole 16-byte blocks from done on into the remainder x and gives the register. The
// remainder equals the data so far modulo P, so its 16 bytes give the same register as the data; the
// last bytes go through the tables.
__attribute__((target("pclmul,sse2"))) uint16_t finish(__m128i k128, __m128i x, const uint8_t* p, size_t done,
                                                       size_t length) {
    for (; done + 16 <= length; done += 16) {
        x = fold(x, k128, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done)));
    }
    uint8_t rest[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), x);
    return crc16::tables(crc16::tables(0, rest, sizeof rest), p + done, length - done);
}

__attribute__((target("pclmul,sse2"))) uint16_t foldBlocks(uint16_t value, const uint8_t* p, size_t length) {
    // The register stands for the two bytes that would have been fed before: add it to the first two.
    const __m128i k128 = lane(kFold128);
    const __m128i k512 = lane(kFold512);
    const auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };

    __m128i x = _mm_xor_si128(load(p), _mm_cvtsi32_si128(value));
    size_t done = 16;
    if (length >= 64) {
        // Four remainders side by side, each 64 bytes apart, so the multiplications overlap.
        __m128i x1 = load(p + 16);
        __m128i x2 = load(p + 32);
        __m128i x3 = load(p + 48);
        done = 64;
        for (; done + 64 <= length; done += 64) {
            x = fold(x, k512, load(p + done));
            x1 = fold(x1, k512, load(p + done + 16));
            x2 = fold(x2, k512, load(p + done + 32));
            x3 = fold(x3, k512, load(p + done + 48));
        }
        x = combine(k128, x, x1, x2, x3);
    }
    return finish(k128, x, p, done, length);
}

// The same folding four 16-byte lanes at a time in 64-byte registers (AVX-512 with the wide carry-less
// multiplication), four registers side by side: 256 bytes a round. Needs at least 256 bytes.
constexpr FoldConstants kFold2048{foldConstant(2048 + 64), foldConstant(2048)};

__attribute__((target("avx512f"))) inline __m512i wideLanes(const FoldConstants& k) {
    const auto low = static_cast<long long>(k.low);
    const auto high = static_cast<long long>(k.high);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

__attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse2"))) inline __m512i fold4(__m512i x,
                                                                                        __m512i constants,
                                                                                        __m512i next) {
    const __m512i low = _mm512_clmulepi64_epi128(x, constants, 0x00);
    const __m512i high = _mm512_clmulepi64_epi128(x, constants, 0x11);
    return _mm512_ternarylogic_epi64(low, high, next, 0x96);  // low ^ high ^ next
}

__attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse2"))) uint16_t foldWide(uint16_t value,
                                                                                     const uint8_t* p,
                                                                                     size_t length) {
    const __m128i k128 = lane(kFold128);
    const __m512i k512 = wideLanes(kFold512);
    const __m512i k2048 = wideLanes(kFold2048);

    __m512i z0 = _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(value)));
    __m512i z1 = _mm512_loadu_si512(p + 64);
    __m512i z2 = _mm512_loadu_si512(p + 128);
    __m512i z3 = _mm512_loadu_si512(p + 192);
    size_t done = 256;
    for (; done + 256 <= length; done += 256) {
        z0 = fold4(z0, k2048, _mm512_loadu_si512(p + done));
        z1 = fold4(z1, k2048, _mm512_loadu_si512(p + done + 64));
        z2 = fold4(z2, k2048, _mm512_loadu_si512(p + done + 128));
        z3 = fold4(z3, k2048, _mm512_loadu_si512(p + done + 192));
    }
    z0 = fold4(z0, k512, z1);
    z0 = fold4(z0, k512, z2);
    z0 = fold4(z0, k512, z3);
    for (; done + 64 <= length; done += 64) {
        z0 = fold4(z0, k512, _mm512_loadu_si512(p + done));
    }
    // The four lanes become one remainder.
    alignas(64) uint8_t lanes[64];
    _mm512_store_si512(lanes, z0);
    const auto part = [&lanes](int i) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 16 * i));
    };
    return finish(k128, combine(k128, part(0), part(1), part(2), part(3)), p, done, length);
}

bool detectFolding() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
}

bool detectWideFolding() {
    __builtin_cpu_init();
    return detectFolding() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("vpclmulqdq");
}

#endif

// Below this, folding costs more than it saves.
constexpr size_t kFoldFrom = 64;

}  // namespace

namespace crc16 {

uint16_t bitwise(uint16_t value, const uint8_t* data, size_t length) {
    for (size_t i = 0; i < length; i++) {
        value = cCRC::updateByte(value, data[i]);
    }
    return value;
}

uint16_t tables(uint16_t value, const uint8_t* p, size_t length) {
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint64_t v = littleEndian64(p + i) ^ value;
        value = static_cast<uint16_t>(kTables[7][v & 0xFF] ^ kTables[6][(v >> 8) & 0xFF] ^
                                      kTables[5][(v >> 16) & 0xFF] ^ kTables[4][(v >> 24) & 0xFF] ^
                                      kTables[3][(v >> 32) & 0xFF] ^ kTables[2][(v >> 40) & 0xFF] ^
                                      kTables[1][(v >> 48) & 0xFF] ^ kTables[0][v >> 56]);
    }
    return byTable(value, p + i, length - i);
}

bool haveFolding() {
#if CRC16_CAN_FOLD
    static const bool have = detectFolding();
    return have;
#else
    return false;
#endif
}

bool haveWideFolding() {
#if CRC16_CAN_FOLD
    static const bool have = detectWideFolding();
    return have;
#else
    return false;
#endif
}

uint16_t folded(uint16_t value, const uint8_t* data, size_t length) {
#if CRC16_CAN_FOLD
    if (length >= 16 && haveFolding()) {
        return foldBlocks(value, data, length);
    }
#endif
    return tables(value, data, length);
}

uint16_t foldedWide(uint16_t value, const uint8_t* data, size_t length) {
#if CRC16_CAN_FOLD
    if (length >= 256 && haveWideFolding()) {
        return foldWide(value, data, length);
    }
#endif
    return folded(value, data, length);
}

}  // namespace crc16

void cCRC::update(const void* data, uint16_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    value_ = length >= kFoldFrom ? crc16::foldedWide(value_, p, length) : crc16::tables(value_, p, length);
}

uint16_t cCRC::updateByte(uint16_t value, uint8_t octet, uint16_t polynomial) {
    for (int bit = 0; bit < 8; bit++) {
        if ((value ^ octet) & 1) {
            value = static_cast<uint16_t>((value >> 1) ^ polynomial);
        } else {
            value = static_cast<uint16_t>(value >> 1);
        }
        octet = static_cast<uint8_t>(octet >> 1);
    }
    return value;
}
