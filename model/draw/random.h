#pragma once
// The program-wide random generator behind every skating-order draw, and the two small helpers on it:
// the lottery wheel, which hands out a set of start numbers one at a time in random order, and the
// group builder, which splits the competitors of a ranked list into groups of nearly equal size.
//
// The generator is the 32-bit Mersenne twister (MT19937). Start-up seeds it once from the clock and
// warms it up; nothing reseeds it later, so every draw of a run continues one sequence. The wheel
// takes an output modulo the numbers left, so a seed gives the same draw on every platform.
// GUI thread only: the generator has no lock.
#include <cstdint>
#include <vector>

// Seconds since 1970-01-01 00:00 UTC and microseconds within that second.
struct tsTimeVal {
    int32_t tv_sec;
    int32_t tv_usec;  // 0..999999
};

// Fills *pTime from the system clock; a null pointer fills nothing. Always returns 0.
int getTimeSince1970(tsTimeVal* pTime);

// Seeds the generator and regenerates its 624 words at once. A seed of 0 is a seed like any other.
void seedRandom(uint32_t seed);

// The next tempered output. Before the first seeding the generator's words are all 0 and so is every
// output.
uint32_t nextRandom();

// Seeds from the clock (seconds since 1970), discards 800000 outputs and then (microseconds mod
// 400000) more, so that two starts within the same second still continue from different points.
// Returns the sum of the discarded outputs modulo 2^32.
uint32_t seedRandomFromTime();

// The same for a given clock reading (what seedRandomFromTime does after reading the clock).
uint32_t seedRandomFromTimeValue(const tsTimeVal& time);

// A set of numbers handed out one at a time in random order.
class tcLotteryWheel {
  public:
    tcLotteryWheel() = default;
    ~tcLotteryWheel() { clear(); }

    void clear();
    // Appends lowest..highest after what the wheel still holds. highest < lowest: runtime_error
    // "lowest %d <= highest %d", the wheel unchanged.
    void fill(int lowest, int highest);
    // Takes one number out; false on an empty wheel. With one number left no generator output is
    // consumed; otherwise the output modulo the numbers left picks the position, and the rest keep
    // their order. pNumber may be null.
    bool tryDraw(int* pNumber);
    // tryDraw, or runtime_error "Lottery wheel is empty".
    int draw();
    int size() const { return static_cast<int>(numbers.size()); }
    bool isEmpty() const { return numbers.empty(); }

  private:
    std::vector<int> numbers;  // in insertion order
};

// Splits N competitors into groups of at most a maximum size. Group 0 takes the last rows of an
// N-row ranked list (the lowest ranked, who skate first), the last group the first rows.
class tcGroupBuilder {
  public:
    tcGroupBuilder() = default;

    void reset();
    void setCntSkater(int n) { cntSkater = n; }
    int getCntSkater() const { return cntSkater; }
    void setMaxSkatersPerGroup(int n) { maxSkatersPerGroup = n; }
    int getMaxSkatersPerGroup() const { return maxSkatersPerGroup; }

    // Replaces the group sizes: as few groups as the maximum allows, sizes differing by at most one,
    // the larger ones first. invalid_argument for N <= 0 or a maximum <= 0 (the sizes then empty).
    void build();
    int getCntGroups() const { return static_cast<int>(groupSizes.size()); }
    // out_of_range outside 0..getCntGroups()-1.
    int getGroupSize(int group) const;
    // Replaces the sizes by a copy of the list; N and the maximum stay.
    void setGroupSizes(const std::vector<int>& sizes);
    // The sizes add up to N and that sum is above 0.
    bool isValid() const;
    // 0-based rows of the group in an N-row list; either out may be null. invalid_argument
    // "Consistency error" when the sizes do not add up to N, "Invalid group number" for an index not
    // below the group count; out_of_range for a negative index.
    void getGroupRowRange(int group, int* pFirst, int* pLast) const;

  private:
    int sumOfSizes() const;

    int cntSkater = 0;
    int maxSkatersPerGroup = 0;
    std::vector<int> groupSizes;  // index 0 = first group
};
