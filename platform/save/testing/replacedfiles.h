#pragma once
// Test support: the files a replacing writer may find at its path, and what must hold after it wrote.
// Each case lays out a folder of its own (and, for links, the folder the link leads to); the writer
// under test is handed pathToWrite(), and check() then tells what went wrong (empty when nothing did).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sys/tests/commandoutput.h"

// Who may do what with the file at path, as a text to compare: owner, group and mode by numbers, the
// access control list as getfacl shows it, and the file capabilities (hexadecimal) when it has any.
inline std::string StandingOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return "(no file)";
    }
    char head[64];
    std::snprintf(head, sizeof head, "%u:%u 0%o\n", static_cast<unsigned>(st.st_uid),
                  static_cast<unsigned>(st.st_gid), static_cast<unsigned>(st.st_mode & 07777));
    std::string standing = head;
    standing += CommandOutput("getfacl --omit-header --absolute-names --numeric '" + path + "' 2>&1");
    unsigned char caps[64];
    const ssize_t size = ::getxattr(path.c_str(), "security.capability", caps, sizeof caps);
    for (ssize_t i = 0; i < size; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", caps[i]);
        standing += hex;
    }
    return standing;
}

struct ReplacedFileCase {
    enum Shape { PlainFile, AbsoluteLink, RelativeLink, ChainOf40Links, NewFile };
    // Whose a file, link or folder is: the saver's (the user the writer runs as), or another user's
    // (where the test may give it away, that is when it runs as root).
    enum Whose { Saver, Another };
    const char* what;
    Shape shape;
    mode_t mode = 0;  // of the file that is there before the write (not used for NewFile)
    Whose file = Another;
    Whose link = Saver;        // of the link at the path
    mode_t folderMode = 0755;  // of the folder of the path
    Whose folder = Saver;      // of the folder of the path
    bool attributes = false;   // the file carries a user attribute and an access control list
    bool refused = false;      // the saver could not write the file in place
};

// The table every writer over the replacement is tried with: a group-writable file shared by two
// operators, a private file, links into another folder (one from a folder every user may write, one
// a chain as long as the system follows), a file that carries attributes, and no file at all.
inline const std::vector<ReplacedFileCase>& replacedFileCases() {
    using C = ReplacedFileCase;
    static const std::vector<ReplacedFileCase> cases = {
        {.what = "a 0640 file of another group", .shape = C::PlainFile, .mode = 0640},
        {.what = "a 0660 file of another group", .shape = C::PlainFile, .mode = 0660},
        {.what = "a 0600 file", .shape = C::PlainFile, .mode = 0600},
        {.what = "an absolute link to a file in another folder", .shape = C::AbsoluteLink, .mode = 0640},
        {.what = "a relative link to a file in another folder", .shape = C::RelativeLink, .mode = 0664},
        // The folder is another user's, so only the link's owner lets the system follow it.
        {.what = "the user's own link in another user's 1777 folder",
         .shape = C::AbsoluteLink,
         .mode = 0640,
         .folderMode = 01777,
         .folder = C::Another},
        {.what = "a chain of 40 links", .shape = C::ChainOf40Links, .mode = 0640},
        {.what = "a file with a user attribute and an access control list",
         .shape = C::PlainFile,
         .mode = 0660,
         .attributes = true},
        {.what = "no file yet", .shape = C::NewFile},
    };
    return cases;
}

// The files the saver could not write in place: a replacement must leave each as it is. The layout
// gives them to a saver who is not root, and the writer must run as saver() (see asuser.h).
inline const std::vector<ReplacedFileCase>& refusedFileCases() {
    using C = ReplacedFileCase;
    static const std::vector<ReplacedFileCase> cases = {
        {.what = "another user's 0644 file in a 0777 folder",
         .shape = C::PlainFile,
         .mode = 0644,
         .folderMode = 0777,
         .refused = true},
        {.what = "the user's own 0444 file",
         .shape = C::PlainFile,
         .mode = 0444,
         .file = C::Saver,
         .refused = true},
        {.what = "another user's link in a 1777 folder to the user's file",
         .shape = C::AbsoluteLink,
         .mode = 0644,
         .file = C::Saver,
         .link = C::Another,
         .folderMode = 01777,
         .refused = true},
    };
    return cases;
}

