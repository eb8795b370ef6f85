/*
 * Tests LocateFile, which turns a file name into a path to a regular file, matching names without
 * regard to case and giving back the name as its folder lists it. The program folder is always
 * looked at; ROLLER_HOME, the roller folder under XDG_DOCUMENTS_DIR and the PATH folders are
 * looked at only when search is set. LooksInItsOrder shows the order: current folder, ROLLER_HOME,
 * data folder, program folder, then PATH. With no match the name comes back as asked and found is
 * false. The fixture builds a temporary tree, points the environment at it and moves into its cwd
 * folder; TearDown undoes all of it.
 */
#include "platform/sys/datafiles.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/sys/debug.h"
#include "platform/sys/folders.h"
#include "platform/sys/testing/tracecapture.h"

namespace fs = std::filesystem;

namespace {

// A scratch tree: the current folder, a ROLLER_HOME folder and a PATH folder, all temporary. The
// environment and the current folder are put back afterwards.
class LocateFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in this array with the folder it made, so it must be a
        // writable array and afterwards holds the real name.
        char pattern[] = "/tmp/locatefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        for (const char* folder : {"cwd", "home", "bin", "bin2", "docs", "docs/roller"}) {
            fs::create_directory(root_ / folder);
        }
        // Taken before moving into the scratch tree, so TearDown can step out of it before
        // deleting it.
        saved_cwd_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        // Each variable is saved before the three lines below change it.
        save("ROLLER_HOME", saved_home_);
        save("PATH", saved_path_);
        save("XDG_DOCUMENTS_DIR", saved_docs_);
        ::unsetenv("ROLLER_HOME");
        ::setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        ::setenv("PATH", ((root_ / "bin").string() + ":" + (root_ / "bin2").string()).c_str(), 1);
        // A name only this test uses, so that a file put into the program folder meets no other.
        unique_ = "locate-" + std::to_string(::getpid()) + ".ini";
    }
    void TearDown() override {
        fs::current_path(saved_cwd_);
        restore("ROLLER_HOME", saved_home_);
        restore("PATH", saved_path_);
        restore("XDG_DOCUMENTS_DIR", saved_docs_);
        // The program-folder file lies outside root_, so remove_all would not reach it.
        if (!program_file_.empty()) {
            fs::remove(program_file_);
        }
        fs::remove_all(root_);
    }

    void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    void setHome(const std::string& value) { ::setenv("ROLLER_HOME", value.c_str(), 1); }
    // Puts the file next to the test program (the program folder).
    std::string touchInProgramFolder() {
        // The program folder outlives the test and may be shared with other runs, so the pid-based
        // name keeps this file apart.
        program_file_ = fs::path(GetProgramFolder()) / unique_;
        touch(program_file_);
        return program_file_.string();
    }

    static std::string locate(const std::string& name, bool search, bool* found) {
        return LocateFile(name, search, found);
    }

    std::string program_file() const { return program_file_.string(); }

    fs::path root_;
    std::string unique_;

  private:
    // An unset variable leaves slot empty, and restore then unsets it again instead of setting it
    // to an empty string.
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) {
            slot = value;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    fs::path saved_cwd_;
    fs::path program_file_;
    std::optional<std::string> saved_home_;
    std::optional<std::string> saved_path_;
    std::optional<std::string> saved_docs_;
};

}  // namespace

TEST_F(LocateFileTest, CurrentFolderGivesTheNameAsListed) {
    touch(root_ / "cwd" / "ROLLER.INI");
    touch(root_ / "cwd" / "rolabbrv.xml");
    bool found = false;
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_TRUE(found);
    // Asked as ROLABBRV.XML, the folder lists rolabbrv.xml, and that listed spelling is what comes
    // back.
    EXPECT_EQ(locate("ROLABBRV.XML", false, &found), "rolabbrv.xml");
    EXPECT_TRUE(found);
    // With search set, the current folder still comes first.
    EXPECT_EQ(locate("Roller.Ini", true, &found), "ROLLER.INI");
}

