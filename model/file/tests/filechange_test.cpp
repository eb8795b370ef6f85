/*
 * Tests for toFileInformation: a relative name is completed against the current directory when
 * SetFile runs, a name matching an existing file only in letter case resolves to the name as
 * stored, and the driver opens such a file by that name. Copying the full name into a buffer
 * throws std::out_of_range when the name and its terminator do not fit, and paths have no length
 * limit of their own.
 */
#include "model/file/filechange.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "model/file/tests/driver_testutil.h"

namespace fs = std::filesystem;

namespace {

class FileInformation : public DriverTest {};

// Runs a piece of code with another current directory.
class CurrentDir {
  public:
    // The destructor restores the previous directory even when a failed ASSERT leaves the scope
    // early.
    explicit CurrentDir(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

}  // namespace

TEST_F(FileInformation, CompletesRelativeNamesAndReadsTheDirectory) {
    writeBytes(path("DATA004B.ROL"), Bytes(1234, 7));
    toFileInformation fi;
    {
        CurrentDir here(dir_);
        // The full name is checked only after the old directory is back, showing it was completed
        // here.
        fi.SetFile("DATA004B.ROL");
    }
    EXPECT_EQ(fi.GetFullName(), path("DATA004B.ROL"));
    EXPECT_TRUE(fi.Exists());
    EXPECT_EQ(fi.Size(), 1234u);
    EXPECT_GT(fi.Time(), 0);

    fi.SetFile(path("missing.rol"));
    EXPECT_EQ(fi.GetFullName(), path("missing.rol")) << "a new file keeps its name";
    EXPECT_FALSE(fi.Exists());
    EXPECT_EQ(fi.Size(), 0u);
}

TEST_F(FileInformation, FindsTheFileWhateverTheCaseOfItsName) {
    writeBytes(path("data005b.rol"), Bytes(10, 1));
    toFileInformation fi;
    fi.SetFile(path("DATA005B.ROL"));
    EXPECT_TRUE(fi.Exists());
    EXPECT_EQ(fi.GetFullName(), path("data005b.rol")) << "the name as stored";

    // The driver opens it by that name.
    ASSERT_EQ(CreateCompetition(path("Data006B.rol"), "", "", "", "Mixed case", 6, 0, 0), 0);
    fi.SetFile(path("DATA006B.ROL"));
    tsKda kda;
    EXPECT_EQ(LoadCompetition(&fi, nullptr, &kda, nullptr), 0);
    EXPECT_STREQ(kda.CompetitionName, "Mixed case");
}

TEST_F(FileInformation, CopiesTheFullNameIntoABufferThatFits) {
    toFileInformation fi;
    fi.SetFile("/tmp/x.rol");
    // 10 characters plus the terminator.
    char exact[11];
    fi.GetFullName(exact, sizeof exact);
    EXPECT_STREQ(exact, "/tmp/x.rol");
    char small[10];
    // One byte short: no room for the terminator.
    EXPECT_THROW(fi.GetFullName(small, sizeof small), std::out_of_range);

    // No limit of its own on the length of a path.
    const std::string longName = "/tmp/" + std::string(300, 'n') + "/DATA000B.ROL";
    fi.SetFile(longName);
    EXPECT_EQ(fi.GetFullName(), longName);
}
