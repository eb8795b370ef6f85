// A page's Save and a judging link storing marks into the same competition at once. The page's write,
// its save and, when the save fails, its way back hold the competition's lock: the link waits for them,
// never sees half of the page's edit, and the marks it was told are stored are never taken back with it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "forms/models/competitionrecords.h"
#include "forms/models/jury_model.h"
#include "forms/models/modskater.h"
#include "forms/models/skaterinfo_model.h"
#include "forms/tests/competitionfile.h"
#include "model/file/driver.h"
#include "platform/text/fixedfield.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kDeadline = 5s;
constexpr int kJudges = 3;

// Three singles skaters with a short and a long programme, skating in file order, three judges.
void setUpSkaters(CurrentCompetition& current) {
    tsKda* kda = current.kda();
    kda->JudgeCount = kJudges;
    writeField(kda->Referee.Name, "Referee R");
    for (int j = 0; j < kJudges; ++j) {
        writeField(kda->Judges[j].Name, "Judge " + std::to_string(j + 1));
    }
    for (int part : {PART_SHORT, PART_LONG}) {
        kda->PartFlags[part] = 1;
        kda->PartWeights[part] = tsPartWeight{1, 1};
    }
    const char* names[] = {"Alma", "Bruno", "Carla"};
    for (int n = 1; n <= 3; ++n) {
        tsTeilnehmer& tn = current.competitors()[n - 1];
        writeField(tn.Names[0], names[n - 1]);
        writeField(tn.Nations[0], "GER");
        for (int part : {PART_SHORT, PART_LONG}) {
            tn.PartFlags[part] = 1;
            kda->SkatingOrder[part][n - 1] = static_cast<int16>(n);
        }
    }
    kda->CompetitorCount = 3;
    ASSERT_EQ(current.comp().save(), ROLDRV_OK);
}

// What the judging link does with a skater's short-programme marks: the marks must fit the jury, then
// they are stored, summed, saved and the results recomputed in one SaveScope. True for ACCEPT.
bool storeAsTheLinkDoes(_Competition* comp, int skater, int mark) {
    _Competition::SaveScope scope(comp);
    tsKda* kda = nullptr;
    comp->getKDA(&kda);
    if (kda->JudgeCount != kJudges) {
        return false;
    }
    const int marks[kJudges] = {mark, mark, mark};
    comp->setShortMarksA(skater, kJudges, marks);
    comp->setShortMarksB(skater, kJudges, marks);
    comp->saveShortMarks(skater);
    comp->calcShortResults(skater);
    return scope.commit() == ROLDRV_OK;
}

// The skaters whose short B marks are stored, with the mark the first judge gave.
std::map<int, int> storedShortMarks(_Competition& comp) {
    std::map<int, int> stored;
    for (int n = 1; n <= kdaOf(comp)->CompetitorCount; ++n) {
        const tsCompMarkLine& line = competitorsOf(comp)[n - 1].MarkLines[5];
        if (line.Valid != 0) {
            stored[n] = line.Marks[0];
        }
    }
    return stored;
}

// A page with an edit ready: save runs its Save through the seam, holdsEdit tells whether the records
// hold the edit.
struct PageUnderTest {
    std::function<int(const RecordsSave&)> save;
    std::function<bool(_Competition&)> holdsEdit;
};

struct PageCase {
    const char* page;
    std::function<PageUnderTest(_Competition&)> edit;
};

const PageCase kPages[] = {
    {"skater information",
     [](_Competition&) {
         tsSkaterInfoList* list = getSkaterInfoList();
         loadSkaterInfo(list);
         setSkaterInfoText(list, 0, u"Coach: Edited");
         return PageUnderTest{[list](const RecordsSave& save) { return saveSkaterInfo(list, save); },
                              [](_Competition& comp) {
                                  return std::u16string(competitorsOf(comp)[0].SkaterInfo) ==
                                         u"Coach: Edited";
                              }};
     }},
    {"competitors",
     [](_Competition& comp) {
         auto model = std::make_shared<cModSkater>();
         model->load(&comp);
         model->setName(0, 0, "Edited", nullptr);
         return PageUnderTest{
             [model, pComp = &comp](const RecordsSave& save) { return saveCompetitors(*model, pComp, save); },
             [](_Competition& records) { return readField(competitorsOf(records)[0].Names[0]) == "Edited"; }};
     }},
    {"jury",
     [](_Competition& comp) {
         tsJury jury = juryOfKda(*kdaOf(comp));
         jury.referee.name = "Edited";
         return PageUnderTest{
             [jury, pComp = &comp](const RecordsSave& save) { return saveJury(pComp, jury, save); },
             [](_Competition& records) { return readField(kdaOf(records)->Referee.Name) == "Edited"; }};
     }},
};

