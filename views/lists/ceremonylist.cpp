/*
 * Builds the award-ceremony lists from a competition's header, competitor list and one result: a
 * caption line and one of three table forms. The forms are a winner-first list of up to three
 * medallists, a third-first list that always has three rows, and a European form of three tables:
 * labels, a seventeen-row medal table with presenters, and a closing text. Every table derives
 * from TTDCCeremonyTable, which reads the header and competitors in its constructor, takes the
 * result through setResult and looks up a medallist by place. CeremonyListContent builds all five
 * tables and feeds each the result, but adds only the chosen form's tables.
 */
#include "views/lists/ceremonylist.h"

#include <algorithm>

#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "views/lists/listtext.h"

using namespace lists;

namespace {

// Texts in Windows-1252.
const char* const kPlaceTitles[3][2] = {
    {"Winner of the Gold Medal and World Champion", "Ganador de la medalla de Oro y Campe\xF3n del Mundo"},
    {"Second Place and Winner of the Silver Medal", "Segundo clasificado y ganador de la medalla de Plata"},
    {"Third Place and Winner of the Bronze Medal", "Tercer clasificado y ganador de la medalla de Bronce"},
};

// The writing line in a presenter's cell of the seventeen-row table.
const std::string kUnderline30(30, '_');

}  // namespace

void TXDCCeremonyList::getText(std::string& text) const {
    // Takes the ceremony texts of the competition kind, with CK_Single passed to competitionKindOr
    // alongside the stored kind, offset by the result type's title offset.
    text = competitionCaption(
        pKda_, competitionReportTexts(pKda_, competitionKindOr(pKda_->Wettbewerb, CK_Single).texts.ceremony,
                                      resultTitleOffset(resultType_)));
}

TTDCCeremonyTable::TTDCCeremonyTable(_Competition* pComp, ResultType resultType) : resultType_(resultType) {
    pComp->getKDA(&pKda_);
    pComp->getCompetitorList(&pTene_);
    // None of these tables has a header or footer row; each form adds its own columns and row
    // count.
    setHasHeader(false);
    setHasFooter(false);
}

bool TTDCCeremonyTable::isAwarded(int place) const {
    // Places are 1-based and must lie within the ranked entries: with 2 ranked, place 3 is not
    // awarded, and without a result no place is.
    return pResult_ != nullptr && place >= 1 && place <= rankedCount(*pResult_);
}

const tsTeilnehmer* TTDCCeremonyTable::medallist(int place) const {
    // Place 1 reads entries[0]; the answer is null for a place that was not awarded.
    return isAwarded(place) ? competitorAt(pKda_, pTene_, pResult_->entries[place - 1].skater) : nullptr;
}

TTDCCeremonyList::TTDCCeremonyList(_Competition* pComp, ResultType resultType)
    : TTDCCeremonyList(pComp, resultType, false) {}

TTDCCeremonyList::TTDCCeremonyList(_Competition* pComp, ResultType resultType, bool thirdFirst)
    : TTDCCeremonyTable(pComp, resultType), thirdFirst_(thirdFirst) {
    // A 48-unit column for titles and names and an 18-unit one for nations, in tenths of an inch.
    addColumn(48, TDC_ALIGN_LEFT);
    addColumn(18, TDC_ALIGN_LEFT);
}

void TTDCCeremonyList::setResult(const Erg* pResult) {
    TTDCCeremonyTable::setResult(pResult);
    const int ranked = rankedCount(*pResult);
    DebugPrintf("TTDCCeremonyList::setResult: iAnzGewLf=%d  iAnzZurLf=%d  anzLf=%d\n", ranked,
                appendedCount(*pResult), ranked + appendedCount(*pResult));
    // Only awarded places get a row: 5 ranked give 3 rows, 1 ranked gives 1, and none give 0, so
    // the table draws nothing.
    setRowCount(std::min(ranked, 3));
}

void TTDCCeremonyList::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    if (row < 0 || row > 2) {
        return;
    }
    const int place = placeOfRow(row);
    const tsTeilnehmer* tn = medallist(place);
    if (column == 0) {
        switch (line) {
            case 0:
            case 1:
                // Third-first form: a place nobody reached is announced as not awarded; the winner's
                // titles always stand.
                text = thirdFirst_ && place > 1 && !isAwarded(place) ? "N/A" : kPlaceTitles[place - 1][line];
                break;
            case 3:
            case 4:
                if (tn != nullptr) {
                    text = readField(tn->Names[line - 3]);
                }
                break;
            case 6:
                text = "presentado por";
                break;
            case 7:
                // 49 underscores leave a line to write the presenter's name on.
                text = "presented by " + std::string(49, '_');
                break;
            default:
                break;
        }
    } else if (column == 1 && (line == 3 || line == 4) && tn != nullptr) {
        text = readField(tn->Nations[line - 3]);
    }
}

