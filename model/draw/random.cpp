/*
 * Keeps one MT19937 state at file level, seeds it from a number or from the wall clock with a long
 * warm-up, and hands out tempered 32-bit outputs. tcLotteryWheel spends those outputs to remove
 * numbers in random order. tcGroupBuilder uses no randomness: it computes or accepts group sizes,
 * checks them against the competitor count and maps a group to its rows in a ranked list.
 */
#include "model/draw/random.h"

#include <time.h>

#include <cstdio>
#include <stdexcept>

namespace {

// MT19937: degree 624, middle word 397, twist matrix 0x9908b0df.
constexpr int kWords = 624;
constexpr int kMiddle = 397;
constexpr uint32_t kMatrix = 0x9908b0dfU;
constexpr uint32_t kUpperBit = 0x80000000U;
constexpr uint32_t kLowerBits = 0x7fffffffU;

// One generator for the whole program. Zero until seeded, like any static object.
struct Generator {
    uint32_t words[kWords];
    int left;  // words not yet handed out; the next one is words[kWords - left]
};
// Because the object is zero-initialised, left = 0 makes the first nextRandom regenerate before it
// reads a word.
Generator gen;

void regenerate() {
    for (int k = 0; k < kWords; ++k) {
        // Updating in place means the later words read words already regenerated in this pass,
        // including words[0] when k = 623, as the recurrence expects.
        const uint32_t y = (gen.words[k] & kUpperBit) | (gen.words[(k + 1) % kWords] & kLowerBits);
        // y is shifted right once, and the twist matrix is XORed in when y's low bit is set.
        gen.words[k] = gen.words[(k + kMiddle) % kWords] ^ (y >> 1) ^ ((y & 1U) != 0 ? kMatrix : 0U);
    }
    gen.left = kWords;
}

// From 1601-01-01 (the origin of the clock reading the warm-up was designed on) to 1970-01-01.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
constexpr uint64_t kMicrosecondsFrom1601To1970 = kSecondsFrom1601To1970 * 1000000ULL;

constexpr uint32_t kWarmUpOutputs = 800000;
constexpr int32_t kWarmUpSpread = 400000;

}  // namespace

