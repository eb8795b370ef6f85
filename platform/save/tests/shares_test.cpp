// Saves stopped at each step on the shares that operators keep their championship folders on, mounted
// here for real: one fixed owner and mode for every file (bindfs, as an SMB share mounted with uid= and
// file_mode=0777 and no gid=), a server account seen through sshfs, ext4 made without birth times, and
// tmpfs. The next load finds the old file or the new one whole, or says why not; the next save succeeds
// and leaves nothing behind, after a remount too where the files outlive one.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/save/fileidentity.h"
#include "platform/save/filereplace.h"
#include "platform/save/journalbytes.h"
#include "platform/save/journalkey.h"
#include "platform/save/journalnames.h"
#include "platform/save/savejournal.h"
#include "platform/save/tests/anothercomputer.h"
#include "platform/save/tests/mountedshare.h"
#include "platform/save/tests/savedbytes.h"
#include "platform/save/tests/savepause.h"
#include "platform/save/tests/stoppedsave.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/commandoutput.h"
#include "platform/sys/tests/tempfolder.h"

using namespace mountedshare;

namespace {

const std::string kOld = PatternedBytes(50000, 7);
const std::string kNew = PatternedBytes(20000, 13);  // shorter, so a file not cut to length shows
const std::string kLater = PatternedBytes(30000, 17);

// Makes the link named after the inode of file, as the file system shows it now, lead to journal: ""
// or why not.
std::string plantJournalLink(const std::string& file, const std::string& journal) {
    FileIdentity identity;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool known = fd >= 0 && IdentityOf(fd, identity);
    if (fd >= 0) {
        ::close(fd);
    }
    const std::string hint = HintPathOf(file, identity);
    ::unlink(hint.c_str());
    const std::string target = journal.substr(journal.rfind('/') + 1);
    return known && ::symlink(target.c_str(), hint.c_str()) == 0 ? "" : std::strerror(errno);
}

// Runs a command a message gives, as the operator of share: "" or what it said.
std::string asOperatorRun(const MountedShare& share, const std::string& command) {
    return AnswerAsUser(kOperator, share.groups(), [&] {
        int status = 0;
        const std::string said = CommandOutput(command + " 2>&1", &status);
        return status == 0 ? std::string() : "(" + said + ")";
    });
}

class Shares : public ::testing::TestWithParam<Kind> {};

}  // namespace

// A save in place stopped at each step, then, with or without a remount (where the files outlive one),
// a load and a save by the operator: the load finds the old file or the new one whole, the save
// succeeds, and nothing of the stopped save is left in the folder.
TEST_P(Shares, AStoppedSaveIsFinishedOrTheOldFileKeptAndTheNextSaveSucceeds) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string path = share.file();
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, share.groups(), ask);
    };
    const struct {
        const char* what;
        SaveStep step;
        const std::string& found;
    } cases[] = {
        {"half of the journal written", SaveStep::JournalHalfWritten, kOld},
        {"the journal whole, the file untouched", SaveStep::JournalNamed, kOld},
        {"the file half copied", SaveStep::FileHalfCopied, kNew},
        {"the file copied, the journal not yet removed", SaveStep::FileCopied, kNew},
    };
    for (const bool remount : {false, true}) {
        if (remount && !share.keepsFilesAcrossRemount()) {
            continue;
        }
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.what) + (remount ? ", remounted" : ""));
            share.layOut(kOld);
            ASSERT_EQ(
                SaveEndingAt(test.step, kOperator, share.groups(), [&] { return SaveAnswer(path, kNew); }),
                "");
            if (remount) {
                ASSERT_EQ(share.remount(), "");
            }
            const std::string loaded = asOperator([&] { return LoadAnswer(path); });
            EXPECT_TRUE(loaded == test.found) << loaded.substr(0, 300);
            EXPECT_EQ(asOperator([&] { return SaveAnswer(path, kLater); }), "(saved)");
            EXPECT_TRUE(asOperator([&] { return LoadAnswer(path); }) == kLater);
            EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
        }
    }
}

