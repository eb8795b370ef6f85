#include "model/registers/timelog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/filesizelimit.h"
#include "platform/text/fixedfield.h"

namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TimeLogLine, ExactFieldsWithQuotesDoubled) {
    struct tm utc {};
    utc.tm_year = 2024 - 1900;
    utc.tm_mon = 2;
    utc.tm_mday = 9;
    utc.tm_hour = 7;
    utc.tm_min = 5;
    utc.tm_sec = 3;
    EXPECT_EQ(
        formatTimeLogLine(utc, "/c/roller.tlg", "Open \"Cup\"", "Men", "Short Programme", "5", "Short", "12",
                          5),
        "\"2024/03/09\";\"07:05:03\";\"/c/roller.tlg\";\"Open \"\"Cup\"\"\";\"Men\";\"Short Programme\";"
        "\"5\";\"Short\";\"12\";\"5\"\n");
}

class TimeLogFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

    // A competition of the folder with the given names and its file name set.
    void setUp(_Competition& comp, const char* file, const char* champ, const char* name) {
        comp.setCompFileName(folder_.file(file).c_str());
        writeField(kdaOf(comp)->Championship, champ);
        writeField(kdaOf(comp)->CompetitionName, name);
    }

    TempFolder folder_;
};

TEST_F(TimeLogFile, CompetitionsOfAFolderShareOneLogInUtc) {
    _Competition men, ladies;
    setUp(men, "DATA001B.ROL", "Championship", "Men");
    // Names that fill their fields have no terminator: they are read with their width.
    setUp(ladies, "DATA002B.ROL", std::string(KDA_CHAMPIONSHIP_LEN, 'C').c_str(),
          std::string(KDA_TEXT_LEN, 'L').c_str());
    const std::time_t before = std::time(nullptr);
    timeLog(&men, "Short Programme", "5", "Short", "12", 5);
    timeLog(&ladies, "Free Dance", "7", "Free Dance", "3", 9);
    const std::time_t after = std::time(nullptr);

    const std::string log = folder_.file("roller.tlg");
    const std::string text = readAll(log);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = readLines(log);
    ASSERT_EQ(lines.size(), 2u);
    const std::string tail =
        ";\"" + log + "\";\"Championship\";\"Men\";\"Short Programme\";\"5\";\"Short\";\"12\";\"5\"";
    ASSERT_GT(lines[0].size(), tail.size());
    EXPECT_EQ(lines[0].substr(lines[0].size() - tail.size()), tail);
    EXPECT_NE(
        lines[1].find(";\"" + std::string(KDA_CHAMPIONSHIP_LEN, 'C') + "\";\"" +
                      std::string(KDA_TEXT_LEN, 'L') + "\";\"Free Dance\";\"7\";\"Free Dance\";\"3\";\"9\""),
        std::string::npos);

    // The stamp is one of the UTC seconds around the call.
    bool matched = false;
    for (std::time_t t = before; t <= after; ++t) {
        struct tm utc {};
        gmtime_r(&t, &utc);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "\"%04d/%02d/%02d\";\"%02d:%02d:%02d\"", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        matched = matched || lines[0].rfind(stamp, 0) == 0;
    }
    EXPECT_TRUE(matched) << lines[0];
}

TEST_F(TimeLogFile, NoNameNoLine) {
    RecordingNotifier notifier;
    _Competition comp;
    comp.setCompFileName("DATA001B.ROL");  // no folder: no time-log name
    timeLog(&comp, "Long Programme", "7", "Long", "1", 3);
    EXPECT_TRUE(notifier.messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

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

}  // namespace
