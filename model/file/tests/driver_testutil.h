/*
 * Shared helpers for the driver tests: whole files as byte vectors, little-endian fields read and
 * written inside them, and a block's CRC restored after a test edits its bytes. DriverTest gives
 * each test a fresh temporary folder that TearDown deletes, and CompetitionFileTest builds on it
 * to create, fill, save and reload a competition file there and to save or load its result blocks.
 * CompetitionMemory owns the TOC, header and competitor records that LoadCompetition fills and
 * SaveCompetition reads. fillKda, fillCompetitor and fillResult vary the value of each stored
 * field, so a byte comparison after a round trip shows a field that was lost or moved.
 */
#pragma once
// Scratch folder, raw file access and CRC repair for the file driver's tests. Offsets in the tests are
// written as numbers on purpose: they are the file format, not the driver's constants.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/file/crc.h"
#include "model/file/driver.h"
#include "platform/sys/debug.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/text/fixedfield.h"

typedef std::vector<unsigned char> Bytes;

// Reads through stream buffer iterators until end of file; a file that cannot be opened gives an
// empty vector rather than an error.
inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates first, so the file ends up exactly as long as bytes; a failed open or write is not
// reported.
inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The byte at off is the low byte, so bytes 0x34 0x12 give 0x1234; at() throws std::out_of_range
// when a field runs past the end, failing the test instead of reading beyond the vector.
inline unsigned le16(const Bytes& b, size_t off) {
    return b.at(off) | (b.at(off + 1) << 8);
}
inline uint32_t le32(const Bytes& b, size_t off) {
    // The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does
    // not land in the sign bit of an int.
    return b.at(off) | (b.at(off + 1) << 8) | (b.at(off + 2) << 16) | (uint32_t{b.at(off + 3)} << 24);
}
inline void setLe16(Bytes& b, size_t off, unsigned v) {
    // Only the low 16 bits of v are stored, low byte first.
    b.at(off) = static_cast<unsigned char>(v);
    b.at(off + 1) = static_cast<unsigned char>(v >> 8);
}
inline void setLe32(Bytes& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; i++) {
        // Writes v low byte first: 0x11223344 becomes 44 33 22 11.
        b.at(off + i) = static_cast<unsigned char>(v >> (8 * i));
    }
}

inline uint16_t crcOf(const Bytes& b, size_t off, size_t size) {
    cCRC crc;
    // The length is cast to 16 bits, so size must stay below 65536.
    crc.update(b.data() + off, static_cast<uint16_t>(size));
    return crc.value();
}

// Stores the CRC of a fixed-size block's bytes in its last two bytes, as a writer would.
inline void fixBlockCrc(Bytes& b, size_t off, size_t size) {
    // The CRC covers the first size-2 bytes: for a 768-byte block at 1000, bytes 1000 to 1765 are
    // summed and the CRC goes to 1766 and 1767, low byte first.
    setLe16(b, off + size - 2, crcOf(b, off, size - 2));
}

// A folder of its own for each test (tests run in parallel processes).
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place in the string's own buffer, so after the call
        // pattern names the created folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "scorvane_drv_XXXXXX").string();
        // ASSERT_NE ends SetUp on failure, leaving dir_ empty.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // remove_all also deletes every file the test left in the folder.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return (std::filesystem::path(dir_) / name).string(); }

    // Returns the file information object the driver's load and save calls take, set to file.
    toFileInformation infoOf(const std::string& file) const {
        toFileInformation fi;
        fi.SetFile(file);
        return fi;
    }

    std::string dir_;
};

// The memory a competition lives in, zero-filled like a new competition object's.
struct CompetitionMemory {
    // make_unique value-initialises the TOC, the header and all TMaxTene competitor records; that
    // is where the zero fill comes from.
    CompetitionMemory()
        : toc(std::make_unique<tsToc>()),
          kda(std::make_unique<tsKda>()),
          tene(std::make_unique<tsTeilnehmer[]>(TMaxTene)) {}
    std::unique_ptr<tsToc> toc;
    std::unique_ptr<tsKda> kda;
    std::unique_ptr<tsTeilnehmer[]> tene;

    // Both hand the driver raw pointers into the owned memory and return its status, 0 on success.
    int load(const toFileInformation& fi) { return LoadCompetition(&fi, toc.get(), kda.get(), tene.get()); }
    int save(const toFileInformation& fi) { return SaveCompetition(&fi, toc.get(), kda.get(), tene.get()); }
};

