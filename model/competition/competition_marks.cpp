// The road of one set of judges' marks: store them, bring the sums and flags up to date and save the
// file, recalculate the results that depend on the part and save them, publish the part's result to
// the data-interface registers; and the time-log lines of stored marks.
#include <cassert>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/competition/competition.h"
#include "model/file/driver.h"
#include "model/registers/registers.h"
#include "model/registers/timelog.h"
#include "model/scoring/calc.h"
#include "model/scoring/calcutil.h"
#include "model/scoring/judgesplacement.h"
#include "platform/sys/debug.h"
#include "platform/sys/notifier.h"
#include "platform/text/fixedfield.h"

namespace {

constexpr const char* kCompetitorRangeError =
    "TFromMarkInput::saveMarks: Range check error! Teilnehmer index Atn!";
constexpr int kMaxMark = 100;  // tenths

// Mark line indexes of the competitor record.
enum { LINE_SHORT_A = 4, LINE_SHORT_B = 5, LINE_LONG_A = 6, LINE_LONG_B = 7 };

void checkCompetitor(const tsKda* pKda, int iSkater) {
    if (iSkater < 1 || iSkater > calcCompetitorCount(pKda)) {
        DebugPrintf("%s %d\n", kCompetitorRangeError, iSkater);
        throw std::out_of_range(kCompetitorRangeError);
    }
}

// The whole set is checked before any of it is stored: a refused set changes nothing, and no mark is
// ever cut to a byte.
void checkMarks(const char* pszOperation, const tsKda* pKda, int iSkater, int cntMarks, const int* piMarks) {
    checkCompetitor(pKda, iSkater);
    if (cntMarks < 1 || cntMarks > _COUNT_MAX_MARK_) {
        throw std::out_of_range(std::string(pszOperation) + ": Range check error! Number of judges " +
                                std::to_string(cntMarks));
    }
    assert(piMarks != NULL);
    for (int j = 0; j < cntMarks; j++) {
        if (piMarks[j] < 0 || piMarks[j] > kMaxMark) {
            throw std::out_of_range(std::string(pszOperation) + ": Range check error! Mark of judge " +
                                    std::to_string(j + 1) + ": " + std::to_string(piMarks[j]));
        }
    }
}

tsMarkLine makeMarkLine(int cntMarks, const int* piMarks) {
    tsMarkLine line;
    clearMarkLine(&line);
    line.Valid = 1;
    for (int j = 0; j < cntMarks; j++) {
        line.Marks[j] = static_cast<signed char>(piMarks[j]);
    }
    return line;
}

// Stores the marks as mark line iLine of competitor iSkater, under the competition's lock.
bool storeMarks(_Competition* pComp, const char* pszOperation, int iSkater, int iLine, int cntMarks,
                const int* piMarks) {
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    checkMarks(pszOperation, pKda, iSkater, cntMarks, piMarks);
    const tsMarkLine line = makeMarkLine(cntMarks, piMarks);
    setMarkLine(&pTene[iSkater - 1], iLine, &line);
    return true;
}

// The sums of one part of iSkater (partSums), his combined sums, the flags, then the file; the
// driver's status of the save.
int saveMarks(_Competition* pComp, int iSkater, bool compulsoryFlags,
              void (*partSums)(const tsKda*, tsTeilnehmer*, int)) {
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    checkCompetitor(pKda, iSkater);
    partSums(pKda, pTene, iSkater - 1);
    RolCalcUtil::CalcSummenKombi(pKda, pTene, iSkater);
    if (compulsoryFlags) {
        RolCalcUtil::MakePflichtFlagGueltig(pKda, pTene);
    }
    RolCalcUtil::MakeKombiFlagGueltig(pKda, pTene);
    return pComp->save();
}

// The registers' rows of a result, gathered now and put into the registers later: inside a SaveScope a
// result reaches the registers only once the file holds it.
struct PreparedRegisters;
std::shared_ptr<const PreparedRegisters> prepareResultRegisters(const tsKda* pKda, const tsTeilnehmer* pTene,
                                                                const Erg* pResult, int n, int iCompetitionId,
                                                                int iSegment);
void fillResultRegisters(const PreparedRegisters& prepared);

// The results of one part as its calc operation runs them; the caller holds the competition's lock.
class PartResults {
  public:
    PartResults(_Competition* pComp, int iSkater) : pComp_(pComp), iSkater_(iSkater) {
        pComp_->getKDA(&pKda_);
        pComp_->getCompetitorList(&pTene_);
        pComp_->getResultRecords(&pResult_, &pTov_);
    }

