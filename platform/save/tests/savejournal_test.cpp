// A save in place that stops at any step: the next load finds the old file or the new one, byte for
// byte; readers and other programs that hold the file wait for it or are waited for within a bound;
// a full disk fails the save before it is made.
#include "platform/save/savejournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/save/filelock.h"
#include "platform/save/tests/savepause.h"
#include "platform/save/tests/stoppedsave.h"
#include "platform/save/tests/thindisk.h"
#include "platform/sys/fileio.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/tracecapture.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

using namespace stoppedsave;

namespace {

void closePipe(int (&fds)[2]) {
    for (int& fd : fds) {
        ::close(fd);
        fd = -1;
    }
}

// Another program that holds the file's lock (as `flock FILE sleep 1000` would), in a child of its own,
// until it lets go or ends.
class HeldByAnotherProgram {
  public:
    HeldByAnotherProgram(const std::string& path, int lock) {
        if (::pipe(held_) != 0 || ::pipe(done_) != 0) {
            return;
        }
        holder_ = ::fork();
        if (holder_ == 0) {
            ::close(done_[1]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            char signal = ::flock(fd, lock) == 0 ? 1 : 0;
            (void)::write(held_[1], &signal, 1);
            (void)::read(done_[0], &signal, 1);
            ::_exit(0);
        }
    }
    ~HeldByAnotherProgram() { letGo(); }
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

    // Whether the lock is taken, told within the deadline.
    bool holds() const { return holder_ > 0 && savepause::toldWithin(held_[0]); }
    void letGo() {
        // A byte, not the pipe's end: a child forked meanwhile (a save as another user) keeps it open.
        if (done_[1] >= 0) {
            const char go = 1;
            (void)::write(done_[1], &go, 1);
        }
        closePipe(done_);
        if (holder_ > 0) {
            ::waitpid(holder_, nullptr, 0);
            holder_ = -1;
        }
        closePipe(held_);
    }

  private:
    int held_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t holder_ = -1;
};

}  // namespace

// A journal whose save never touched the file goes at the writer's own load on the computer where the
// save died, as at the next save.
TEST_F(StoppedSave, TheNextLoadFindsTheOldOrTheNewFileWhole) {
    const struct {
        const char* what;
        SaveStep step;
        uid_t saver;
        const std::string& found;
    } cases[] = {
        {"a new copy written, not yet renamed", SaveStep::NewCopyWritten, 0, kOld},
        {"half of the journal written", SaveStep::JournalHalfWritten, kSaver, kOld},
        {"the journal whole, the file untouched", SaveStep::JournalNamed, kSaver, kOld},
        {"the file half copied", SaveStep::FileHalfCopied, kSaver, kNew},
        {"the file copied, the journal not yet removed", SaveStep::FileCopied, kSaver, kNew},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        EXPECT_EQ(SaveEndingAt(test.step, test.saver, {kStaff}, [&] { return save(path_); }), "");
        EXPECT_TRUE(loadAs(kSaver) == test.found) << "the load found " << loadAs(kSaver).size() << " bytes";
        EXPECT_EQ(journals(), std::vector<std::string>{});
        EXPECT_EQ(fileContents(path_), test.found);
        EXPECT_EQ(saveAs(test.saver == 0 ? kSaver : test.saver, path_, kLater), "(saved)");
        EXPECT_TRUE(loadAs(kSaver) == kLater);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

TEST_F(StoppedSave, AReaderWaitsForASaveInPlaceAndReadsTheNewFile) {
    std::string saved;
    const std::string read = LookWhileHeldAt(
        SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); },
        [&] {
            // The reader waits for the file's lock; the save goes on meanwhile.
            std::string answer;
            ::pipe(savepause::gWaitsOrCommits);
            std::thread reader([&] {
                answer = AnswerAsUser(kSecond, {kStaff}, [&] {
                    SetSaveStepHook(savepause::tellWhenWaitingOrCommitted);
                    return load(path_);
                });
            });
            if (!savepause::toldWithin(savepause::gWaitsOrCommits[0])) {
                answer = "(the reader did not wait for the lock) ";
            }
            char go = 1;
            (void)::write(savepause::gGoOn[1], &go, 1);
            reader.join();
            closePipe(savepause::gWaitsOrCommits);
            return answer;
        },
        saved);
    EXPECT_EQ(saved, "(saved)");
    EXPECT_TRUE(read == kNew) << read.size() << " bytes read";
}

// A save killed before its new copy or its journal had a name leaves a temporary named after its file;
// the next save of the file removes it. One that another user left there stays, and the save goes on
// beside it.
TEST_F(StoppedSave, TheNextSaveRemovesTheTemporaryThatAKilledSaveLeft) {
    const struct {
        const char* what;
        SaveStep step;
        uid_t saver;
        uid_t leftAs;  // whose the temporary is made before the next save
    } cases[] = {
        {"a new copy, killed before its rename", SaveStep::NewCopyWritten, 0, 0},
        {"a journal, killed half written", SaveStep::JournalHalfWritten, kSaver, kSaver},
        {"another user's", SaveStep::JournalHalfWritten, kSaver, kSecond},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        ASSERT_EQ(SaveEndingAt(test.step, test.saver, kStaffOnly, [&] { return save(path_); }), "");
        const std::vector<std::string> left = root_.names();
        ASSERT_EQ(left.size(), 2u);
        const std::string temporary = left[0];
        ASSERT_TRUE(temporary.starts_with(".scv")) << temporary;
        ASSERT_EQ(::chown(root_.file(temporary).c_str(), test.leftAs, test.leftAs), 0);

        EXPECT_EQ(AnswerAsUser(test.saver, kStaffOnly, [&] { return save(path_, kLater); }), "(saved)");
        EXPECT_TRUE(fileContents(path_) == kLater);
        const std::vector<std::string> stays =
            test.leftAs == test.saver ? std::vector<std::string>{} : std::vector<std::string>{temporary};
        std::vector<std::string> names = root_.names();
        names.erase(std::remove(names.begin(), names.end(), "DATA001B.ROL"), names.end());
        EXPECT_EQ(names, stays);
    }
}

// A copy stopped half way is finished whatever name in its folder the file is opened by, and a later
// save through another name is never undone by a load through the first.
TEST_F(StoppedSave, AStoppedCopyIsFinishedWhateverNameTheFileIsOpenedBy) {
    const struct {
        const char* what;
        bool renamed;         // the file is renamed, else hard-linked, to the other name
        bool savedThroughIt;  // a later save goes through the other name
        const std::string& found;
    } cases[] = {
        {"a hard link", false, false, kNew},
        {"after a rename", true, false, kNew},
        {"a later save through the hard link", false, true, kLater},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        const std::string other = root_.file("DATA009B.ROL");
        std::filesystem::remove(other);
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly, [&] { return save(path_); }),
                  "");
        ASSERT_EQ(
            test.renamed ? ::rename(path_.c_str(), other.c_str()) : ::link(path_.c_str(), other.c_str()), 0);
        if (test.savedThroughIt) {
            EXPECT_EQ(saveAs(kSaver, other, kLater), "(saved)");
        }
        EXPECT_TRUE(loadAt(other, kSaver) == test.found);
        if (!test.renamed) {
            EXPECT_TRUE(loadAt(path_, kSaver) == test.found);
        }
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// A load looks for a stopped save while it holds the file's lock: a save that begins meanwhile waits
// for the load and is never taken for one that stopped.
TEST_F(StoppedSave, ASaveThatBeginsWhileALoadLooksIsNeverTakenForAStoppedOne) {
    std::string loaded;
    std::string saved;
    std::thread saver;
    ASSERT_EQ(::pipe(savepause::gWaitsOrCommits), 0);
    const std::string seen = LookWhileHeldAt(
        SaveStep::LoadLocked, kSecond, kStaffOnly, [&] { return load(path_); },
        [&] {
            saver = std::thread([&] {
                saved = AnswerAsUser(kSaver, kStaffOnly, [&] {
                    SetSaveStepHook(savepause::tellWhenWaitingOrCommitted);
                    return save(path_);
                });
            });
            return savepause::toldWithin(savepause::gWaitsOrCommits[0]) ? "the save began" : "no save began";
        },
        loaded);
    saver.join();
    closePipe(savepause::gWaitsOrCommits);
    EXPECT_EQ(seen, "the save began");
    EXPECT_TRUE(loaded == kOld) << loaded.substr(0, 200);
    EXPECT_EQ(saved, "(saved)");
    EXPECT_TRUE(fileContents(path_) == kNew);
}

// The file's bytes, not its inode, show a copy that stopped: a folder copied whole (cp -a) while a save
// in it stood half way loads whole, and so does a grown file whose old sectors came back with zeros
// past the old end (a power cut under ext4's ordered mode).
TEST_F(StoppedSave, AFileThatShowsTheCopyThatStoppedLoadsWholeWhateverItsInode) {
    const std::string grown = PatternedBytes(9000, 23);
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, kStaffOnly, [&] { return save(path_); }), "");
    TempFolder copy;
    ASSERT_EQ(CommandOutput("cp -a '" + root_.path() + "/.' '" + copy.path() + "' 2>&1"), "");
    EXPECT_TRUE(loadAt(copy.file("DATA001B.ROL"), kSaver) == kNew) << "the copied folder";
    EXPECT_TRUE(loadAs(kSaver) == kNew) << "the folder it was copied from";

    SetUp();
    ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kSaver, kStaffOnly, [&] { return save(path_, grown); }),
              "");
    std::filesystem::resize_file(path_, grown.size());
    EXPECT_TRUE(loadAs(kSaver) == grown) << "the grown file";
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

