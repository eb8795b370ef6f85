// The events a loaded competition gives, one family of kinds after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/model/eventmap.h"
#include "link/model/tests/championshipfixture.h"
#include "model/competition/competition.h"
#include "platform/text/codepage.h"

namespace {

// One expected event, compared field by field with the getters of the record built in the same
// position.
struct ExpectedEvent {
    int indexEvent;
    int indexResult;
    std::string display;    // UTF-8
    std::string firstItem;  // UTF-8
    int items;
    int marks;
};

// A competition setup and the events it must give, in order; an empty list means the setup gives
// no events at all.
struct BuilderCase {
    const char* what;
    CompetitionSetup setup;
    std::vector<ExpectedEvent> events;
};

// Every case shares the name "Cup" and five judges; three figures are set only with a compulsory
// part and none otherwise, which the expected item count of 3 for each compulsory event follows.
CompetitionSetup setup(int kind, int calcMethod, bool compulsory, bool shortPart, bool longPart) {
    CompetitionSetup s;
    s.name = "Cup";
    s.kind = kind;
    s.calcMethod = calcMethod;
    s.judges = 5;
    s.compulsory = compulsory;
    s.shortPart = shortPart;
    s.longPart = longPart;
    s.figures = compulsory ? 3 : 0;
    return s;
}

TEST(EventBuilders, EachFamilyOfKindsGivesItsEvents) {
    // The tables show the numbering: figures or compulsory dances are event 1, the short or style
    // part 2, the long or free part 3, the combined event 6. The result index of a later part
    // moves with the parts before it: the long programme is result 5 behind a short one but result
    // 3 alone. Dance kinds give no combined event, and kind 9 gives none at all.
    const BuilderCase cases[] = {
        {"singles, English",
         setup(CK_Single, 6, true, true, true),
         {{1, 1, "Cup Figures", "Name of the Compulsory Figure", 3, 1},
          {2, 2, "Cup Freeskating", "Short Programme", 1, 2},
          {3, 5, "Cup Freeskating", "Long Programme", 1, 2},
          {6, 6, "Cup ", "Combined", 1, 0}}},
        {"singles, German (the compulsory item stays English)",
         setup(CK_Single, 7, true, true, true),
         {{1, 1, "Cup Pflicht", "Name of the Compulsory Figure", 3, 1},
          {2, 2, "Cup Kürlaufen", "Kurzkür", 1, 2},
          {3, 5, "Cup Kürlaufen", "Kür", 1, 2},
          {6, 6, "Cup ", "Kombination", 1, 0}}},
        {"method 4 is German here, though its reports are in the second language",
         setup(CK_Quartets, 4, false, true, false),
         {{2, 2, "Cup Kürlaufen", "Kurzkür", 1, 2}}},
        {"pairs with only a long part",
         setup(CK_Pairs, 6, false, false, true),
         {{3, 3, "Cup Freeskating", "Long Programme", 1, 2}}},
        {"figures and long part give a combined event",
         setup(CK_Show, 2, true, false, true),
         {{1, 1, "Cup Figures", "Name of the Compulsory Figure", 3, 1},
          {3, 3, "Cup Freeskating", "Long Programme", 1, 2},
          {6, 6, "Cup ", "Combined", 1, 0}}},
        {"dance with compulsory, style and free dance",
         setup(CK_Dance_new, 6, true, true, true),
         {{1, 1, "Cup Compulsory Dances", "Name of the Compulsory Dance", 3, 1},
          {2, 4, "Cup ", "Style Dance", 1, 2},
          {3, 6, "Cup ", "Free Dance", 1, 2}}},
        {"solo dance, German",
         setup(CK_SoloDance_new, 8, true, true, false),
         {{1, 1, "Cup Pflichttänze", "Name des Pflichttanzes", 3, 1}, {2, 4, "Cup ", "Style Dance", 1, 2}}},
        {"dance till 2015 without compulsory dances",
         setup(CK_Dance_till_2015, 7, false, true, true),
         {{2, 2, "Cup ", "Original Tanz", 1, 2}, {3, 5, "Cup ", "Kürtanz", 1, 2}}},
        {"solo dance till 2015, free dance alone",
         setup(CK_SoloDance_till_2015, 2, false, false, true),
         {{3, 3, "Cup ", "Free Dance", 1, 2}}},
        {"kind 9", setup(9, 6, true, true, true), {}},
    };
    // Each case builds into a fresh competition, so events from one case cannot carry into the
    // next.
    for (const BuilderCase& test : cases) {
        SCOPED_TRACE(test.what);
        _Competition comp;
        applySetup(comp, test.setup);
        std::vector<std::shared_ptr<cEventRec>> events;
        // The data file name is passed through unchanged, as the getCompetitionDataFile check
        // shows.
        buildCompetitionEvents(&comp, "DATA003B.ROL", events);
        // Asserted rather than expected, so the loop below never indexes past the shorter of the
        // two vectors.
        ASSERT_EQ(events.size(), test.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            const cEventRec& rec = *events[i];
            const ExpectedEvent& want = test.events[i];
            int number = -1;
            std::u16string text;
            rec.getIndexEvent(&number);
            EXPECT_EQ(number, want.indexEvent);
            rec.getIndexResult(&number);
            EXPECT_EQ(number, want.indexResult);
            rec.getDisplayName(&text);
            EXPECT_EQ(utf16ToUtf8(text), want.display);
            rec.getNameFirstItem(&text);
            EXPECT_EQ(utf16ToUtf8(text), want.firstItem);
            rec.getNumberOfItems(&number);
            EXPECT_EQ(number, want.items);
            rec.getNumberOfMarks(&number);
            EXPECT_EQ(number, want.marks);
            rec.getNumberOfJudges(&number);
            // The judge count comes from setup(); the three skaters are the same in every case,
            // since setup() sets no skater count.
            EXPECT_EQ(number, 5);
            rec.getNumberOfSkaters(&number);
            EXPECT_EQ(number, 3);
            rec.getCompetitionName(&text);
            EXPECT_EQ(utf16ToUtf8(text), "Cup");
            rec.getCompetitionDataFile(&text);
            EXPECT_EQ(utf16ToUtf8(text), "DATA003B.ROL");
            // A freshly built event belongs to no controller and no competition list, so both read
            // 0.
            rec.getControllerNo(&number);
            EXPECT_EQ(number, 0);
            EXPECT_EQ(rec.getCompetitionListId(), 0);
        }
    }
}

TEST(EventBuilders, AFullFortyCharacterNameEndsAtItsField) {
    CompetitionSetup s = setup(CK_Single, 6, false, true, false);
    // Forty letters fill the whole name field, leaving no room in the field for a terminator.
    s.name = std::string(40, 'N');
    _Competition comp;
    applySetup(comp, s);
    std::vector<std::shared_ptr<cEventRec>> events;
    buildCompetitionEvents(&comp, "DATA001B.ROL", events);
    ASSERT_EQ(events.size(), 1u);
    std::u16string name;
    events[0]->getCompetitionName(&name);
    EXPECT_EQ(name, std::u16string(40, u'N'));
    // The copy into a buffer always keeps its terminator.
    char16_t small[8];
    // sizeof small is 16 bytes, that is 8 UTF-16 units; one goes to the terminator, so 7 of the 40
    // letters are copied.
    events[0]->copyCompetitionName(small, sizeof small);
    EXPECT_EQ(std::u16string(small), std::u16string(7, u'N'));
}

}  // namespace
