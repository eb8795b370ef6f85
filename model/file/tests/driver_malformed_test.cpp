// Files whose contents do not fit the records: each is refused with a status, leaves nothing loaded and
// cannot be written over by a later save. Run under the sanitizers, any read or write outside a record
// fails the test as well.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "model/file/driver.h"
#include "model/file/tests/driver_testutil.h"

namespace {

// Offsets and sizes in the file built by SetUp: the TOC starts at kToc and its CRC covers 768
// bytes, the extended header starts at kExt with 1024 bytes, and competitor records of kRec bytes
// start at kArea.
constexpr size_t kToc = 256;
constexpr size_t kExt = 1024;
constexpr size_t kArea = 2360;
constexpr size_t kRec = 3072;
// Three competitors reserve 12 slots; result type 2 then lies behind the area.
constexpr size_t kTovBlock = kArea + 12 * kRec;
// The victories block is 186 bytes, with 14-byte lines from offset 16; the result block starts 188
// bytes after it, at 39412, and holds 38-byte lines from offset 32, 490 bytes in all.
constexpr size_t kTovSize = 12 * 14 + 18;
constexpr size_t kResultBlock = kTovBlock + 188;
constexpr size_t kResultSize = 12 * 38 + 34;
// Used where a case only needs load to fail, compared with EXPECT_NE against ROLDRV_OK instead of
// an exact status.
constexpr int kAnyError = -1;

struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    int status;  // kAnyError: any non-zero status
};

// Recomputing the CRC after a field is changed lets the load reach the field check; cases that
// skip this expect ROLDRV_CRC_ERROR instead.
void fixToc(Bytes& b) {
    fixBlockCrc(b, kToc, 768);
}
void fixExt(Bytes& b) {
    fixBlockCrc(b, kExt, 1024);
}

class Malformed : public DriverTest {
  protected:
    // Builds a pairs competition with three competitors, saves it, then writes result type 2 with
    // three ranked entries and one victories cell, so every block the cases damage exists in
    // good_.
    void SetUp() override {
        DriverTest::SetUp();
        file_ = path("DATA003B.ROL");
        ASSERT_EQ(CreateCompetition(file_, "C", "V", "D", "N", 3, CK_Pairs, 6), 0);
        CompetitionMemory mem;
        ASSERT_EQ(mem.load(infoOf(file_)), 0);
        fillKda(*mem.kda);
        mem.kda->CompetitorCount = 3;
        for (int i = 0; i < 3; i++) {
            fillCompetitor(mem.tene[i], i + 1);
        }
        ASSERT_EQ(mem.save(infoOf(file_)), 0);
        Erg result{};
        Tov tov{};
        result.AnzGewLf = 2;
        result.cntAppended = 1;
        for (int k = 0; k < 3; k++) {
            result.entries[k].skater = static_cast<int16>(3 - k);
            result.entries[k].place = static_cast<int16>(k + 1);
        }
        tovCell(&tov, 1, 2) = 30;
        const toFileInformation fi = infoOf(file_);
        ASSERT_EQ(SaveResultBlock(&fi, mem.toc.get(), 2, &result, &tov), 0);
        // Confirms that type 2 sits in ResultToc[1] at kResultBlock, so the fixed offsets used by
        // the cases match the file.
        ASSERT_EQ(mem.toc->ResultToc[1].Start, kResultBlock);
        good_ = readBytes(file_);
    }

    std::string file_;
    Bytes good_;
};

}  // namespace