// Another program that holds the file's lock and never lets go fails a save or a load once the bound
// is over, with the file as it was; the save waits the real bound.
TEST_F(StoppedSave, AProgramThatNeverLetsGoOfTheFileFailsTheSaveAndTheLoadWithinTheBound) {
    using std::chrono::milliseconds;
    const struct {
        const char* what;
        int lock;  // the other program's
        milliseconds bound;
        bool saves;    // else loads
        bool stopped;  // a save of the file stopped half way first, so its journal is to be settled
        std::string answer;
    } cases[] = {
        {"a reader's shared lock, a save", LOCK_SH, LockWaitBound(), true, false,
         "Cannot save \"" + path_ + "\": another program holds the file; it stays as it was"},
        {"a writer's lock, a load", LOCK_EX, milliseconds(300), false, false,
         "another program holds \"" + path_ + "\""},
        {"a reader's shared lock over a stopped save, a save", LOCK_SH, milliseconds(300), true, true,
         "Cannot save \"" + path_ + "\": another program holds the file; it stays as it was"},
        {"a reader's shared lock over a stopped save, a load", LOCK_SH, milliseconds(300), false, true,
         "another program holds \"" + path_ + "\""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        std::string halfCopied;
        if (test.stopped) {
            ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); }),
                      "");
            halfCopied = fileContents(path_);
        }
        // A user who may only read the file holds the lock, as `flock -s FILE sleep 1000` would.
        HeldByAnotherProgram holder(path_, test.lock);
        ASSERT_TRUE(holder.holds());
        SetLockWaitBound(test.bound);
        const auto start = std::chrono::steady_clock::now();
        const std::string answer =
            test.saves ? saveAs(kSaver, path_) : loadAt(path_, test.stopped ? kSaver : kSecond);
        const auto took = std::chrono::steady_clock::now() - start;
        SetLockWaitBound(milliseconds(0));
        holder.letGo();

        EXPECT_EQ(answer, test.answer);
        EXPECT_GE(took, test.bound);
        EXPECT_LT(took, test.bound + std::chrono::seconds(1));
        if (test.stopped) {
            EXPECT_TRUE(fileContents(path_) == halfCopied) << "left for the journal";
            EXPECT_EQ(journals().size(), 1u);
            EXPECT_TRUE(loadAs(kSaver) == kNew) << "finished once the other program lets go";
        } else {
            EXPECT_TRUE(fileContents(path_) == kOld);
        }
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// Another program puts a new copy in the file's place while a save in place waits for the lock: the
// lock the save then takes is the old file's, which no name leads to any more. The save writes the file
// the name leads to now, not the old one where it would be lost.
TEST_F(StoppedSave, ASaveInPlaceThatWaitedForTheLockWritesTheFileTheNameNowLeadsTo) {
    HeldByAnotherProgram holder(path_, LOCK_EX);
    ASSERT_TRUE(holder.holds());
    ASSERT_EQ(::pipe(savepause::gWaitsOrCommits), 0);
    std::string saved;
    std::thread saver([&] {
        saved = AnswerAsUser(kSaver, kStaffOnly, [&] {
            SetSaveStepHook(savepause::tellWhenWaitingOrCommitted);
            return save(path_);
        });
    });
    const bool waited = savepause::toldWithin(savepause::gWaitsOrCommits[0]);
    if (waited) {
        // The other program's save: a whole new copy renamed over the name, then its lock let go.
        const std::string copy = root_.file(".other-copy");
        std::ofstream(copy, std::ios::binary) << kLater;
        EXPECT_EQ(::chown(copy.c_str(), 0, kStaff), 0);
        EXPECT_EQ(::chmod(copy.c_str(), 0664), 0);
        EXPECT_EQ(::rename(copy.c_str(), path_.c_str()), 0);
    }
    holder.letGo();
    saver.join();
    closePipe(savepause::gWaitsOrCommits);

    ASSERT_TRUE(waited) << "the save did not wait for the lock";
    EXPECT_EQ(saved, "(saved)");
    EXPECT_TRUE(fileContents(path_) == kNew) << fileContents(path_).size() << " bytes in the file";
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

// A save from the thread that holds a guarded read of the same file would wait for itself: it fails
// at once, with the file as it was.
TEST_F(StoppedSave, ASaveFromTheThreadThatReadsTheFileFailsAtOnce) {
    const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
        const SavedFileReading reading(path_);
        const auto start = std::chrono::steady_clock::now();
        const std::string saved = save(path_);
        return saved +
               (std::chrono::steady_clock::now() - start < std::chrono::seconds(1) ? "" : " (waited)");
    });
    EXPECT_EQ(answer, "Cannot save \"" + path_ + "\": another program holds the file; it stays as it was");
    EXPECT_TRUE(fileContents(path_) == kOld);
    EXPECT_EQ(saveAs(kSaver, path_), "(saved)") << "once the reading is over";
}

