// Files named like competitions that are none: FIFOs and devices, files larger than any competition,
// and images for which there is no memory. Each is refused at once with a status and its reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "model/file/driver.h"
#include "model/file/driver_layout.h"
#include "model/file/imagebuffer.h"
#include "model/file/tests/driver_testutil.h"

namespace {

using namespace std::chrono_literals;

// A driver call's status and the reason the thread told for it.
struct Outcome {
    int status = -1;
    std::string reason;
};

// Runs call on a thread of its own and waits for it until a deadline. A call still waiting then (on a
// FIFO that nobody writes) is set free by a writer that comes and goes, so that a regression fails
// the test instead of hanging it.
Outcome finishedInTime(const std::function<int()>& call, const std::string& fifo, bool* inTime) {
    std::packaged_task<Outcome()> task([&call] {
        Outcome outcome;
        outcome.status = call();
        outcome.reason = DriverFailureReason();
        return outcome;
    });
    std::future<Outcome> result = task.get_future();
    std::thread worker(std::move(task));
    *inTime = result.wait_for(10s) == std::future_status::ready;
    if (!*inTime) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    worker.join();
    return result.get();
}

class OddFiles : public CompetitionFileTest {};

// A FIFO or a device node named like a competition is neither waited on nor read, by a load, by the
// look at a header that lists a folder, or by a load of a result.
TEST_F(OddFiles, AFifoOrADeviceIsRefusedAtOnce) {
    struct Node {
        const char* what;
        std::function<int(const std::string&)> make;
    };
    const Node nodes[] = {
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600); }},
        {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)); }},
    };
    CompetitionMemory mem;
    createAndLoad(mem);
    const tsToc toc = *mem.toc;
    for (const Node& node : nodes) {
        SCOPED_TRACE(node.what);
        const std::string file = path("DATA009B.ROL");
        std::filesystem::remove(file);
        if (node.make(file) != 0) {
            if (::geteuid() != 0) {
                GTEST_SKIP() << "needs root to make a device node";
            }
            FAIL() << "cannot make the " << node.what << ": " << std::strerror(errno);
        }
        const toFileInformation fi = infoOf(file);
        const std::pair<const char*, std::function<int()>> calls[] = {
            {"load", [&] { return CompetitionMemory().load(fi); }},
            {"header look",
             [&] {
                 char name[64];
                 char champ[256];
                 return ReadHeaderStrings(file, champ, sizeof champ, nullptr, 0, nullptr, 0, name,
                                          sizeof name, nullptr);
             }},
            {"competition name", [&] { return ReadCompetitionName(file, nullptr, 0, nullptr); }},
            {"result",
             [&] {
                 tsToc copy = toc;
                 auto result = std::make_unique<Erg>();
                 return LoadResultBlock(&fi, &copy, 1, result.get(), nullptr);
             }},
        };
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            bool inTime = false;
            const Outcome outcome = finishedInTime(call, file, &inTime);
            EXPECT_TRUE(inTime) << "waited on the " << node.what;
            EXPECT_EQ(outcome.status, ROLDRV_OPEN_FAILED);
            EXPECT_EQ(outcome.reason, "not a regular file");
        }
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "the node stays what it was";
    }
}

// A file larger than a competition can be is refused before a byte of it is read (a sparse one costs
// nothing to make), and the thread keeps no memory for it; one of exactly the largest size is read
// and judged by its contents.
TEST_F(OddFiles, AFileLargerThanAnyCompetitionIsRefusedUnread) {
    struct Case {
        uint64_t size;
        int status;
        const char* reason;
        int headerStatus;
    };
    const char* const tooLarge = "not a competition file (too large)";
    const Case cases[] = {
        {3ull << 30, ROLDRV_BAD_FORMAT, tooLarge, ROLDRV_BAD_FORMAT},
        {layout::MAX_FILE_SIZE + 1, ROLDRV_BAD_FORMAT, tooLarge, ROLDRV_BAD_FORMAT},
        // Zeros: no competition by its contents, while a header of zeros is one of the first files.
        {layout::MAX_FILE_SIZE, ROLDRV_BAD_FORMAT, "", ROLDRV_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string file = path("DATA009B.ROL");
        std::filesystem::remove(file);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.size)), 0);
        ::close(fd);
        const toFileInformation fi = infoOf(file);
        size_t spare = SIZE_MAX;
        bool inTime = false;
        const Outcome outcome = finishedInTime(
            [&] {
                const int status = CompetitionMemory().load(fi);
                spare = LargestSpareOfThisThread();
                return status;
            },
            file, &inTime);
        EXPECT_TRUE(inTime);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_LE(spare, layout::MAX_FILE_SIZE);
        EXPECT_EQ(ReadCompetitionName(file, nullptr, 0, nullptr), c.headerStatus);
    }
}