// A file removed and made anew under the name of one whose save stopped, with bytes that no save of the
// journal leaves: where the file system keeps the file's identity the journal is another file's and
// goes; on a share that keeps no inode numbers the load cannot tell, and says so, keeping the journal.
// Its advice, followed as written, clears it the second time too: the journal goes to a name still free.
TEST_P(Shares, AFileMadeAnewUnderTheNameTakesNoOldJournal) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string path = share.file();
    const std::string journal = JournalPathFor(path);
    share.layOut(kOld);
    const struct {
        const std::string made;  // the bytes of the file made anew
        const char* keptAs;      // where the advice moves the journal
    } rounds[] = {{kLater, ".kept"}, {PatternedBytes(3000, 23), ".kept1"}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.keptAs);
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                               [&] { return SaveAnswer(path, kNew); }),
                  "");
        if (share.keepsFilesAcrossRemount()) {
            ASSERT_EQ(share.remount(), "");
        }
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << round.made;
        if (share.keepsOwners()) {
            ::chown(path.c_str(), 0, kStaff);
            ::chmod(path.c_str(), 0664);
        }
        const std::string loaded = AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); });
        if (share.keepsFileIdentity()) {
            EXPECT_TRUE(loaded == round.made) << loaded.substr(0, 300);
            EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
            continue;
        }
        const std::string kept = journal + round.keptAs;
        const std::string held = fileContents(journal);
        const std::string command = "mv -n '" + journal + "' '" + kept + "'";
        EXPECT_EQ(
            loaded,
            "\"" + path +
                "\" may be half saved: it is neither as before nor as after the save that its journal \"" +
                journal +
                "\" holds, nor a copy stopped between them, and the journal cannot be told to be "
                "another file's; the journal still holds that save. If the file is as it should be, "
                "move the journal aside, keeping it (" +
                command + "), and open the file again");
        EXPECT_FALSE(stoppedsave::advisesLosingTheSave(loaded, journal));
        EXPECT_TRUE(fileContents(path) == round.made);
        EXPECT_EQ(asOperatorRun(share, command), "");
        EXPECT_TRUE(AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); }) == round.made);
        EXPECT_TRUE(fileContents(kept) == held) << "the save it holds is kept";
    }
}

// B is a copy of A, not yet edited, and A's save in place stops half way; the link named after B's
// inode leads to A's journal (planted by a member of the group, or, after an sshfs remount, because
// the inode numbers were handed out again). B's load takes nothing of A's save, A's journal stays,
// and A loads whole.
TEST_P(Shares, ALinkToAnotherFilesJournalTakesNothingFromIt) {
    MountedShare share(GetParam());
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << nameOf(GetParam()) << ": " << share.whyNot();
    }
    const std::string a = share.file();
    const std::string b = share.folder() + "/DATA002B.ROL";
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, share.groups(), ask);
    };
    for (const bool remount : {false, true}) {
        if (remount && !share.keepsFilesAcrossRemount()) {
            continue;
        }
        SCOPED_TRACE(remount ? "remounted" : "planted");
        share.layOut(kOld);
        ASSERT_EQ(asOperator([&] { return SaveAnswer(b, kOld); }), "(saved)");
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                               [&] { return SaveAnswer(a, kNew); }),
                  "");
        if (remount) {
            ASSERT_EQ(share.remount(), "");
        }
        // Every link named after an inode in the folder leads to A's journal, B's among them.
        const std::string journal = JournalPathFor(a);
        for (const std::string& name : share.names()) {
            if (name.starts_with(".sci")) {
                std::filesystem::remove(share.folder() + "/" + name);
            }
        }
        for (const std::string& name : {a, b}) {
            EXPECT_EQ(asOperator([&] { return plantJournalLink(name, journal); }), "");
        }
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(b); }) == kOld) << "B takes nothing of A's save";
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(a); }) == kNew) << "A loads whole";
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(b); }) == kOld);
    }
}

