/*
 * Tests for the competition file driver. They create a file, save and load its header, competitors
 * and results, and then check the file's bytes at fixed offsets and the values that come back. The
 * fixture and the helpers from driver_testutil supply the scratch paths, the filled memory, the
 * little-endian readers and the CRC check that these tests compare against. A new file places its
 * base header at 0, the TOC at 256, the extended header at 1024 and three order blocks from 2048,
 * so the competitor area and the allocator start at 2360. Later tests also cover moved areas,
 * version 1 files, damaged blocks, open failures and the trace output.
 */
#include "model/file/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "model/file/tests/driver_testutil.h"
#include "platform/text/fixedfield.h"

namespace {

// Adds nothing to CompetitionFileTest; the name only groups these tests under their own suite.
class Roldrv : public CompetitionFileTest {};

// Checks the length first, so a shorter text returns false instead of giving compare an offset
// that would wrap around.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(Roldrv, NewFileHasTheFixedLayout) {
    const std::string file = path("DATA261B.ROL");
    const std::string longTitle(100, 'T');
    ASSERT_EQ(CreateCompetition(file, longTitle, "Venue", "May 2024", "Free Skating", 261, CK_Pairs, 8), 0);
    const Bytes b = readBytes(file);
    // The size is the four header parts and nothing more: 256 + 768 + 1024 + 3 * 104 = 2360. No
    // competitor or result block exists yet.
    ASSERT_EQ(b.size(), 2360u);

    // Base header.
    EXPECT_EQ(b[0], 'E');
    EXPECT_EQ(b[1], 'F');
    // The 100-character title fills the 80-byte field at 2..81 with no terminator, so the venue
    // field begins right at 82.
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 82), std::string(80, 'T'))
        << "cut to the field, no terminator";
    EXPECT_EQ(b[82], 'V');
    EXPECT_EQ(std::string(b.begin() + 162, b.begin() + 174), "Free Skating");
    EXPECT_EQ(le16(b, 242), 256u);
    EXPECT_EQ(le32(b, 244), 256u);
    EXPECT_EQ(le16(b, 248), 768u);
    EXPECT_EQ(le16(b, 250), 850u);
    // Only the low byte of the competition number is stored: 261 & 0xFF = 5.
    EXPECT_EQ(b[252], 261 & 0xFF);

    // Every block checks to 0 over its bytes and its stored CRC.
    const size_t blocks[][2] = {{0, 256}, {256, 768}, {1024, 1024}, {2048, 104}, {2152, 104}, {2256, 104}};
    for (const auto& block : blocks) {
        EXPECT_EQ(crcOf(b, block[0], block[1]), 0) << "block at " << block[0];
    }

    // TOC.
    const size_t toc = 256;
    // The first fields line up with the order PrintToc uses below: Size 768, one byte that is 0,
    // the allocator at 2360 (the file's end) and the TOC start at 256.
    EXPECT_EQ(le16(b, toc + 0), 768u);
    EXPECT_EQ(b[toc + 2], 0);
    EXPECT_EQ(le32(b, toc + 4), 2360u);
    EXPECT_EQ(le32(b, toc + 8), 256u);
    EXPECT_EQ(le32(b, toc + 12), 0u);
    EXPECT_EQ(le32(b, toc + 16), 256u);
    EXPECT_EQ(le32(b, toc + 20), 1024u);
    EXPECT_EQ(le32(b, toc + 24), 1024u);
    EXPECT_EQ(le32(b, toc + 28), 0u);
    EXPECT_EQ(le16(b, toc + 40), 0u);
    const unsigned rel[] = {64, 8, 192, 8, 320, 4};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(le16(b, toc + 44 + 2 * i), rel[i]);
    }
    // Order TOC entries are 16 bytes each from TOC offset 324. Entry p points at 2048 + 104 * p,
    // has size 104 and carries p. Each block is 102 zero bytes followed by its 2-byte CRC.
    for (int p = 0; p < 3; p++) {
        const size_t entry = toc + 324 + 16 * p;
        EXPECT_EQ(le32(b, entry), 2048u + 104 * p);
        EXPECT_EQ(le32(b, entry + 4), 104u);
        EXPECT_EQ(le16(b, entry + 8), static_cast<unsigned>(p));
        EXPECT_TRUE(isZero(&b[2048 + 104 * p], 102)) << "order block " << p << " holds zeros but its CRC";
    }
    EXPECT_TRUE(isZero(&b[toc + 324 + 48], 16)) << "order entry 3 is never used";

    // Extended header: zero but for kind, method, carried byte and option 0 of method 8.
    const size_t eh = 1024;
    // Bytes 0..521 are the jury (tsJury is 522 bytes below). Kind, method and a byte set to 1
    // follow at 522..524.
    EXPECT_EQ(b[eh + 522], CK_Pairs);
    EXPECT_EQ(b[eh + 523], 8);
    EXPECT_EQ(b[eh + 524], 1);
    EXPECT_EQ(b[eh + 798], 1);
    EXPECT_TRUE(isZero(&b[eh], 522));
    EXPECT_TRUE(isZero(&b[eh + 525], 798 - 525));
    EXPECT_TRUE(isZero(&b[eh + 799], 1022 - 799));

    // Recreating the file over the same path with method 6 leaves byte 798 at zero. That byte is
    // set only when method 8 is used.
    ASSERT_EQ(CreateCompetition(file, "", "", "", "", 0, CK_Single, 6), 0);
    EXPECT_EQ(readBytes(file)[eh + 798], 0) << "option 0 only for method 8";
}

