/*
 * Tests the abbreviation edit buffer, which holds one entry per index alongside a count and a
 * new-entry flag. Entries are read back through caller buffers sized in bytes. The tests cover the
 * reset state, field order, and texts given or left out. They also check that long texts are cut
 * to each field's width without splitting a UTF-16 pair, and that out-of-range indexes abort.
 */
#include "abbreviations/modabbrev.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Each array is its field's width plus one unit for the terminator: 8, 32, 32, 32, 8 and 8 units
// of text.
struct Entry {
    char16_t abbrev[9];
    char16_t full[33];
    char16_t association[33];
    char16_t city[33];
    char16_t locale[9];
    char16_t type[9];
};

// Reads an entry with the window's buffers: each field's width plus one unit.
Entry read(const cModAbbrev& model, int index) {
    Entry e;
    // Sizes are passed in bytes, not units: sizeof e.abbrev is 9 × 2 = 18.
    model.getEntry(index, e.abbrev, sizeof e.abbrev, e.full, sizeof e.full, e.association,
                   sizeof e.association, e.city, sizeof e.city, e.locale, sizeof e.locale, e.type,
                   sizeof e.type);
    return e;
}

TEST(EditBuffer, StartsAndResetsEmptyInTheNewEntryState) {
    cModAbbrev model;
    EXPECT_EQ(model.getCount(), 0);
    EXPECT_TRUE(model.isNewEntry());
    model.setEntry(4, u"RSC", u"Club", u"Assoc", u"City", u"GER", u"CLUB");
    model.setCount(5);
    model.setNewEntry(false);
    int count = -1;
    model.getCount(&count);
    EXPECT_EQ(count, 5);
    // A null pointer must be accepted; the call only writes through a pointer it is given.
    model.getCount(nullptr);

    // Reset clears the count, the new-entry flag and stored entries alike, as index 4 shows.
    model.reset();
    EXPECT_EQ(model.getCount(), 0);
    EXPECT_TRUE(model.isNewEntry());
    EXPECT_EQ(std::u16string(read(model, 4).abbrev), u"");
}

TEST(EditBuffer, KeepsFieldsInItsOwnArgumentOrder) {
    cModAbbrev model;
    // 511 is the highest index accepted; 512 aborts in the death test below.
    model.setEntry(511, u"RSC", u"Full name", u"Association", u"City", u"CIPA", u"CONFED");
    Entry e = read(model, 511);
    EXPECT_EQ(std::u16string(e.abbrev), u"RSC");
    EXPECT_EQ(std::u16string(e.full), u"Full name");
    EXPECT_EQ(std::u16string(e.association), u"Association");
    EXPECT_EQ(std::u16string(e.city), u"City");
    EXPECT_EQ(std::u16string(e.locale), u"CIPA");
    EXPECT_EQ(std::u16string(e.type), u"CONFED");

    // a text not given leaves its field; a buffer not given receives nothing
    model.setEntry(511, u"NEW", nullptr, nullptr, u"Town", nullptr, nullptr);
    char16_t city[33] = u"untouched";
    // A zero size counts as no buffer, so city keeps "untouched".
    model.getEntry(511, nullptr, 0, nullptr, 0, nullptr, 0, city, 0, nullptr, 0, nullptr, 0);
    e = read(model, 511);
    EXPECT_EQ(std::u16string(e.abbrev), u"NEW");
    EXPECT_EQ(std::u16string(e.full), u"Full name");
    EXPECT_EQ(std::u16string(e.city), u"Town");
    EXPECT_EQ(std::u16string(city), u"untouched");
}

TEST(EditBuffer, CutsLongTextsToTheirFields) {
    cModAbbrev model;
    // This emoji is one character taking two UTF-16 units. With 31 F's, the pair would occupy
    // units 32 and 33, so the 32-unit cut drops the whole pair.
    const std::u16string pair = u"\U0001F600";
    const std::u16string fullWithPairAtCut = std::u16string(31, u'F') + pair;
    // The 12-letter abbreviation keeps 8 units; the 40-unit association keeps 32.
    model.setEntry(0, u"ABCDEFGHIJKL", fullWithPairAtCut.c_str(), std::u16string(40, u'A').c_str(), u"C",
                   u"GER", u"CLUB");
    Entry e = read(model, 0);
    EXPECT_EQ(std::u16string(e.abbrev), u"ABCDEFGH");
    EXPECT_EQ(std::u16string(e.full), std::u16string(31, u'F'));  // never half a character
    EXPECT_EQ(std::u16string(e.association), std::u16string(32, u'A'));

    // a smaller buffer gets what fits and a terminator, nothing past it
    char16_t small[5];
    std::fill(std::begin(small), std::end(small), u'#');
    // 4 × 2 = 8 bytes is 4 units: three letters and the terminator, leaving small[4] unwritten.
    model.getEntry(0, small, 4 * sizeof(char16_t), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                   0);
    EXPECT_EQ(std::u16string(small), u"ABC");
    EXPECT_EQ(small[4], u'#');
}

TEST(EditBufferDeathTest, IndexMustBeInTheBuffer) {
    cModAbbrev model;
    Entry e;
    EXPECT_DEATH(model.getEntry(512, e.abbrev, sizeof e.abbrev, nullptr, 0, nullptr, 0, nullptr, 0, nullptr,
                                0, nullptr, 0),
                 "iNdx >= 0 && iNdx < MVA");
    // Both ends of the range abort: 512 is one past the last index and -1 is below the first.
    EXPECT_DEATH(model.setEntry(-1, u"A", nullptr, nullptr, nullptr, nullptr, nullptr),
                 "iNdx >= 0 && iNdx < MVA");
}

}  // namespace