// On ext4 without birth times a file removed and made anew under the same name gets the same inode:
// the stopped save's journal is never applied to it, whether its bytes differ from the old file's
// or are the old file's own; the journal is removed.
TEST(NoBirthTimes, AFileMadeAnewOnAReusedInodeTakesNoOldJournal) {
    MountedShare share(Kind::NoBirthTimes);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    const std::string path = share.file();
    const struct {
        const char* what;
        const std::string& bytes;
    } cases[] = {{"other bytes", kLater}, {"the old bytes", kOld}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        share.layOut(kOld);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_EQ(SaveEndingAt(SaveStep::FileHalfCopied, kOperator, share.groups(),
                               [&] { return SaveAnswer(path, kNew); }),
                  "");
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << test.bytes;
        ::chown(path.c_str(), 0, kStaff);
        ::chmod(path.c_str(), 0664);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        if (after.st_ino != before.st_ino) {
            GTEST_SKIP() << "the file system gave the new file another inode";
        }
        const std::string loaded = AnswerAsUser(kOperator, share.groups(), [&] { return LoadAnswer(path); });
        EXPECT_TRUE(loaded == test.bytes) << loaded.substr(0, 300);
        EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
    }
}

namespace {

constexpr uid_t kMember = 4243;  // another member of the operator's group

// Writes bytes over the start of the file at path: "" or why not.
std::string writeOverStart(const std::string& path, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    return file.write(bytes.data(), std::streamsize(bytes.size())) && file.flush() ? ""
                                                                                   : "cannot write " + path;
}

}  // namespace