TEST_F(Roldrv, Version3SaveAndLoadReturnsEveryField) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);

    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    // A whole-struct memcmp, so every byte of the header must survive the save and load, padding
    // included.
    EXPECT_EQ(std::memcmp(back.kda.get(), mem.kda.get(), sizeof(tsKda)), 0);
    EXPECT_EQ(readField(back.kda->Championship), readField(mem.kda->Championship));
    EXPECT_EQ(std::string(back.kda->Judges[8].Name), "Calculator");
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(std::memcmp(&back.tene[i], &mem.tene[i], sizeof(tsTeilnehmer)), 0)
            << "competitor " << i + 1;
    }
    // The text mixes two-, three- and four-byte UTF-8 sequences, and the last becomes a surrogate
    // pair in UTF-16. All of them must come back unchanged.
    EXPECT_EQ(std::u16string(back.tene[0].SkaterInfo), u"Notes \u00E9 \u20AC \U0001F600 #1");
    EXPECT_TRUE(isZero(&back.tene[10], sizeof(tsTeilnehmer))) << "nothing beyond the records in use";
    EXPECT_TRUE(IsExtendedVersion(back.kda.get()));

    // A few fields at their places in the file.
    const Bytes b = readBytes(file);
    const size_t eh = 1024;
    // Judge entries are 40 bytes from eh + 2. The calculator's name lies at eh + 442, that is
    // eleven entries after the first.
    EXPECT_EQ(le16(b, eh + 0), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[eh + 2])), "Judge number 1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[eh + 442])), "Calculator")
        << "fewer than nine judges";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[eh + 402]), 32), std::string(32, 'A'));
    EXPECT_EQ(b[eh + 717], 10);
    // The part infos are 48-byte blocks at eh + 525, + 573 and + 621, which matches the tsPartInfo
    // size listed in the trace test. The compulsory figures are 4-byte entries from eh + 782.
    EXPECT_EQ(b[eh + 525 + 2], 2) << "compulsory count";
    EXPECT_EQ(b[eh + 525 + 3], 1) << "additional compulsory items";
    EXPECT_EQ(b[eh + 573 + 2], 1) << "fixed value of the short part info";
    EXPECT_EQ(b[eh + 621 + 5], 4) << "long weight denominator";
    EXPECT_EQ(b[eh + 782 + 4], 200) << "compulsory id 2";
    EXPECT_EQ(b[eh + 782 + 5], 'L');
    EXPECT_EQ(le16(b, 2152 + 2), 1u) << "order block of part 1 carries its number";
    EXPECT_EQ(b[2152 + 6], mem.kda->SkatingOrder[1][0]);

    // Records are 3072 bytes from the area start at 2360, so competitor 2 starts at 2360 + 3072 =
    // 5432. Its first two bytes hold its zero-based index 1.
    const size_t rec = 2360 + 3072;  // competitor 2
    EXPECT_EQ(le16(b, rec), 1u);
    // Names are 52-byte fields from rec + 2. The second name holds 40 'P' characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[rec + 2 + 52 * 1]), 40), std::string(40, 'P'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[rec + 262])), "RSC\xC4");
    // A negative code is written as an unsigned byte: -56 + 256 = 200.
    EXPECT_EQ(b[rec + 279 + 3], 200) << "status code -56 as a byte";
    // Mark lines are 186 bytes from rec + 303, and ten of them end at 2163, where 45-byte sum
    // lines begin. Eight sum lines end at 2523, which is the skater information field.
    EXPECT_EQ(b[rec + 303 + 186 * 7 + 1], static_cast<unsigned char>(70 - 5 + 2));
    EXPECT_EQ(static_cast<int16_t>(le16(b, rec + 303 + 186 * 7 + 10)), 400 + 2);
    EXPECT_EQ(static_cast<int32_t>(le32(b, rec + 2163 + 45 * 5 + 41)), -6000002) << "total of sum line 6";
    EXPECT_EQ(b[rec + 3066], 2);
    EXPECT_EQ(crcOf(b, rec, 3072), 0);
}