// Each case damages a fresh copy of good_, writes it and loads it into a new CompetitionMemory,
// then checks the status, that nothing was loaded and that no later save writes the file.
TEST_F(Malformed, CompetitionFilesAreRefusedCleanly) {
    const Case cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, ROLDRV_SHORT_READ},
        {"cut in the base header", [](Bytes& b) { b.resize(100); }, ROLDRV_SHORT_READ},
        {"cut in the TOC", [](Bytes& b) { b.resize(300); }, ROLDRV_SHORT_READ},
        {"cut in the extended header", [](Bytes& b) { b.resize(1500); }, ROLDRV_SHORT_READ},
        {"cut in an order block", [](Bytes& b) { b.resize(2200); }, ROLDRV_SHORT_READ},
        {"cut in a competitor record", [](Bytes& b) { b.resize(kArea + kRec + 10); }, ROLDRV_SHORT_READ},
        {"unknown type word", [](Bytes& b) { b[0] = 'X'; }, ROLDRV_BAD_FORMAT},
        {"TOC size in the base header", [](Bytes& b) { setLe16(b, 248, 700); }, ROLDRV_BAD_FORMAT},
        {"TOC start far away", [](Bytes& b) { setLe32(b, 244, 0xFFFFFF00u); }, kAnyError},
        {"TOC size in the TOC",
         [](Bytes& b) {
             setLe16(b, kToc + 0, 1000);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"extended header size",
         [](Bytes& b) {
             setLe32(b, kToc + 24, 2048);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"extended header over the base header",
         [](Bytes& b) {
             setLe32(b, kToc + 20, 100);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"extended header over the TOC",
         [](Bytes& b) {
             setLe32(b, kToc + 20, 1000);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"result block inside the competitor area",
         [](Bytes& b) {
             // Points the start of the result entry at 5432, the second competitor record.
             setLe32(b, kToc + 68 + 16, kArea + kRec);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"order block size",
         [](Bytes& b) {
             setLe32(b, kToc + 324 + 16 + 4, 200);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"order block never allocated",
         [](Bytes& b) {
             setLe32(b, kToc + 324 + 32, 0);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"record size of an older version",
         [](Bytes& b) {
             setLe16(b, kToc + 40, 688);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"more than 96 records in use",
         [](Bytes& b) {
             // Slots, area size and allocation pointer are raised to fit 100 records so that the
             // only rule broken is the limit of 96 records in use.
             setLe16(b, kToc + 36, 100);
             setLe16(b, kToc + 38, 97);
             setLe32(b, kToc + 32, 100 * kRec);
             setLe32(b, kToc + 4, kArea + 100 * kRec);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"more records in use than slots",
         [](Bytes& b) {
             // 13 records in use against the 12 slots that three competitors reserve.
             setLe16(b, kToc + 38, 13);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"more slots than the area holds",
         [](Bytes& b) {
             // 200 slots of 3072 bytes would reach far past the area the TOC gives.
             setLe16(b, kToc + 36, 200);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"area start alone zero",
         [](Bytes& b) {
             setLe32(b, kToc + 28, 0);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"blocks beyond the allocated space",
         [](Bytes& b) {
             // An allocation pointer of 3000 lies before blocks that the file already holds.
             setLe32(b, kToc + 4, 3000);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
        {"judge count 10",
         [](Bytes& b) {
             setLe16(b, kExt + 0, 10);
             fixExt(b);
         },
         ROLDRV_BAD_FORMAT},
        {"compulsory count 5",
         [](Bytes& b) {
             b[kExt + 525 + 2] = 5;
             fixExt(b);
         },
         ROLDRV_BAD_FORMAT},
        {"competitor count 97",
         [](Bytes& b) {
             b[kExt + 717] = 97;
             fixExt(b);
         },
         ROLDRV_BAD_FORMAT},
        {"record number not its index",
         [](Bytes& b) {
             // Record 1 claims number 5; its own CRC is recomputed so that the number check, not
             // the CRC check, refuses it.
             setLe16(b, kArea + kRec, 5);
             fixBlockCrc(b, kArea + kRec, kRec);
         },
         ROLDRV_BAD_FORMAT},
        {"flipped byte in the TOC", [](Bytes& b) { b[kToc + 37] ^= 0x01; }, ROLDRV_CRC_ERROR},
        {"flipped byte in the extended header", [](Bytes& b) { b[kExt + 717] ^= 0x80; }, ROLDRV_CRC_ERROR},
        {"flipped byte in an order block", [](Bytes& b) { b[2256 + 50] ^= 0x04; }, ROLDRV_CRC_ERROR},
        {"flipped byte in a competitor record", [](Bytes& b) { b[kArea + 2 * kRec + 2600] ^= 0xFF; },
         ROLDRV_CRC_ERROR},
    };
    for (const Case& c : cases) {
        Bytes b = good_;
        c.damage(b);
        writeBytes(file_, b);
        CompetitionMemory mem;
        // Record 11 lies beyond the three in the file; it is filled before the load so that a load
        // writing past the file's records shows up in the check further down.
        fillCompetitor(mem.tene[10], 11);
        const int status = mem.load(infoOf(file_));
        if (c.status == kAnyError) {
            EXPECT_NE(status, ROLDRV_OK) << c.what;
        } else {
            EXPECT_EQ(status, c.status) << c.what;
        }
        // A refused load must leave the header, TOC and the three records all zero.
        EXPECT_TRUE(isZero(mem.kda.get(), sizeof(tsKda))) << c.what;
        EXPECT_TRUE(isZero(mem.toc.get(), sizeof(tsToc))) << c.what;
        EXPECT_TRUE(isZero(&mem.tene[0], 3 * sizeof(tsTeilnehmer))) << c.what;
        EXPECT_EQ(mem.tene[10].TopTeamLevel, 2) << c.what << ": a record outside the file was touched";

        // After a refused load both kinds of save must answer ROLDRV_BAD_FORMAT and leave the file
        // byte for byte as written.
        EXPECT_EQ(mem.save(infoOf(file_)), ROLDRV_BAD_FORMAT) << c.what;
        Erg result{};
        Tov tov{};
        const toFileInformation fi = infoOf(file_);
        EXPECT_EQ(SaveResultBlock(&fi, mem.toc.get(), 2, &result, &tov), ROLDRV_BAD_FORMAT) << c.what;
        EXPECT_EQ(readBytes(file_), b) << c.what << ": the file was written";
    }
}

// Damage here lies only in the victories and result blocks, so the competition still loads and
// only LoadResultBlock must fail.
TEST_F(Malformed, ResultBlocksAreRefusedCleanly) {
    auto fixResult = [](Bytes& b) { fixBlockCrc(b, kResultBlock, kResultSize); };
    auto fixTov = [](Bytes& b) { fixBlockCrc(b, kTovBlock, kTovSize); };
    const Case cases[] = {
        {"flipped byte in a result line", [](Bytes& b) { b[kResultBlock + 32 + 38 + 6] ^= 0x08; },
         ROLDRV_CRC_ERROR},
        {"flipped byte in the victories", [](Bytes& b) { b[kTovBlock + 16 + 3] ^= 0x08; }, ROLDRV_CRC_ERROR},
        {"cut in the result block", [](Bytes& b) { b.resize(kResultBlock + 100); }, ROLDRV_SHORT_READ},
        {"more ranked entries than the record holds",
         [&](Bytes& b) {
             // 200 ranked entries, more than the result record holds.
             setLe16(b, kResultBlock + 16, 200);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"negative appended count",
         [&](Bytes& b) {
             // 0xFFFF read as a 16-bit signed count is -1.
             setLe16(b, kResultBlock + 18, 0xFFFF);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"counted entry without a competitor",
         [&](Bytes& b) {
             // Entry 2 keeps its place but names competitor 0.
             setLe16(b, kResultBlock + 32 + 38 * 2, 0);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"counted entry naming competitor 300",
         [&](Bytes& b) {
             setLe16(b, kResultBlock + 32, 300);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"result number of another type",
         [&](Bytes& b) {
             // A block that says it holds type 3 while the TOC lists it for type 2.
             setLe16(b, kResultBlock + 2, 3);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"line count not the slot count",
         [&](Bytes& b) {
             // 11 lines against the 12 slots.
             setLe16(b, kResultBlock + 10, 11);
             fixResult(b);
         },
         ROLDRV_BAD_FORMAT},
        {"victories line with another index",
         [&](Bytes& b) {
             // The fifth victories line, at 16 + 4 * 14, claims index 9.
             setLe16(b, kTovBlock + 16 + 14 * 4, 9);
             fixTov(b);
         },
         ROLDRV_BAD_FORMAT},
        {"TOC entry of another size",
         [](Bytes& b) {
             // The TOC entry gives a size one 38-byte line short of the stored block.
             setLe32(b, kToc + 68 + 16 + 4, kResultSize - 38);
             fixToc(b);
         },
         ROLDRV_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        Bytes b = good_;
        c.damage(b);
        writeBytes(file_, b);
        CompetitionMemory mem;
        const toFileInformation fi = infoOf(file_);
        ASSERT_EQ(mem.load(fi), ROLDRV_OK) << c.what;
        Erg result;
        Tov tov;
        // Filling with 0x55 makes it visible whether a failed load cleared both records.
        std::memset(&result, 0x55, sizeof result);
        std::memset(&tov, 0x55, sizeof tov);
        EXPECT_EQ(LoadResultBlock(&fi, mem.toc.get(), 2, &result, &tov), c.status) << c.what;
        EXPECT_TRUE(isZero(&result, sizeof result)) << c.what << ": no result line after a failed load";
        EXPECT_TRUE(isZero(&tov, sizeof tov)) << c.what;
    }
}