namespace {

int failTheStoppedCopysFlush(SaveFault fault) {
    return fault == SaveFault::StoppedCopyFlush ? EIO : 0;
}

}  // namespace

// A copy that fails after the journal was named is a save that was made: once what it wrote is flushed,
// so that the disk shows the copy begun, it is answered as done, and the next load finishes it. Where
// that flush fails, the save says so and its journal stays, and the next load finishes it all the same.
TEST_F(StoppedSave, ACopyThatFailsAfterTheSaveWasMadeIsFinishedByTheNextLoad) {
    const struct {
        const char* what;
        SaveFaultHook fault;
        const char* answer;
    } cases[] = {
        {"the stopped copy flushed", nullptr, "(saved)"},
        {"the stopped copy's flush fails", failTheStoppedCopysFlush, ": Input/output error"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        savepause::gCommittedLimit = kNew.size() / 2;
        const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
            TraceCapture trace;
            SetSaveStepHook(savepause::failTheCopyAfterTheCommit);
            SetSaveFaultHook(test.fault);
            const std::string saved = save(path_);
            return saved + "\n" + trace.text();
        });
        const std::string expected =
            test.fault == nullptr ? test.answer : "Cannot save \"" + path_ + "\"" + test.answer;
        EXPECT_TRUE(answer.starts_with(expected + "\n")) << answer;
        EXPECT_NE(answer.find("into the file failed (File too large)"), std::string::npos) << answer;
        EXPECT_EQ(journals().size(), 1u);
        EXPECT_TRUE(loadAs(kSaver) == kNew);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

namespace {

// The file whose save the fault hooks below fail, and whether the copy into it has failed once already:
// putting the old bytes back is a copy too, which goes through.
std::string gFaulted;
bool gCopyFailed = false;
int faultTheFolderFlush(SaveFault fault) {
    return fault == SaveFault::JournalFolderFlush ? EIO : 0;
}
int faultTheJournalsNameFlush(SaveFault fault) {
    return fault == SaveFault::NameFlush ? EIO : 0;
}
// The copy fails half way after the journal was taken away meanwhile (by a program on a computer whose
// lock this one cannot see), or replaced by a folder with every other journal name taken too.
int takeTheJournalAndFailTheCopy(SaveFault fault) {
    if (fault != SaveFault::FileCopy || std::exchange(gCopyFailed, true)) {
        return 0;
    }
    ::unlink(JournalPathFor(gFaulted).c_str());
    return EIO;
}
int takeEveryJournalNameAndFailTheCopy(SaveFault fault) {
    if (fault != SaveFault::FileCopy || std::exchange(gCopyFailed, true)) {
        return 0;
    }
    const std::string journal = JournalPathFor(gFaulted);
    ::unlink(journal.c_str());
    for (const char* digit : {"", "1", "2", "3"}) {
        ::mkdir((journal + digit).c_str(), 0755);
    }
    return EIO;
}

}  // namespace

// A save is answered as done only when its journal, the one it wrote, is at its name to finish a copy
// that failed, or the file holds the new bytes whole: a folder that cannot make the journal's name
// durable fails the save before the file is touched; a journal taken away before the copy failed half
// way is named again; where it cannot be, the old bytes are put back and the failure answered. Every
// later load agrees with the answer.
TEST_F(StoppedSave, ASaveIsAnsweredAsDoneOnlyWhenItsJournalOrTheFileHoldsIt) {
    const struct {
        const char* what;
        SaveFaultHook fault;
        bool done;
    } cases[] = {
        {"the folder's flush after the journal is named fails", faultTheFolderFlush, false},
        {"the journal's flush by its name fails", faultTheJournalsNameFlush, false},
        {"the journal taken away, the copy failed half way", takeTheJournalAndFailTheCopy, true},
        {"every journal name taken, the copy failed half way", takeEveryJournalNameAndFailTheCopy, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        gFaulted = path_;
        gCopyFailed = false;
        const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
            SetSaveFaultHook(test.fault);
            return save(path_);
        });
        for (const std::string& name : root_.names()) {
            if (std::filesystem::is_directory(root_.file(name))) {
                std::filesystem::remove(root_.file(name));  // the folders put at the journal's names
            }
        }
        if (test.done) {
            EXPECT_EQ(answer, "(saved)");
            EXPECT_TRUE(loadAs(kSaver) == kNew);
        } else {
            EXPECT_EQ(answer, "Cannot save \"" + path_ + "\": Input/output error");
            EXPECT_TRUE(fileContents(path_) == kOld);
            EXPECT_TRUE(loadAs(kSaver) == kOld);
        }
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

namespace {

// How many flushes of the file in place still fail, as a disk that cannot write back fails them.
int gFlushFailures = 0;
int failTheFilesFlush(SaveFault fault) {
    if (fault != SaveFault::FileFlush || gFlushFailures == 0) {
        return 0;
    }
    --gFlushFailures;
    return EIO;
}

}  // namespace

// After a failed flush the file reads as its new bytes, which the disk may have lost: the save writes
// them again and is done once that flush succeeds; where it fails too, the save says so and its journal
// stays, and the next load writes the new bytes again from it and flushes them before the journal goes.
TEST_F(StoppedSave, ASaveWhoseFlushFailsIsDoneOnlyOnceAFlushSucceeds) {
    const struct {
        const char* what;
        int failures;
        bool done;
    } cases[] = {
        {"the first flush fails", 1, true},
        {"every flush fails", 1000, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        SetUp();
        gFlushFailures = test.failures;
        const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
            SetSaveFaultHook(failTheFilesFlush);
            return save(path_);
        });
        EXPECT_EQ(answer, test.done ? "(saved)" : "Cannot save \"" + path_ + "\": Input/output error");
        EXPECT_EQ(journals().size(), test.done ? 0u : 1u);
        EXPECT_TRUE(loadAs(kSaver) == kNew);
        EXPECT_EQ(journals(), std::vector<std::string>{});
    }
}

// A journal whose new bytes the file reads as goes only once they are flushed after it was last
// written: a load that may not write the file, or whose flush fails, reads the file as it is and leaves
// the journal, a save is refused, and the next load that flushes takes the journal away.
TEST_F(StoppedSave, AJournalTheFileReadsAsNewGoesOnlyOnceThatIsOnTheDisk) {
    ASSERT_EQ(SaveEndingAt(SaveStep::FileCopied, kSaver, {kStaff}, [&] { return save(path_); }), "");
    ASSERT_EQ(journals().size(), 1u);
    // A loader that may not write the file cannot flush it either.
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(journals().size(), 1u);
    ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);
    gFlushFailures = 1000;
    const auto failingFlushes = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kSaver, kStaffOnly, [&] {
            SetSaveFaultHook(failTheFilesFlush);
            return ask();
        });
    };
    EXPECT_TRUE(failingFlushes([&] { return load(path_); }) == kNew);
    EXPECT_EQ(journals().size(), 1u);
    EXPECT_EQ(failingFlushes([&] { return save(path_, kLater); }),
              "Cannot save \"" + path_ + "\": the stopped save of \"" + path_ +
                  "\" cannot be finished: Input/output error; its journal keeps that save, and opening the "
                  "file again once that is put right finishes it");
    EXPECT_EQ(journals().size(), 1u);
    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

