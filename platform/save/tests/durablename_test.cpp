// A name made durable by the flush of its file: a file system that refuses that flush through a
// handle opened for reading is asked again through one opened for writing where the user may write the
// file, and only a refusal that stands, or another failure, counts as a name not made durable.
#include "platform/save/durablename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "platform/save/savesteps.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

// What the file's flushes answer, one after another (0 past the end), and how many were asked.
std::vector<int> gAnswers;
std::size_t gAsked = 0;

int answerTheFlushes(SaveFault fault) {
    if (fault != SaveFault::NameFlush) {
        return 0;
    }
    const std::size_t asked = gAsked++;
    return asked < gAnswers.size() ? gAnswers[asked] : 0;
}

}  // namespace

TEST(MakeNameDurable, AFlushRefusedThroughAReadingHandleIsAskedAgainWhereTheUserMayWrite) {
    SKIP_WITHOUT_OTHER_USERS();
    const struct {
        const char* what;
        std::vector<int> answers;
        mode_t mode;  // of the file, the user's own
        int answered;
        std::size_t asked;
    } cases[] = {
        {"EACCES, then a flush through a writing handle", {EACCES}, 0600, 0, 2},
        {"EBADF, then a flush through a writing handle", {EBADF}, 0600, 0, 2},
        {"refused through both handles", {EBADF, EACCES}, 0600, EACCES, 2},
        {"another failure is not asked again", {EIO}, 0600, EIO, 1},
        {"a file the user may not write", {EACCES}, 0400, EACCES, 1},
    };
    TempFolder folder;
    ASSERT_EQ(::chown(folder.path().c_str(), kOtherUserId, kOtherUserId), 0);
    const std::string path = folder.file("DATA001B.ROL");
    SetSaveFaultHook(answerTheFlushes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::trunc) << "saved";
        ASSERT_EQ(::chown(path.c_str(), kOtherUserId, kOtherUserId), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        gAnswers = c.answers;
        gAsked = 0;
        const std::string answer = AnswerAsUser(kOtherUserId, [&] {
            const int answered = MakeNameDurable(path);
            return std::to_string(answered) + " after " + std::to_string(gAsked);
        });
        EXPECT_EQ(answer, std::to_string(c.answered) + " after " + std::to_string(c.asked));
    }
    SetSaveFaultHook(nullptr);
}