    // Calculates and saves result type iType when the competition has it; true when it ran.
    bool run(int iType, int* piPlace) {
        if (!pComp_->hasResultType(iType)) {
            return false;
        }
        runAlways(iType, piPlace);
        return true;
    }

    // The part's own result type runs whatever the part flags say: it is the one published next, and
    // the result record must not still hold another type's result when it is.
    void runAlways(int iType, int* piPlace) {
        CalcPartResult(pKda_, pTene_, pResult_, pTov_, iType, 0);
        pComp_->saveResult(iType, pResult_, pTov_);
        findResultPlace(pResult_, iSkater_, piPlace);
    }

    // Publishes the result computed last, once it is saved, under the segment's event id.
    void publish(Segment segment) {
        int id = 0;
        pComp_->getCompetitionId(&id);
        std::shared_ptr<const PreparedRegisters> prepared =
            prepareResultRegisters(pKda_, pTene_, pResult_, iSkater_, id, segmentNumber(segment));
        pComp_->afterCommit([prepared] { fillResultRegisters(*prepared); });
    }

  private:
    _Competition* pComp_;
    int iSkater_;
    tsKda* pKda_ = nullptr;
    tsTeilnehmer* pTene_ = nullptr;
    Erg* pResult_ = nullptr;
    Tov* pTov_ = nullptr;
};

// "%s" or "%s / %s" of the first two names, at most 127 characters.
std::string displayName(const tsKda* pKda, const tsTeilnehmer& tn) {
    std::string name = readField(tn.Names[0]);
    if (!isSingleSkaterCompetition(pKda)) {
        name += " / " + readField(tn.Names[1]);
    }
    return name.substr(0, REGISTER_NAME_SIZE - 1);
}

// One row of the registers, gathered before the registers' lock is taken.
struct PublishedRow {
    int skater;
    std::string name;
    std::string nation;
    int place;
    int majority;
    int points;
    int sumA;
    int sumB;
    int places[REGISTER_JUDGES];
};

// A and B totals of the result type, in thousandths.
void partTotals(int iType, const tsTeilnehmer& tn, int* pSumA, int* pSumB) {
    *pSumA = 0;
    *pSumB = 0;
    tsMarkLine a;
    tsMarkLine b;
    switch (iType) {
        case 1: {
            long total = 0;
            getCompulsoryTotal(&tn, &total);
            *pSumA = static_cast<int>(total);
            return;
        }
        case 2:
            getShortMarkLineA(&tn, &a);
            getShortMarkLineB(&tn, &b);
            break;
        case 3:
        case 5:
            getLongMarkLineA(&tn, &a);
            getLongMarkLineB(&tn, &b);
            break;
        default:
            return;
    }
    *pSumA = a.Sum * 100;
    *pSumB = b.Sum * 100;
}

// Judge 1 always, judges 2k and 2k+1 when the jury has more than 2k-1 judges.
bool judgeShown(int iJudge, int cntJudges) {
    return iJudge == 1 || cntJudges > 2 * (iJudge / 2) - 1;
}

// The caller holds the competition's lock: the jury's size is read with the names.
TimeLogEntry logLine(_Competition* pComp, int iSkater, const char* pszPart, int iElementNo,
                     const char* pszElement) {
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    const std::string competitor = std::to_string(iSkater);
    const std::string elementNo = std::to_string(iElementNo);
    return timeLogEntry(pComp, pszPart, elementNo.c_str(), pszElement, competitor.c_str(), pKda->JudgeCount);
}

}  // namespace

// ---- Store ------------------------------------------------------------------------------------------

bool _Competition::setFigureMarks(int iSkater, int iFigure, int cntMarks, const int* piMarks) {
    // A figure number may come from a remote judging server: refused rather than asserted.
    if (iFigure < 1 || iFigure > CNT_MARKS_COMP) {
        throw std::out_of_range("_Competition::setFigureMarks: Range check error! Figure " +
                                std::to_string(iFigure));
    }
    return storeMarks(this, "_Competition::setFigureMarks", iSkater, iFigure - 1, cntMarks, piMarks);
}

