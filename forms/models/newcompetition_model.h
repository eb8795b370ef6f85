#pragma once
// What the new-competition dialog decides without widgets: when OK may be pressed, and the creation
// of one competition file per complete row, numbered on from the highest number in the folder.
#include <string>
#include <vector>

struct NewCompetitionRow {
    std::string competition;  // Windows-1252
    std::string type;         // a kind text of the dialog
    std::string rules;        // a rule-set text
    bool complete() const { return !competition.empty() && !type.empty() && !rules.empty(); }
    bool empty() const { return competition.empty() && type.empty() && rules.empty(); }
};

// The championship, venue and date are given; every row before the last is complete; the last is
// complete, or empty while it is not the only row.
bool NewCompetitionFormComplete(const std::string& championship, const std::string& venue,
                                const std::string& date, const std::vector<NewCompetitionRow>& rows);

struct NewCompetitionFailure {
    int row;                  // 1-based grid row
    std::string competition;  // Windows-1252, as the row has it
    std::string reason;       // UTF-8: it may name a file
};

// Creates a file "DATA%03dB.ROL" in the folder for every complete row, in row order, numbered on from
// the highest number there (any letter case). A number whose file exists in any letter case, or one
// above 999, is never written over or made: that row is reported, as is a row the driver could not
// create. Returns the rows that were not created.
std::vector<NewCompetitionFailure> CreateNewCompetitions(const std::string& folder,
                                                         const std::string& championship,
                                                         const std::string& venue, const std::string& date,
                                                         const std::vector<NewCompetitionRow>& rows);

// One line per failure for the "Error" box, in UTF-8: a reason names a file as the file system spells
// it, and no Windows-1252 text could hold every such name.
std::string DescribeNewCompetitionFailures(const std::vector<NewCompetitionFailure>& failures);
