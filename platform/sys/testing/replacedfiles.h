#pragma once
// Test support: the files a replacing writer may find at its path, and what must hold after it wrote.
// Each case lays out a folder of its own (and, for links, the folder the link leads to); the writer
// under test is handed pathToWrite(), and check() then tells what went wrong (empty when nothing did).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ReplacedFileCase {
    enum Shape { PlainFile, AbsoluteLink, RelativeLink, NewFile };
    const char* what;
    Shape shape;
    mode_t mode;  // of the file that is there before the write (not used for NewFile)
};

// The table every writer over the replacement is tried with: a group-writable file shared by two
// operators, a private file, links into another folder, and no file at all.
inline const std::vector<ReplacedFileCase>& replacedFileCases() {
    static const std::vector<ReplacedFileCase> cases = {
        {"a 0640 file of another group", ReplacedFileCase::PlainFile, 0640},
        {"a 0660 file of another group", ReplacedFileCase::PlainFile, 0660},
        {"a 0600 file", ReplacedFileCase::PlainFile, 0600},
        {"an absolute link to a file in another folder", ReplacedFileCase::AbsoluteLink, 0640},
        {"a relative link to a file in another folder", ReplacedFileCase::RelativeLink, 0664},
        {"no file yet", ReplacedFileCase::NewFile, 0},
    };
    return cases;
}

class ReplacedFileLayout {
  public:
    // name: the file's name in the folder; before: its bytes before the write.
    ReplacedFileLayout(const ReplacedFileCase& test, const std::string& name, const std::string& before)
        : case_(test) {
        std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-replace-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no scratch folder";
            return;
        }
        root_ = pattern;
        std::filesystem::create_directory(root_ / "work");
        std::filesystem::create_directory(root_ / "elsewhere");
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
        expectedUid_ = geteuid() == 0 ? kForeignId : geteuid();
        expectedGid_ = otherGroup();
        EXPECT_EQ(::chown(target_.c_str(), expectedUid_, expectedGid_), 0)
            << "cannot give the file its group";
        EXPECT_EQ(::chmod(target_.c_str(), expectedMode_), 0);
        if (test.shape == ReplacedFileCase::AbsoluteLink) {
            std::filesystem::create_symlink(target_, path_);
        } else if (test.shape == ReplacedFileCase::RelativeLink) {
            std::filesystem::create_symlink("../elsewhere/" + name, path_);
        }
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

  private:
    // Root may give a file to anyone, so the test gives it to someone else; other users show that a
    // group of theirs that is not their first one is kept.
    static constexpr unsigned kForeignId = 4242;

    static gid_t otherGroup() {
        if (geteuid() == 0) {
            return kForeignId;
        }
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
    bool isLink() const {
        return case_.shape == ReplacedFileCase::AbsoluteLink || case_.shape == ReplacedFileCase::RelativeLink;
    }

    ReplacedFileCase case_;
    std::filesystem::path root_;
    std::string path_;
    std::string target_;
    mode_t expectedMode_ = 0;
    uid_t expectedUid_ = 0;
    gid_t expectedGid_ = 0;
};
