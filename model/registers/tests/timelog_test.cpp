#include "model/registers/timelog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "model/registers/tests/timelog_fixture.h"
#include "platform/save/filelock.h"
#include "platform/save/linkrule.h"
#include "platform/save/testing/plantedlink.h"
#include "platform/sys/fileio.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/asuser.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/sys/testing/tracecapture.h"

namespace {

TEST(TimeLogLine, ExactFieldsOnOneLine) {
    struct tm utc {};
    utc.tm_year = 2024 - 1900;
    utc.tm_mon = 2;
    utc.tm_mday = 9;
    utc.tm_hour = 7;
    utc.tm_min = 5;
    utc.tm_sec = 3;
    struct Case {
        const char* what;
        const char* championship;
        const char* competitor;
        const char* fields;  // the line from the championship to the competitor
    };
    const Case cases[] = {
        {"a double quote is doubled", "Open \"Cup\"", "12",
         "\"Open \"\"Cup\"\"\";\"Men\";\"Short Programme\";\"5\";\"Short\";\"12\""},
        // A name pasted with its line break must not split the entry in two.
        {"CR, LF, TAB and every other control byte are blanks", "Open\tCup\x01\x1f", "\"Anna\r\nMaria\"",
         "\"Open Cup  \";\"Men\";\"Short Programme\";\"5\";\"Short\";\"\"\"Anna  Maria\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formatTimeLogLine(utc, "/c/roller.tlg", c.championship, "Men", "Short Programme", "5",
                                    "Short", c.competitor, 5),
                  std::string("\"2024/03/09\";\"07:05:03\";\"/c/roller.tlg\";") + c.fields + ";\"5\"\n");
    }
}

using TimeLogFile = TimeLogFolder;

TEST_F(TimeLogFile, UnwritableLogIsReportedAndTheCallerGoesOn) {
    RecordingNotifier notifier;
    const std::string log = folder_.file("no-such-folder/roller.tlg");
    writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "1", 3);
    const auto messages = notifier.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Fehler");
    EXPECT_EQ(messages[0].text, "Can't write to roller.tlg!");
}

TEST_F(TimeLogFile, ALineCutShortByAFullDiskIsTakenBackOff) {
    const std::string log = folder_.file("roller.tlg");
    writeTimeLogLine(log.c_str(), "C", "M", "Short Programme", "5", "Short", "1", 5);
    const std::string before = readAll(log);
    ASSERT_FALSE(before.empty());
    RecordingNotifier notifier;
    const std::string longCompetitor(400, 'c');
    {
        FileSizeLimit fullDisk(before.size() + 100);  // the next line stops inside its fields
        writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", longCompetitor.c_str(), 5);
    }
    EXPECT_EQ(readAll(log), before);
    const auto messages = notifier.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Fehler");
    EXPECT_EQ(messages[0].text, "Can't write to roller.tlg!");

    writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "2", 5);
    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"Long Programme\";\"7\";\"Long\";\"2\";\"5\""), std::string::npos) << lines[1];
}

// Another program logs into the same folder while this one's disk is full: this one's lines fail
// (first cut short, then with nothing written), and taking them back off must never take the other
// program's lines with them.
TEST_F(TimeLogFile, ACutLineNeverTakesAnotherProcesssLine) {
    const std::string log = folder_.file("roller.tlg");
    writeTimeLogLine(log.c_str(), "C", "M", "Short Programme", "5", "Short", "first", 5);
    const size_t firstLength = readAll(log).size();
    RecordingNotifier notifier;
    constexpr int kOtherLines = 2000;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        char go = 0;
        if (::read(start[0], &go, 1) != 1) {
            _exit(2);
        }
        for (int i = 1; i <= kOtherLines; ++i) {
            const std::string competitor = "other " + std::to_string(i);
            writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", competitor.c_str(), 5);
        }
        _exit(notifier.messages().empty() ? 0 : 3);
    }
    int status = 0;
    {
        // Room for part of one line of this process, and not for a line once the other has added two.
        FileSizeLimit fullDisk(firstLength + 100);
        const std::string longCompetitor(400, 'c');
        ASSERT_EQ(::write(start[1], "g", 1), 1);
        do {
            writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", longCompetitor.c_str(), 5);
        } while (::waitpid(other, &status, WNOHANG) == 0);
    }
    ::close(start[0]);
    ::close(start[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process was told a line failed";
    EXPECT_FALSE(notifier.messages().empty());

    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 1u + kOtherLines);
    EXPECT_NE(lines[0].find("\"Short\";\"first\";\"5\""), std::string::npos) << lines[0];
    for (int i = 1; i <= kOtherLines; ++i) {
        const std::string tail =
            "\"Long Programme\";\"7\";\"Long\";\"other " + std::to_string(i) + "\";\"5\"";
        EXPECT_TRUE(lines[i].ends_with(tail)) << lines[i];
        EXPECT_EQ(lines[i].find("ccc"), std::string::npos) << lines[i];
    }
    EXPECT_TRUE(readAll(log).ends_with("\n"));
}