// A member of the group, who may make files in the folder that the operator shares but may not write
// the operator's file, puts a journal of his own at the name of the file's journal: a genuine one,
// from his own save in place of a file of that name with the operator's bytes, stopped once its journal
// was named. Through the mount, which shows every file as the operator's, the operator's load never
// gives the member's bytes: it finds the old file whole and, the member's save being dead on this very
// computer, removes the journal as one the file has outgrown, or, where a stopped save left the file as the
// member's journal would have it half copied, refuses, names the member as the journal says and keeps the
// journal. The file keeps its bytes, and once the operator, who knows of no save of his, takes the
// member's journal away, his next save succeeds.
TEST(FixedOwnerAndMode, AnotherMembersJournalNeverGivesTheOperatorHisBytes) {
    MountedShare share(Kind::FixedOwnerAndMode);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    const std::string path = share.file();
    const std::string backed = share.backingFile();
    const std::string journal = JournalPathFor(path);
    const std::string backedJournal = share.backingFolder() + journal.substr(journal.rfind('/'));
    const std::string his = PatternedBytes(40000, 29);
    const std::string halfCopied = his.substr(0, kSector) + kOld.substr(kSector);
    // The member's own folder, on the file system of the shared one, so that his journal moves there by
    // a rename.
    TempFolder scratch;
    ASSERT_EQ(::chown(scratch.path().c_str(), kMember, kMember), 0);
    const std::string own = scratch.file("DATA001B.ROL");
    const std::string ownJournal = JournalPathFor(own);
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, {}, ask);
    };
    const auto asMember = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kMember, {kStaff}, ask);
    };
    const std::string operatorsKey = asOperator([] { return JournalKeyPath(); });
    const std::string refusal =
        stoppedsave::anotherKeysRefusal(path, journal, stoppedsave::writtenHereBy(kMember), operatorsKey);
    for (const bool torn : {false, true}) {
        SCOPED_TRACE(torn ? "the file half copied" : "the file untouched");
        share.layOut(kOld);
        // The operator has saved the file before: his key is there.
        ASSERT_EQ(asOperator([&] { return SaveAnswer(path, kOld); }), "(saved)");
        ASSERT_EQ(asOperator([] {
                      JournalKey key;
                      return ReadJournalKey(false, key);
                  }),
                  "");
        ASSERT_EQ(::chown(share.backingFolder().c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(share.backingFolder().c_str(), 0775), 0);
        ASSERT_EQ(::chown(backed.c_str(), kOperator, kStaff), 0);
        ASSERT_EQ(::chmod(backed.c_str(), 0644), 0);
        ASSERT_EQ(
            asMember([&] { return ::access(backed.c_str(), W_OK) == 0 ? "the member writes the file" : ""; }),
            "");

        // The member's save in place of his own file, stopped with its journal named; the journal moves
        // to the shared folder.
        for (const std::string& name : scratch.names()) {
            std::filesystem::remove(scratch.file(name));
        }
        ASSERT_EQ(SaveEndingAt(SaveStep::JournalNamed, kMember, {kStaff},
                               [&] {
                                   std::ofstream(own, std::ios::binary) << kOld;
                                   const JournalRefusal saved = WriteInPlaceUnderJournal(
                                       own, {reinterpret_cast<const std::uint8_t*>(his.data()), his.size()});
                                   return saved.error == 0 ? "(saved)"
                                                           : saved.reason + std::strerror(saved.error);
                               }),
                  "");
        const std::string hisJournal = fileContents(ownJournal);
        ASSERT_FALSE(hisJournal.empty());
        ASSERT_EQ(asMember([&] {
                      return ::rename(ownJournal.c_str(), backedJournal.c_str()) == 0 ? ""
                                                                                      : std::strerror(errno);
                  }),
                  "");
        // Genuine: the member's own load of a half-copied file beside a copy of it applies it.
        std::ofstream(ownJournal, std::ios::binary) << hisJournal;
        ASSERT_EQ(::chown(ownJournal.c_str(), kMember, kMember), 0);
        ASSERT_EQ(::chmod(ownJournal.c_str(), 0600), 0);
        ASSERT_EQ(writeOverStart(own, halfCopied), "");
        ASSERT_TRUE(asMember([&] { return LoadAnswer(own); }) == his)
            << "the member's journal is not genuine";

        if (torn) {
            ASSERT_EQ(writeOverStart(backed, halfCopied.substr(0, kSector)), "");
        }
        const std::string before = fileContents(backed);
        const std::string loaded = asOperator([&] { return LoadAnswer(path); });
        EXPECT_TRUE(loaded != his) << "the operator's load gave the member's bytes";
        if (torn) {
            EXPECT_TRUE(loaded == refusal) << loaded.substr(0, 400);
            EXPECT_EQ(asOperator([&] { return SaveAnswer(path, kLater); }),
                      stoppedsave::anotherKeysSaveRefusal(path, journal, stoppedsave::writtenHereBy(kMember),
                                                          operatorsKey));
        } else {
            EXPECT_TRUE(loaded == kOld) << loaded.substr(0, 300);
        }
        EXPECT_TRUE(fileContents(backed) == before) << "the file keeps its bytes";
        if (torn) {
            EXPECT_TRUE(fileContents(backedJournal) == hisJournal)
                << "the member's journal is kept by a load while it shows the file half copied";
        } else {
            EXPECT_FALSE(std::filesystem::exists(backedJournal))
                << "a dead save's journal the file has outgrown";
        }
        if (torn) {
            ASSERT_EQ(asOperator([&] { return std::filesystem::remove(journal) ? "" : "nothing to remove"; }),
                      "");
        }
        EXPECT_EQ(asOperator([&] { return SaveAnswer(path, kLater); }), "(saved)");
        EXPECT_FALSE(std::filesystem::exists(backedJournal)) << "the save removes the journal it outgrew";
        EXPECT_TRUE(asOperator([&] { return LoadAnswer(path); }) == kLater);
        EXPECT_TRUE(fileContents(backed) == kLater);
    }
}