TEST_F(Roldrv, CompetitorAreaAndResultBlocksFollowTheToc) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);
    const tsToc& toc = *mem.toc;
    // Ten competitors get 20 slots: 20 * 3072 = 61440 bytes, and 2360 + 61440 = 63800 becomes the
    // next allocation point.
    EXPECT_EQ(toc.CompetitorAreaStart, 2360u);
    EXPECT_EQ(toc.CompetitorNoMax, 20);
    EXPECT_EQ(toc.CompetitorNoUsed, 10);
    EXPECT_EQ(toc.CompetitorRecSize, 3072);
    EXPECT_EQ(toc.CompetitorAreaSize, 61440u);
    EXPECT_EQ(toc.FileAllocPtr, 63800u);
    EXPECT_EQ(toc.bMemTocChanged, 0) << "written with the save";
    // Only the ten used records are written, 2360 + 30720 bytes. The ten free slots are allocated
    // but lie past the end of the file.
    EXPECT_EQ(readBytes(file).size(), 2360u + 10 * 3072) << "free slots may lie beyond the end";

    Erg result;
    Tov tov;
    fillResult(result, tov, 2, 10);
    ASSERT_EQ(saveResult(file, mem.toc.get(), 2, &result, &tov), 0);
    // The first block (the Tov) takes a 16-byte head, 20 lines of 20 + 2 bytes and a 2-byte CRC,
    // which gives 458. It ends at 64258, which rounds up to four as 64260. The result block is 20
    // * 38 + 34 = 794 and ends at 65054, which rounds to 65056.
    EXPECT_EQ(toc.CalcToc[1].Start, 63800u);
    EXPECT_EQ(toc.CalcToc[1].Size, 458u);
    EXPECT_EQ(toc.ResultToc[1].Start, 64260u);
    EXPECT_EQ(toc.ResultToc[1].Size, 794u);
    EXPECT_EQ(toc.ResultToc[1].No, 2);
    EXPECT_EQ(toc.FileAllocPtr, 65056u);

    const Bytes b = readBytes(file);
    // TOC offset 68 + 16 is the start field of ResultToc[1]. The file holds the new value, so the
    // TOC was rewritten along with the result.
    EXPECT_EQ(le32(b, 256 + 68 + 16), 64260u) << "TOC written because it changed";
    EXPECT_EQ(le16(b, 64260 + 0), 794u);
    // The result block's head stores its line size 38 and its line count 20. The lines start at
    // offset 32.
    EXPECT_EQ(le16(b, 64260 + 8), 38u);
    EXPECT_EQ(le16(b, 64260 + 10), 20u);
    EXPECT_EQ(le16(b, 64260 + 32 + 38 + 0), 9u) << "skater of entry 2";
    EXPECT_EQ(le16(b, 64260 + 32 + 38 + 2), 1u) << "code before place in a line";
    EXPECT_EQ(le16(b, 64260 + 32 + 38 + 4), 2u);
    EXPECT_EQ(le16(b, 64260 + 794 - 2), crcOf(b, 64260, 792));
    EXPECT_EQ(le16(b, 63800 + 8), 22u) << "victories line size";
    EXPECT_EQ(le16(b, 63800 + 16 + 22 * 3), 3u) << "line carries its index";

    // Competitors 11..20 still fit.
    mem.kda->CompetitorCount = 20;
    // Records 11..20 fill the free slots of the area. No allocation is needed, so FileAllocPtr
    // stays at 65056.
    for (int i = 10; i < 20; i++) {
        fillCompetitor(mem.tene[i], i + 1);
    }
    ASSERT_EQ(mem.save(infoOf(file)), 0);
    EXPECT_EQ(toc.CompetitorNoMax, 20);
    EXPECT_EQ(toc.CompetitorNoUsed, 20);
    EXPECT_EQ(toc.FileAllocPtr, 65056u);

    // The 21st needs 32 slots and a result block lies behind the area: the area moves to the end of the
    // file, and the result's blocks follow it, sized for 32 slots.
    mem.kda->CompetitorCount = 21;
    fillCompetitor(mem.tene[20], 21);
    ASSERT_EQ(mem.save(infoOf(file)), 0);
    // The new area takes the old allocation point, 65056, and ends at 65056 + 98304 = 163360. The
    // Tov follows it with 32 * 34 + 18 = 1106 bytes and ends at 164466, which rounds to 164468.
    // The result block of 32 * 38 + 34 = 1250 bytes ends at 165718, which rounds to 165720.
    EXPECT_EQ(toc.CompetitorAreaStart, 65056u);
    EXPECT_EQ(toc.CompetitorAreaSize, 32u * 3072u);
    EXPECT_EQ(toc.CompetitorNoMax, 32);
    EXPECT_EQ(toc.CompetitorNoUsed, 21);
    EXPECT_EQ(toc.CalcToc[1].Start, 163360u);
    EXPECT_EQ(toc.CalcToc[1].Size, 32u * 34u + 18u);
    EXPECT_EQ(toc.ResultToc[1].Start, 164468u);
    EXPECT_EQ(toc.ResultToc[1].Size, 32u * 38u + 34u);
    EXPECT_EQ(toc.FileAllocPtr, 165720u);

    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    EXPECT_EQ(back.toc->CompetitorNoUsed, 21);
    for (int i = 0; i < 21; i++) {
        // Each of the 21 records must match memory, including the ten first written in the old
        // area, so the move copied them.
        EXPECT_EQ(std::memcmp(&back.tene[i], &mem.tene[i], sizeof(tsTeilnehmer)), 0) << i;
    }
    Erg resultBack;
    Tov tovBack;
    ASSERT_EQ(loadResult(file, back.toc.get(), 2, &resultBack, &tovBack), 0)
        << "the result moved with the area";
    EXPECT_EQ(std::memcmp(&resultBack, &result, sizeof result), 0);
    EXPECT_EQ(std::memcmp(&tovBack, &tov, sizeof tov), 0);
}

