#pragma once
// What a read of an abbreviation file holds in memory, for the tests of every program that reads one.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator tells hooks of every allocation and release in the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

// The bytes the process holds, the parser's included, counted from the start of a measurement through
// the sanitizer allocator's hooks. Freed memory that the sanitizer holds back for its checks is not
// counted, so a read that allocates and frees per entry shows only what it keeps.
struct HeldBytes {
    static inline std::atomic<bool> counting{false};
    static inline std::atomic<long long> held{0};
    static inline std::atomic<long long> peak{0};
#if defined(__SANITIZE_ADDRESS__)
    static void onMalloc(const volatile void*, size_t size) {
        if (counting) {
            const long long now = held += static_cast<long long>(size);
            long long seen = peak;
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
        }
    }
    static void onFree(const volatile void* p) {
        if (counting && p != nullptr) {
            held -= static_cast<long long>(__sanitizer_get_allocated_size(p));
        }
    }
#endif
};

// The most that the bytes held grew while run ran; -1 without the allocator's hooks.
inline long long peakGrowthDuring(const std::function<void()>& run) {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(HeldBytes::onMalloc, HeldBytes::onFree) != 0;
    if (installed) {
        HeldBytes::held = 0;
        HeldBytes::peak = 0;
        HeldBytes::counting = true;
        run();
        HeldBytes::counting = false;
        return HeldBytes::peak;
    }
#endif
    run();
    return -1;
}

// The document's few hundred bytes expand to 500,000 entities: each entity names the one before ten
// times (five times at the root). It stays below the output at which the parser starts to judge the
// expansion, so the parser itself lets it through.
inline std::string expandingDocument() {
    std::string dtd = "<!ENTITY e0 \"<entity/>\">\n";
    for (int level = 1; level <= 5; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i) {
            value += "&e" + std::to_string(level - 1) + ";";
        }
        dtd += "<!ENTITY e" + std::to_string(level) + " \"" + value + "\">\n";
    }
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE abbreviations [\n" + dtd +
           "]>\n<abbreviations>&e5;&e5;&e5;&e5;&e5;</abbreviations>\n";
}
