/*
 * Tests that a save either writes the whole file or reports why it could not, leaving what was on
 * disk as it was. TempFolder supplies paths and lists what a save leaves behind, and FileSizeLimit
 * makes a write fail part way through, as a full disk would.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/xls/tests/tempfolder.h"
#include "platform/xls/workbook.h"

namespace {

// Reads the whole file as raw bytes, so two saves can be compared byte for byte; a file that
// cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the runtime_error message, or "(saved)" when save returned, so EXPECT_EQ shows either
// outcome on a mismatch.
std::string saveError(const xls::Workbook& book, const std::string& path) {
    try {
        book.save(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(saved)";
}

// Lowers the largest file this process may write, as a full disk would stop it; writing past the
// limit then fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    // Only the soft limit changes and the hard limit stays, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

xls::Workbook bookOfRows(std::uint32_t rows) {
    xls::Workbook book;
    xls::Worksheet& sheet = book.addSheet(u"Order");
    for (std::uint32_t row = 0; row < rows; ++row) {
        sheet.setString(row, 0, u"Skater");
        sheet.setInteger(row, 1, static_cast<std::int32_t>(row));
    }
    return book;
}

}  // namespace

TEST(WorkbookSave, IntoAMissingFolderFailsAndLeavesNothing) {
    TempFolder folder;
    const std::string path = folder.file("missing/Diplomes.xls");
    EXPECT_EQ(saveError(bookOfRows(3), path), "Cannot save \"" + path + "\": No such file or directory");
    EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

TEST(WorkbookSave, AFailedWriteKeepsTheEarlierFile) {
    TempFolder folder;
    const std::string path = folder.file("Result.xls");
    bookOfRows(3).save(path);
    const std::string earlier = contents(path);
    ASSERT_GE(earlier.size(), 4096u);

    const xls::Workbook bigger = bookOfRows(2000);
    {
        // The limit is 512 bytes above the earlier file, which the test expects the 2000-row book
        // to exceed; the block ends before the checks, so the limit is lifted again.
        FileSizeLimit limit(earlier.size() + 512);
        EXPECT_EQ(saveError(bigger, path), "Cannot save \"" + path + "\": File too large");
    }
    EXPECT_EQ(contents(path), earlier);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Result.xls"}) << "a temporary file was left";

    bigger.save(path);
    EXPECT_GT(contents(path).size(), earlier.size());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Result.xls"});
}