TEST_F(Roldrv, RecordsInUseAreWrittenOnlyWhileTheHeaderCountsCompetitors) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);
    const Bytes before = readBytes(file);

    // Three of ten deleted: all ten records in use are still written, as memory holds them.
    mem.kda->CompetitorCount = 7;
    std::memset(&mem.tene[7], 0, 3 * sizeof(tsTeilnehmer));
    ASSERT_EQ(mem.save(infoOf(file)), 0);
    EXPECT_EQ(mem.toc->CompetitorNoUsed, 10) << "the used count never decreases";
    Bytes b = readBytes(file);
    EXPECT_EQ(le16(b, 2360 + 9 * 3072), 9u);
    // 3068 = 3072 minus the 2-byte index and the 2-byte CRC.
    EXPECT_TRUE(isZero(&b[2360 + 9 * 3072 + 2], 3068)) << "record 10 written from its cleared memory";

    // Every competitor deleted: the records of the file are left alone.
    writeBytes(file, before);
    CompetitionMemory again;
    ASSERT_EQ(again.load(infoOf(file)), 0);
    again.kda->CompetitorCount = 0;
    std::memset(again.tene.get(), 0, TMaxTene * sizeof(tsTeilnehmer));
    ASSERT_EQ(again.save(infoOf(file)), 0);
    b = readBytes(file);
    ASSERT_EQ(b.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin() + 2360, before.end(), b.begin() + 2360))
        << "no competitor record rewritten";
    // TOC offset 38 holds the used count, which stays 10. Only the header's count at eh + 717
    // drops to 0.
    EXPECT_EQ(le16(b, 256 + 38), 10u);
    EXPECT_EQ(b[1024 + 717], 0) << "the header's count tells which records are valid";
}

TEST_F(Roldrv, ResultRoundTripWithMoreSlotsThanEntries) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 96);
    // The slot counts expected in these tests all equal the count plus 8 rounded up to four: 20
    // for 10, 12 for 3, 32 for 21 and 104 for 96.
    ASSERT_EQ(mem.toc->CompetitorNoMax, 104);
    Erg result;
    Tov tov;
    fillResult(result, tov, 6, 96);
    ASSERT_EQ(saveResult(file, mem.toc.get(), 6, &result, &tov), 0);
    // Blocks are sized by slots, not by entries: 104 * 38 + 34 = 3986 and 104 * (104 + 2) + 18 =
    // 11042.
    EXPECT_EQ(mem.toc->ResultToc[5].Size, 104u * 38 + 34);
    EXPECT_EQ(mem.toc->CalcToc[5].Size, 104u * 106 + 18);

    const Bytes b = readBytes(file);
    const size_t tovStart = mem.toc->CalcToc[5].Start;
    EXPECT_EQ(le16(b, tovStart + 16 + 106 * 100), 100u) << "lines beyond 96 carry their index";
    EXPECT_TRUE(isZero(&b[tovStart + 16 + 106 * 100 + 2], 104));
    EXPECT_TRUE(isZero(&b[tovStart + 16 + 106 * 5 + 2 + 96], 8)) << "columns beyond 96 are zero";

    Erg resultBack;
    Tov tovBack;
    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    ASSERT_EQ(loadResult(file, back.toc.get(), 6, &resultBack, &tovBack), 0);
    EXPECT_EQ(std::memcmp(&resultBack, &result, sizeof result), 0);
    EXPECT_EQ(std::memcmp(&tovBack, &tov, sizeof tov), 0);

    // A result type never saved reads as cleared.
    std::memset(&resultBack, 0x55, sizeof resultBack);
    std::memset(&tovBack, 0x55, sizeof tovBack);
    ASSERT_EQ(loadResult(file, back.toc.get(), 3, &resultBack, &tovBack), 0);
    EXPECT_TRUE(isZero(&resultBack, sizeof resultBack));
    EXPECT_TRUE(isZero(&tovBack, sizeof tovBack));
    // Each record is optional.
    EXPECT_EQ(loadResult(file, back.toc.get(), 6, nullptr, &tovBack), 0);
    EXPECT_EQ(std::memcmp(&tovBack, &tov, sizeof tov), 0);
}

