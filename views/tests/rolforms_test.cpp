/*
 * Checks the form-type table and the cRolForms list. getFormTypeInfo and getFormName are tried for
 * chosen type values and for all 256 byte values. getFormName must cut a name to the caller's
 * buffer. cRolForms must keep at most 64 entries in the order they were added, and its getEntry
 * must clear the caller's outputs for any index it does not hold.
 */
#include "views/rolforms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FormTypes, PartPageSizeAndTemplate) {
    // One expected row holds a type value, the part and line count getFormTypeInfo must give, and
    // the name getFormName must give. A part of 0 with an empty name marks an unsupported type,
    // which still reports 16 lines.
    struct Case {
        int type;
        int part;
        int lines;
        const char* name;
    };
    const Case cases[] = {
        {1, 1, 16, "cers_2003_single_compulsory"},
        {4, 2, 16, "cers_2004_dance_compulsory"},
        {23, 1, 16, "cers_2004_dance_compulsory"},
        {32, 3, 16, "cers_2016_senior_singles_long"},
        {36, 2, 16, "firs_2016_junior_pairs_short"},
        {45, 1, 32, "firs_2003_singles_compulsory_32"},
        {46, 1, 48, "firs_2003_singles_compulsory_48"},
        {47, 1, 32, "firs_2016_dance_compulsory_32"},
        {48, 1, 48, "firs_2016_dance_compulsory_48"},
        {66, 2, 16, "firs_2016_dance_style_plain"},
        {76, 2, 16, "cers_minis_pairs_promotional_short"},
        {81, 2, 16, "cers_senior_pairs_promotional_short"},
        {96, 3, 16, "cers_2016_cadet_pairs_long"},
        // Not supported.
        {0, 0, 16, ""},
        {6, 0, 16, ""},
        {11, 0, 16, ""},
        {33, 0, 16, ""},
        {35, 0, 16, ""},
        {97, 0, 16, ""},
        {255, 0, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both outputs start at -1, so a call that leaves them unwritten fails the check instead
        // of passing on a zero.
        int part = -1;
        int lines = -1;
        getFormTypeInfo(static_cast<byte>(c.type), &part, &lines);
        EXPECT_EQ(part, c.part);
        EXPECT_EQ(lines, c.lines);
        char name[256];
        // The buffer is filled with 'x' first, so a name left without its terminator, or an
        // unsupported type that leaves the buffer untouched, shows up in the checks below.
        std::memset(name, 'x', sizeof name);
        getFormName(static_cast<byte>(c.type), name, sizeof name);
        EXPECT_STREQ(name, c.name);
        // The last byte must be zero too, so getFormName is expected to zero the whole buffer past
        // the name, not write just one terminator.
        EXPECT_EQ(name[255], '\0');
    }
}

TEST(FormTypes, EverySupportedTypeHasAPartAndATemplate) {
    int supported = 0;
    // Walks every byte value: a nonzero part and a nonempty name must go together in both
    // directions, and 87 types must have them.
    for (int type = 0; type < 256; ++type) {
        int part = 0;
        int lines = 0;
        getFormTypeInfo(static_cast<byte>(type), &part, &lines);
        char name[256];
        getFormName(static_cast<byte>(type), name, sizeof name);
        EXPECT_EQ(part != 0, name[0] != '\0') << type;
        supported += part != 0;
    }
    EXPECT_EQ(supported, 87);
}

TEST(FormTypes, NameIsCutToTheBuffer) {
    char name[8];
    std::memset(name, 'x', sizeof name);
    // A size of 5 leaves room for four characters and the terminator, so the name comes back as
    // "cers". Byte 5 lies outside the given size and must keep its 'x'.
    getFormName(3, name, 5);
    EXPECT_STREQ(name, "cers");
    EXPECT_EQ(name[5], 'x');
}

TEST(RolForms, KeepsSixtyFourEntriesInOrder) {
    cRolForms forms;
    EXPECT_EQ(forms.getCount(), 0);
    // Seventy adds go into a list that stops at 64. The later adds are dropped and the first 64
    // keep their order, so index 63 holds "form 63" with type 64 (i + 1).
    for (int i = 0; i < 70; ++i) {
        forms.add(("form " + std::to_string(i)).c_str(), static_cast<byte>(i + 1));
    }
    EXPECT_EQ(forms.getCount(), 64);
    char label[kRolFormLabelLen + 1];
    byte type = 0;
    forms.getEntry(63, label, sizeof label, &type);
    EXPECT_STREQ(label, "form 63");
    EXPECT_EQ(type, 64);

    forms.clear();
    EXPECT_EQ(forms.getCount(), 0);
    // After clear, an index that held an entry reads back as an empty label and type 0.
    forms.getEntry(63, label, sizeof label, &type);
    EXPECT_STREQ(label, "");
    EXPECT_EQ(type, 0);
}

TEST(RolForms, EntriesAreReadWithinTheirBounds) {
    cRolForms forms;
    const std::string longLabel(100, 'L');
    // The 100-character label comes back cut to 80 characters, as the next check shows.
    forms.add(longLabel.c_str(), 46);
    forms.add("short", 2);

    char label[128];
    byte type = 0;
    forms.getEntry(0, label, sizeof label, &type);
    EXPECT_EQ(std::string(label), std::string(80, 'L'));
    EXPECT_EQ(type, 46);

    forms.getEntry(1, label, 4, &type);  // cut to the caller's buffer
    EXPECT_STREQ(label, "sho");

    forms.getEntry(1, nullptr, 0, &type);  // the label is optional
    EXPECT_EQ(type, 2);
    std::strcpy(label, "old");
    forms.getEntry(1, label, sizeof label, nullptr);  // so is the type
    EXPECT_STREQ(label, "short");

    for (int index : {2, 63, 64, -1}) {  // not added yet, or no entry at all: cleared
        SCOPED_TRACE(index);
        std::strcpy(label, "old");
        type = 9;
        forms.getEntry(index, label, sizeof label, &type);
        EXPECT_STREQ(label, "");
        EXPECT_EQ(type, 0);
    }
}

}  // namespace