bool _Competition::setShortMarksA(int iSkater, int cntMarks, const int* piMarks) {
    return storeMarks(this, "_Competition::setShortMarksA", iSkater, LINE_SHORT_A, cntMarks, piMarks);
}

bool _Competition::setShortMarksB(int iSkater, int cntMarks, const int* piMarks) {
    return storeMarks(this, "_Competition::setShortMarksB", iSkater, LINE_SHORT_B, cntMarks, piMarks);
}

bool _Competition::setLongMarksA(int iSkater, int cntMarks, const int* piMarks) {
    return storeMarks(this, "_Competition::setLongMarksA", iSkater, LINE_LONG_A, cntMarks, piMarks);
}

bool _Competition::setLongMarksB(int iSkater, int cntMarks, const int* piMarks) {
    return storeMarks(this, "_Competition::setLongMarksB", iSkater, LINE_LONG_B, cntMarks, piMarks);
}

// ---- Sums and save ----------------------------------------------------------------------------------

int _Competition::saveCompulsoryMarks(int iSkater) {
    return saveMarks(this, iSkater, true, RolCalcUtil::CalcSummenPflicht);
}

int _Competition::saveShortMarks(int iSkater) {
    return saveMarks(this, iSkater, false, RolCalcUtil::CalcSummenKurzkuer);
}

int _Competition::saveLongMarks(int iSkater) {
    return saveMarks(this, iSkater, false, RolCalcUtil::CalcSummenKuer);
}

// ---- Results ----------------------------------------------------------------------------------------

void _Competition::getResultRecords(Erg** ppResult, Tov** ppTov) {
    if (ppResult != nullptr) {
        *ppResult = pResult_;
    }
    if (ppTov != nullptr) {
        *ppTov = pTov_;
    }
}

void _Competition::calcCompulsoryResults(int iSkater, int* piPlace1, int* piPlace4, int* piPlace6) {
    CriticalSection lock(this);
    PartResults results(this, iSkater);
    results.runAlways(1, piPlace1);
    results.publish(PART_COMPULSORY);
    results.run(4, piPlace4);
    results.run(6, piPlace6);
}

void _Competition::calcShortResults(int iSkater, int* piPlace2, int* piPlace4) {
    CriticalSection lock(this);
    PartResults results(this, iSkater);
    results.runAlways(2, piPlace2);
    results.publish(PART_SHORT);
    results.run(4, piPlace4);
    results.run(5, nullptr);
    results.run(6, nullptr);
}

void _Competition::calcLongResults(int iSkater, int* piPlace3, int* piPlace6) {
    CriticalSection lock(this);
    PartResults results(this, iSkater);
    results.runAlways(3, piPlace3);
    // With a short programme the published result and the place are those of short and long together.
    results.run(5, piPlace3);
    results.publish(PART_LONG);
    results.run(6, piPlace6);
}

void findResultPlace(const Erg* pResult, int n, int* piPlace) {
    assert(pResult != NULL);
    if (piPlace == nullptr) {
        return;
    }
    *piPlace = 0;
    const int ranked =
        pResult->AnzGewLf < 0 ? 0 : (pResult->AnzGewLf > TMaxTene ? TMaxTene : pResult->AnzGewLf);
    for (int k = 1; k <= ranked; k++) {
        if (ergEntry(pResult, k).skater == n) {
            *piPlace = ergEntry(pResult, k).place;
            return;
        }
    }
}

