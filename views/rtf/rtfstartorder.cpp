/*
 * Writes the skating order of one part as a rich-text file. RtfStartingOrder reads the competition
 * header and competitors and builds the title from the kind's own report texts. A StartOrderDoc
 * then writes one centred table row per start position, up to the highest filled position. For the
 * compulsory part it appends the compulsory figures or dances and the start positions at which
 * they begin. Finally the document is closed and written out, replacing the previous file;
 * StartOrderDoc holds a reference to the caller's buffer, so it must not outlive it.
 */
#include "views/rtf/rtfstartorder.h"

#include <cassert>
#include <cstdio>

#include "model/competition/championship.h"
#include "model/competition/competition.h"
#include "model/draw/orderutil.h"
#include "model/records/headerfacts.h"
#include "model/records/kinds.h"
#include "model/records/rulesets.h"
#include "model/records/types.h"
#include "platform/text/fixedfield.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"

namespace {

// Column widths below are in 1/16 inch. Through RtfCellEdge each unit is 1440 / 16 = 90 twips,
// plus the 30-twip gap per cell, so the start list's first two edges fall at 3·90+30 = 300 and
// 300+90+30 = 420.
constexpr int kDivisor = 16;
constexpr int kGap = 30;
// Six columns: position, a narrow empty cell, names, nations, association and a closing empty
// cell.
constexpr int kStartListWidths[] = {3, 1, 30, 25, 8, 1};
// Three columns: label, figure or dance id, and name.
constexpr int kFiguresWidths[] = {15, 5, 30};

// fs22 is 11 point; the label and id cells use fs18, which is 9 point.
const char kNumberCell[] = "\\pard \\qr \\intbl \\f3\\fs22 ";
const char kTextCell[] = "\\pard \\ql \\intbl \\f3\\fs22 ";
const char kLabelCell[] = "\\pard \\ql \\intbl \\f3\\fs18 ";
const char kIdCell[] = "\\pard \\qc \\intbl \\f3\\fs18 ";

// Each kind takes the titles of its own report texts; the solo dance till 2015 thus says "O.S.P."
// where the couple dance says "Original Dance".
int titleBase(byte kind) {
    const CompetitionKindInfo* info = findCompetitionKind(kind);
    // An unknown kind throws instead of returning, so no title is looked up for it.
    if (info == nullptr) {
        RtfThrowUnknownKind();
    }
    return info->texts.order;
}

struct StartOrderDoc {
    std::string& doc;
    const tsKda* pKda;
    const tsTeilnehmer* pTene;
    bool international;
    bool longNames;

    void startListRow(Segment segment, int position) {
        // Positions are 1-based; the stored number is read as it is and checked before any
        // competitor is indexed.
        const int c = pKda->SkatingOrder[segment][position - 1];
        const bool valid = RtfIsCompetitor(pKda, c);
        doc += RtfRowDefinition(kStartListWidths, kDivisor, kGap, RTF_ROW_CENTRED);
        doc += kNumberCell;
        // An empty or invalid position prints no number, and RtfCompetitorCells then fills its
        // three cells with stars.
        if (valid) {
            RtfAppendf(doc, "%d", position);
        }
        doc += "\\cell ";
        doc += kNumberCell;
        doc += "\\cell ";
        RtfCompetitorCells(doc, kTextCell, pKda, pTene, c, longNames, showsAssociationOption(pKda), "*");
        // The sixth column is always written empty, so the row matches the six-column definition.
        doc += kTextCell;
        doc += "\\cell ";
        doc += "\\row\n";
    }

    void figureRow(const std::string& label, int id, const std::string& name) {
        doc += RtfRowDefinition(kFiguresWidths, kDivisor, kGap, RTF_ROW_CENTRED);
        doc += kLabelCell;
        RtfAppendText(doc, label);
        doc += "\\cell ";
        doc += kIdCell;
        RtfAppendf(doc, "%d", id);
        doc += "\\cell ";
        doc += kLabelCell;
        RtfAppendText(doc, name);
        doc += "\\cell ";
        doc += "\\row\n";
    }

    // The second-part dance that follows the compulsory dances in the rotation.
    void secondPartDanceRow(int id) {
        // The dance name comes from the short-dance kind that belongs to this competition's kind,
        // not from the compulsory list.
        const CompetitionKindInfo& danceKind = shortDanceKindOf(pKda->Wettbewerb);
        char name[256] = "";
        getShortDanceName(danceKind.kind, id, name, sizeof name);
        figureRow(RtfReportText(danceKind.texts.shortDance, international), id, name);
    }