inline void setName(tsTeilnehmer& t, const char* name) {
    // strncpy pads the rest of the field with zeros; a name as long as the field leaves no
    // terminator.
    std::strncpy(t.Names[0], name, sizeof t.Names[0]);
}

// True for size 0.
inline bool isZero(const void* p, size_t size) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; i++) {
        if (b[i] != 0) {
            return false;
        }
    }
    return true;
}

// A header with a distinct value in every field that the file stores (names of officials at most 32
// characters: the file keeps no more).
inline void fillKda(tsKda& k) {
    // Zeroed first, so bytes the filling below skips still compare equal after a round trip.
    std::memset(&k, 0, sizeof k);
    k.TypeWord = TYPE_WORD_V3;
    std::memset(k.Championship, 'C', sizeof k.Championship);  // full width: no terminator
    // Only the first 13 bytes are replaced; the rest stay 'C', so the field ends without a
    // terminator and holds a byte above 127.
    std::memcpy(k.Championship, "Open \xC9preuve ", 13);
    std::memset(k.Venue, 'V', sizeof k.Venue);
    std::strcpy(k.Date, "12.-14. May");
    std::strcpy(k.CompetitionName, "Solo Dance Juniors");
    k.Wettbewerb = CK_Dance_new;
    k.CalcMethod = 8;
    k.CarriedByte = 1;
    k.PartFlags[0] = 1;
    k.PartFlags[1] = 1;
    k.PartFlags[2] = 2;
    k.CompulsoryCount = 2;
    k.AdditionalCompulsoryItems = 1;
    k.CompetitorCount = 10;
    std::strcpy(k.Referee.Name, "Referee R\xFC\x64iger");
    std::strcpy(k.Referee.Nation, "GER");
    std::memset(k.AssistantReferee.Name, 'A', 32);
    std::memset(k.AssistantReferee.Nation, 'N', 8);
    k.JudgeCount = 7;
    // All nine judge slots get a name and nation although JudgeCount is 7, so slots past the count
    // are stored too.
    for (int j = 0; j < 9; j++) {
        std::snprintf(k.Judges[j].Name, sizeof k.Judges[j].Name, "Judge number %d", j + 1);
        std::snprintf(k.Judges[j].Nation, sizeof k.Judges[j].Nation, "N%d", j + 1);
    }
    writeField(k.Judges[8].Name, "Calculator");
    for (int p = 0; p < 3; p++) {
        for (int i = 0; i < 10; i++) {
            // Because 3 and 10 share no factor, each part gets an order of 1 to 10 with no
            // repeats; for p = 1 it is 2, 5, 8, 1, 4, 7, 10, 3, 6, 9.
            k.SkatingOrder[p][i] = static_cast<int16>((i * 3 + p) % 10 + 1);
        }
    }
    for (int i = 0; i < 20; i++) {
        k.Reserved[i] = static_cast<byte>(i + 1);
    }
    k.PartWeights[0] = {1, 2};
    k.PartWeights[1] = {1, 4};
    k.PartWeights[2] = {3, 4};
    const int16 ids[4] = {12, 200, 3, 4};
    std::memcpy(k.CompulsoryIds, ids, sizeof ids);
    std::memcpy(k.FootLetters, "RLRL", 4);
    k.CompetitionId = 42;
    for (int i = 0; i < 16; i++) {
        k.Options[i] = static_cast<byte>(i * 3);
    }
}

