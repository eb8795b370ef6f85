#include "platform/xls/sst.h"

#include <gtest/gtest.h>

#include "platform/xls/biffrecord.h"

using xls::Bytes;

namespace {

struct Record {
    std::uint16_t type;
    Bytes data;
};

// The records of a written table, split the way a reader walks them.
std::vector<Record> recordsOf(const Bytes& out) {
    std::vector<Record> result;
    for (std::size_t pos = 0; pos + 4 <= out.size();) {
        const std::size_t size = out[pos + 2] | (out[pos + 3] << 8);
        result.push_back({static_cast<std::uint16_t>(out[pos] | (out[pos + 1] << 8)),
                          Bytes(out.begin() + pos + 4, out.begin() + pos + 4 + size)});
        pos += 4 + size;
    }
    return result;
}

}  // namespace

TEST(SharedStrings, TextsAreCompressedOnlyWhenEveryCharacterFitsOneByte) {
    xls::SharedStrings strings;
    EXPECT_EQ(strings.add(u"Zoë"), 0u);
    EXPECT_EQ(strings.add(u"Ωμ"), 1u);
    EXPECT_EQ(strings.add(u"Zoë"), 0u);
    EXPECT_EQ(strings.add(u""), 2u);
    Bytes out;
    strings.write(out);
    const auto records = recordsOf(out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, xls::record::kSst);
    const Bytes expected = {4, 0, 0, 0,    3,    0,    0,    0,  // four uses, three texts
                            3, 0, 0, 'Z',  'o',  0xEB,           // Latin-1: one byte a character
                            2, 0, 1, 0xA9, 0x03, 0xBC, 0x03,     // Greek: UTF-16
                            0, 0, 0};                            // the empty text
    EXPECT_EQ(records[0].data, expected);
    EXPECT_EQ(records[1].type, xls::record::kExtSst);
}

// Where a table outgrows its record: the text goes on in a CONTINUE record that begins with the
// option byte again; a text whose header and first character do not fit starts in the next record.
TEST(SharedStrings, ContinueRecordsRepeatTheOptionByte) {
    struct Case {
        const char* what;
        std::vector<std::u16string> texts;
        std::size_t firstRecordSize;  // data bytes of the SST record
        Bytes continueStart;          // the first bytes of the CONTINUE record
        std::size_t continueSize;
    };
    const std::size_t room = xls::kMaxRecordData - 8 - 3;  // after the counts and the first header
    const Case cases[] = {
        {"compressed text split",
         {std::u16string(room + 5, u'a')},
         xls::kMaxRecordData,
         {0x00, 'a', 'a', 'a', 'a', 'a'},
         6},
        // 8213 bytes hold 4106 characters of two bytes; the odd byte stays empty.
        {"UTF-16 text split",
         {std::u16string(room / 2 + 3, u'Ж')},
         xls::kMaxRecordData - 1,
         {0x01, 0x16, 0x04, 0x16, 0x04, 0x16, 0x04},
         7},
        // A surrogate pair that would straddle the records moves to the next one whole.
        {"surrogate pair kept whole",
         {std::u16string(room / 2 - 1, u'Ж') + u"🛼"},
         xls::kMaxRecordData - 3,
         {0x01, 0x3D, 0xD8, 0xFC, 0xDE},
         5},
        // Three bytes left: room for a header but not for a character, so the next text starts anew.
        {"header not left alone",
         {std::u16string(room - 3, u'a'), u"bc"},
         xls::kMaxRecordData - 3,
         {0x02, 0x00, 0x00, 'b', 'c'},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xls::SharedStrings strings;
        for (const auto& text : c.texts) {
            strings.add(text);
        }
        Bytes out;
        strings.write(out);
        const auto records = recordsOf(out);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].type, xls::record::kSst);
        EXPECT_EQ(records[0].data.size(), c.firstRecordSize);
        EXPECT_EQ(records[1].type, xls::record::kContinue);
        EXPECT_EQ(records[1].data.size(), c.continueSize);
        EXPECT_EQ(Bytes(records[1].data.begin(), records[1].data.begin() + c.continueStart.size()),
                  c.continueStart);
        EXPECT_EQ(records[2].type, xls::record::kExtSst);
    }
}
