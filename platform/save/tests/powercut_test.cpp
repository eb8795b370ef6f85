// Saves answered done, then the power cut at once: the restarted computer, with a boot id of its own,
// finds each save's new file, whether its copy stopped on the way or its names were given through a view
// whose folder flush reaches no disk. The disk is the image as it stood at the cut, ext4 mounted with
// its periodic commit put off, so that it holds what the save flushed and little else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/savesteps.h"
#include "platform/save/savingprocess.h"
#include "platform/save/tests/anothercomputer.h"
#include "platform/save/tests/powercutdisk.h"
#include "platform/save/tests/savedbytes.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

using mountedshare::kOperator;
using mountedshare::kStaff;

const std::string kOld = PatternedBytes(50000, 7);
const std::string kNew = PatternedBytes(20000, 13);
const std::string kFile = "DATA001B.ROL";

// This computer after the restart: its own host name, a boot id of its own.
AnotherComputer restartedComputer(const TempFolder& root) {
    return MakeAnotherComputer(root.path(), HostName(), "0c1d2e3f-4a5b-4c6d-8e7f-901a2b3c4d5e");
}

// Lays out the championship's folder on the disk, the file in it holding kOld, both root's and of the
// staff group as a group folder is, all of it on the disk before the save: the folder's path.
std::string layOut(const PowerCutDisk& disk, mode_t folderMode, mode_t fileMode) {
    const std::string folder = disk.disk() + "/champ";
    ::mkdir(folder.c_str(), folderMode);
    ::chown(folder.c_str(), 0, kStaff);
    ::chmod(folder.c_str(), folderMode);
    const std::string path = folder + "/" + kFile;
    std::ofstream(path, std::ios::binary) << kOld;
    ::chown(path.c_str(), 0, kStaff);
    ::chmod(path.c_str(), fileMode);
    disk.settle();
    return folder;
}

// Writes the file's bytes that the page cache holds to the disk without a commit of the file system's
// journal, as the kernel writes a dirty page back on its own: what a power cut then leaves of a copy
// that was under way.
void writeBackTheData(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::sync_file_range(
                  fd, 0, 0, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER),
              0);
    ::close(fd);
}

}  // namespace

// A second operator's save in place stops on its writes once the journal is named (a file size limit
// here, a full disk on a share without room reserved): the save is answered done, and after a power
// cut and a restart, where the saving process is of another boot, the load finishes the copy from the
// journal rather than reading the old file beside a journal of a save that seems never to have begun.
TEST(PowerCut, ACopyThatStoppedOnItsWritesIsFinishedAfterARestart) {
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);  // the operator reaches the disk inside it
    PowerCutDisk disk(root.file("stopped"));
    if (!disk.whyNot().empty()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const AnotherComputer restarted = restartedComputer(root);
    if (const std::string why = WhyNoComputerOfItsOwn(restarted); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string path = layOut(disk, 0775, 0664) + "/" + kFile;
    savepause::gCommittedLimit = kNew.size() / 2;
    EXPECT_EQ(AnswerAsUser(kOperator, {kStaff},
                           [&] {
                               SetSaveStepHook(savepause::failTheCopyAfterTheCommit);
                               return SaveAnswer(path, kNew);
                           }),
              "(saved)");
    ASSERT_EQ(disk.cut(), "");
    ASSERT_EQ(disk.restart(), "");
    const std::string found = disk.restarted() + "/champ/" + kFile;
    const std::string loaded = AnswerOn(restarted, kOperator, {kStaff}, [&] { return LoadAnswer(found); });
    EXPECT_TRUE(loaded == kNew) << loaded.substr(0, 300);
}

// The file's owner saves through a view of one fixed owner (bindfs), whose folder flush reaches no
// disk: the new name of a new copy, and the journal's name of a save in place, are on the disk all the
// same. A save answered done is the file after the cut; a save in place stopped half way, with what it
// wrote written back, is finished from its journal.
TEST(PowerCut, ANameGivenThroughAViewOfOneOwnerOutlivesTheCut) {
    TempFolder root;
    ::chmod(root.path().c_str(), 0755);  // the operator reaches the views inside it
    const AnotherComputer restarted = restartedComputer(root);
    const struct {
        const char* what;
        const char* disk;
        std::vector<gid_t> groups;  // in the file's group, the owner replaces it with a new copy
        std::optional<SaveStep> stoppedAt;
    } cases[] = {
        {"a new copy", "copy", {0}, std::nullopt},
        {"a save in place", "inplace", {}, std::nullopt},
        {"a save in place stopped half way", "stopped", {}, SaveStep::FileHalfCopied},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        PowerCutDisk disk(root.file(test.disk));
        if (!disk.whyNot().empty()) {
            GTEST_SKIP() << disk.whyNot();
        }
        if (const std::string why = WhyNoComputerOfItsOwn(restarted); !why.empty()) {
            GTEST_SKIP() << why;
        }
        const std::string folder = layOut(disk, 0755, 0644);
        std::string why;
        const std::string view = disk.viewOf(folder, kOperator, why);
        if (view.empty()) {
            GTEST_SKIP() << why;
        }
        const auto save = [&] { return SaveAnswer(view + "/" + kFile, kNew); };
        if (test.stoppedAt) {
            ASSERT_EQ(SaveEndingAt(*test.stoppedAt, kOperator, test.groups, save), "");
            writeBackTheData(folder + "/" + kFile);
        } else {
            ASSERT_EQ(AnswerAsUser(kOperator, test.groups, save), "(saved)");
        }
        ASSERT_EQ(disk.cut(), "");
        ASSERT_EQ(disk.restart(), "");
        const std::string found = disk.viewOf(disk.restarted() + "/champ", kOperator, why);
        ASSERT_EQ(why, "");
        const std::string loaded =
            AnswerOn(restarted, kOperator, test.groups, [&] { return LoadAnswer(found + "/" + kFile); });
        EXPECT_TRUE(loaded == kNew) << loaded.substr(0, 300);
    }
}