TEST_F(LocateFileTest, AnExactNameWinsOverOneInAnotherCase) {
    touch(root_ / "cwd" / "roller.ini");
    touch(root_ / "cwd" / "ROLLER.INI");
    touch(root_ / "cwd" / "Roller.ini");
    EXPECT_EQ(locate("ROLLER.INI", false, nullptr), "ROLLER.INI");
    // No name matches ROLLER.ini exactly; among the three spellings ROLLER.INI sorts lowest, since
    // 'O' is below 'o' in ASCII.
    EXPECT_EQ(locate("ROLLER.ini", false, nullptr), "ROLLER.INI");  // first in byte order
}

TEST_F(LocateFileTest, FoldersAndOtherFilesAreNoMatch) {
    fs::create_directory(root_ / "cwd" / "ROLLER.INI");
    bool found = true;
    // A folder with the name does not count: the name comes back as asked and found is reset to
    // false.
    EXPECT_EQ(locate("ROLLER.INI", true, &found), "ROLLER.INI");
    EXPECT_FALSE(found);
}

TEST_F(LocateFileTest, RollerHomeOnlyWhenSearching) {
    touch(root_ / "home" / "ROLLER.INI");
    const std::string home = (root_ / "home").string();
    bool found = false;
    // With and without a trailing slash, exactly one slash joins the home and the name.
    for (const std::string& value : {home, home + "/"}) {
        setHome(value);
        EXPECT_EQ(locate("ROLLER.INI", true, &found), home + "/ROLLER.INI");
        EXPECT_TRUE(found);
        EXPECT_EQ(locate("roller.ini", true, &found), home + "/ROLLER.INI");
    }
    // Without search ROLLER_HOME is ignored, so nothing matches.
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_FALSE(found);
}

TEST_F(LocateFileTest, ProgramFolderAlsoWithoutSearching) {
    const std::string path = touchInProgramFolder();
    bool found = false;
    EXPECT_EQ(locate(unique_, false, &found), path);
    EXPECT_TRUE(found);
    EXPECT_EQ(locate(unique_, true, &found), path);
    EXPECT_TRUE(found);
}

TEST_F(LocateFileTest, PathOnlyWhenSearching) {
    touch(root_ / "bin2" / "ROLLER.INI");
    bool found = false;
    EXPECT_EQ(locate("ROLLER.INI", true, &found), (root_ / "bin2" / "ROLLER.INI").string());
    EXPECT_TRUE(found);
    EXPECT_EQ(locate("ROLLER.INI", false, &found), "ROLLER.INI");
    EXPECT_FALSE(found);

    touch(root_ / "bin" / "roller.ini");  // an earlier PATH folder wins, whatever the case
    EXPECT_EQ(locate("ROLLER.INI", true, &found), (root_ / "bin" / "roller.ini").string());
}

TEST_F(LocateFileTest, DataFolderOnlyWhenSearching) {
    touch(root_ / "docs" / "roller" / "RolAbbrv.xml");
    bool found = false;
    // The data folder is also matched without regard to case and gives back the listed
    // RolAbbrv.xml.
    EXPECT_EQ(locate("ROLABBRV.XML", true, &found), (root_ / "docs" / "roller" / "RolAbbrv.xml").string());
    EXPECT_TRUE(found);
    EXPECT_EQ(locate("ROLABBRV.XML", false, &found), "ROLABBRV.XML");
    EXPECT_FALSE(found);
}

// Each step adds the name in a place that ranks higher, and the result moves to it.
TEST_F(LocateFileTest, LooksInItsOrder) {
    const std::string name = unique_;
    touch(root_ / "bin" / name);
    touchInProgramFolder();
    EXPECT_EQ(locate(name, true, nullptr), program_file());
    touch(root_ / "docs" / "roller" / name);
    EXPECT_EQ(locate(name, true, nullptr), (root_ / "docs" / "roller" / name).string());
    touch(root_ / "home" / name);
    setHome((root_ / "home").string());
    EXPECT_EQ(locate(name, true, nullptr), (root_ / "home" / name).string());
    touch(root_ / "cwd" / name);
    EXPECT_EQ(locate(name, true, nullptr), name);
}

TEST_F(LocateFileTest, TracesTheResult) {
    TraceCapture trace;
    locate("NOTHERE.INI", true, nullptr);
    // 24 is the length of "LocateFile: NOTHERE.INI\n" (12 + 11 + 1); only this first line is
    // checked.
    EXPECT_EQ(trace.text().substr(0, 24), "LocateFile: NOTHERE.INI\n");
}