TTDCCeremony321List::TTDCCeremony321List(_Competition* pComp, ResultType resultType)
    : TTDCCeremonyList(pComp, resultType, true) {}

void TTDCCeremony321List::setResult(const Erg* pResult) {
    TTDCCeremonyTable::setResult(pResult);
    const int ranked = rankedCount(*pResult);
    DebugPrintf("TTDCCeremony321List::setResult: iAnzGewLf=%d  iAnzZurLf=%d  anzLf=%d\n", ranked,
                appendedCount(*pResult), ranked + appendedCount(*pResult));
    // Always three rows, unlike the winner-first list, so a place nobody reached still gets its
    // row, titled N/A by getCellData.
    setRowCount(3);
}

// ---- The European form ------------------------------------------------------------------------------

TTDCCeremonyCersList1::TTDCCeremonyCersList1(_Competition* pComp, ResultType resultType)
    : TTDCCeremonyTable(pComp, resultType) {
    // Labels, a 1-unit gap and values: 27 + 1 + 52 make 80 tenths, the same 8 inches as the other
    // two European tables.
    addColumn(27, TDC_ALIGN_LEFT);
    addColumn(1, TDC_ALIGN_LEFT);
    addColumn(52, TDC_ALIGN_LEFT);
    setRowCount(2);
}

int TTDCCeremonyCersList1::getCellLines(int column, int) const {
    // The label column holds three label lines; the other columns hold one.
    return column == 0 ? 3 : 1;
}

void TTDCCeremonyCersList1::getCellData(std::string& text, int column, int row, int line) const {
    static const char* const kLabels[2][3] = {{"Championnat:", "Championship:", "Campionato:"},
                                              {"Comp\xE9tition:", "Competition:", "Competici\xF3n"}};
    text.clear();
    if (row < 0 || row > 1) {
        return;
    }
    if (column == 0 && line >= 0 && line < 3) {
        text = kLabels[row][line];
    } else if (column == 2 && line == 0) {
        // Values sit on the first line only; the other label lines stand beside empty cells.
        text = row == 0 ? readField(pKda_->Championship) : readField(pKda_->CompetitionName);
    }
}

namespace {

// The announcements of the medal table, French / English / Spanish, by row.
struct Announcement {
    int row;
    const char* lines[3];
};
const Announcement kAnnouncements[] = {
    {0,
     {"Premier et Champion d'Europe, m\xE9"
      "daille d'or:",
      "European Champion and winner of the gold medal:", "Campe\xF3n de Europa, medalla de oro:"}},
    {2,
     {"La (Les) m\xE9"
      "daille(s) est (sont) remise(s):",
      "The medal(s) is (are) given by:", "Entrega(n) la(s) medalla(s):"}},
    {5,
     {"Second, m\xE9"
      "daille d'argent:",
      "Winner of the silver medal:", "Segondo/a clasificado/a, medalla de plata:"}},
    {7,
     {"La (Les) m\xE9"
      "daille(s) est (sont) remise(s):",
      "The medal(s) is (are) given by:", "Entrega(n) la(s) medalla(s):"}},
    {10,
     {"Troisi\xE8me, m\xE9"
      "daille de bronze:",
      "Winner of the bronze medal:", "Tercer/a clasificado/a, medalla de bronze:"}},
    {12,
     {"La (Les) m\xE9"
      "daille(s) est (sont) remise(s):",
      "The medal(s) is (are) given by:", "Entrega(n) la(s) medalla(s):"}},
    {15,
     {"Le champion d'Europe recoit la coupe de la CERS remise par:",
      "The European champion receives the cup of the CERS given by:",
      "El/La Campeon/a de Europa recive la copa CERS"}},
};

// Linear search of the seven entries; null for a row without an announcement, which then has one
// empty line in column 0.
const Announcement* announcementOf(int row) {
    for (const Announcement& a : kAnnouncements) {
        if (a.row == row) {
            return &a;
        }
    }
    return nullptr;
}

// Rows of the medal cells and their places.
int medalPlaceOfRow(int row) {
    // Rows 0, 5 and 10 hold gold, silver and bronze; 0 marks any other row as one without a medal.
    return row == 0 ? 1 : row == 5 ? 2 : row == 10 ? 3 : 0;
}
bool isPresenterRow(int row) {
    // The rows whose announcement asks who presents; their value cell has three lines.
    return row == 2 || row == 7 || row == 12 || row == 15;
}

}  // namespace