namespace {

struct PreparedRegisters {
    int skater = 0;
    int cntJudges = 0;
    char eventId[64] = {};
    std::vector<PublishedRow> rows;
};

std::shared_ptr<const PreparedRegisters> prepareResultRegisters(const tsKda* pKda, const tsTeilnehmer* pTene,
                                                                const Erg* pResult, int n, int iCompetitionId,
                                                                int iSegment) {
    assert(pKda != NULL);
    assert(pTene != NULL);
    assert(pResult != NULL);
    auto prepared = std::make_shared<PreparedRegisters>();
    prepared->skater = n;
    const int cntJudges = calcJudgeCount(pKda);
    prepared->cntJudges = cntJudges;
    int entries = pResult->AnzGewLf + pResult->cntAppended;
    entries = entries < 0 ? 0 : (entries > TMaxTene ? TMaxTene : entries);
    const int iType = pResult->index;
    formatEventId(prepared->eventId, sizeof prepared->eventId, iCompetitionId, iSegment);

    cJudgesPlacement placement;
    placement.calcAllJudgePlacements(pKda, pTene, pResult, iType, 0);
    std::vector<PublishedRow>& rows = prepared->rows;
    rows.reserve(static_cast<size_t>(entries));
    for (int e = 1; e <= entries; e++) {
        const tsErgEntry& entry = ergEntry(pResult, e);
        const int c = entry.skater;
        if (c < 1 || c > TMaxTene) {
            continue;  // an entry of a damaged result names nobody
        }
        const tsTeilnehmer& tn = pTene[c - 1];
        PublishedRow row{};
        row.skater = c;
        row.name = displayName(pKda, tn);
        row.nation = readField(tn.Nations[0]);
        row.place = entry.place;
        row.majority = entry.value[COL_MAJORITY];
        row.points = entry.value[COL_POINTS_1] * 1000 + entry.value[COL_POINTS_2];
        partTotals(iType, tn, &row.sumA, &row.sumB);
        for (int j = 1; j <= REGISTER_JUDGES; j++) {
            row.places[j - 1] = judgeShown(j, cntJudges) ? placement.placeOfSkaterByJudge(j, c) : 0;
        }
        rows.push_back(std::move(row));
    }
    return prepared;
}

// Everything was computed before: the registers' lock is held only while they are refilled.
void fillResultRegisters(const PreparedRegisters& prepared) {
    RegistersLock lock;
    RegisterResultSkater* pSkater = getRegisterResultSkater();
    RegisterResult* pRegister = getRegisterResult();
    pSkater->clear();
    pRegister->clear();
    for (const PublishedRow& row : prepared.rows) {
        if (row.skater == prepared.skater) {
            pSkater->setSkater(row.skater, row.name.c_str(), row.nation.c_str());
            pSkater->setScores(row.place, row.majority, row.points, row.sumA, row.sumB, "");
            pSkater->setNumberOfJudges(prepared.cntJudges);
            pSkater->setPlaces(row.places);
            pSkater->setEventId(prepared.eventId);
        }
        pRegister->add(row.skater, row.name.c_str(), row.nation.c_str());
        pRegister->setScores(row.skater, row.place, row.majority, row.points, row.sumA, row.sumB, "");
        pRegister->setNumberOfJudges(prepared.cntJudges);
        pRegister->setPlaces(row.skater, row.places);
    }
}

}  // namespace

void publishResultRegisters(const tsKda* pKda, const tsTeilnehmer* pTene, const Erg* pResult, int n,
                            int iCompetitionId, int iSegment) {
    fillResultRegisters(*prepareResultRegisters(pKda, pTene, pResult, n, iCompetitionId, iSegment));
}

// ---- Marks input in progress ------------------------------------------------------------------------

void _Competition::setMII(Segment segment) {
    CriticalSection lock(this);
    marksInputSegment_ = segment;
}

void _Competition::clearMII() {
    CriticalSection lock(this);
    DebugPrintf("_Competition::clearMII: \n");
    if (!marksInputSegment_) {
        return;
    }
    SaveScope scope(this);
    switch (*marksInputSegment_) {
        case PART_COMPULSORY:
            DebugPrintf("_Competition::clearMII: Compulsory\n");
            calcCompulsoryResults(0);
            break;
        case PART_SHORT:
            DebugPrintf("_Competition::clearMII: Short/O.D./O.S.P.\n");
            calcShortResults(0);
            break;
        case PART_LONG:
            DebugPrintf("_Competition::clearMII: Long/Free Dance\n");
            calcLongResults(0);
            break;
    }
    reportResultsNotSaved(this, scope.commit());
    marksInputSegment_.reset();
}

void reportResultsNotSaved(_Competition* pComp, int status) {
    if (status == ROLDRV_OK) {
        return;
    }
    char name[_Competition::kNameSize] = {};
    pComp->getCompFileName(name, sizeof name);
    DebugPrintf("reportResultsNotSaved: %s [rc=%d]\n", name, status);
    // The file's name and the save's reason (a refusal's command among them) are spelled as the system
    // spells them, in UTF-8.
    NotifyUtf8("Error",
               std::string("The results could not be saved to ") + name + " (status " +
                   pComp->saveStatusText(status) + ").\rThe lists show the results the file holds.",
               MsgButtons::Ok);
}