// Two laptops reach one share, each mounting it as its own local user, so that every file shows as
// the reader's own, mode 0777. The first laptop's save stops half way through the copy; the second
// laptop, with a key of its own, is refused: the refusal names the writer the journal records and
// where the save is finished, advises nothing that loses it, and the journal and the file stay. The
// first laptop's load then finishes the save.
TEST(FixedOwnerAndMode, AStoppedSaveOfAnotherLaptopIsKeptUntilThatLaptopFinishesIt) {
    MountedShare share(Kind::FixedOwnerAndMode);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    const std::string path = share.file();
    const std::string journal = JournalPathFor(path);
    TempFolder homes;
    const std::string first = stoppedsave::dataHomeFor(homes, "first", kOperator);
    const std::string second = stoppedsave::dataHomeFor(homes, "second", kOperator);
    const auto on = [&](const std::string& laptop, const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, {}, [&] { return stoppedsave::withKeyIn(laptop, ask); });
    };
    share.layOut(kOld);
    ASSERT_EQ(
        SaveEndingAt(SaveStep::FileHalfCopied, kOperator, {},
                     [&] { return stoppedsave::withKeyIn(first, [&] { return SaveAnswer(path, kNew); }); }),
        "");
    const std::string halfCopied = fileContents(path);
    ASSERT_TRUE(halfCopied != kOld && halfCopied != kNew);

    const std::string writer = stoppedsave::writtenHereBy(kOperator);
    const std::string refusal =
        stoppedsave::anotherKeysRefusal(path, journal, writer, stoppedsave::keyIn(second));
    EXPECT_EQ(on(second, [&] { return LoadAnswer(path); }), refusal);
    EXPECT_EQ(on(second, [&] { return SaveAnswer(path, kLater); }),
              stoppedsave::anotherKeysSaveRefusal(path, journal, writer, stoppedsave::keyIn(second)));
    EXPECT_FALSE(stoppedsave::advisesLosingTheSave(refusal, journal, stoppedsave::keyIn(second)));
    EXPECT_TRUE(fileContents(path) == halfCopied);
    EXPECT_TRUE(std::filesystem::exists(journal));

    EXPECT_TRUE(on(first, [&] { return LoadAnswer(path); }) == kNew);
    EXPECT_TRUE(on(second, [&] { return LoadAnswer(path); }) == kNew);
    EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
}