TTDCCeremonyCersList2::TTDCCeremonyCersList2(_Competition* pComp, ResultType resultType)
    : TTDCCeremonyTable(pComp, resultType) {
    // 48 + 1 + 31 make 80 tenths. The 17 rows hold three blocks of four rows (medallist, label,
    // presenter, label) starting at rows 0, 5 and 10, then the cup presenter and its label in rows
    // 15 and 16.
    addColumn(48, TDC_ALIGN_LEFT);
    addColumn(1, TDC_ALIGN_LEFT);
    addColumn(31, TDC_ALIGN_LEFT);
    setRowCount(17);
}

int TTDCCeremonyCersList2::getCellLines(int column, int row) const {
    if (column == 0) {
        return announcementOf(row) != nullptr ? 3 : 1;
    }
    if (column != 2) {
        return 1;
    }
    if (isPresenterRow(row)) {
        return 3;
    }
    if (medalPlaceOfRow(row) != 0) {
        // Couple kinds get one line per Names slot; other kinds get a single line.
        return isCoupleKind(pKda_->Wettbewerb) ? 2 : 1;
    }
    return 1;
}

void TTDCCeremonyCersList2::getCellData(std::string& text, int column, int row, int line) const {
    text.clear();
    if (row < 0 || row >= 17 || line < 0 || line > 2) {
        return;
    }
    if (column == 0) {
        if (const Announcement* a = announcementOf(row)) {
            text = a->lines[line];
        }
        return;
    }
    if (column != 2) {
        return;
    }
    if (const int place = medalPlaceOfRow(row); place != 0) {
        const tsTeilnehmer* tn = medallist(place);
        if (tn != nullptr && line <= 1) {
            text = readField(tn->Names[line]) + " / " + readField(tn->Nations[line]);
        }
    } else if (row == 1 || row == 6 || row == 11) {
        text = line == 0 ? "Nom/Nation   Name/Nation" : "";
    } else if (row == 3 || row == 8 || row == 13 || row == 16) {
        text = line == 0 ? "Nom/Fonction   Name/Function" : "";
    } else if (isPresenterRow(row) && line == 2) {
        text = kUnderline30;
    }
}

TTDCCeremonyCersList3::TTDCCeremonyCersList3(_Competition* pComp, ResultType resultType)
    : TTDCCeremonyTable(pComp, resultType) {
    addColumn(80, TDC_ALIGN_LEFT);
    setRowCount(1);
}

void TTDCCeremonyCersList3::getCellData(std::string& text, int column, int row, int line) const {
    static const char* const kAnthem[3] = {
        "Apr\xE9s cela est jou\xE9 une partie de l'hymne nationale du Champion d'Europe",
        "After, playing a part of the national anthem of the European Champion",
        "Despu\xE9s, suena una parte del himno nacional"};
    text.clear();
    if (column == 0 && row == 0 && line >= 0 && line < 3) {
        text = kAnthem[line];
    }
}

namespace lists {

CeremonyListContent::CeremonyListContent(_Competition* pComp, ResultType resultType, Ceremony form)
    : ListContent(pComp),
      caption_(pComp, resultType),
      winnerFirst_(pComp, resultType),
      thirdFirst_(pComp, resultType),
      european1_(pComp, resultType),
      european2_(pComp, resultType),
      european3_(pComp, resultType) {
    // Loaded before the loop, because each table's setResult reads the result it is given.
    loadResultOrEmpty(pComp, resultType, &result_);
    addCaption(caption_);
    // All five tables get the result and a space-after factor of 2.0, three times the default
    // 0.667, whichever form is chosen.
    for (TTDCCeremonyTable* table : std::initializer_list<TTDCCeremonyTable*>{
             &winnerFirst_, &thirdFirst_, &european1_, &european2_, &european3_}) {
        table->setResult(&result_);
        table->setSpaceAfterFactor(2.0);
    }
    switch (form) {
        case Ceremony::WinnerFirst:
            addTable(winnerFirst_);
            break;
        case Ceremony::ThirdFirst:
            addTable(thirdFirst_);
            break;
        case Ceremony::European:
            // The European form adds its three tables in order, the later two as continuations of
            // the first.
            addTable(european1_);
            addTableContinued(european2_);
            addTableContinued(european3_);
            break;
    }
}

}  // namespace lists
