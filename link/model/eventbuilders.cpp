// The events of one loaded competition, one builder per family of competition kinds.
#include <string>

#include "link/model/eventmap.h"
#include "link/model/remotenames.h"
#include "model/competition/competition.h"
#include "platform/text/codepage.h"
#include "platform/text/fixedfield.h"

namespace {

// What one builder row says about an event; texts English / German.
struct EventSpec {
    // Stored as the record's index-event and index-result; the label follows the competition name
    // in the display name, and the English or German first-item text names the items.
    int indexEvent;
    int indexResult;
    const char16_t* labelEnglish;
    const char16_t* labelGerman;
    const char16_t* firstItemEnglish;
    const char16_t* firstItemGerman;
    // Items per event: the header's compulsory count for compulsory figures or dances, 1 for any
    // other part; marks per item, 0 for the combined event.
    int items;
    int marks;
};

// Appends to the caller's vector, which it holds by reference, so each add() grows the caller's
// list; file and competition names are turned from Windows-1252 into UTF-16 once.
class Builder {
  public:
    Builder(_Competition* competition, const std::string& fileName,
            std::vector<std::shared_ptr<cEventRec>>& events)
        : events_(events), fileName_(cp1252ToUtf16(fileName)) {
        // kda_ points at the competition's header and is read again by has(), compulsoryCount()
        // and add(), so the competition must stay loaded while the builder is used.
        competition->getKDA(&kda_);
        english_ = isEnglishCalcMethod(kda_->CalcMethod);
        name_ = cp1252ToUtf16(readField(kda_->CompetitionName));
    }

    bool has(int part) const { return kda_->PartFlags[part] != 0; }
    int compulsoryCount() const { return kda_->CompulsoryCount; }

    void add(const EventSpec& spec) {
        auto rec = std::make_shared<cEventRec>();
        rec->setIndexEvent(spec.indexEvent);
        rec->setIndexResult(spec.indexResult);
        // With competition name "Cup" and English texts, the free skating short part shows "Cup
        // Freeskating"; the dance rows' empty labels leave "Cup " with a trailing space.
        rec->setDisplayName(name_ + u" " + (english_ ? spec.labelEnglish : spec.labelGerman));
        rec->setCompetitionName(name_);
        rec->setCompetitionDataFile(fileName_);
        rec->setNameFirstItem(english_ ? spec.firstItemEnglish : spec.firstItemGerman);
        rec->setNumberOfItems(spec.items);
        rec->setNumberOfMarks(spec.marks);
        rec->setNumberOfJudges(kda_->JudgeCount);
        rec->setNumberOfSkaters(kda_->CompetitorCount);
        rec->setSupportMarkInputAndOrder(false);
        rec->setSupportResult(false);
        events_.push_back(std::move(rec));
    }

  private:
    std::vector<std::shared_ptr<cEventRec>>& events_;
    std::u16string fileName_;
    tsKda* kda_ = nullptr;
    bool english_ = false;
    std::u16string name_;
};

void buildFreeSkatingEvents(Builder& b) {
    const bool compulsory = b.has(PART_COMPULSORY);
    const bool shortPart = b.has(PART_SHORT);
    const bool longPart = b.has(PART_LONG);
    if (compulsory) {
        b.add({1, 1, u"Figures", u"Pflicht", u"Name of the Compulsory Figure",
               u"Name of the Compulsory Figure", b.compulsoryCount(), 1});
    }
    if (shortPart) {
        b.add({2, 2, u"Freeskating", u"Kürlaufen", u"Short Programme", u"Kurzkür", 1, 2});
    }
    if (longPart) {
        // The long part's result is 5 when a short part exists, else 3: short and long give events
        // (2,2) and (3,5), while long alone gives (3,3).
        b.add({3, shortPart ? 5 : 3, u"Freeskating", u"Kürlaufen", u"Long Programme", u"Kür", 1, 2});
    }
    // Combined event 6 exists only with both figures and long part; it has one item and no marks.
    if (compulsory && longPart) {
        b.add({6, 6, u"", u"", u"Combined", u"Kombination", 1, 0});
    }
}

// Couple and solo dances; the style-dance kinds name their short part "Style Dance".
void buildDanceEvents(Builder& b, bool styleDance) {
    const bool compulsory = b.has(PART_COMPULSORY);
    const bool shortPart = b.has(PART_SHORT);
    if (compulsory) {
        b.add({1, 1, u"Compulsory Dances", u"Pflichttänze", u"Name of the Compulsory Dance",
               u"Name des Pflichttanzes", b.compulsoryCount(), 1});
    }
    if (shortPart) {
        b.add({2, compulsory ? 4 : 2, u"", u"", styleDance ? u"Style Dance" : u"Original Dance",
               styleDance ? u"Style Dance" : u"Original Tanz", 1, 2});
    }
    if (b.has(PART_LONG)) {
        // Free dance result: 6 after compulsory dances, else 5 after a short part, else 3; with
        // all three parts the rows are (1,1), (2,4), (3,6).
        b.add({3, compulsory ? 6 : (shortPart ? 5 : 3), u"", u"", u"Free Dance", u"Kürtanz", 1, 2});
    }
}

}  // namespace

void buildCompetitionEvents(_Competition* competition, const std::string& fileName,
                            std::vector<std::shared_ptr<cEventRec>>& events) {
    Builder builder(competition, fileName, events);
    tsKda* kda = nullptr;
    competition->getKDA(&kda);
    const CompetitionKindInfo* info = findCompetitionKind(kda->Wettbewerb);
    // An unknown kind adds no event; a discipline without a case below adds none either.
    if (info == nullptr) {
        return;
    }
    switch (info->discipline) {
        case KindDiscipline::FreeSkating:
            buildFreeSkatingEvents(builder);
            break;
        case KindDiscipline::DanceTill2015:
            buildDanceEvents(builder, false);
            break;
        case KindDiscipline::StyleDance:
            buildDanceEvents(builder, true);
            break;
    }
}
