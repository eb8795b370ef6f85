/*
 * Tests the folder helpers: GetDataDirectory puts roller under the documents folder, taken from
 * XDG_DOCUMENTS_DIR, else from user-dirs.dirs under XDG_CONFIG_HOME with $HOME expanded, else
 * $HOME/Documents. makeDirectoryPath creates each missing level and returns 0, or 1 when a file is
 * in the way. The fixture points HOME and XDG_CONFIG_HOME into a scratch folder and restores the
 * saved variables afterwards.
 */
#include "platform/sys/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A scratch folder and a clean environment for the folder look-ups.
class Folders : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pid keeps parallel runs apart, and remove_all clears what an interrupted run left.
        root_ = fs::temp_directory_path() / ("scorvane_folders_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        saveEnv("HOME");
        saveEnv("XDG_DOCUMENTS_DIR");
        saveEnv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DOCUMENTS_DIR");
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        fs::remove_all(root_);
    }
    void saveEnv(const char* name) {
        const char* value = std::getenv(name);
        // An unset variable is kept as nullopt, so TearDown unsets it rather than setting it
        // empty.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(Folders, DataDirectoryFromEachSource) {
    // Nothing configured: $HOME/Documents.
    EXPECT_EQ(GetDataDirectory(), (root_ / "home/Documents/roller").string());

    // user-dirs.dirs with $HOME.
    fs::create_directories(root_ / "config");
    // Only the XDG_DOCUMENTS_DIR line counts; its $HOME becomes the HOME set above, giving
    // home/Dokumente.
    std::ofstream(root_ / "config/user-dirs.dirs")
        << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    EXPECT_EQ(GetDataDirectory(), (root_ / "home/Dokumente/roller").string());

    // The environment wins; one trailing slash is dropped.
    ::setenv("XDG_DOCUMENTS_DIR", "/srv/docs/", 1);
    EXPECT_EQ(GetDataDirectory(), "/srv/docs/roller");
}

TEST_F(Folders, MakeDirectoryPathCreatesEveryLevel) {
    const fs::path target = root_ / "a" / "b";
    // Trailing slashes are accepted and still make both levels.
    EXPECT_EQ(makeDirectoryPath(target.string() + "//"), 0);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(makeDirectoryPath(target.string()), 0);  // already there: fine
    EXPECT_EQ(makeDirectoryPath("/"), 0);              // the root alone creates nothing
}

TEST_F(Folders, MakeDirectoryPathFailsOnAFileInTheWay) {
    std::ofstream(root_ / "file") << "x";
    // A file fails both as the target itself and as a level above it, and nothing below it is
    // made.
    EXPECT_EQ(makeDirectoryPath((root_ / "file").string()), 1);
    EXPECT_EQ(makeDirectoryPath((root_ / "file" / "below").string()), 1);
    EXPECT_FALSE(fs::exists(root_ / "file" / "below"));
}

TEST(ProgramFolder, IsTheFolderOfThisTest) {
    const std::string folder = GetProgramFolder();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::path(GetProgramPath()).parent_path().string(), folder);
}

TEST(FolderOfPath, TheFolderPartWithoutItsSlash) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/home/op/roller/DATA001B.ROL", "/home/op/roller"},
        {"roller/DATA001B.ROL", "roller"},
        {"DATA001B.ROL", "."},
        {"/DATA001B.ROL", "/"},
    };
    // A bare name gives "." and a name directly under the root keeps "/".
    for (const auto& test : cases) {
        EXPECT_EQ(FolderOfPath(test.path), test.folder) << test.path;
    }
}