TEST_F(TimeLogFile, LinesOfSeveralThreadsNeverMix) {
    const std::string log = folder_.file("roller.tlg");
    const std::string longName(3000, 'n');  // several pipe buffers' worth would expose split writes
    constexpr int kThreads = 4;
    constexpr int kLines = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string competitor = std::to_string(t);
            for (int i = 0; i < kLines; ++i) {
                writeTimeLogLine(log.c_str(), longName.c_str(), "Comp", "Part", "1", "Elem",
                                 competitor.c_str(), t);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    // Every line whole: the stamp, then exactly the fields of one writer.
    std::vector<int> perThread(kThreads);
    for (const std::string& line : lines) {
        const std::string stamp = "\"2000/01/01\";\"00:00:00\";";
        ASSERT_GT(line.size(), stamp.size());
        const std::string fields = line.substr(stamp.size());
        const char t = line.back() == '"' ? line[line.size() - 2] : '?';
        EXPECT_EQ(fields, "\"" + log + "\";\"" + longName + "\";\"Comp\";\"Part\";\"1\";\"Elem\";\"" +
                              std::string(1, t) + "\";\"" + std::string(1, t) + "\"");
        if (t >= '0' && t < '0' + kThreads) {
            ++perThread[t - '0'];
        }
    }
    for (int count : perThread) {
        EXPECT_EQ(count, kLines);
    }
}

// A name with line breaks still makes one entry of ten fields in the log.
TEST_F(TimeLogFile, ANameWithLineBreaksIsOneEntry) {
    const std::string log = folder_.file("roller.tlg");
    writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "Anna\r\nMaria\tB", 5);
    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("\"C\";\"M\";\"Long Programme\";\"7\";\"Long\";\"Anna  Maria B\";\"5\""))
        << lines[0];
}

// What stands at the log's name when a line is written, and how long it may take: the write returns
// within the deadline. A FIFO's open that waits for a reader is let go by one, so that a fault fails
// the test instead of hanging it.
void writeWithin(const std::string& log) {
    auto writing = std::async(std::launch::async, [&] {
        writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "1", 5);
    });
    if (writing.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the time log waited on " << log;
        const int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
        writing.get();
        ::close(reader);
    }
}

// Anyone who may create names in the folder may put a FIFO or a folder where the log goes: the line is
// refused at once, reported as any other, and why is traced.
TEST_F(TimeLogFile, AFifoOrAFolderAtTheLogsNameIsRefusedAtOnce) {
    const std::string fifo = folder_.file("fifo/roller.tlg");
    const std::string folder = folder_.file("folder/roller.tlg");
    ASSERT_EQ(::mkdir(folder_.file("fifo").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::mkdir(folder_.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (const std::string& log : {fifo, folder}) {
        SCOPED_TRACE(log);
        RecordingNotifier notifier;
        TraceCapture trace;
        writeWithin(log);
        ASSERT_EQ(notifier.messages().size(), 1u);
        EXPECT_EQ(notifier.messages()[0].text, "Can't write to roller.tlg!");
        EXPECT_NE(trace.text().find("cannot open " + log + ": not a regular file"), std::string::npos)
            << trace.text();
    }
}

// Anyone who may read the log may hold its lock (flock -s roller.tlg sleep 1000): the line is given up
// after the bound every file lock has, the log unchanged, and the marks that wrote it are not held up.
TEST_F(TimeLogFile, AReaderThatNeverLetsGoOfTheLogCostsTheLineNotAHang) {
    const std::string log = folder_.file("roller.tlg");
    std::ofstream(log) << "earlier\n";
    const int reader = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::flock(reader, LOCK_SH), 0);
    SetLockWaitBound(std::chrono::milliseconds(200));
    RecordingNotifier notifier;
    TraceCapture trace;
    auto writing = std::async(std::launch::async, [&] {
        writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "1", 5);
    });
    if (writing.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the time log waited for the reader's lock";
    }
    ::close(reader);  // lets a writer that waits go, so a fault fails here instead of hanging
    writing.get();
    SetLockWaitBound(std::chrono::milliseconds(0));
    ASSERT_EQ(notifier.messages().size(), 1u);
    EXPECT_EQ(notifier.messages()[0].text, "Can't write to roller.tlg!");
    EXPECT_NE(trace.text().find("the log cannot be locked (another program holds it)"), std::string::npos)
        << trace.text();
    EXPECT_EQ(readAll(log), "earlier\n");
}

// In a sticky folder of a group, another operator links roller.tlg to a file of this operator: no line
// reaches that file. A link of the operator's own is followed as before.
TEST_F(TimeLogFile, APlantedLinkIsNotFollowedAndAnOrdinaryOneIs) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two other users";
    }
    constexpr gid_t kStaff = 4300;
    constexpr uid_t kOperator = kOtherUserId;
    constexpr uid_t kOtherOperator = kOtherUserId + 1;
    struct Case {
        const char* what;
        uid_t linkOwner;
        bool followed;
    };
    for (const Case& c : {Case{"another operator's link", kOtherOperator, false},
                          Case{"the operator's own link", kOperator, true}}) {
        SCOPED_TRACE(c.what);
        TempFolder root;
        const auto [notes, log] = PlantLink(root.path(), 03775, kOperator, c.linkOwner, kStaff, "roller.tlg",
                                            "the operator's notes\n");

        const std::string answer = AnswerAsUser(kOperator, {kStaff}, [&] {
            RecordingNotifier notifier;
            TraceCapture trace;
            writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", "1", 5);
            std::string told;
            for (const auto& message : notifier.messages()) {
                told += message.text + "\n";
            }
            return told + trace.text();
        });
        const std::vector<std::string> lines = readLines(notes);
        if (c.followed) {
            EXPECT_EQ(answer, "");
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_TRUE(lines[1].ends_with("\"Long\";\"1\";\"5\"")) << lines[1];
        } else {
            EXPECT_EQ(answer, "Can't write to roller.tlg!\nwriteTimeLogLine: cannot open " + log +
                                  ": a link of another user in a sticky folder, not followed (Permission "
                                  "denied)\n");
            EXPECT_EQ(readAll(notes), "the operator's notes\n");
        }
        EXPECT_TRUE(std::filesystem::is_symlink(log));
    }
}