// A data folder on a share that shows every file to everyone (as a Windows share mounted with its
// default file modes) can keep no private key: a save in place is refused, whether the key is to be
// made there or was copied there, and the refusal says to set XDG_DATA_HOME to a folder on a local
// disk. No key is left behind, and the file stays as it was.
TEST(FixedOwnerAndMode, AKeyFolderThatCannotKeepAPrivateFileIsNamedWithWhatToDo) {
    MountedShare share(Kind::FixedOwnerAndMode);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    TempFolder local;
    const std::string path = local.file("DATA001B.ROL");
    const std::string dataHome = share.folder() + "/data";
    const std::string keyFolder = dataHome + "/scorvane";
    const std::string key = stoppedsave::keyIn(dataHome);
    const std::string advice =
        "its folder \"" + keyFolder +
        "\" cannot keep a private file (its file system ignores a change of mode); set "
        "XDG_DATA_HOME to a folder on a local disk, where the key is private to this user";
    const struct {
        const char* what;
        bool copied;  // a key of 32 bytes is there already
        std::string problem;
    } cases[] = {
        {"a key to be made there", false, "cannot be made: " + advice},
        {"a key copied there", true, "may be read by others, and " + advice},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        share.layOut(kOld);
        std::filesystem::create_directories(keyFolder);
        if (test.copied) {
            std::ofstream(key, std::ios::binary) << std::string(32, 'k');
        }
        // A file of root's group that the operator writes: saved in place.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << kOld;
        ASSERT_EQ(::chown(local.path().c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(local.path().c_str(), 0775), 0);
        ASSERT_EQ(::chown(path.c_str(), 0, kStaff), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        EXPECT_EQ(
            AnswerAsUser(
                kOperator, {kStaff},
                [&] { return stoppedsave::withKeyIn(dataHome, [&] { return SaveAnswer(path, kNew); }); }),
            "Cannot save \"" + path + "\": the key of this user's journals, \"" + key + "\", " +
                test.problem);
        EXPECT_TRUE(fileContents(path) == kOld);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(keyFolder)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left, test.copied ? std::vector<std::string>{"journal.key"} : std::vector<std::string>{});
    }
}

namespace {

// The boot id of a laptop that is not this computer.
const std::string kLaptopBootId = "5b0e7c1a-2f4d-4c3e-9a8b-7d6e5f4a3b2c";

// Why a second laptop cannot share share here, empty when it can: the share, its second view (whose
// locks the first does not see), or a child that is laptop, a computer of its own.
std::string whyNoSecondLaptop(MountedShare& share, const AnotherComputer& laptop) {
    if (!share.whyNot().empty()) {
        return share.whyNot();
    }
    if (std::string why = share.mountSecondView(); !why.empty()) {
        return why;
    }
    return WhyNoComputerOfItsOwn(laptop);
}

// The answer of ask() as the operator with the key of the data folder key, on laptop or on this computer.
std::string onLaptop(const AnotherComputer& laptop, const std::string& key,
                     const std::function<std::string()>& ask) {
    return AnswerOn(laptop, kOperator, {}, [&] { return stoppedsave::withKeyIn(key, ask); });
}
std::string onThisComputer(const std::string& key, const std::function<std::string()>& ask) {
    return AnswerAsUser(kOperator, {}, [&] { return stoppedsave::withKeyIn(key, ask); });
}

// Holds a save once it has named its journal, as the save-pause hook does, then fails its copy into the
// file half way, as a failing disk would.
void holdThenFailTheCopy(SaveStep step) {
    savepause::holdAtStep(step);
    savepause::failTheCopyAfterTheCommit(step);
}

}  // namespace

// Two laptops mount one share, whose file locks neither sees of the other; the first has a host name and
// a boot id of its own. The first laptop's save has named its journal and not begun its copy when the
// second loads the file, under the same key or under another: the load finds the old file and leaves the
// journal, which the first laptop's save still needs when its copy then fails half way. That save is
// answered as done, and it is: the first laptop's next load finishes it.
TEST(FixedOwnerAndMode, ALoadFromAnotherComputerLeavesTheJournalOfASaveStillRunning) {
    MountedShare share(Kind::FixedOwnerAndMode);
    TempFolder homes;
    const AnotherComputer laptop = MakeAnotherComputer(homes.path(), "judge-laptop", kLaptopBootId);
    if (const std::string why = whyNoSecondLaptop(share, laptop); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string path = share.file();
    const std::string seen = share.secondFile();
    const std::string first = stoppedsave::dataHomeFor(homes, "first", kOperator);
    const std::string other = stoppedsave::dataHomeFor(homes, "other", kOperator);
    const auto onFirst = [&](const std::function<std::string()>& ask) {
        return onLaptop(laptop, first, ask);
    };
    const auto onSecond = [&](const std::string& key, const std::function<std::string()>& ask) {
        return onThisComputer(key, ask);
    };
    for (const bool sameKey : {true, false}) {
        SCOPED_TRACE(sameKey ? "the second laptop has the same key"
                             : "the second laptop has a key of its own");
        const std::string& second = sameKey ? first : other;
        share.layOut(kOld);
        savepause::gCommittedLimit = kNew.size() / 2;
        std::string saved;
        const std::string loaded = LookWhileHeldAt(
            SaveStep::JournalNamed, 0, {},
            [&] {
                return onFirst([&] {
                    SetSaveStepHook(holdThenFailTheCopy);
                    return SaveAnswer(path, kNew);
                });
            },
            [&] { return onSecond(second, [&] { return LoadAnswer(seen); }); }, saved);
        EXPECT_TRUE(loaded == kOld) << loaded.substr(0, 300);
        EXPECT_EQ(saved, "(saved)");
        const std::string halfCopied = fileContents(path);
        EXPECT_TRUE(halfCopied != kOld && halfCopied != kNew);
        EXPECT_EQ(share.names().size(), 3u) << "the file, its journal and the link to it";
        EXPECT_TRUE(onFirst([&] { return LoadAnswer(path); }) == kNew);
        EXPECT_TRUE(onSecond(second, [&] { return LoadAnswer(seen); }) == kNew);
        EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
    }
}

// The first laptop's save is killed once it has named its journal, before its copy. The second laptop
// cannot tell that save from one still running behind a lock it cannot see, so its load leaves the
// journal. The first laptop's own load, with no save of it running any more, takes it away; the second
// then loads and saves, and nothing is left behind.
TEST(FixedOwnerAndMode, ASaveThatDiedLeavesItsJournalUntilItsOwnComputerLoads) {
    MountedShare share(Kind::FixedOwnerAndMode);
    TempFolder homes;
    // The same host name as this computer's: two laptops may both carry the distribution's default one.
    const AnotherComputer laptop = MakeAnotherComputer(homes.path(), stoppedsave::hostName(), kLaptopBootId);
    if (const std::string why = whyNoSecondLaptop(share, laptop); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string path = share.file();
    const std::string seen = share.secondFile();
    const std::string key = stoppedsave::dataHomeFor(homes, "key", kOperator);
    const auto onFirst = [&](const std::function<std::string()>& ask) { return onLaptop(laptop, key, ask); };
    const auto onSecond = [&](const std::function<std::string()>& ask) { return onThisComputer(key, ask); };
    share.layOut(kOld);
    savepause::gStep = SaveStep::JournalNamed;
    EXPECT_EQ(onFirst([&] {
                  SetSaveStepHook(savepause::endAtStep);
                  return SaveAnswer(path, kNew);
              }),
              "");
    EXPECT_TRUE(onSecond([&] { return LoadAnswer(seen); }) == kOld);
    EXPECT_EQ(share.names().size(), 3u) << "the file, its journal and the link to it";
    EXPECT_TRUE(onFirst([&] { return LoadAnswer(path); }) == kOld);
    EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
    EXPECT_EQ(onSecond([&] { return SaveAnswer(seen, kLater); }), "(saved)");
    EXPECT_TRUE(onFirst([&] { return LoadAnswer(path); }) == kLater);
}

// The share drops once the save has named its journal: the copy fails before its first byte and the
// file cannot be read back, so the save says that it failed. Once the share is back the file is the
// old one, the operator, who still has his changes, saves again, and that save is made whole.
TEST(FixedOwnerAndMode, ASaveWhoseShareDropsBeforeTheCopySaysItFailed) {
    MountedShare share(Kind::FixedOwnerAndMode);
    if (!share.whyNot().empty()) {
        GTEST_SKIP() << share.whyNot();
    }
    const std::string path = share.file();
    const auto asOperator = [&](const std::function<std::string()>& ask) {
        return AnswerAsUser(kOperator, {}, ask);
    };
    share.layOut(kOld);
    std::string saved;
    const std::string ended = LookWhileHeldAt(
        SaveStep::JournalNamed, kOperator, {}, [&] { return SaveAnswer(path, kNew); },
        [&] { return share.endServer(); }, saved);
    ASSERT_EQ(ended, "");
    EXPECT_EQ(saved, "Cannot save \"" + path + "\": Transport endpoint is not connected");
    ASSERT_EQ(share.remount(), "");
    EXPECT_TRUE(asOperator([&] { return LoadAnswer(path); }) == kOld);
    EXPECT_EQ(asOperator([&] { return SaveAnswer(path, kNew); }), "(saved)");
    EXPECT_TRUE(asOperator([&] { return LoadAnswer(path); }) == kNew);
    EXPECT_EQ(share.names(), std::vector<std::string>{"DATA001B.ROL"});
}

INSTANTIATE_TEST_SUITE_P(MountedHere, Shares,
                         ::testing::Values(Kind::FixedOwnerAndMode, Kind::ServerAccount, Kind::NoBirthTimes,
                                           Kind::InMemory),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(namesOf(param.param).id);
                         });
