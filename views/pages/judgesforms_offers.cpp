/*
 * Builds the catalogue of judges' forms for a competition's header record. collectJudgesForms
 * clears the list, then appends the compulsory, short and long offers in that order, each section
 * only when its PartFlags entry is non-zero. Each offer's label is a report text looked up by id
 * (in the second language for international calculation methods) followed by a suffix, and it is
 * stored with its form type. The dance kinds get their own texts and forms in every section. For
 * short and long, the kind and the calculation method choose which offer table is used. The append
 * order is the order in which the dialog lists the forms.
 */
#include "views/pages/judgesforms_offers.h"

#include <string>

#include "model/competition/competition.h"
#include "model/records/rulesets.h"
#include "model/text/reporttexts.h"
#include "platform/sys/debug.h"

namespace {

// Text ids of the report-text stores.
constexpr int kTextOsp = 182;
constexpr int kTextCompulsory = 207;
constexpr int kTextCompDance = 208;
constexpr int kTextShort = 209;
constexpr int kTextLong = 210;
constexpr int kTextFreeDance = 211;
constexpr int kTextOriginalDance = 222;
constexpr int kTextStyleDance = 224;

// A label suffix paired with the form type written into the script.
struct Offer {
    const char* suffix;
    byte formType;
};

class Offers {
  public:
    // International competitions are reported in both languages, so their labels use the second.
    Offers(const tsKda& kda, cRolForms& forms)
        : second_(isInternationalCalcMethod(kda.CalcMethod)), forms_(forms) {}

    // The label is the report text, read into a 256-byte buffer, with the suffix appended.
    void add(int textId, const std::string& suffix, byte formType) {
        char text[256];
        GetReportText(textId, text, sizeof text, second_);
        forms_.add((std::string(text) + suffix).c_str(), formType);
    }
    // The array is taken by reference, so N is deduced, and its offers are added in their declared
    // order.
    template <size_t N>
    void add(int textId, const Offer (&offers)[N]) {
        for (const Offer& offer : offers) {
            add(textId, offer.suffix, offer.formType);
        }
    }

  private:
    bool second_;
    cRolForms& forms_;
};

// The DRIV school classes are written in German; 0xFC is u-umlaut in Windows-1252.
const Offer kSinglesShortIntl[] = {
    {" (CERS Single Short Seniors)", 17}, {" (CERS Single Short Juniors)", 16},
    {" (CERS Single Short Youth)", 15},   {" (CERS Single Short Cadet)", 14},
    {" (CERS Single Short Inline)", 18},  {" (FIRS Single Short Senior)", 39},
    {" (FIRS Single Short Junior)", 38},  {" (FIRS Inline Artistic)", 67},
};
const Offer kSinglesShortNational[] = {
    {" (DRIV Meisterklasse)", 58}, {" (DRIV Junioren)", 59},     {" (DRIV Jugend)", 60},
    {" (DRIV Sch\xFCler A)", 61},  {" (DRIV Sch\xFCler B)", 62}, {" (FIRS Inline Artistic)", 67},
};
const Offer kPairsShortIntl[] = {
    {" (CERS Pairs Short Seniors)", 22}, {" (CERS Pairs Short Juniors)", 21},
    {" (CERS Pairs Short Youth)", 20},   {" (CERS Pairs Short Cadet)", 19},
    {" (FIRS Pairs Short Seniors)", 37}, {" (FIRS Pairs Short Juniors)", 36},
};
const Offer kPairsShortNational[] = {
    {" (DRIV Meisterklasse Paare)", 53},
    {" (DRIV Junioren Paare)", 54},
    {" (DRIV Jugend Paare)", 55},
    {" (DRIV Sch\xFCler Paare)", 56},
};
const Offer kDanceLong[] = {
    {" (CERS Free Dance)", 24},
    {" (FIRS Free Dance)", 42},
    {" (FIRS Free Solo Dance)", 89},
};
const Offer kLongIntl[] = {
    {" (CERS Single Long)", 26},       {" (CERS Single Long Senior)", 32}, {" (CERS Single Long Junior)", 31},
    {" (CERS Single Long Youth)", 30}, {" (CERS Single Long Cadet)", 29},  {" (FIRS Single Long)", 44},
    {" (FIRS Pairs Long Senior)", 87}, {" (FIRS Pairs Long Junior)", 88},  {" (CERS Pairs Long Senior)", 93},
    {" (CERS Pairs Long Junior)", 94}, {" (CERS Pairs Long Youth)", 95},   {" (CERS Pairs Long Cadet)", 96},
    {" (CERS Precision Long)", 69},    {" (FIRS Precision Long)", 57},     {" (FIRS Show Long)", 90},
};
const Offer kLongNational[] = {
    {" (CERS Single Long)", 26},        {" (CERS Single Long Senior)", 32},
    {" (CERS Single Long Junior)", 31}, {" (CERS Single Long Youth)", 30},
    {" (CERS Single Long Cadet)", 29},  {" (CERS Single Long Espoirs)", 28},
    {" (CERS Single Long Minis)", 27},  {" (FIRS Single Long)", 44},
    {" (DRIV Single Long)", 82},        {" (CERS Precision Long)", 69},
    {" (FIRS Precision Long)", 57},     {" (FIRS Show Long)", 90},
    {" (FIRS Pairs Long Senior)", 87},  {" (FIRS Pairs Long Junior)", 88},
    {" (DRIV Pairs Long Senior)", 83},  {" (DRIV Pairs Long Junior)", 84},
    {" (DRIV Pairs Long Youth)", 85},   {" (DRIV Pairs Long Cadet)", 86},
};
const Offer kPlainLong[] = {{" (plain form)", 3}, {" (CERS)", 91}, {" (FIRS)", 92}};

}  // namespace