// Two operators, each in a group of his own and both in the group that owns a shared folder whose new
// files take its group, log marks in turn with the usual umask 002: each appends to the log the other
// made, and every line stays.
TEST_F(TimeLogFile, TwoOperatorsOfASharedGroupFolderBothAppend) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two other users";
    }
    constexpr gid_t kStaff = 4300;
    constexpr uid_t kOperators[] = {kOtherUserId, kOtherUserId + 1};
    const std::string shared = folder_.file("shared");
    ASSERT_EQ(::chmod(folder_.path().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chown(shared.c_str(), 0, kStaff), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    const std::string log = shared + "/roller.tlg";

    for (int turn = 0; turn < 4; ++turn) {
        const uid_t operatorId = kOperators[turn % 2];
        const std::string competitor = "turn " + std::to_string(turn);
        const std::string answer = AnswerAsUser(operatorId, {kStaff}, [&] {
            ::umask(002);
            RecordingNotifier notifier;
            writeTimeLogLine(log.c_str(), "C", "M", "Long Programme", "7", "Long", competitor.c_str(), 5);
            std::string told;
            for (const auto& message : notifier.messages()) {
                told += message.text + "\n";
            }
            return told;
        });
        EXPECT_EQ(answer, "") << "operator " << operatorId << ", " << competitor;
    }

    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 4u);
    for (int turn = 0; turn < 4; ++turn) {
        EXPECT_TRUE(lines[turn].ends_with("\"turn " + std::to_string(turn) + "\";\"5\"")) << lines[turn];
    }
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOperators[0]);
    EXPECT_EQ(st.st_gid, kStaff);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A lock call that fails with lockError, as flock answers on a file system without locks.
int lockError = 0;
int failingLock(int, int) {
    errno = lockError;
    return -1;
}

class TimeLogLock : public TimeLogFolder {
  protected:
    void SetUp() override {
        TimeLogFolder::SetUp();
        before_ = SetTimeLogLockForTesting(failingLock);
    }
    void TearDown() override { SetTimeLogLockForTesting(before_); }

    TimeLogLockCall before_ = nullptr;
};