TEST(PagesAndAJudgingLink, APageSaveThatFailsTakesBackItsEditAloneNeverTheLinksMarks) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.page);
        CurrentCompetition current(CK_Single, 6);
        setUpSkaters(current);
        _Competition* comp = &current.comp();
        const PageUnderTest page = c.edit(*comp);

        // The page's save is held inside its write until the test lets it fail, as a full disk would.
        std::promise<void> inSave;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        const RecordsSave heldThenFull = [&](_Competition*) {
            inSave.set_value();
            released.wait_for(kDeadline);
            return static_cast<int>(ROLDRV_SHORT_WRITE);
        };
        std::future<int> saving = std::async(std::launch::async, [&] { return page.save(heldThenFull); });
        ASSERT_EQ(inSave.get_future().wait_for(kDeadline), std::future_status::ready);
        const bool pageHoldsTheLock = !lockIsFree(*comp);
        std::future<int> judging = std::async(std::launch::async, [comp] {
            return (storeAsTheLinkDoes(comp, 2, 60) ? 1 : 0) + (storeAsTheLinkDoes(comp, 3, 50) ? 1 : 0);
        });
        // Holding the lock, the page makes the link answer after it. A page writing without the lock
        // lets the link store now: its marks are then in before the page's save fails.
        if (!pageHoldsTheLock) {
            judging.wait_for(kDeadline);
        }
        release.set_value();
        EXPECT_EQ(saving.get(), ROLDRV_SHORT_WRITE);
        ASSERT_EQ(judging.wait_for(kDeadline), std::future_status::ready);
        EXPECT_EQ(judging.get(), 2) << "both sets accepted";

        const std::map<int, int> accepted = {{2, 60}, {3, 50}};
        EXPECT_FALSE(page.holdsEdit(*comp));
        EXPECT_EQ(storedShortMarks(*comp), accepted) << "in memory";
        ASSERT_EQ(comp->save(), ROLDRV_OK);
        const std::unique_ptr<_Competition> file = current.reload();
        EXPECT_EQ(storedShortMarks(*file), accepted) << "in the file after the next save";
        EXPECT_FALSE(page.holdsEdit(*file));
    }
}

TEST(PagesAndAJudgingLink, TheJuryStoredAgainAndAgainNeverMakesValidMarksRefused) {
    CurrentCompetition current(CK_Single, 6);
    setUpSkaters(current);
    _Competition* comp = &current.comp();
    const tsJury jury = juryOfKda(*current.kda());
    std::atomic<bool> pageDone{false};
    std::future<int> page = std::async(std::launch::async, [&] {
        int failed = 0;
        for (const auto end = std::chrono::steady_clock::now() + 2s;
             std::chrono::steady_clock::now() < end;) {
            failed += saveJury(comp, jury) == ROLDRV_OK ? 0 : 1;
        }
        pageDone = true;
        return failed;
    });
    int accepted = 0;
    int refused = 0;
    for (int mark = 0; !pageDone; mark = (mark + 1) % 100) {
        (storeAsTheLinkDoes(comp, 1 + mark % 3, mark) ? accepted : refused) += 1;
    }
    EXPECT_EQ(page.get(), 0);
    EXPECT_EQ(refused, 0);
    EXPECT_GT(accepted, 0);
    const std::unique_ptr<_Competition> file = current.reload();
    EXPECT_EQ(kdaOf(*file)->JudgeCount, kJudges);
    EXPECT_EQ(readField(kdaOf(*file)->Judges[2].Name), "Judge 3");
}

}  // namespace
