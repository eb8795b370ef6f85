// Saves that are whole or not at all, and a competitor area that moves when it cannot grow in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/file/driver.h"
#include "model/file/tests/driver_testutil.h"
#include "platform/save/testing/replacedfiles.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/filesizelimit.h"

namespace {

class WholeSave : public CompetitionFileTest {
  protected:
    // Every file of the folder but the competition file.
    std::vector<std::string> leftovers(const std::string& file) const {
        // Compares full path strings, so file must be built from dir_ the same way the iterator
        // builds its entries; only file names are returned.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            if (entry.path().string() != file) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    // Empty when every block of the TOC lies inside the file and no two overlap; else what is wrong.
    static std::string tocProblem(const tsToc& toc, size_t fileSize) {
        // CheckToc runs first, and only a TOC that passes it is measured against the file.
        if (CheckToc(&toc, -1) != ROLDRV_OK) {
            return "the TOC does not check";
        }
        // start is promoted to 64 bits before the addition, so a start near 4 GiB plus a size
        // cannot wrap around; only whether each block ends inside the file is tested here.
        auto inside = [fileSize](uint32 start, uint64_t size) { return start + size <= fileSize; };
        for (int i = 0; i < TOC_CALC_MAX; i++) {
            for (const tsRelativeToc* entry : {&toc.ResultToc[i], &toc.CalcToc[i]}) {
                // A Start of 0 marks an unused slot and is skipped.
                if (entry->Start != 0 && !inside(entry->Start, entry->Size)) {
                    return "result block " + std::to_string(i + 1) + " ends behind the file";
                }
            }
        }
        // The record count is widened to 64 bits before the multiplication for the same reason.
        if (!inside(toc.CompetitorAreaStart, uint64_t{toc.CompetitorNoUsed} * toc.CompetitorRecSize)) {
            return "competitor records end behind the file";
        }
        return "";
    }

    void fillCompetitors(CompetitionMemory& mem, int count) {
        // Records past count keep whatever they held before.
        mem.kda->CompetitorCount = static_cast<int16>(count);
        for (int i = 0; i < count; i++) {
            fillCompetitor(mem.tene[i], i + 1);
        }
    }
};

}  // namespace

// Each case starts from a fresh file with 10 competitors and result 2 saved, then saves under a
// 1024-byte size limit; it must fail with ROLDRV_SHORT_WRITE and leave the file's bytes, the TOC
// in memory and the folder exactly as before.
TEST_F(WholeSave, AFailedWriteLeavesTheFileAndTheTocAsTheyWere) {
    struct Case {
        const char* what;
        std::function<int(CompetitionMemory&, const std::string&)> save;
    };
    Erg result;
    Tov tov;
    fillResult(result, tov, 3, 10);
    const Case cases[] = {
        {"the competitors, with the area moving behind a result",
         [&](CompetitionMemory& mem, const std::string& file) {
             fillCompetitors(mem, 21);
             return mem.save(infoOf(file));
         }},
        {"the header and the competitors in place",
         [&](CompetitionMemory& mem, const std::string& file) {
             writeField(mem.kda->CompetitionName, "Renamed");
             return mem.save(infoOf(file));
         }},
        {"the first save of a result",
         [&](CompetitionMemory& mem, const std::string& file) {
             return saveResult(file, mem.toc.get(), 3, &result, &tov);
         }},
        {"a result saved again",
         [&](CompetitionMemory& mem, const std::string& file) {
             // Result 2 already exists from the setup below, so this overwrites a block rather
             // than adding one.
             return saveResult(file, mem.toc.get(), 2, &result, &tov);
         }},
        {"a new competition over the file",
         [&](CompetitionMemory&, const std::string& file) {
             return CreateCompetition(file, "Other", "Venue", "Date", "Name", 1, CK_Pairs, 6);
         }},
        {"competitors and a result in one replacement",
         [&](CompetitionMemory& mem, const std::string& file) {
             const toFileInformation fi = infoOf(file);
             // Saves inside a FileReplacement only reach memory; commit writes them together and
             // returns the outcome.
             FileReplacement replacement(&fi, mem.toc.get());
             fillCompetitors(mem, 30);
             EXPECT_EQ(mem.save(fi), ROLDRV_OK) << "written to memory only";
             EXPECT_EQ(saveResult(file, mem.toc.get(), 3, &result, &tov), ROLDRV_OK);
             return replacement.commit();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CompetitionMemory mem;
        const std::string file = savedCompetition(mem, 10);
        Erg first;
        Tov firstTov;
        fillResult(first, firstTov, 2, 10);
        ASSERT_EQ(saveResult(file, mem.toc.get(), 2, &first, &firstTov), ROLDRV_OK);
        const Bytes before = readBytes(file);
        const tsToc tocBefore = *mem.toc;
        int status = ROLDRV_OK;
        {
            // The limit is scoped so it is lifted before the checks read the file back.
            FileSizeLimit fullDisk(1024);
            status = test.save(mem, file);
        }
        EXPECT_EQ(status, ROLDRV_SHORT_WRITE);
        EXPECT_EQ(DriverFailureReason(), "File too large");
        EXPECT_TRUE(readBytes(file) == before) << "the file changed";
        EXPECT_EQ(std::memcmp(mem.toc.get(), &tocBefore, sizeof tocBefore), 0) << "the TOC in memory changed";
        EXPECT_EQ(leftovers(file), std::vector<std::string>{});
    }
}

// Destroying a FileReplacement without commit discards its saves; a save that fails inside it
// makes commit return that failure and write nothing.
TEST_F(WholeSave, AReplacementWithoutCommitOrWithAFailureInsideWritesNothing) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);
    const Bytes before = readBytes(file);
    const tsToc tocBefore = *mem.toc;
    const toFileInformation fi = infoOf(file);
    {
        FileReplacement replacement(&fi, mem.toc.get());
        fillCompetitors(mem, 12);
        ASSERT_EQ(mem.save(fi), ROLDRV_OK);
    }
    EXPECT_TRUE(readBytes(file) == before);
    EXPECT_EQ(std::memcmp(mem.toc.get(), &tocBefore, sizeof tocBefore), 0);
    {
        FileReplacement replacement(&fi, mem.toc.get());
        ASSERT_EQ(mem.save(fi), ROLDRV_OK);
        mem.kda->TypeWord = 0x7777;  // a header no file can hold
        EXPECT_EQ(mem.save(fi), ROLDRV_BAD_FORMAT);
        EXPECT_EQ(replacement.commit(), ROLDRV_BAD_FORMAT);
        EXPECT_EQ(DriverFailureReason(), "") << "the system refused nothing";
    }
    EXPECT_TRUE(readBytes(file) == before);
    EXPECT_EQ(std::memcmp(mem.toc.get(), &tocBefore, sizeof tocBefore), 0);
}

TEST_F(WholeSave, CompetitorsCanBeAddedUpTo96AfterResultsAreSaved) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);
    auto result = std::make_unique<Erg>();
    auto tov = std::make_unique<Tov>();
    fillResult(*result, *tov, 2, 10);
    ASSERT_EQ(saveResult(file, mem.toc.get(), 2, result.get(), tov.get()), ROLDRV_OK);

    auto resultBack = std::make_unique<Erg>();
    auto tovBack = std::make_unique<Tov>();
    // Both passes reuse mem, so the save of 96 starts from the file that the save of 40 left.
    for (int count : {40, 96}) {
        SCOPED_TRACE(count);
        fillCompetitors(mem, count);
        ASSERT_EQ(mem.save(infoOf(file)), ROLDRV_OK);
        // The area's capacity must cover the new count.
        EXPECT_GE(mem.toc->CompetitorNoMax, count);

        // The result saved before the area moved comes back from its new place.
        CompetitionMemory back;
        ASSERT_EQ(back.load(infoOf(file)), ROLDRV_OK);
        ASSERT_EQ(loadResult(file, back.toc.get(), 2, resultBack.get(), tovBack.get()), ROLDRV_OK);
        EXPECT_EQ(std::memcmp(resultBack.get(), result.get(), sizeof *result), 0);
        EXPECT_EQ(std::memcmp(tovBack.get(), tov.get(), sizeof *tov), 0);

        // Calculated again for everybody, saved, read back.
        fillResult(*result, *tov, 2, count);
        ASSERT_EQ(saveResult(file, mem.toc.get(), 2, result.get(), tov.get()), ROLDRV_OK);
        ASSERT_EQ(back.load(infoOf(file)), ROLDRV_OK);
        EXPECT_EQ(back.kda->CompetitorCount, count);
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(std::memcmp(&back.tene[i], &mem.tene[i], sizeof(tsTeilnehmer)), 0)
                << "competitor " << i + 1;
        }
        ASSERT_EQ(loadResult(file, back.toc.get(), 2, resultBack.get(), tovBack.get()), ROLDRV_OK);
        EXPECT_EQ(std::memcmp(resultBack.get(), result.get(), sizeof *result), 0);
        EXPECT_EQ(std::memcmp(tovBack.get(), tov.get(), sizeof *tov), 0);
        EXPECT_EQ(tocProblem(*back.toc, readBytes(file).size()), "");
    }
}

