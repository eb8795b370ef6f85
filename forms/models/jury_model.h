#pragma once
// The jury as the jury page edits it: referee, assistant, the number of judges and the nine judges,
// with the rules of the judge-count list, the copy into and out of the competition header, and the
// lists of predefined officials that the name boxes offer. Texts are Windows-1252 bytes.
#include <string>
#include <string_view>
#include <vector>

#include "forms/models/competitionrecords.h"
#include "model/records/types.h"

class _Competition;

struct tsJuryMember {
    std::string name;
    std::string nation;
};

struct tsJury {
    int judgeCount = 0;  // 1, 3, 5, 7 or 9; anything else is no valid choice
    tsJuryMember referee;
    tsJuryMember assistant;
    tsJuryMember judges[_COUNT_MAX_MARK_];
};

// How much of an official's name the competition file keeps (the memory record holds more).
constexpr int kStoredOfficialNameLength = 32;

// The judge-count list holds "3", "5", "7", "9", "1" in this order.
constexpr int kJudgeCountItems = 5;
const char* judgeCountItemText(int item);
// Item 0..4 -> 3, 5, 7, 9, 1; no selection (-1) and anything else -> 0.
int judgeCountOfItem(int item);
// The item of a valid count, -1 for any other.
int itemOfJudgeCount(int count);
bool isValidJudgeCount(int count);
// Whether judge 1..9 sits on a jury of count judges.
bool isJudgeUsed(int judge, int count);

// The jury of the header: referee and assistant always, the judges the stored count uses.
tsJury juryOfKda(const tsKda& kda);
// Clears the competition's jury and writes the given one: count, referee, assistant and the judges
// the count uses, each text cut to its field. False (and nothing written) for an invalid count.
// The write holds the competition's lock, so that a judging link never sees the jury half written.
bool storeJury(_Competition* pComp, const tsJury& jury);
// The jury page's Save: storeJury and the save of the competition (by save, else its own) in one hold
// of its lock (storePageEdit); a save that fails takes back the jury alone. Answers the driver's status.
int saveJury(_Competition* pComp, const tsJury& jury, const RecordsSave& save = {});

// A predefined official: a name and its nation or association code.
struct tsPredefinedOfficial {
    const char* name;
    const char* code;
};
// The officials the name boxes offer, by the competition's rule set.
const std::vector<tsPredefinedOfficial>& predefinedJudges(bool international);
const std::vector<tsPredefinedOfficial>& predefinedReferees(bool international);
// The code of the official of that exact name (case-sensitive), null when the list has none.
const char* findPredefinedCode(const std::vector<tsPredefinedOfficial>& list, std::string_view name);