// Competitor n (1-based) with a distinct value in every stored field.
inline void fillCompetitor(tsTeilnehmer& t, int n) {
    // Zeroed first, which also supplies the terminator after the SkaterInfo text copied below.
    std::memset(&t, 0, sizeof t);
    for (int m = 0; m < 5; m++) {
        std::snprintf(t.Names[m], sizeof t.Names[m], "Skater %d member %d \xE4\xF6\xFC", n, m + 1);
        std::snprintf(t.Nations[m], sizeof t.Nations[m], "NAT%d", m);
    }
    std::memset(t.Names[1], 'P', 40);  // full width
    std::strcpy(t.Club, "RSC\xC4");
    t.PartFlags[0] = 1;
    t.PartFlags[2] = 1;
    t.CalledBack[1] = 1;
    for (int s = 0; s < 6; s++) {
        t.StatusCodes[s] = static_cast<signed char>(s == 3 ? -56 : s);
    }
    t.TopTeamLevel = 2;
    for (int k = 0; k < 8; k++) {
        t.MarkLines[k].Valid = 1;
        for (int j = 0; j < 9; j++) {
            t.MarkLines[k].Marks[j] = static_cast<signed char>(k * 10 + j - 5 + n);
        }
        // For competitor 1 the sums run from -299 on the first line to 401 on the eighth.
        t.MarkLines[k].Sum = static_cast<int16>(-300 + k * 100 + n);
    }
    for (int s = 0; s < 6; s++) {
        t.SumLines[s].Valid = static_cast<byte>(s % 2);
        for (int j = 0; j < 10; j++) {
            // Values grow past 16 bits: the sixth line, tenth judge of competitor 96 holds 600989.
            t.SumLines[s].JudgeSums[j] = (s + 1) * 100000 + j * 100 - 7 + n;
        }
        // Negative and large, e.g. -1000001 for the first total of competitor 1.
        t.Totals[s] = -(s + 1) * 1000000 - n;
    }
    const std::u16string info =
        u"Notes \u00E9 \u20AC \U0001F600 #" + std::u16string(1, static_cast<char16_t>('0' + n % 10));
    // Copies the UTF-16 units without a terminator; the character outside the basic plane takes
    // two units.
    std::memcpy(t.SkaterInfo, info.data(), info.size() * sizeof(char16_t));
}

// A driver test with a competition file of its own.
class CompetitionFileTest : public DriverTest {
  protected:
    // A new competition file, loaded into memory.
    std::string createAndLoad(CompetitionMemory& mem, int method = 6) {
        const std::string file = path("DATA001B.ROL");
        // EXPECT rather than ASSERT, so a failed create lets the test run on and fail at a later
        // check.
        EXPECT_EQ(CreateCompetition(file, "Championship", "Venue", "Date", "Name", 1, CK_Single, method), 0);
        EXPECT_EQ(mem.load(infoOf(file)), 0);
        return file;
    }

    // A loaded version-3 competition with n filled competitors, saved.
    std::string savedCompetition(CompetitionMemory& mem, int n) {
        const std::string file = createAndLoad(mem);
        fillKda(*mem.kda);
        // Replaces the competitor count of 10 that fillKda sets.
        mem.kda->CompetitorCount = static_cast<int16>(n);
        for (int i = 0; i < n; i++) {
            fillCompetitor(mem.tene[i], i + 1);
        }
        EXPECT_EQ(mem.save(infoOf(file)), 0);
        return file;
    }

    int saveResult(const std::string& file, tsToc* toc, int n, const Erg* result, const Tov* tov) {
        const toFileInformation fi = infoOf(file);
        // n picks the result block that is written or read.
        return SaveResultBlock(&fi, toc, n, result, tov);
    }
    int loadResult(const std::string& file, tsToc* toc, int n, Erg* result, Tov* tov) {
        const toFileInformation fi = infoOf(file);
        return LoadResultBlock(&fi, toc, n, result, tov);
    }
};

// A result of `competitors` entries and a table of victories with a distinct value in every cell.
inline void fillResult(Erg& r, Tov& tov, int resultNo, int competitors) {
    std::memset(&r, 0, sizeof r);
    std::memset(&tov, 0, sizeof tov);
    r.sorted = 1;
    r.index = static_cast<int16>(resultNo);
    r.AnzGewLf = static_cast<int16>(competitors - 1);
    r.cntAppended = 1;
    for (int k = 0; k < competitors; k++) {
        tsErgEntry& e = r.entries[k];
        // Skaters are listed in reverse: entry 0 holds skater `competitors` with place 1.
        e.skater = static_cast<int16>(competitors - k);
        e.place = static_cast<int16>(k + 1);
        // The last entry alone gets the negative code -56; the others cycle through 0, 1, 2.
        e.code = static_cast<int16>(k == competitors - 1 ? -56 : k % 3);
        for (int v = 0; v < 10; v++) {
            e.value[v] = static_cast<int16>(k * 100 + v - 50);
        }
    }
    for (int i = 1; i <= competitors; i++) {
        for (int j = 1; j <= competitors; j++) {
            // Indices run from 1; the diagonal is 0 and every other cell is (i*7+j)%91, e.g. cell
            // (2,3) holds 17.
            tovCell(&tov, i, j) = static_cast<int16>(i == j ? 0 : (i * 7 + j) % 91);
        }
    }
}
