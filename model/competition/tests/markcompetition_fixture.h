#pragma once
// A competition in a real file for the mark-input tests: a temporary folder, the file, its time log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "model/competition/competition.h"
#include "model/competition/tests/competition_fixture.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

class MarkCompetitionFixture : public ::testing::Test {
  protected:
    // A competition of the kind with short and long parts (and two compulsory figures when asked),
    // its competitors in the order given, every part's order holding them all; written to its file.
    void setUp(int kind, int judges, std::initializer_list<std::pair<const char*, const char*>> names,
               bool compulsory = false) {
        ASSERT_FALSE(folder_.path().empty());
        path_ = folder_.file("DATA001B.ROL");
        ASSERT_TRUE(
            createCompetitionFile(path_.c_str(), "Spring Cup", "Venue", "Date", "Free Skating", 1, kind, 6));
        comp_.setCompFileName(path_.c_str());
        ASSERT_EQ(comp_.load(), ROLDRV_OK);
        tsKda* kda = kdaOf(comp_);
        kda->Wettbewerb = static_cast<byte>(kind);
        kda->JudgeCount = static_cast<int16>(judges);
        kda->PartFlags[PART_COMPULSORY] = compulsory ? 1 : 0;
        kda->PartFlags[PART_SHORT] = 1;
        kda->PartFlags[PART_LONG] = 1;
        kda->CompulsoryCount = compulsory ? 2 : 0;
        for (int p = 0; p < PART_COUNT; p++) {
            kda->PartWeights[p] = tsPartWeight{static_cast<int16>(kda->PartFlags[p]), 1};
        }
        int n = 0;
        for (const auto& name : names) {
            tsTeilnehmer& tn = competitorsOf(comp_)[n++];
            writeField(tn.Names[0], name.first);
            writeField(tn.Names[1], name.second);
            writeField(tn.Nations[0], "GER");
            for (int p = 0; p < PART_COUNT; p++) {
                tn.PartFlags[p] = kda->PartFlags[p];
                if (kda->PartFlags[p] != 0) {
                    kda->SkatingOrder[p][n - 1] = static_cast<int16>(n);
                }
            }
        }
        kda->CompetitorCount = static_cast<int16>(n);
        ASSERT_EQ(comp_.save(), ROLDRV_OK);
    }

    std::string timeLogText() const {
        std::ifstream in(folder_.file("roller.tlg"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The next save of the competition fails. A read-only file stops everyone but root, so the file
    // also gives way to a folder of the same name, which nobody can open as a file.
    void makeFileUnwritable() {
        std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
        if (access(path_.c_str(), W_OK) == 0) {
            std::filesystem::remove(path_);
            std::filesystem::create_directory(path_);
        }
    }
    // The system's reason why the file cannot be opened for writing now, as a save opens it.
    std::string unwritableReason() const {
        const int fd = ::open(path_.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
            return "the file can be written";
        }
        return std::strerror(errno);
    }

    TempFolder folder_;
    std::string path_;
    _Competition comp_;
};