TEST_F(Roldrv, ResultBlocksSavedBeforeAnyCompetitorAreReallocated) {
    CompetitionMemory mem;
    const std::string file = createAndLoad(mem);
    Erg result;
    Tov tov;
    fillResult(result, tov, 1, 0);
    result.AnzGewLf = 0;
    result.cntAppended = 0;
    ASSERT_EQ(saveResult(file, mem.toc.get(), 1, &result, &tov), 0);
    // With no competitors there are 0 slots. The Tov is its 18 bytes of head and CRC at the
    // allocation point 2360. It ends at 2378, so the result starts at 2380, rounded up to four.
    EXPECT_EQ(mem.toc->CalcToc[0].Start, 2360u);
    EXPECT_EQ(mem.toc->CalcToc[0].Size, 18u);
    EXPECT_EQ(mem.toc->ResultToc[0].Start, 2380u);
    EXPECT_EQ(mem.toc->ResultToc[0].Size, 34u);

    mem.kda->CompetitorCount = 3;
    for (int i = 0; i < 3; i++) {
        fillCompetitor(mem.tene[i], i + 1);
    }
    ASSERT_EQ(mem.save(infoOf(file)), 0);
    // The empty result ends at 2380 + 34 = 2414, which rounds to 2416, so the area begins after
    // the early blocks.
    EXPECT_EQ(mem.toc->CompetitorAreaStart, 2416u);
    EXPECT_EQ(mem.toc->CompetitorNoMax, 12);

    fillResult(result, tov, 1, 3);
    ASSERT_EQ(saveResult(file, mem.toc.get(), 1, &result, &tov), 0);
    const uint32_t areaEnd = 2416 + 12 * 3072;
    // Three competitors gave 12 slots, so the 0-slot blocks no longer fit. They are allocated
    // again after the area: 12 * 14 + 18 = 186, and the result follows at +188 after rounding to
    // four.
    EXPECT_EQ(mem.toc->CalcToc[0].Start, areaEnd);
    EXPECT_EQ(mem.toc->CalcToc[0].Size, 12u * 14 + 18);
    EXPECT_EQ(mem.toc->ResultToc[0].Start, areaEnd + 188);
    EXPECT_EQ(mem.toc->ResultToc[0].Size, 12u * 38 + 34);

    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    Erg resultBack;
    Tov tovBack;
    ASSERT_EQ(loadResult(file, back.toc.get(), 1, &resultBack, &tovBack), 0);
    EXPECT_EQ(std::memcmp(&resultBack, &result, sizeof result), 0);
    EXPECT_EQ(tovCell(&tovBack, 2, 3), tovCell(&tov, 2, 3));
}

TEST_F(Roldrv, SkaterInformationIsCutAtWholeCharacters) {
    struct Case {
        const char* what;
        std::u16string stored;
        std::u16string loaded;
        size_t fileBytes;
    };
    const std::u16string euro200(200, u'\u20AC');
    const std::u16string euro180(180, u'\u20AC');
    // 509 units and then a surrogate pair, so the pair would occupy units 510 and 511.
    const std::u16string smileyAtCut = std::u16string(509, u'a') + u"\U0001F600";
    // The field at rec + 2523 is 543 bytes, and a load keeps at most 510 UTF-16 units. The writer
    // stores at most 542 UTF-8 bytes and cuts only at whole characters. 200 euros need 600 bytes,
    // so 180 * 3 = 540 are kept. 540 + 1 + 2 = 543 would overrun, so the é is dropped and 541
    // bytes remain. A lone surrogate becomes U+FFFD, three bytes, so a + 3 + z = 5.
    const Case cases[] = {
        {"510 ASCII", std::u16string(510, u'x'), std::u16string(510, u'x'), 510},
        {"511 ASCII", std::u16string(511, u'x'), std::u16string(510, u'x'), 511},
        {"200 three-byte characters", euro200, euro200.substr(0, 180), 540},
        {"pair across the read limit", smileyAtCut, std::u16string(509, u'a'), 513},
        {"two-byte character across the limit", euro180 + u"x\u00E9", euro180 + u"x", 541},
        {"lone surrogate", u"a\xD800z", u"a\uFFFDz", 5},
    };
    CompetitionMemory mem;
    const std::string file = createAndLoad(mem);
    mem.kda->CompetitorCount = 1;
    setName(mem.tene[0], "Info");
    for (const Case& c : cases) {
        // The field is cleared before each case, so a shorter case does not load the tail of a
        // longer one.
        std::memset(mem.tene[0].SkaterInfo, 0, sizeof mem.tene[0].SkaterInfo);
        std::memcpy(mem.tene[0].SkaterInfo, c.stored.data(), c.stored.size() * 2);
        ASSERT_EQ(mem.save(infoOf(file)), 0) << c.what;
        const Bytes b = readBytes(file);
        const size_t field = 2360 + 2523;
        EXPECT_EQ(strnlen(reinterpret_cast<const char*>(&b[field]), 543), c.fileBytes) << c.what;
        CompetitionMemory back;
        ASSERT_EQ(back.load(infoOf(file)), 0);
        EXPECT_EQ(std::u16string(back.tene[0].SkaterInfo), c.loaded) << c.what;
    }

    // Text that is not UTF-8 comes back empty.
    Bytes b = readBytes(file);
    const char* latin1 = "caf\xE9";
    // Five bytes copy the terminator too. The CRC is then recomputed so the load reaches the text
    // check and does not stop with a checksum error.
    std::memcpy(&b[2360 + 2523], latin1, 5);
    fixBlockCrc(b, 2360, 3072);
    writeBytes(file, b);
    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    EXPECT_EQ(back.tene[0].SkaterInfo[0], 0);
    EXPECT_EQ(std::string(back.tene[0].Names[0]), "Info");
}

