/*
 * Checks that the three headline captions answer the championship, venue and date fields of the
 * competition header, centred at 144 tenths of a point. It covers filled fields, an empty field
 * and fields filled to their full width.
 */
#include "views/data/headlines.h"

#include <gtest/gtest.h>

#include <string>

#include "model/competition/competition.h"
#include "platform/text/fixedfield.h"

namespace {

struct Headlines : ::testing::Test {
    _Competition comp;
    tsKda* kda = nullptr;
    // The captions' constructors fetch the header the same way, so what a test writes through kda
    // is what they read.
    void SetUp() override { comp.getKDA(&kda); }

    static std::string textOf(const TTextDataContainer& caption) {
        // Pre-filled, so that a getText which left the string untouched would fail the comparison
        // instead of passing as empty.
        std::string text = "not asked";
        caption.getText(text);
        return text;
    }
};

TEST_F(Headlines, AnswerTheHeaderFieldsCentredAt14Point4) {
    writeField(kda->Championship, "German Championship 2024");
    writeField(kda->Venue, "Freiburg");
    writeField(kda->Date, "5.-7. April 2024");
    TTXDCHeadlineChamp champ(&comp);
    TTXDCHeadlineVenue venue(&comp);
    TTXDCHeadlineDate date(&comp);
    EXPECT_EQ(textOf(champ), "German Championship 2024");
    EXPECT_EQ(textOf(venue), "Freiburg");
    EXPECT_EQ(textOf(date), "5.-7. April 2024");
    for (const TTextDataContainer* caption :
         {static_cast<const TTextDataContainer*>(&champ), static_cast<const TTextDataContainer*>(&venue),
          static_cast<const TTextDataContainer*>(&date)}) {
        EXPECT_EQ(caption->getAlignment(), TDC_ALIGN_CENTER);
        EXPECT_EQ(caption->getFontSize(), 144);
    }
}

TEST_F(Headlines, AnEmptyFieldAnswersAnEmptyText) {
    // The fresh competition's Championship is never written here, and the caption is expected to
    // answer it as an empty text.
    EXPECT_EQ(textOf(TTXDCHeadlineChamp(&comp)), "");
}

// Full fields carry no terminating zero: the neighbouring field must not run into the text.
TEST_F(Headlines, FullFieldsAreAnsweredWholeAndNoFurther) {
    // Each text is exactly as long as its field; comparing against the whole string checks that no
    // character is cut and that nothing is appended.
    const std::string champ(KDA_CHAMPIONSHIP_LEN, 'C');
    const std::string venue(KDA_TEXT_LEN, 'V');
    const std::string date(KDA_TEXT_LEN, 'D');
    writeField(kda->Championship, champ);
    writeField(kda->Venue, venue);
    writeField(kda->Date, date);
    writeField(kda->CompetitionName, "next field");
    EXPECT_EQ(textOf(TTXDCHeadlineChamp(&comp)), champ);
    EXPECT_EQ(textOf(TTXDCHeadlineVenue(&comp)), venue);
    EXPECT_EQ(textOf(TTXDCHeadlineDate(&comp)), date);
}

}  // namespace