// A stopped save of the saver's key over a file whose mode no longer lets him write it cannot be
// finished: the refusal says who can, and once the file's mode is put back as it says, his load
// finishes it.
TEST_F(StoppedSave, AStoppedSaveThisUserMayNotFinishSaysWhoCan) {
    ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kSaver, {kStaff}, [&] { return save(path_); }), "");
    const std::string halfCopied = fileContents(path_);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    EXPECT_EQ(loadAs(kSaver), "the stopped save of \"" + path_ +
                                  "\" cannot be finished: Permission denied; this user may not write it (a "
                                  "file of mode 0644 of root): it is finished by opening it once, under this "
                                  "account's key, as a user who may write it, or here once its owner or root "
                                  "has put back a mode that lets this user write it");
    EXPECT_TRUE(fileContents(path_) == halfCopied);
    EXPECT_EQ(journals().size(), 1u);

    ASSERT_EQ(::chmod(path_.c_str(), 0664), 0);
    EXPECT_TRUE(loadAs(kSaver) == kNew);
    EXPECT_EQ(journals(), std::vector<std::string>{});
}

namespace {

// The file on the thin disk's tmpfs that fills it, open before the saver's child is made.
int gFiller = -1;
void fillTheDiskOnceTheSaveIsMade(SaveStep step) {
    if (step == SaveStep::JournalNamed) {
        ThinDisk::fill(gFiller);
    }
}

}  // namespace