TEST_F(Roldrv, Version1FileKeepsItsVersionAndCodePage) {
    CompetitionMemory mem;
    const std::string file = createAndLoad(mem);
    fillKda(*mem.kda);
    mem.kda->TypeWord = TYPE_WORD_V1;
    std::strcpy(mem.kda->CompetitionName, "Z\xFCrich Caf\xE9");  // ü é in Windows-1252
    mem.kda->CompetitorCount = 2;
    fillCompetitor(mem.tene[0], 1);
    fillCompetitor(mem.tene[1], 2);
    std::memcpy(mem.tene[0].Names[0], "A name much longer than thirty-two characters", 40);
    ASSERT_EQ(mem.save(infoOf(file)), 0);
    // Version 1 records are 688 bytes, the tsTransCompetitor size, and the second record follows
    // at 2360 + 688.
    EXPECT_EQ(mem.toc->CompetitorRecSize, 688);
    EXPECT_FALSE(IsExtendedVersion(mem.kda.get()));

    const Bytes b = readBytes(file);
    EXPECT_EQ(b[0], 'C');
    EXPECT_EQ(b[1], 'D');
    // The header holds the name in code page 850 and the load converts it back. The same field
    // carries a different last byte at rec + 202 than the version 3 record's at rec + 262.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[162])), "Z\x81rich Caf\x82")
        << "code page 850 in the file";
    EXPECT_EQ(b[1024 + 2 + 40 * 8], 'C') << "calculator as the ninth judge";
    const size_t rec = 2360;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[rec + 2]), 32),
              "A name much longer than thirty-t");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[rec + 34]), 4), "NAT0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[rec + 202])), "RSC\x8E");
    EXPECT_EQ(b[rec + 682], 2);
    EXPECT_EQ(crcOf(b, rec, 688), 0);
    EXPECT_EQ(le16(b, rec + 688), 1u) << "second record follows at 688";

    CompetitionMemory back;
    ASSERT_EQ(back.load(infoOf(file)), 0);
    EXPECT_EQ(back.kda->TypeWord, TYPE_WORD_V1);
    EXPECT_EQ(std::string(back.kda->CompetitionName), "Z\xFCrich Caf\xE9");
    EXPECT_EQ(std::string(back.kda->Referee.Name), "Referee R\xFC\x64iger");
    EXPECT_EQ(std::string(back.tene[0].Names[0]), "A name much longer than thirty-t");
    EXPECT_EQ(std::string(back.tene[1].Names[2]), "Skater 2 member 3 \xE4\xF6\xFC");
    EXPECT_EQ(back.tene[0].SkaterInfo[0], 0) << "not stored in version 1";
    EXPECT_EQ(std::memcmp(back.tene[1].MarkLines, mem.tene[1].MarkLines, sizeof back.tene[1].MarkLines), 0);
    EXPECT_EQ(std::memcmp(back.tene[1].SumLines, mem.tene[1].SumLines, sizeof back.tene[1].SumLines), 0);
    EXPECT_EQ(back.tene[1].Totals[5], mem.tene[1].Totals[5]);

    char name[64];
    char champ[8];
    bool oem = false;
    EXPECT_EQ(ReadHeaderStrings(file, champ, sizeof champ, nullptr, 0, nullptr, 0, name, sizeof name, &oem),
              0);
    EXPECT_TRUE(oem);
    EXPECT_STREQ(name, "Z\xFCrich Caf\xE9");
    // An 8-byte buffer takes 7 characters and a terminator, after conversion out of the file's
    // code page.
    EXPECT_STREQ(champ, "Open \xC9p") << "cut to the buffer, terminated, converted";

    // Saved again, still version 1 with the same bytes.
    ASSERT_EQ(back.save(infoOf(file)), 0);
    // Loading and saving again must reproduce every byte, so the round trip through memory is
    // lossless for a version 1 file.
    EXPECT_EQ(readBytes(file), b);
}

TEST_F(Roldrv, DamagedBlocksGiveChecksumErrorsAndLeaveNothingLoaded) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 3);
    const Bytes good = readBytes(file);
    struct Case {
        const char* what;
        size_t offset;
        const char* trace;
    };
    const Case cases[] = {
        {"TOC", 256 + 100, "CRC err in RWToc CRC is "},
        {"extended header", 1024 + 600, "CRC err in RWExtendedHeader CRC is "},
        {"order block", 2152 + 10, ""},
        {"competitor record", 2360 + 3072 * 2 + 100, ""},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        // Flipping one bit inside a block breaks its CRC. The trace names the block only for the
        // TOC and the extended header.
        b[c.offset] ^= 0x10;
        writeBytes(file, b);
        CompetitionMemory back;
        // Record 6 lies beyond the file's three records. A failed load leaves it alone, while the
        // records it reads are zeroed.
        fillCompetitor(back.tene[5], 6);  // beyond the file's records: not the load's business
        TraceCapture trace;
        EXPECT_EQ(back.load(infoOf(file)), ROLDRV_CRC_ERROR) << c.what;
        const std::string text = trace.text();
        if (*c.trace) {
            EXPECT_EQ(text.rfind(c.trace, 0), 0u) << text;
            EXPECT_TRUE(endsWith(text, " expected    0\n")) << text;
        } else {
            EXPECT_EQ(text, "") << c.what;
        }
        EXPECT_TRUE(isZero(back.kda.get(), sizeof(tsKda))) << c.what;
        EXPECT_TRUE(isZero(back.toc.get(), sizeof(tsToc))) << c.what;
        EXPECT_TRUE(isZero(&back.tene[0], 3 * sizeof(tsTeilnehmer))) << c.what;
        EXPECT_EQ(back.tene[5].TopTeamLevel, 2) << c.what;

        // Nothing half loaded can be saved over the file.
        EXPECT_EQ(back.save(infoOf(file)), ROLDRV_BAD_FORMAT) << c.what;
        EXPECT_EQ(readBytes(file), b) << c.what;
    }

    // The base header's CRC is written but no load checks it.
    Bytes b = good;
    // Byte 254 lies inside the base header's stored CRC. Damaging it does not stop the load.
    b[254] ^= 0xFF;
    writeBytes(file, b);
    CompetitionMemory back;
    EXPECT_EQ(back.load(infoOf(file)), 0);
}