TEST_F(WholeSave, ASaveKeepsTheFilesModeGroupAndLinks) {
    CompetitionMemory source;
    const Bytes original = readBytes(savedCompetition(source, 10));
    // Each layout from the shared case table places the file differently; the save through
    // pathToWrite() must leave layout.check() empty and the data readable at target().
    for (const ReplacedFileCase& test : replacedFileCases()) {
        SCOPED_TRACE(test.what);
        ReplacedFileLayout layout(test, "DATA001B.ROL", std::string(original.begin(), original.end()));
        const std::string file = layout.pathToWrite();
        CompetitionMemory mem;
        // This shape has no file yet, so a competition is created before the load.
        if (test.shape == ReplacedFileCase::NewFile) {
            ASSERT_EQ(CreateCompetition(file, "Championship", "Venue", "Date", "Name", 1, CK_Single, 6), 0);
        }
        ASSERT_EQ(mem.load(infoOf(file)), ROLDRV_OK);
        fillCompetitors(mem, 12);
        writeField(mem.kda->CompetitionName, "Saved through the path");
        ASSERT_EQ(mem.save(infoOf(file)), ROLDRV_OK);
        EXPECT_EQ(layout.check(), "");

        CompetitionMemory back;
        ASSERT_EQ(back.load(infoOf(layout.target())), ROLDRV_OK);
        EXPECT_EQ(readField(back.kda->CompetitionName), "Saved through the path");
        EXPECT_EQ(back.kda->CompetitorCount, 12);
    }
}