void offerCompulsoryForms(const tsKda& kda, cRolForms& forms) {
    DebugPrintf("TFormGenJudgesForms::fillListBoxFigures: \n");
    if (kda.PartFlags[PART_COMPULSORY] == 0) {
        return;
    }
    Offers offers(kda, forms);
    const bool dance = isDanceKind(kda.Wettbewerb);
    // The sheet count shown is the figures' own, without the short dance that follows them.
    const std::string sheets = std::to_string(kda.CompulsoryCount);
    // The plain compulsory form is always first once the compulsory part exists.
    offers.add(kTextCompulsory, "", 1);
    // The CERS and FIRS compulsory forms are offered only for international calculation methods.
    if (isInternationalCalcMethod(kda.CalcMethod)) {
        if (dance) {
            offers.add(kTextCompDance, " (CERS Dance Compulsory)", 23);
            offers.add(kTextCompDance, " (FIRS Dance Compulsory)", 40);
        } else {
            offers.add(kTextCompulsory, " (CERS Single Compulsory)", 25);
            offers.add(kTextCompulsory, " (FIRS Single Compulsory)", 43);
        }
    }
    // The sheet-count variants are offered for every calculation method. Example: with
    // CompulsoryCount 4 the label ends " (FIRS Single Comp., 4 Sheets, 32 Skater each)".
    if (dance) {
        offers.add(kTextCompDance, " (FIRS Dance Comp., " + sheets + " Sheets, 32 Skater each)", 47);
        offers.add(kTextCompDance, " (FIRS Dance Comp., " + sheets + " Sheets, 48 Skater each)", 48);
    } else {
        offers.add(kTextCompulsory, " (FIRS Single Comp., " + sheets + " Sheets, 32 Skater each)", 45);
        offers.add(kTextCompulsory, " (FIRS Single Comp., " + sheets + " Sheets, 48 Skater each)", 46);
    }
}

void offerShortForms(const tsKda& kda, cRolForms& forms) {
    DebugPrintf("TFormGenJudgesForms::fillListBoxShort: \n");
    if (kda.PartFlags[PART_SHORT] == 0) {
        return;
    }
    Offers offers(kda, forms);
    // Dance returns early, so it gets neither the singles and pairs tables nor the plain short
    // form.
    if (isDanceKind(kda.Wettbewerb)) {
        offers.add(kTextOsp, "", 4);
        offers.add(kTextOsp, " (FIRS Dance OSP)", 41);
        offers.add(kTextOriginalDance, "", 64);
        offers.add(kTextOriginalDance, " (FIRS Dance OD)", 63);
        offers.add(kTextStyleDance, "", 66);
        offers.add(kTextStyleDance, " (FIRS Dance SD)", 65);
        return;
    }
    const bool intl = isInternationalCalcMethod(kda.CalcMethod);
    // Kinds that are neither dance, single nor pairs get only the plain short form below.
    if (kda.Wettbewerb == CK_Single) {
        if (intl) {
            offers.add(kTextShort, kSinglesShortIntl);
        } else {
            offers.add(kTextShort, kSinglesShortNational);
        }
    } else if (kda.Wettbewerb == CK_Pairs) {
        if (intl) {
            offers.add(kTextShort, kPairsShortIntl);
        } else {
            offers.add(kTextShort, kPairsShortNational);
        }
    }
    offers.add(kTextShort, " (plain form)", 2);
}

void offerLongForms(const tsKda& kda, cRolForms& forms) {
    DebugPrintf("TFormGenJudgesForms::fillListBoxLong: \n");
    if (kda.PartFlags[PART_LONG] == 0) {
        return;
    }
    Offers offers(kda, forms);
    // Dance long lists its table first and then the plain free-dance form, and it returns before
    // the plain long offers.
    if (isDanceKind(kda.Wettbewerb)) {
        offers.add(kTextFreeDance, kDanceLong);
        offers.add(kTextFreeDance, "", 5);
        return;
    }
    if (isInternationalCalcMethod(kda.CalcMethod)) {
        offers.add(kTextLong, kLongIntl);
    } else {
        offers.add(kTextLong, kLongNational);
    }
    // The plain long offers come after either table, for every non-dance kind.
    offers.add(kTextLong, kPlainLong);
}

void collectJudgesForms(const tsKda& kda, cRolForms& forms) {
    // Clearing first means repeated calls replace the catalogue rather than add to it.
    forms.clear();
    offerCompulsoryForms(kda, forms);
    offerShortForms(kda, forms);
    offerLongForms(kda, forms);
}
