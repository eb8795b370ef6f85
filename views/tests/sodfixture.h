/*
 * Builds the competitions that the script tests pass to the writer. A SodFixture fills its header
 * and competitor records through competitor, order and figures, then competition() pairs them with
 * FakeSodNames as a SodCompetition. FakeSodNames answers each lookup with a prefix plus the ids it
 * was given, so the expected text shows which lookup the writer chose and with which arguments.
 * kSodTestTime and kSodCommentBlock go together: the block is the script's opening at that moment.
 */
#pragma once
// A competition for the form script tests: a zero-filled header and competitor array filled through
// the fixed fields, and names that show which lookup answered.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/records/types.h"
#include "platform/text/fixedfield.h"
#include "views/sodwriter.h"

struct FakeSodNames : SodNames {
    // The name carries quotes on purpose, so the tests can see them doubled in the script. The
    // foot letter follows after a blank.
    std::string singleFigureName(int id, char foot) const override {
        return "Fig \"" + std::to_string(id) + "\" " + foot;
    }
    std::string compulsoryDanceName(int id) const override { return "cd" + std::to_string(id); }
    std::string coupleCompulsoryDanceName(int id) const override { return "ccd" + std::to_string(id); }
    // Kind and id both appear, so a test can tell which competition kind the writer passed; kind 7
    // with id 2 gives "sd7:2".
    std::string shortDanceName(int kind, int id) const override {
        return "sd" + std::to_string(kind) + ":" + std::to_string(id);
    }
};

struct SodFixture {
    tsKda kda;
    std::vector<tsTeilnehmer> competitors = std::vector<tsTeilnehmer>(TMaxTene);
    FakeSodNames names;

    SodFixture(byte kind, const char* championship, const char* competition) {
        // Every order place, count, id and name that a test does not set therefore reads as zero
        // or empty.
        std::memset(&kda, 0, sizeof kda);
        std::memset(competitors.data(), 0, competitors.size() * sizeof(tsTeilnehmer));
        kda.Wettbewerb = kind;
        writeField(kda.Championship, championship);
        writeField(kda.CompetitionName, competition);
    }

    // Competitor n (from 1) with its name fields in order.
    void competitor(int n, std::initializer_list<const char*> memberNames) {
        // Names go into consecutive Names slots from 0. The count only grows, so adding competitor
        // 3 after competitor 5 keeps it at 5.
        int k = 0;
        for (const char* name : memberNames) {
            writeField(competitors[n - 1].Names[k++], name);
        }
        if (kda.CompetitorCount < n) {
            kda.CompetitorCount = static_cast<int16>(n);
        }
    }

    // Places are written from the start of the part's order; the places after them keep their
    // zero.
    void order(int part, std::initializer_list<int> numbers) {
        int p = 0;
        for (int number : numbers) {
            kda.SkatingOrder[part][p++] = static_cast<int16>(number);
        }
    }

    void figures(std::initializer_list<int> ids, const char* feet = "") {
        int slot = 0;
        for (int id : ids) {
            kda.CompulsoryIds[slot++] = static_cast<int16>(id);
        }
        // The count is the number of ids given, so ids written straight into later slots, as some
        // tests do, lie beyond it.
        kda.CompulsoryCount = static_cast<int16>(slot);
        // strncpy copies at most CNT_MARKS_COMP letters, one per figure in order, and pads with
        // zeros when the string is shorter.
        std::strncpy(kda.FootLetters, feet, CNT_MARKS_COMP);
    }

    SodCompetition competition() const { return SodCompetition{kda, competitors.data(), names}; }
};

// Fields are year, month, day, hour, minute and second, in the order kSodCommentBlock's Date and
// Time lines show them.
constexpr SodTimestamp kSodTestTime{2024, 3, 5, 9, 7, 2};

// The comment block that every script starts with, at kSodTestTime.
inline const std::string kSodCommentBlock =
    "/*\n"
    "   Copyright (c) the Scorvane developers. All rights reserved.\n\n"
    "   Date:     2024/03/05\n"
    "   Time:     09:07:02\n"
    "   Creator:  CScorvane.EXE\n"
    "*/\n\n\n";