// Space is never freed in a competition file: one that grew a competitor at a time, with every result
// saved at each step, holds more than 96 competitors and every result laid out once, and still loads.
TEST_F(OddFiles, AFileGrownOneCompetitorAtATimeStillLoads) {
    CompetitionMemory mem;
    const std::string file = createAndLoad(mem);
    const toFileInformation fi = infoOf(file);
    fillKda(*mem.kda);
    auto result = std::make_unique<Erg>();
    auto tov = std::make_unique<Tov>();
    {
        FileReplacement replacement(&fi, mem.toc.get());  // one write of the whole history
        for (int count = 1; count <= TMaxTene; count++) {
            fillCompetitor(mem.tene[count - 1], count);
            mem.kda->CompetitorCount = static_cast<int16>(count);
            ASSERT_EQ(mem.save(fi), ROLDRV_OK) << count;
            for (int resultNo = 1; resultNo <= TOC_CALC_MAX; resultNo++) {
                fillResult(*result, *tov, resultNo, count);
                ASSERT_EQ(SaveResultBlock(&fi, mem.toc.get(), resultNo, result.get(), tov.get()), ROLDRV_OK);
            }
        }
        ASSERT_EQ(replacement.commit(), ROLDRV_OK);
    }
    using namespace layout;
    const size_t laidOutOnce = BH_SIZE + TOC_SIZE + EH_SIZE + PART_COUNT * ORDER_SIZE + MAX_SLOTS * TCX_SIZE +
                               TOC_CALC_MAX * (resultBlockSize(MAX_SLOTS) + tovBlockSize(MAX_SLOTS));
    EXPECT_GT(readBytes(file).size(), laidOutOnce);
    CompetitionMemory back;
    ASSERT_EQ(back.load(fi), ROLDRV_OK);
    EXPECT_EQ(back.kda->CompetitorCount, TMaxTene);
    ASSERT_EQ(LoadResultBlock(&fi, back.toc.get(), TOC_CALC_MAX, result.get(), tov.get()), ROLDRV_OK);
    EXPECT_EQ(result->AnzGewLf, TMaxTene - 1);
}

// Images beyond this many bytes cannot be had on this thread while the object lives.
class ImageMemoryLimit {
  public:
    explicit ImageMemoryLimit(size_t bytes) : before_(LimitImageMemoryForTesting(bytes)) {}
    ~ImageMemoryLimit() { LimitImageMemoryForTesting(before_); }
    ImageMemoryLimit(const ImageMemoryLimit&) = delete;
    ImageMemoryLimit& operator=(const ImageMemoryLimit&) = delete;

  private:
    size_t before_;
};

// No memory for a file's image is a failed status with the system's reason, never an exception; a
// failed load leaves nothing loaded and a failed save leaves the file and the TOC as they were.
TEST_F(OddFiles, NoMemoryForAnImageIsAStatus) {
    CompetitionMemory mem;
    const std::string file = savedCompetition(mem, 10);
    const toFileInformation fi = infoOf(file);
    const Bytes before = readBytes(file);
    const tsToc tocBefore = *mem.toc;
    struct Case {
        const char* what;
        size_t limit;
        std::function<int()> call;
        int status;
    };
    CompetitionMemory back;
    const Case cases[] = {
        {"load", before.size() - 1,
         [&] {
             fillKda(*back.kda);
             return back.load(fi);
         },
         ROLDRV_SHORT_READ},
        {"header look", 100, [&] { return ReadCompetitionName(file, nullptr, 0, nullptr); },
         ROLDRV_SHORT_READ},
        {"save that grows the file", before.size(),
         [&] {
             mem.kda->CompetitorCount = TMaxTene;
             for (int i = 10; i < TMaxTene; i++) {
                 fillCompetitor(mem.tene[i], i + 1);
             }
             return mem.save(fi);
         },
         ROLDRV_SHORT_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        {
            ImageMemoryLimit limit(c.limit);
            EXPECT_NO_THROW(status = c.call());
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(DriverFailureReason(), "Cannot allocate memory");
        EXPECT_TRUE(readBytes(file) == before);
    }
    EXPECT_TRUE(isZero(back.kda.get(), sizeof(tsKda))) << "nothing left half loaded";
    EXPECT_EQ(std::memcmp(mem.toc.get(), &tocBefore, sizeof tocBefore), 0);
    EXPECT_EQ(mem.save(fi), ROLDRV_OK) << "with memory again the same save succeeds";
}

// A thread keeps the memory of an image as a spare only up to the largest competition file.
TEST(ImageSpares, NeverMoreThanTheLargestCompetitionFile) {
    for (const size_t size : {layout::MAX_FILE_SIZE, layout::MAX_FILE_SIZE + 1}) {
        SCOPED_TRACE(size);
        size_t kept = SIZE_MAX;
        std::thread([&] {
            {
                ImageBuffer image;
                if (!ResizeImage(image.bytes(), size)) {
                    return;
                }
            }
            kept = LargestSpareOfThisThread();
        }).join();
        EXPECT_EQ(kept, size <= layout::MAX_FILE_SIZE ? size : 0);
    }
}

}  // namespace