TEST_F(Roldrv, OpenFailures) {
    CompetitionMemory mem;
    const std::string missing = path("nowhere/DATA000B.ROL");
    // The folder "nowhere" does not exist, so the create fails to open the file.
    EXPECT_EQ(CreateCompetition(missing, "", "", "", "", 0, 0, 0), ROLDRV_OPEN_FAILED);

    fillKda(*mem.kda);
    mem.toc->Size = 768;
    fillCompetitor(mem.tene[0], 1);
    // The failed load still clears the header and the TOC. The competitor records are left
    // untouched because nothing was read.
    EXPECT_EQ(mem.load(infoOf(missing)), ROLDRV_OPEN_FAILED);
    EXPECT_TRUE(isZero(mem.kda.get(), sizeof(tsKda)));
    EXPECT_TRUE(isZero(mem.toc.get(), sizeof(tsToc)));
    EXPECT_EQ(mem.tene[0].TopTeamLevel, 2) << "nothing read, competitors untouched";

    const std::string file = createAndLoad(mem);
    std::filesystem::remove(file);
    // DriverFailureReason holds the system's text for the failed open.
    EXPECT_EQ(mem.save(infoOf(file)), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(DriverFailureReason(), "No such file or directory");
    Erg result{};
    Tov tov{};
    EXPECT_EQ(saveResult(file, mem.toc.get(), 1, &result, &tov), ROLDRV_OPEN_FAILED);
    result.AnzGewLf = 5;
    EXPECT_EQ(loadResult(file, mem.toc.get(), 1, &result, &tov), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(result.AnzGewLf, 5) << "neither record touched";
    EXPECT_EQ(ReadCompetitionName(file, nullptr, 0, nullptr), ROLDRV_OPEN_FAILED);
    std::filesystem::create_directory(file);
    EXPECT_EQ(mem.save(infoOf(file)), ROLDRV_OPEN_FAILED);
    EXPECT_EQ(DriverFailureReason(), "Is a directory");

    // Without a TOC of the caller's, the driver uses its own.
    const std::string other = path("DATA002B.ROL");
    ASSERT_EQ(CreateCompetition(other, "", "", "", "Other", 2, 0, 0), 0);
    tsKda kda;
    const toFileInformation fi = infoOf(other);
    // A null TOC and a null competitor area are accepted here. Only the header is asked for.
    EXPECT_EQ(LoadCompetition(&fi, nullptr, &kda, nullptr), 0);
    EXPECT_STREQ(kda.CompetitionName, "Other");
}

TEST_F(Roldrv, ReadHeaderStringsFillsWhatIsGiven) {
    const std::string file = path("DATA007B.ROL");
    ASSERT_EQ(CreateCompetition(file, "Champ", "Hall \xC4", "1 June", "Juniors", 7, 0, 6), 0);
    char champ[256], venue[256], date[256], name[256];
    std::memset(venue, 'x', sizeof venue);
    // oem starts true so that the call must actively set it false for a new file.
    bool oem = true;
    ASSERT_EQ(ReadHeaderStrings(file, champ, sizeof champ, venue, sizeof venue, date, sizeof date, name,
                                sizeof name, &oem),
              0);
    EXPECT_STREQ(champ, "Champ");
    EXPECT_STREQ(venue, "Hall \xC4");
    // The rest of the buffer was 'x'. The call zeroes everything past the string's 7 bytes.
    EXPECT_TRUE(isZero(venue + 7, sizeof venue - 7)) << "buffer cleared";
    EXPECT_STREQ(date, "1 June");
    EXPECT_STREQ(name, "Juniors");
    EXPECT_FALSE(oem);

    char shortName[4];
    EXPECT_EQ(ReadCompetitionName(file, shortName, sizeof shortName, nullptr), 0);
    EXPECT_STREQ(shortName, "Jun");

    Bytes b = readBytes(file);
    b[0] = 'X';
    writeBytes(file, b);
    // Once the type word at byte 0 is spoiled, the call rejects the header and leaves the output
    // as an empty string.
    EXPECT_EQ(ReadCompetitionName(file, name, sizeof name, &oem), ROLDRV_BAD_FORMAT);
    EXPECT_STREQ(name, "");
    // 200 bytes is less than the 256-byte base header, so the read comes up short.
    b.resize(200);
    writeBytes(file, b);
    EXPECT_EQ(ReadCompetitionName(file, name, sizeof name, &oem), ROLDRV_SHORT_READ);
}

TEST(RoldrvVersions, TypeWords) {
    struct Case {
        const char* word;
        int version;
        bool extended;
    };
    const Case cases[] = {{"\0\0", 0, false}, {"CD", 1, false},  {"DE", 2, false}, {"EF", 3, true},
                          {"FG", 4, true},    {"DC", -1, false}, {"GH", -1, false}};
    for (const Case& c : cases) {
        tsKda kda{};
        // The two characters pack low byte first: 'C' | 'D' << 8. Of the pairs tested, CD, DE, EF
        // and FG give versions 1 to 4, reversed or unknown pairs give -1 and zero gives 0. Only
        // versions 3 and 4 count as extended.
        kda.TypeWord = static_cast<int16>(static_cast<unsigned char>(c.word[0]) | (c.word[1] << 8));
        EXPECT_EQ(VersionOfTypeWord(kda.TypeWord), c.version) << c.word;
        EXPECT_EQ(IsExtendedVersion(&kda), c.extended) << c.word;
    }
}

TEST_F(Roldrv, TraceOfTocAndTypeSizes) {
    CompetitionMemory mem;
    createAndLoad(mem);
    TraceCapture trace;
    PrintToc(mem.toc.get());
    const std::string toc = trace.text();
    // Each line shows a name padded to a column, the value in four hex digits and then the value
    // in decimal: 0x300 = 768, 0x938 = 2360 and 0x100 = 256.
    EXPECT_EQ(toc.rfind("Size                 0300      768\n"
                        "bMemTocChanged       0000        0\n"
                        "bIsNewFormat         0000        0\n"
                        "FileAllocPtr         0938     2360\n"
                        "TocStart             0100      256\n",
                        0),
              0u)
        << toc;
    EXPECT_NE(toc.find("CompetitorAreaSize   0000        0\nCompetitorNoMax      0000        0\n"),
              std::string::npos);
    EXPECT_NE(
        toc.find("OrderTocNo           0004        4\n0 Result Toc\nStart                0000        0\n"
                 "Size                 0000        0\nNo                   0000        0\n1 Result Toc\n"),
        std::string::npos);
    EXPECT_NE(toc.find("7 Calc Toc\n"), std::string::npos);

    printTypeSizes();
    // The type sizes are taken from the captured text that follows the TOC dump, because the
    // capture holds both.
    const std::string sizes = trace.text().substr(toc.size());
    EXPECT_EQ(sizes.rfind("\nSize of the basic datatypes\n" + std::string("sizeof(int)") +
                              std::string(29, ' ') + "       4\n",
                          0),
              0u)
        << sizes;
    EXPECT_NE(sizes.find("\nSize of the composed datatypes\n"), std::string::npos);
    const std::pair<const char*, int> records[] = {{"sizeof(tsBaseHeader)", 256},
                                                   {"sizeof(tsToc)", 768},
                                                   {"sizeof(tsRelativeToc)", 16},
                                                   {"sizeof(tsExtendedHeader)", 1024},
                                                   {"sizeof(tsSlotToc)", 8},
                                                   {"sizeof(tsJudge)", 40},
                                                   {"sizeof(tsJury)", 522},
                                                   {"sizeof(tsPartInfo)", 48},
                                                   {"sizeof(tsCompulsoryFigures)", 4},
                                                   {"sizeof(tsTransOrder)", 104},
                                                   {"sizeof(tsTransTovLine)", 98},
                                                   {"sizeof(tsTransResultLine)", 38},
                                                   {"sizeof(tsTransCompetitor)", 688},
                                                   {"sizeof(tsTransCompetitorExt)", 3072}};
    for (const auto& [name, size] : records) {
        char line[64];
        // Each expected line repeats printTypeSizes' layout: the name left-aligned in 40 columns,
        // three spaces and the size right-aligned in 5.
        std::snprintf(line, sizeof line, "%-40s   %5u\n", name, size);
        EXPECT_NE(sizes.find(line), std::string::npos) << line;
    }
}

TEST(RoldrvDeathTest, FileAllocRoundsToFourAndBoundsThePiecesOfANewFile) {
    tsToc toc{};
    toc.FileAllocPtr = 2360;
    // Allocations round up to a multiple of four: 2360 + 458 = 2818 becomes 2820, and even 1 byte
    // moves the pointer from 2820 to 2824.
    EXPECT_EQ(FileAlloc(&toc, 458), 2360u);
    EXPECT_EQ(toc.FileAllocPtr, 2820u);
    EXPECT_EQ(FileAlloc(&toc, 1), 2820u);
    EXPECT_EQ(toc.FileAllocPtr, 2824u);
    // 65532 is itself a multiple of four, so the pointer lands exactly at 2824 + 65532. One byte
    // more trips the size assertion and ends the process.
    EXPECT_EQ(FileAllocPiece(&toc, 65532), 2824u);
    EXPECT_EQ(toc.FileAllocPtr, 2824u + 65532);
    EXPECT_DEATH(FileAllocPiece(&toc, 65533), "\\(long\\) size <= 65532L");
}
