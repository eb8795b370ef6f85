// Saves of files in folders that several operators share: nobody gains or loses a right by another's
// save, and nothing is left beside the file.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/save/filereplace.h"
#include "platform/save/testing/replacedfiles.h"
#include "platform/save/tests/savepause.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/tests/tempfolder.h"

namespace {

// Numeric ids the tests hand to chown and to AnswerAsUser. kRoot is the superuser; the others
// stand for ordinary operators, and kBystander is given no group at any call.
constexpr uid_t kRoot = 0;
constexpr uid_t kSaver = 4242;      // operator A
constexpr uid_t kOwner = 4243;      // operator B, whose file it is
constexpr uid_t kBystander = 4244;  // in no group of the file
constexpr gid_t kStaff = 4300;      // a group B is in

// Owner, group, mode and default list of the folder "shared". layOut applies them only after the
// file is inside, so a folder the saver may not write, such as root's 0755, still holds its file.
struct Folder {
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* defaultAcl = nullptr;  // setfacl -d -m of the folder, after the file is there
};

// One layout of folder and file, plus who saves. Cases built with designated initializers keep the
// defaults for any member they leave out: kSaver saves with no extra groups, the name is 12
// characters long, and no capability is set.
struct SharedCase {
    const char* what;
    Folder folder;
    uid_t owner;  // of the file
    gid_t group;
    mode_t mode;
    const char* acl = nullptr;  // setfacl -m of the file
    uid_t saver = kSaver;
    std::vector<gid_t> saverGroups = {};
    std::size_t nameLength = 12;
    bool capability = false;  // the file may open raw sockets
};

// Copies each char into one byte, so "new bytes" becomes 9 bytes.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Turns WriteFileReplacing's outcome into a string so it can come back through AnswerAsUser.
// Success gives "(saved)"; a runtime_error gives its message, which the refusal test compares word
// for word. Other exceptions pass on unchanged.
std::string saveAnswer(const std::string& path, const std::string& text) {
    try {
        WriteFileReplacing(path, bytesOf(text));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

// A name of length characters, as a competition file's would end.
std::string nameOfLength(std::size_t length) {
    // length must be at least 4. 12 gives eight R's then ".ROL"; 245 gives 241 R's then ".ROL",
    // close to the 255-byte limit on a name, so little room is left for a longer name made beside
    // it.
    return std::string(length - 4, 'R') + ".ROL";
}

// The groups each user is in besides their own.
std::vector<gid_t> groupsOf(uid_t user) {
    // Only kOwner is put in kStaff, so the owner's write check at the end of the first test may
    // pass through the group bits of a group-owned file.
    return user == kOwner ? std::vector<gid_t>{kStaff} : std::vector<gid_t>{};
}

// ASSERT_EQ returns only from run itself, so layOut keeps going after a failed setfacl; the test
// is still marked failed, with the command's output.
void run(const std::string& command) {
    int status = 0;
    const std::string output = CommandOutput(command + " 2>&1", &status);
    ASSERT_EQ(status, 0) << command << ": " << output;
}

// The folder "shared" in root and the file in it, as the case lays them out; the file's path.
std::string layOut(const TempFolder& root, const SharedCase& test, const std::string& before) {
    // Other users must be able to pass through the temporary root to reach "shared".
    EXPECT_EQ(::chmod(root.path().c_str(), 0755), 0);
    const std::string folder = root.file("shared");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/" + nameOfLength(test.nameLength);
    std::ofstream(path, std::ios::binary) << before;
    // chown comes before chmod because a change of owner may clear set-user and set-group bits;
    // done in this order, 04755 and 02775 survive.
    EXPECT_EQ(::chown(path.c_str(), test.owner, test.group), 0);
    EXPECT_EQ(::chmod(path.c_str(), test.mode), 0);
    // The list is set after chmod, so the mode's group bits do not narrow the list's mask
    // afterwards.
    if (test.acl != nullptr) {
        run(std::string("setfacl -m ") + test.acl + " '" + path + "'");
    }
    // Set after chown, which can strip a file capability. Writing security.capability needs
    // privilege, and only the root case asks for it.
    if (test.capability) {
        // Version 2 of the file capabilities: effective, permitted cap_net_raw (13).
        const std::uint8_t raw[20] = {0x01, 0, 0, 0x02, 0, 0x20, 0, 0};
        EXPECT_EQ(::setxattr(path.c_str(), "security.capability", raw, sizeof raw, 0), 0)
            << std::strerror(errno);
    }
    EXPECT_EQ(::chown(folder.c_str(), test.folder.owner, test.folder.group), 0);
    EXPECT_EQ(::chmod(folder.c_str(), test.folder.mode), 0);
    if (test.folder.defaultAcl != nullptr) {
        run(std::string("setfacl -d -m ") + test.folder.defaultAcl + " '" + folder + "'");
    }
    return path;
}

// directory_iterator leaves out "." and ".." and gives no order. Callers compare against a single
// name or count the entries, so order never matters.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace

TEST(SharedSave, NobodyGainsOrLosesARightByAnothersSave) {
    SKIP_WITHOUT_OTHER_USERS();
    // 03775 sets the set-group and sticky bits on a group-writable folder. Sticky means the saver
    // may not remove or rename over the owner's file there.
    const Folder open{kRoot, kRoot, 0777};
    const Folder stickyStaff{kRoot, kStaff, 03775};
    const Folder saversOwn{kSaver, kSaver, 0755};
    const SharedCase cases[] = {
        {.what = "another user's file that the saver may write through an access control list entry",
         .folder = open,
         .owner = kOwner,
         .group = kStaff,
         .mode = 0660,
         .acl = "u:4242:rw"},
        {.what = "another user's file in a sticky 3775 folder of a group both are in",
         .folder = stickyStaff,
         .owner = kOwner,
         .group = kStaff,
         .mode = 0664,
         .saverGroups = {kStaff}},
        {.what = "the saver's file without a list in a folder whose default list names another user",
         .folder = {kSaver, kSaver, 0755, "u:4243:rw"},
         .owner = kSaver,
         .group = kSaver,
         .mode = 0640},
        {.what = "the saver's set-user file",
         .folder = saversOwn,
         .owner = kSaver,
         .group = kSaver,
         .mode = 04755},
        {.what = "the saver's set-group file of a group the saver is in",
         .folder = saversOwn,
         .owner = kSaver,
         .group = kStaff,
         .mode = 02775,
         .saverGroups = {kStaff}},
        {.what = "the saver's file with a 245-character name",
         .folder = saversOwn,
         .owner = kSaver,
         .group = kSaver,
         .mode = 0644,
         .nameLength = 245},
        {.what = "another user's file with a 245-character name in a sticky group folder",
         .folder = stickyStaff,
         .owner = kOwner,
         .group = kStaff,
         .mode = 0664,
         .saverGroups = {kStaff},
         .nameLength = 245},
        {.what = "root's set-user file with a capability, saved by root",
         .folder = {kRoot, kRoot, 0755},
         .owner = kRoot,
         .group = kRoot,
         .mode = 04755,
         .saver = kRoot,
         .capability = true},
    };
    for (const SharedCase& test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh TempFolder for each case, so no case sees another's leftovers.
        TempFolder root;
        // The earlier bytes are longer than "new bytes". A file written in place but not cut to
        // length would keep a tail and fail the contents check.
        const std::string path = layOut(root, test, "earlier bytes, longer than the new ones");
        // Taken before the save and compared after it, so any change the save makes to what
        // StandingOf records fails the case.
        const std::string standing = StandingOf(path);

        EXPECT_EQ(AnswerAsUser(test.saver, test.saverGroups, [&] { return saveAnswer(path, "new bytes"); }),
                  "(saved)");
        EXPECT_EQ(fileContents(path), "new bytes");
        EXPECT_EQ(StandingOf(path), standing);
        EXPECT_EQ(namesIn(root.file("shared")), std::vector<std::string>{nameOfLength(test.nameLength)});
        // AT_EACCESS checks the effective ids AnswerAsUser switched to, with groupsOf's groups; on
        // failure the answer is the errno text rather than "writes".
        EXPECT_EQ(AnswerAsUser(test.owner, groupsOf(test.owner),
                               [&] {
                                   return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0
                                              ? std::string("writes")
                                              : std::string(std::strerror(errno));
                               }),
                  "writes");
    }
}

// kSaver may write the 0666 file but cannot make an entry in root's 0755 folder. The expected
// message names both the path and the folder, and the file must keep its earlier bytes.
TEST(SharedSave, AFolderThatTakesNoNewFileRefusesTheSaveUpFront) {
    SKIP_WITHOUT_OTHER_USERS();
    // The file may be written, but neither a new copy nor a journal can be put beside it.
    TempFolder root;
    const SharedCase test{
        .what = "", .folder = {kRoot, kRoot, 0755}, .owner = kOwner, .group = kStaff, .mode = 0666};
    const std::string path = layOut(root, test, "earlier bytes");
    EXPECT_EQ(AnswerAsUser(kSaver, [&] { return saveAnswer(path, "new bytes"); }),
              "Cannot save \"" + path + "\": the folder \"" + root.file("shared") +
                  "\" takes no new file (Permission denied)");
    EXPECT_EQ(fileContents(path), "earlier bytes");
}

TEST(SharedSave, AWatcherCanOpenNothingNewWhileAPrivateFileIsSaved) {
    SKIP_WITHOUT_OTHER_USERS();
    const struct {
        const char* what;
        SaveStep step;
        SharedCase file;
        const char* seen;  // the file and the new copy, or the journal and the link that leads to it
    } cases[] = {
        {"root's private file, replaced",
         SaveStep::NewCopyWritten,
         {.what = "",
          .folder = {kRoot, kRoot, 0755},
          .owner = kRoot,
          .group = kRoot,
          .mode = 0600,
          .saver = kRoot},
         "saw 2 files; opened:"},
        {"another user's group file, written in place",
         SaveStep::JournalNamed,
         {.what = "",
          .folder = {kRoot, kStaff, 0775},
          .owner = kOwner,
          .group = kStaff,
          .mode = 0660,
          .saverGroups = {kStaff}},
         "saw 3 files; opened:"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TempFolder root;
        const std::string path = layOut(root, test.file, "earlier private bytes");
        const std::string folder = root.file("shared");
        std::string saved;
        // The save runs as the case's saver and is held at step while the second callable runs.
        // saved receives the save's own answer once it is let go, so both outcomes are checked.
        const std::string seen = LookWhileHeldAt(
            test.step, test.file.saver, test.file.saverGroups,
            [&] { return saveAnswer(path, "private bytes"); },
            [&] {
                return AnswerAsUser(kBystander, [&] {
                    std::string opened;
                    const std::vector<std::string> names = namesIn(folder);
                    for (const std::string& name : names) {
                        // O_NONBLOCK keeps an open of a special entry such as a fifo from waiting.
                        // Any entry kBystander opens is appended to the answer.
                        const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_NONBLOCK);
                        if (fd >= 0) {
                            opened += " " + name;
                            ::close(fd);
                        }
                    }
                    // The expected answers end at "opened:", so each entry must refuse kBystander.
                    // The count, 2 or 3, shows everything the held save had made was there.
                    return "saw " + std::to_string(names.size()) + " files; opened:" + opened;
                });
            },
            saved);
        // Everything the save had made was there to be tried.
        EXPECT_EQ(seen, test.seen);
        EXPECT_EQ(saved, "(saved)");
        EXPECT_EQ(fileContents(path), "private bytes");
    }
}