    // The start positions at which the first `shown` of the rotation's elements begin.
    void startPositions(int textId, int count, int shown, int elements) {
        // This writes an empty 8-point paragraph, then a centred 9-point line "text : p1 : p2 ..."
        // with one position per shown element.
        RtfParagraphFont(doc, 80);
        RtfParagraphEnd(doc);
        RtfParagraphFont(doc, 80);
        doc += "\\qc \\f3\\fs18 ";
        RtfAppendText(doc, RtfReportText(textId, international));
        for (int j = 1; j <= shown; ++j) {
            // Each position comes from the rotation over all `elements` with `count` skaters; only
            // the first `shown` are listed.
            RtfAppendf(doc, " : %d", RotatedOrderPositionFor(pKda->CalcMethod, 1, j, count, elements));
        }
        RtfParagraphEnd(doc);
    }

    void compulsoryAppendix(int count) {
        // Nothing is written when the compulsory part is switched off in the header.
        if (!pKda->PartFlags[PART_COMPULSORY]) {
            return;
        }
        const int compulsory = pKda->CompulsoryCount;
        const CompulsoryElements kindElements = compulsoryElementsOf(pKda->Wettbewerb);
        if (kindElements == CompulsoryElements::Figures) {
            // Figure rows stop at CNT_MARKS_COMP ids and skip ids of 0 or below, while j keeps
            // each row's number in the list.
            for (int j = 1; j <= compulsory && j <= CNT_MARKS_COMP; ++j) {
                const int id = pKda->CompulsoryIds[j - 1];
                if (id > 0) {
                    char name[256];
                    getSingleFigureName(id, pKda->FootLetters[j - 1], name, sizeof name);
                    figureRow(RtfReportTextNumbered(180, international, j), id, name);
                }
            }
            // Only the compulsory figures get start positions, yet the rotation also counts the
            // additional items: 3 figures and 1 additional item list three positions from a
            // rotation of four.
            startPositions(184, count, compulsory, compulsory + pKda->AdditionalCompulsoryItems);
            // A bare line feed, which RTF readers ignore; it only breaks the source text.
            doc += "\n";
        } else if (kindElements == CompulsoryElements::Dances) {
            const int elements = compulsory + pKda->AdditionalCompulsoryItems;
            // The second-part dance is read from the last id slot.
            const int secondPartId = pKda->CompulsoryIds[CNT_MARKS_COMP - 1];
            for (int j = 1; j <= elements; ++j) {
                if (j <= compulsory) {
                    // A dance number beyond the id array gets id 0 and therefore no row.
                    const int id = j <= CNT_MARKS_COMP ? pKda->CompulsoryIds[j - 1] : 0;
                    if (id > 0) {
                        char name[256];
                        getCompulsoryDanceName(id, name, sizeof name);
                        figureRow(RtfReportTextNumbered(181, international, j), id, name);
                    }
                } else if (secondPartId > 0) {
                    secondPartDanceRow(secondPartId);
                }
            }
            startPositions(183, count, elements, elements);
        }
    }
};

}  // namespace

void RtfStartingOrder(std::string& doc, _Competition* pComp, int part) {
    assert(pComp != nullptr);
    assert(part >= 1 && part <= PART_COUNT);
    // The part number becomes the segment that indexes the skating order and the title texts.
    const Segment segment = *segmentOfNumber(part);
    tsKda* pKda = nullptr;
    tsTeilnehmer* pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);

    const bool international = isInternationalCalcMethod(pKda->CalcMethod);
    // The number of skaters in this segment's order; only the compulsory appendix's rotation uses
    // it.
    const int count = CountSkatersInOrder(pKda, segment);
    const std::string title = RtfCompetitionTexts(pKda, titleBase(pKda->Wettbewerb), segment);

    RtfClearBuffer(doc);
    RtfBeginDocumentF3(doc);
    RtfFontTable(doc);
    RtfTitleLine(doc, readField(pKda->CompetitionName), title);

    // The rows run to the highest filled position, so that a gap left by a withdrawal drops nobody
    // behind it; the empty position itself is a row of stars.
    StartOrderDoc writer{doc, pKda, pTene, international, getLongClubNames() != 0};
    const int rows = HighestFilledPosition(pKda, segment);
    for (int position = 1; position <= rows; ++position) {
        writer.startListRow(segment, position);
    }
    RtfParagraphFont(doc, 80);
    RtfParagraphEnd(doc);
    // The appendix belongs only to the compulsory part.
    if (segment == PART_COMPULSORY) {
        writer.compulsoryAppendix(count);
    }
    // One more empty paragraph is added when the closing option is set and at least one judge is
    // entered.
    if (isOptionSet(pKda, KDA_OPTION_CLOSING) && pKda->JudgeCount >= 1) {
        doc += "\\par\n";
    }
    RtfEndDocumentPar(doc);
    // Write failures are traced inside RtfWriteFile and do not reach the caller.
    RtfWriteFile(doc);
}