// A second operator's save of a shared competition goes in place; when it stops half way, the
// saver's next load finishes it, and a third operator is told whose save it was.
TEST_F(WholeSave, AStoppedSaveInPlaceIsFinishedByTheNextLoadOrNamesItsSaver) {
    // Skipped where the test cannot act as other users.
    SKIP_WITHOUT_OTHER_USERS();
    constexpr uid_t kSaver = 4242;
    constexpr uid_t kThird = 4243;
    constexpr gid_t kStaff = 4300;
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 3);
    // Folder and file belong to group kStaff and are group-writable (0775, 0664), so both other
    // users can write them.
    for (const std::string& shared : {dir_, file}) {
        ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
    }
    ASSERT_EQ(::chmod(dir_.c_str(), 0775), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    fillCompetitors(mem, 5);

    // The save runs as kSaver and is stopped once the file is half copied.
    EXPECT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff},
                           [&] { return std::to_string(mem.save(infoOf(file))); }),
              "");
    const std::string third = AnswerAsUser(kThird, {kStaff}, [&] {
        CompetitionMemory back;
        const int status = back.load(infoOf(file));
        return std::to_string(status) + " " + DriverFailureReason();
    });
    // The third user's load fails to open and its reason names the file and another user's save.
    EXPECT_TRUE(third.starts_with(std::to_string(ROLDRV_OPEN_FAILED) + " \"" + file +
                                  "\" was being saved by another user ("))
        << third;
    // The saver's own load finishes the stopped save: status 0 and the 5 competitors of the new
    // save.
    EXPECT_EQ(AnswerAsUser(kSaver, {kStaff},
                           [&] {
                               CompetitionMemory back;
                               const int status = back.load(infoOf(file));
                               return std::to_string(status) + " " +
                                      std::to_string(back.kda->CompetitorCount);
                           }),
              "0 5");
    EXPECT_EQ(leftovers(file), std::vector<std::string>{});
}