// ---- Time log ---------------------------------------------------------------------------------------

void TimeLogEntry::write() const {
    if (fileName.empty()) {
        return;
    }
    writeTimeLogLine(fileName.c_str(), championship.c_str(), competition.c_str(), part.c_str(),
                     elementNo.c_str(), element.c_str(), competitor.c_str(), judges);
}

TimeLogEntry timeLogEntry(_Competition* pComp, const char* pszPart, const char* pszElementNo,
                          const char* pszElement, const char* pszCompetitor, int judges) {
    assert(pComp != NULL);
    _Competition::CriticalSection lock(pComp);
    tsKda* pKda = nullptr;
    pComp->getKDA(&pKda);
    assert(pKda != NULL);
    char fileName[_Competition::kNameSize] = {};
    pComp->getTimeLogFilename(fileName, sizeof fileName);
    TimeLogEntry entry;
    if (fileName[0] == '\0') {
        return entry;
    }
    entry.fileName = fileName;
    entry.championship = readField(pKda->Championship);
    entry.competition = readField(pKda->CompetitionName);
    entry.part = pszPart;
    entry.elementNo = pszElementNo;
    entry.element = pszElement;
    entry.competitor = pszCompetitor;
    entry.judges = judges;
    return entry;
}

void timeLog(_Competition* pComp, const char* pszPart, const char* pszElementNo, const char* pszElement,
             const char* pszCompetitor, int judges) {
    timeLogEntry(pComp, pszPart, pszElementNo, pszElement, pszCompetitor, judges).write();
}

TimeLogEntry _Competition::compulsoryMarksLogEntry(int iSkater, int iPosition) {
    CriticalSection lock(this);
    const bool slot = iPosition >= 1 && iPosition <= CNT_MARKS_COMP;
    const int id = slot ? pKDA_->CompulsoryIds[iPosition - 1] : 0;
    const byte kind = pKDA_->Wettbewerb;
    char element[128] = {};
    if (isDanceKind(kind)) {
        if (id <= 0) {
            std::snprintf(element, sizeof element, "Dance No %i", iPosition);
        } else if (isCoupleDanceKind(kind)) {
            getCoupleCompulsoryDanceName(id, element, sizeof element);
        } else {
            getCompulsoryDanceName(id, element, sizeof element);
        }
        return logLine(this, iSkater, "Compulsory Dance", iPosition, element);
    }
    if (id <= 0) {
        std::snprintf(element, sizeof element, "Figure No %i", iPosition);
    } else {
        getSingleFigureName(id, pKDA_->FootLetters[iPosition - 1], element, sizeof element);
    }
    return logLine(this, iSkater, "Compulsory Figures", iPosition, element);
}

TimeLogEntry _Competition::shortMarksLogEntry(int iSkater) {
    CriticalSection lock(this);
    const byte kind = pKDA_->Wettbewerb;
    if (isDanceTill2015Kind(kind)) {
        return logLine(this, iSkater, "O.S.P./O.D.", 5, "OSP/OD");
    }
    if (isStyleDanceKind(kind)) {
        return logLine(this, iSkater, "Style Dance", 5, "SD");
    }
    return logLine(this, iSkater, "Short Programme", 5, "Short");
}

TimeLogEntry _Competition::longMarksLogEntry(int iSkater) {
    CriticalSection lock(this);
    if (isDanceKind(pKDA_->Wettbewerb)) {
        return logLine(this, iSkater, "Free Dance", 7, "Free Dance");
    }
    return logLine(this, iSkater, "Long Programme", 7, "Long");
}

void _Competition::timeLogCompulsoryMarks(int iSkater, int iPosition) {
    compulsoryMarksLogEntry(iSkater, iPosition).write();
}

void _Competition::timeLogShortMarks(int iSkater) {
    shortMarksLogEntry(iSkater).write();
}

void _Competition::timeLogLongMarks(int iSkater) {
    longMarksLogEntry(iSkater).write();
}