// A file system that takes no lock still gets every line, and the missing lock is traced; a lock that
// fails for another reason still loses the line with the message, as before.
TEST_F(TimeLogLock, AFileSystemWithoutLocksStillKeepsEveryLine) {
    struct Case {
        int error;
        bool kept;
    };
    for (const Case& c : {Case{ENOLCK, true}, Case{EOPNOTSUPP, true}, Case{EINVAL, true}, Case{EIO, false}}) {
        SCOPED_TRACE(std::strerror(c.error));
        lockError = c.error;
        const std::string log = folder_.file("roller-" + std::to_string(c.error) + ".tlg");
        RecordingNotifier notifier;
        TraceCapture trace;
        for (const char* competitor : {"1", "2", "3"}) {
            writeTimeLogLine(log.c_str(), "C", "M", "Short Programme", "5", "Short", competitor, 5);
        }
        const std::vector<std::string> lines = readLines(log);
        if (c.kept) {
            ASSERT_EQ(lines.size(), 3u);
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].ends_with("\"Short\";\"" + std::to_string(i + 1) + "\";\"5\""))
                    << lines[i];
            }
            EXPECT_TRUE(notifier.messages().empty());
            EXPECT_NE(trace.text().find(std::string("the log cannot be locked (") + std::strerror(c.error)),
                      std::string::npos)
                << trace.text();
        } else {
            EXPECT_TRUE(lines.empty());
            ASSERT_EQ(notifier.messages().size(), 3u);
            EXPECT_EQ(notifier.messages()[0].text, "Can't write to roller.tlg!");
        }
    }
}

// A line that a writer without the lock left cut short (a full disk) stays; the next entry must not
// continue it, with the lock or without.
TEST_F(TimeLogLock, AnEntryAfterACutLineBeginsALineOfItsOwn) {
    for (const TimeLogLockCall call : {failingLock, before_}) {
        SCOPED_TRACE(call == failingLock ? "without locks" : "with locks");
        SetTimeLogLockForTesting(call);
        lockError = ENOLCK;
        const std::string log = folder_.file(call == failingLock ? "unlocked.tlg" : "locked.tlg");
        const std::string cut = "\"2024/03/09\";\"07:05:03\";\"" + log + "\";\"C\";\"M\";\"Lo";
        std::ofstream(log, std::ios::binary) << cut;
        RecordingNotifier notifier;
        for (const char* competitor : {"1", "2"}) {
            writeTimeLogLine(log.c_str(), "C", "M", "Short Programme", "5", "Short", competitor, 5);
        }
        EXPECT_TRUE(notifier.messages().empty());
        const std::vector<std::string> lines = readLines(log);
        ASSERT_EQ(lines.size(), 3u) << readAll(log);
        EXPECT_EQ(lines[0], cut);
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].starts_with("\"")) << lines[i];
            EXPECT_TRUE(lines[i].ends_with("\"Short\";\"" + std::to_string(i) + "\";\"5\"")) << lines[i];
        }
    }
}

// A file system that will not open the log for appending (a FUSE SMB client answers the open with an
// I/O error): the open asked for O_APPEND fails, every other open is the system's.
int refusingAppend(const char* path, int flags, mode_t mode) {
    if ((flags & O_APPEND) != 0) {
        errno = EIO;
        return -1;
    }
    return ::open(path, flags, mode);
}

// The log is then written at its end under its lock: what was there stays, and the lines of two
// programs logging at once stay whole, each on a line of its own.
TEST_F(TimeLogFile, ALogThatCannotBeOpenedForAppendingIsWrittenAtItsEndUnderItsLock) {
    // The system's open is put back however the test ends, for the tests after it.
    struct PutBack {
        AppendOpenCall before;
        ~PutBack() { SetAppendOpenForTesting(before); }
    } const putBack{SetAppendOpenForTesting(refusingAppend)};
    const std::string log = folder_.file("roller.tlg");
    std::ofstream(log) << "earlier\n";
    const std::string longName(3000, 'n');  // a line longer than one write of a pipe would split
    constexpr int kLines = 100;
    RecordingNotifier notifier;
    const auto writeLines = [&](const char* writer) {
        for (int i = 0; i < kLines; ++i) {
            writeTimeLogLine(log.c_str(), longName.c_str(), "M", "Long Programme", "7", "Long", writer, 5);
        }
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        writeLines("other");
        _exit(notifier.messages().empty() ? 0 : 3);
    }
    writeLines("this");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other program was told a line failed";
    EXPECT_TRUE(notifier.messages().empty());

    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 1u + 2 * kLines);
    EXPECT_EQ(lines[0], "earlier");
    int ofThis = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const bool mine =
            lines[i].ends_with("\"" + longName + "\";\"M\";\"Long Programme\";\"7\";\"Long\";\"this\";\"5\"");
        const bool others = lines[i].ends_with("\"" + longName +
                                               "\";\"M\";\"Long Programme\";\"7\";\"Long\";\"other\";\"5\"");
        EXPECT_TRUE((mine || others) && lines[i].starts_with("\"")) << "line " << i << " mixed";
        ofThis += mine ? 1 : 0;
    }
    EXPECT_EQ(ofThis, kLines);
}

}  // namespace