// A thin disk runs full once the save has named its journal: the copy's new blocks are never written
// back, while the page cache goes on showing them. The save says that it failed and keeps its journal;
// after a reboot the file, new as far as its old blocks go and zeros after, is finished from the
// journal rather than read torn, and the next save goes through.
TEST_F(StoppedSave, ASaveThatADiskRunningFullLosesIsNeverAnsweredDone) {
    {
        ThinDisk probe(root_.file("probe"));
        if (!probe.whyNot().empty()) {
            GTEST_SKIP() << "no thin disk here: " << probe.whyNot();
        }
        if (!probe.reportsALostWriteBack()) {
            GTEST_SKIP() << "this kernel does not report a write-back that a full thin disk lost";
        }
    }
    ThinDisk disk(root_.file("thin"));
    ASSERT_EQ(disk.whyNot(), "");
    const std::string folder = disk.folder();
    ASSERT_EQ(::chown(folder.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    const std::string path = folder + "/DATA001B.ROL";
    std::ofstream(path, std::ios::binary) << kOld;
    ASSERT_EQ(::chown(path.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    ::sync();
    const std::string bigger = PatternedBytes(2000000, 41);
    gFiller = disk.filler();
    ASSERT_GE(gFiller, 0);

    const std::string answer = AnswerAsUser(kSaver, kStaffOnly, [&] {
        SetSaveStepHook(fillTheDiskOnceTheSaveIsMade);
        return save(path, bigger);
    });
    EXPECT_TRUE(answer.starts_with("Cannot save \"" + path + "\": ")) << answer.substr(0, 300);
    const auto journalsThere = [&] {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            count += entry.path().filename().string().starts_with(".scj") ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(journalsThere(), 1u);
    ASSERT_EQ(disk.remount(), "");
    const std::string reloaded = loadAt(path, kSaver);
    EXPECT_TRUE(reloaded == bigger)
        << "the file after the reboot is not the save: " << reloaded.size() << " first difference at "
        << (std::mismatch(reloaded.begin(), reloaded.end(), bigger.begin(), bigger.end()).first -
            reloaded.begin())
        << " zeros " << std::count(reloaded.begin(), reloaded.end(), 0);
    EXPECT_EQ(saveAs(kSaver, path, kLater), "(saved)");
    EXPECT_TRUE(loadAt(path, kSaver) == kLater);
    EXPECT_EQ(journalsThere(), 0u);
}

namespace {

// A file system of 64 KiB mounted on a folder of the test while the object lives (root only).
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directory(folder_);
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
        error_ = mounted_ ? "" : std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

    // Fills the file system with the file at path until exactly pages of it stay free.
    bool leaveFree(const std::string& path, std::size_t pages) const {
        const std::string block(4096, 'f');
        {
            std::ofstream filler(path, std::ios::binary);
            while (filler.write(block.data(), block.size())) {
            }
        }
        struct statvfs st {};
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (error || ::statvfs(folder_.c_str(), &st) != 0) {
            return false;
        }
        const std::uintmax_t full = size / 4096 * 4096 + st.f_bavail * st.f_bsize;
        std::filesystem::resize_file(path, full - pages * 4096, error);
        return !error && ::statvfs(folder_.c_str(), &st) == 0 && st.f_bavail * st.f_bsize == pages * 4096;
    }

  private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace

// On a full disk, a save in place fails before it is made: room for the new length is reserved before
// the journal is named, so the failure is told, the old file stays, and every later load finds it.
TEST_F(StoppedSave, AFullDiskFailsTheSaveBeforeItIsMadeAndTheLoadsAgree) {
    SmallFileSystem small(root_.file("small"));
    if (!small.mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here: " << small.error();
    }
    const std::string folder = root_.file("small");
    ASSERT_EQ(::chown(folder.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0775), 0);
    const std::string path = folder + "/DATA001B.ROL";
    std::ofstream(path, std::ios::binary) << kOld;  // two pages
    ASSERT_EQ(::chown(path.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // The new file takes six pages, its journal six: room for the journal, not for the journal and the
    // file's growth of four pages as well.
    const std::string bigger = PatternedBytes(24000, 19);
    ASSERT_TRUE(small.leaveFree(folder + "/filler", 8));

    EXPECT_EQ(saveAs(kSaver, path, bigger), "Cannot save \"" + path + "\": No space left on device");
    EXPECT_TRUE(fileContents(path) == kOld);
    EXPECT_TRUE(loadAt(path, kSaver) == kOld);
    EXPECT_TRUE(loadAt(path, kSecond) == kOld);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DATA001B.ROL", "filler"}));
}

// The guarded read refuses at once what is not a regular file, so that no reader ever waits on a FIFO.
TEST(SavedFileReading, RefusesAtOnceWhatIsNoRegularFile) {
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.file("folder").c_str(), 0700), 0);
    for (const char* name : {"fifo", "folder"}) {
        const SavedFileReading reading(folder.file(name));
        EXPECT_EQ(reading.refusal(), "not a regular file") << name;
    }
    const SavedFileReading missing(folder.file("missing"));
    EXPECT_EQ(missing.refusal(), "") << "the reader's own open tells why";
}
