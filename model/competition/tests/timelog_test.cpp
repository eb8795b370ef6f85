#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/registers/tests/timelog_fixture.h"
#include "platform/sys/notifier.h"
#include "platform/sys/testing/timezone.h"
#include "platform/text/fixedfield.h"

namespace {

class TimeLogFile : public TimeLogFolder {
  protected:
    // A competition of the folder with the given names and its file name set.
    void setUp(_Competition& comp, const char* file, const char* champ, const char* name) {
        comp.setCompFileName(folder_.file(file).c_str());
        writeField(kdaOf(comp)->Championship, champ);
        writeField(kdaOf(comp)->CompetitionName, name);
    }
};

TEST_F(TimeLogFile, CompetitionsOfAFolderShareOneLogInUtc) {
    // Local time here is five hours ahead of UTC: a local stamp cannot pass for the UTC one.
    const ScopedTimeZone zone(kZoneFiveHoursEast);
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

}  // namespace