class ReplacedFileLayout {
  public:
    // name: the file's name in the folder; before: its bytes before the write. A refused case is laid
    // out for the saver kSaverId when the test runs as root.
    ReplacedFileLayout(const ReplacedFileCase& test, const std::string& name, const std::string& before)
        : case_(test), before_(before) {
        std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-replace-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no scratch folder";
            return;
        }
        root_ = pattern;
        const bool root = geteuid() == 0;
        saver_ = root && test.refused ? kSaverId : geteuid();
        another_ = !root ? geteuid() : test.refused ? kStrangerId : kForeignId;
        // The saver must reach the folders.
        EXPECT_EQ(::chmod(root_.c_str(), 0755), 0);
        for (const char* folder : {"work", "elsewhere", "chain"}) {
            std::filesystem::create_directory(root_ / folder);
            giveAway((root_ / folder).string(), saver_);
        }
        giveAway((root_ / "work").string(), idOf(test.folder));
        EXPECT_EQ(::chmod((root_ / "work").c_str(), test.folderMode), 0);

        path_ = (root_ / "work" / name).string();
        target_ = isLink() ? (root_ / "elsewhere" / name).string() : path_;
        if (test.shape == ReplacedFileCase::NewFile) {
            const mode_t mask = umask(0);
            umask(mask);
            expectedMode_ = 0666 & ~mask;
            expectedUid_ = geteuid();
            expectedGid_ = getegid();
            return;
        }
        std::ofstream(target_, std::ios::binary) << before;
        expectedMode_ = test.mode;
        expectedUid_ = idOf(test.file);
        expectedGid_ = root ? expectedUid_ : otherGroup();
        EXPECT_EQ(::chown(target_.c_str(), expectedUid_, expectedGid_), 0)
            << "cannot give the file its group";
        EXPECT_EQ(::chmod(target_.c_str(), expectedMode_), 0);
        if (test.attributes) {
            addAttributes();
        }
        layLinks(name);
        pinFolderTimes();
    }
    ~ReplacedFileLayout() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ReplacedFileLayout(const ReplacedFileLayout&) = delete;
    ReplacedFileLayout& operator=(const ReplacedFileLayout&) = delete;

    const std::string& pathToWrite() const { return path_; }
    // Where the written bytes must be: the path itself, or the file its link leads to.
    const std::string& target() const { return target_; }
    // The user the writer runs as.
    uid_t saver() const { return saver_; }

    std::string bytesWritten() const {
        std::ifstream in(target_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Empty when the written file took the old one's place whole; else what is wrong.
    std::string check() const {
        std::string problems;
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0) {
            return "nothing at the path";
        }
        if (isLink() != S_ISLNK(st.st_mode)) {
            problems += isLink() ? "the link became a plain file; " : "the path became a link; ";
        } else if (isLink() && linkText() != linkText_) {
            problems += "the link leads to " + linkText() + " instead of " + linkText_ + "; ";
        }
        if (::stat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return problems + "no file at the link's target";
        }
        if ((st.st_mode & 07777) != expectedMode_) {
            problems += "mode " + octal(st.st_mode & 07777) + " instead of " + octal(expectedMode_) + "; ";
        }
        if (st.st_gid != expectedGid_) {
            problems +=
                "group " + std::to_string(st.st_gid) + " instead of " + std::to_string(expectedGid_) + "; ";
        }
        if (st.st_uid != expectedUid_) {
            problems +=
                "owner " + std::to_string(st.st_uid) + " instead of " + std::to_string(expectedUid_) + "; ";
        }
        if (case_.attributes && attribute() != kAttributeValue) {
            problems += "the attribute " + std::string(kAttribute) + " is \"" + attribute() + "\"; ";
        }
        if (case_.attributes && accessList() != accessList_) {
            problems += "the access control list is\n" + accessList() + "instead of\n" + accessList_ + "; ";
        }
        for (const char* folder : {"work", "elsewhere"}) {
            for (const auto& entry : std::filesystem::directory_iterator(root_ / folder)) {
                const std::string file = entry.path().string();
                if (file != path_ && file != target_) {
                    problems += "left behind: " + file + "; ";
                }
            }
        }
        return problems;
    }

    // Empty when the file, its link and their folders are exactly as laid out: no byte written, no
    // temporary file made (not even one removed again); else what is wrong.
    std::string checkUntouched() const {
        std::string problems = check();
        if (bytesWritten() != before_) {
            problems += "the file's bytes changed; ";
        }
        for (const char* folder : {"work", "elsewhere"}) {
            struct stat st {};
            if (::stat((root_ / folder).c_str(), &st) != 0 || st.st_mtim.tv_sec != kPinnedTime) {
                problems += std::string("the folder ") + folder + " was changed; ";
            }
        }
        return problems;
    }

  private:
    // Root may give a file to anyone, so the test gives it to someone else; other users show that a
    // group of theirs that is not their first one is kept.
    static constexpr unsigned kForeignId = 4242;
    // The user a refused case is tried as, and another user beside that one.
    static constexpr unsigned kSaverId = 4242;
    static constexpr unsigned kStrangerId = 4243;
    static constexpr const char* kAttribute = "user.scorvane.checked-by";
    static constexpr const char* kAttributeValue = "second operator";
    // A folder time that no write made today can have.
    static constexpr time_t kPinnedTime = 978307200;  // 2001-01-01

    static gid_t otherGroup() {
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count; ++i) {
            if (groups[i] != getegid()) {
                return groups[i];
            }
        }
        return getegid();
    }
    static std::string octal(unsigned mode) {
        char text[16];
        std::snprintf(text, sizeof text, "0%o", mode);
        return text;
    }
    // Only root may give a file away; others keep theirs.
    static void giveAway(const std::string& path, uid_t id) {
        if (geteuid() == 0) {
            EXPECT_EQ(::lchown(path.c_str(), id, id), 0) << path;
        }
    }

    uid_t idOf(ReplacedFileCase::Whose whose) const {
        return whose == ReplacedFileCase::Saver ? saver_ : another_;
    }
    bool isLink() const {
        return case_.shape != ReplacedFileCase::PlainFile && case_.shape != ReplacedFileCase::NewFile;
    }

    // The link at the path leads to the target: directly, or through 39 links more in a folder of
    // their own.
    void layLinks(const std::string& name) {
        switch (case_.shape) {
            case ReplacedFileCase::AbsoluteLink:
                std::filesystem::create_symlink(target_, path_);
                break;
            case ReplacedFileCase::RelativeLink:
                std::filesystem::create_symlink("../elsewhere/" + name, path_);
                break;
            case ReplacedFileCase::ChainOf40Links: {
                std::filesystem::create_symlink("../chain/" + name + ".1", path_);
                constexpr int kLinksInChain = 39;
                for (int i = 1; i < kLinksInChain; ++i) {
                    std::filesystem::create_symlink(name + "." + std::to_string(i + 1),
                                                    root_ / "chain" / (name + "." + std::to_string(i)));
                }
                std::filesystem::create_symlink(
                    target_, root_ / "chain" / (name + "." + std::to_string(kLinksInChain)));
                break;
            }
            default:
                return;
        }
        giveAway(path_, idOf(case_.link));
        linkText_ = linkText();
    }
    std::string linkText() const {
        std::error_code ignored;
        return std::filesystem::read_symlink(path_, ignored).string();
    }

    // What an operator does to let a second account write the file, and a mark of some other tool.
    void addAttributes() {
        ASSERT_EQ(::setxattr(target_.c_str(), kAttribute, kAttributeValue, std::strlen(kAttributeValue), 0),
                  0)
            << "the file system of " << root_ << " keeps no user attributes: " << std::strerror(errno);
        int status = 0;
        CommandOutput("setfacl -m u:" + std::to_string(kForeignId) + ":rw '" + target_ + "'", &status);
        ASSERT_EQ(status, 0) << "setfacl failed (Debian package acl)";
        accessList_ = accessList();
        EXPECT_NE(accessList_.find("user:" + std::to_string(kForeignId) + ":rw-"), std::string::npos)
            << accessList_;
    }
    std::string attribute() const {
        char value[256];
        const ssize_t size = ::getxattr(target_.c_str(), kAttribute, value, sizeof value);
        return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
    }
    // The access control list as getfacl shows it, by numbers.
    std::string accessList() const {
        return CommandOutput("getfacl --omit-header --absolute-names --numeric '" + target_ + "' 2>&1");
    }

    void pinFolderTimes() const {
        const struct timespec times[2] = {{kPinnedTime, 0}, {kPinnedTime, 0}};
        for (const char* folder : {"work", "elsewhere"}) {
            EXPECT_EQ(::utimensat(AT_FDCWD, (root_ / folder).c_str(), times, 0), 0);
        }
    }

    ReplacedFileCase case_;
    std::string before_;
    std::filesystem::path root_;
    std::string path_;
    std::string target_;
    std::string linkText_;
    std::string accessList_;
    uid_t saver_ = 0;
    uid_t another_ = 0;
    mode_t expectedMode_ = 0;
    uid_t expectedUid_ = 0;
    gid_t expectedGid_ = 0;
};