int getTimeSince1970(tsTimeVal* pTime) {
    if (pTime == nullptr) {
        return 0;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // As a count of 100-nanosecond intervals since 1601, then microseconds since 1970.
    const uint64_t ticks = (static_cast<uint64_t>(now.tv_sec) + kSecondsFrom1601To1970) * 10000000ULL +
                           static_cast<uint64_t>(now.tv_nsec) / 100U;
    // The result equals seconds × 10^6 plus nanoseconds / 1000. For example, tv_sec = 1 and
    // tv_nsec = 2500 give 1000002.
    const uint64_t micros = ticks / 10U - kMicrosecondsFrom1601To1970;
    // Only the low 32 bits of the seconds are kept and stored as int32_t.
    pTime->tv_sec = static_cast<int32_t>(static_cast<uint32_t>(micros / 1000000U));
    pTime->tv_usec = static_cast<int32_t>(micros % 1000000U);
    return 0;
}

void seedRandom(uint32_t seed) {
    gen.words[0] = seed;
    for (uint32_t k = 1; k < kWords; ++k) {
        const uint32_t prev = gen.words[k - 1];
        // Each word derives from the one before, and adding k keeps a seed of 0 from leaving every
        // word 0: words[1] becomes 1.
        gen.words[k] = 1812433253U * (prev ^ (prev >> 30)) + k;
    }
    regenerate();
}

uint32_t nextRandom() {
    if (gen.left == 0) {
        regenerate();
    }
    uint32_t y = gen.words[kWords - gen.left];
    --gen.left;
    // Tempering with MT19937's fixed shifts and masks mixes the output word without touching the
    // state.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

uint32_t seedRandomFromTimeValue(const tsTimeVal& time) {
    seedRandom(static_cast<uint32_t>(time.tv_sec));
    uint32_t sum = 0;
    for (uint32_t i = 0; i < kWarmUpOutputs; ++i) {
        sum += nextRandom();
    }
    // For example, 750000 µs adds 350000 outputs, so at most 1199999 are discarded. A negative
    // tv_usec adds none.
    const int32_t more = time.tv_usec % kWarmUpSpread;
    for (int32_t i = 0; i < more; ++i) {
        sum += nextRandom();
    }
    return sum;
}

uint32_t seedRandomFromTime() {
    tsTimeVal now{};
    getTimeSince1970(&now);
    return seedRandomFromTimeValue(now);
}

// ---- tcLotteryWheel ---------------------------------------------------------------------------------

void tcLotteryWheel::clear() {
    numbers.clear();
}

void tcLotteryWheel::fill(int lowest, int highest) {
    if (highest < lowest) {
        char text[256];
        std::snprintf(text, sizeof text, "lowest %d <= highest %d", lowest, highest);
        throw std::runtime_error(text);
    }
    for (int n = lowest;; ++n) {
        numbers.push_back(n);
        if (n == highest) {  // not n <= highest: highest may be INT_MAX
            break;
        }
    }
}

bool tcLotteryWheel::tryDraw(int* pNumber) {
    if (numbers.empty()) {
        return false;
    }
    size_t k = 0;
    if (numbers.size() > 1) {
        // For example, with 5 numbers left an output of 17 takes position 2, and erase closes the
        // gap so the next draw indexes the shorter list.
        k = nextRandom() % static_cast<uint32_t>(numbers.size());
    }
    const int number = numbers[k];
    numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(k));
    if (pNumber != nullptr) {
        *pNumber = number;
    }
    return true;
}

int tcLotteryWheel::draw() {
    int number = 0;
    if (!tryDraw(&number)) {
        throw std::runtime_error("Lottery wheel is empty");
    }
    return number;
}

// ---- tcGroupBuilder ---------------------------------------------------------------------------------

void tcGroupBuilder::reset() {
    cntSkater = 0;
    maxSkatersPerGroup = 0;
    groupSizes.clear();
}

void tcGroupBuilder::build() {
    groupSizes.clear();
    if (cntSkater <= 0) {
        throw std::invalid_argument("Number of skaters must be greater then zero");
    }
    if (maxSkatersPerGroup <= 0) {
        throw std::invalid_argument("Max skaters per group must be greater than zero");
    }
    // The group count is the ceiling of N / max. For example, N = 10 and max = 4 give 3 groups
    // with base 3 and extra 1, so the sizes are 4, 3 and 3.
    const int groups = cntSkater / maxSkatersPerGroup + (cntSkater % maxSkatersPerGroup > 0 ? 1 : 0);
    const int base = cntSkater / groups;
    const int extra = cntSkater - base * groups;
    for (int i = 0; i < groups; ++i) {
        groupSizes.push_back(i < extra ? base + 1 : base);
    }
}

int tcGroupBuilder::getGroupSize(int group) const {
    if (group < 0) {
        throw std::out_of_range("tcGroupBuilder::getGroupSize: group index out of range");
    }
    return groupSizes.at(static_cast<size_t>(group));
}

void tcGroupBuilder::setGroupSizes(const std::vector<int>& sizes) {
    groupSizes = sizes;
}

int tcGroupBuilder::sumOfSizes() const {
    long long sum = 0;
    for (int size : groupSizes) {
        sum += size;
    }
    // Sizes typed by the operator may be anything; a sum that no int holds matches no N.
    return sum > cntSkater ? cntSkater + 1 : static_cast<int>(sum);
}

bool tcGroupBuilder::isValid() const {
    const int sum = sumOfSizes();
    // sum > 0 rejects an empty size list when N is 0.
    return sum == cntSkater && sum > 0;
}

void tcGroupBuilder::getGroupRowRange(int group, int* pFirst, int* pLast) const {
    if (sumOfSizes() != cntSkater) {
        throw std::invalid_argument("Consistency error");
    }
    // This is checked before getGroupSize so that an index too high raises invalid_argument rather
    // than out_of_range.
    if (group >= getCntGroups()) {
        throw std::invalid_argument("Invalid group number");
    }
    const int size = getGroupSize(group);  // a negative index fails here
    int after = 0;                         // rows of the groups after this one
    // Rows count from the top of the ranked list, so a group starts after the sizes of all later
    // groups. With sizes 4, 3 and 3, group 0 takes rows 6..9 and group 2 takes rows 0..2.
    for (int i = group + 1; i < getCntGroups(); ++i) {
        after += groupSizes[static_cast<size_t>(i)];
    }
    if (pFirst != nullptr) {
        *pFirst = after;
    }
    if (pLast != nullptr) {
        *pLast = after + size - 1;
    }
}
