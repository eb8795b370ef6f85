/*
 * Decides whether the new-competition form may be confirmed, and creates one competition file for
 * each complete row. CreateNewCompetitions scans the folder once through takenNumbers, which reads
 * each directory entry with numberOf. It then numbers the complete rows on from the highest taken
 * number, builds each path with fileName and hands it to createCompetitionFile. A failing row does
 * not stop the run: its failure is collected, and DescribeNewCompetitionFailures turns the
 * collection into one UTF-8 message.
 */
#include "forms/models/newcompetition_model.h"

#include <dirent.h>
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "forms/models/compkinds.h"
#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "platform/sys/debug.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kHighestNumber = 999;

// The number of a competition file name in any letter case, or -1.
int numberOf(const char* name) {
    int number = 0;
    char tail[8] = {};
    // A match has exactly 12 characters: "DATA", three digits read by %3d, then a five-character
    // tail that must equal "B.ROL" in any case; "data007b.rol" gives 7.
    if (std::strlen(name) != 12 || ::strncasecmp(name, "DATA", 4) != 0 ||
        std::sscanf(name + 4, "%3d%5s", &number, tail) != 2 || ::strcasecmp(tail, "B.ROL") != 0) {
        return -1;
    }
    // %3d would also accept a sign or a leading blank, as in "DATA+12B.ROL"; requiring three digit
    // characters rejects those names.
    for (int i = 4; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
    }
    return number;
}

// The numbers taken in the folder, letter case aside.
std::vector<bool> takenNumbers(const std::string& folder) {
    std::vector<bool> taken(kHighestNumber + 1, false);
    // An empty folder means the working directory; a folder that cannot be opened leaves every
    // number free, so numbering starts at 1.
    if (DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const int number = numberOf(entry->d_name);
            if (number >= 0) {
                // number is 0..999 here, since numberOf passes only three digits, so the index
                // stays inside the table.
                taken[static_cast<size_t>(number)] = true;
            }
        }
        ::closedir(listing);
    }
    return taken;
}

std::string fileName(const std::string& folder, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "DATA%03dB.ROL", number);
    if (folder.empty()) {
        return name;
    }
    // A separator is added only when the folder lacks a trailing slash, so "out/" and "out" both
    // give "out/DATA001B.ROL".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool NewCompetitionFormComplete(const std::string& championship, const std::string& venue,
                                const std::string& date, const std::vector<NewCompetitionRow>& rows) {
    if (championship.empty() || venue.empty() || date.empty() || rows.empty()) {
        return false;
    }
    // Only the rows before the last must be complete; the last may be a blank row.
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        if (!rows[r].complete()) {
            return false;
        }
    }
    const NewCompetitionRow& last = rows.back();
    // A single empty row does not count: with one row, that row must be complete.
    return last.complete() || (last.empty() && rows.size() > 1);
}

std::vector<NewCompetitionFailure> CreateNewCompetitions(const std::string& folder,
                                                         const std::string& championship,
                                                         const std::string& venue, const std::string& date,
                                                         const std::vector<NewCompetitionRow>& rows) {
    std::vector<NewCompetitionFailure> failures;
    // The table is read before any file is made, so files created in this run are not in it; next
    // keeps counting past them instead.
    const std::vector<bool> taken = takenNumbers(folder);
    int highest = 0;
    // highest stays 0 when no number is taken, or when only DATA000B.ROL exists, so the first new
    // file is number 1.
    for (int number = 0; number <= kHighestNumber; ++number) {
        if (taken[static_cast<size_t>(number)]) {
            highest = number;
        }
    }
    int next = highest;
    for (size_t r = 0; r < rows.size(); ++r) {
        const NewCompetitionRow& row = rows[r];
        if (!row.complete()) {
            continue;
        }
        // next advances before the type and rules check, so a rejected row still uses up a number:
        // with highest 5, rows 1 and 3 complete and row 1's type unknown, row 3 gets 7.
        ++next;
        const int gridRow = static_cast<int>(r) + 1;
        DebugPrintf("TFormNewCompetition::BitBtnOkClick: create %s %s %s\n", row.competition.c_str(),
                    row.type.c_str(), row.rules.c_str());
        byte kind = 0;
        byte method = 0;
        if (!StringToCompKind(row.type, &kind) || !StringToCalcMethod(row.rules, &method)) {
            failures.push_back({gridRow, row.competition, "unknown type or rules"});
            continue;
        }
        // next only grows, so once it passes 999 every later complete row fails here as well.
        if (next > kHighestNumber) {
            failures.push_back({gridRow, row.competition, "no competition number left (the last is 999)"});
            continue;
        }
        const std::string name = fileName(folder, next);
        DebugPrintf("TFormNewCompetition::BitBtnOkClick: FileName %s\n", name.c_str());
        // Never over an existing competition, whatever the case of its name.
        if (taken[static_cast<size_t>(next)]) {
            failures.push_back({gridRow, row.competition, name + " exists already"});
            continue;
        }
        if (!createCompetitionFile(name.c_str(), championship.c_str(), venue.c_str(), date.c_str(),
                                   row.competition.c_str(), next, kind, method)) {
            failures.push_back({gridRow, row.competition, "cannot create " + name});
        }
    }
    return failures;
}

std::string DescribeNewCompetitionFailures(const std::vector<NewCompetitionFailure>& failures) {
    std::string text = "These competitions were not created:";
    for (const NewCompetitionFailure& failure : failures) {
        char line[64];
        std::snprintf(line, sizeof line, "\nRow %d ", failure.row);
        // The competition text is Windows-1252 and is converted here; the reason is already UTF-8
        // and is appended as it is.
        text += line + cp1252ToUtf8(failure.competition) + ": " + failure.reason;
    }
    return text;
}
