// The skating-order, result, place-marks and panel documents, on competitions held in memory or in a
// file of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "model/competition/championship.h"
#include "model/draw/orderutil.h"
#include "model/scoring/calc.h"
#include "views/rtf/rtfjury.h"
#include "views/rtf/rtfresult.h"
#include "views/rtf/rtfstartorder.h"
#include "views/rtf/rtftext.h"
#include "views/rtf/rtfutil.h"
#include "views/rtf/tests/rtfsample.h"

namespace {

using Row = std::vector<std::string>;

// The rows opened by rowDef, each split into its cells (their control words kept).
std::vector<Row> rowsAfter(const std::string& doc, const std::string& rowDef) {
    std::vector<Row> rows;
    // Finds each occurrence of rowDef and takes the text up to the next "\row\n". A definition
    // with no row end after it stops the search.
    for (size_t at = doc.find(rowDef); at != std::string::npos; at = doc.find(rowDef, at)) {
        at += rowDef.size();
        const size_t end = doc.find("\\row\n", at);
        if (end == std::string::npos) {
            break;
        }
        Row row;
        const std::string body = doc.substr(at, end - at);
        size_t start = 0;
        // Cuts the row at every "\cell " (six characters). Text after the last one is dropped.
        for (size_t cell; (cell = body.find("\\cell ", start)) != std::string::npos; start = cell + 6) {
            row.push_back(body.substr(start, cell - start));
        }
        rows.push_back(row);
        // The next search starts at this row's end, so a row's cells are never read as a
        // definition.
        at = end;
    }
    return rows;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the name into a 256-byte buffer and returns it as a string.
std::string figureName(int id, char foot) {
    char name[256];
    getSingleFigureName(id, foot, name, sizeof name);
    return name;
}

class Writers : public ::testing::Test {
  protected:
    // Tables are initialised first. kda and tene point into comp's data, and the name "Senior"
    // begins every title the tests look for.
    void SetUp() override {
        InitBuiltInTables();
        setLongClubNames(0);
        comp.getKDA(&kda);
        comp.getCompetitorList(&tene);
        writeField(kda->CompetitionName, "Senior");
    }

    // Names competitors 1..count "Skater n" with nation "Nn" and sets the count the writers read.
    void skaters(int count) {
        for (int n = 1; n <= count; ++n) {
            writeField(tene[n - 1].Names[0], "Skater " + std::to_string(n));
            writeField(tene[n - 1].Nations[0], "N" + std::to_string(n));
        }
        kda->CompetitorCount = static_cast<int16>(count);
    }

    // Declared first, so the current directory is switched before comp is built and restored after
    // comp is destroyed; every roller.rtf lands in this folder.
    InTempFolder here;
    _Competition comp;
    tsKda* kda = nullptr;
    tsTeilnehmer* tene = nullptr;
    std::string doc;
};

// ---- Skating order ---------------------------------------------------------------------------------

const std::string kStartListDef =
    "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx300\\cellx420\\cellx3150\\cellx5430\\cellx6180\\cellx6300\n";
// Each boundary step is width × 90 + 30, as cellxRow computes below. The start list's widths 3, 1,
// 30, 25, 8 and 1 give 300, 420, 3150, 5430, 6180 and 6300, and the widths 15, 5 and 30 here give
// 1380, 1860 and 4590.
const std::string kFiguresDef = "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx1380\\cellx1860\\cellx4590\n";
// Prefixes of right-aligned number cells and left-aligned text cells, both in \fs22.
const char kNumberCell[] = "\\pard \\qr \\intbl \\f3\\fs22 ";
const char kTextCell[] = "\\pard \\ql \\intbl \\f3\\fs22 ";

TEST_F(Writers, StartListStarsWhatIsNoCompetitorAndEndsAtTheCompetitors) {
    kda->Wettbewerb = CK_Pairs;
    kda->CalcMethod = 7;
    skaters(3);
    writeField(tene[1].Names[1], "Partner \\ {2}");
    writeField(tene[1].Club, "RSC");
    kda->Options[0] = 1;
    // Three competitors, three filled places among the first three: 2, 1 and a number past the
    // competitors; the fourth place is past the competitors and not listed.
    setOrder(kda, PART_SHORT, {2, 0, 97, 3});
    // These two writes make the short order 2, 4, 1, 3. Competitor 4 does not exist among three
    // and shows stars. The list stops after three rows, so competitor 3, in the fourth place,
    // never appears.
    kda->SkatingOrder[PART_SHORT][2] = 1;
    kda->SkatingOrder[PART_SHORT][1] = 4;
    RtfStartingOrder(doc, &comp, 2);

    const auto rows = rowsAfter(doc, kStartListDef);
    ASSERT_EQ(rows.size(), 3u);
    // The first cell numbers the position. The two names are joined by \line with the backslash
    // and braces escaped, and the missing second nation leaves nothing after \line. The club shows
    // because Options[0] is set.
    EXPECT_EQ(rows[0],
              (Row{std::string(kNumberCell) + "1", kNumberCell,
                   std::string(kTextCell) + "Skater 2\\line Partner \\\\ \\{2\\}",
                   std::string(kTextCell) + "N2\\line ", std::string(kTextCell) + "RSC", kTextCell}));
    EXPECT_EQ(rows[1], (Row{kNumberCell, kNumberCell, std::string(kTextCell) + "*",
                            std::string(kTextCell) + "*", std::string(kTextCell) + "*", kTextCell}));
    EXPECT_EQ(rows[2][0], std::string(kNumberCell) + "3");
    EXPECT_EQ(rows[2][2], std::string(kTextCell) + "Skater 1");
    EXPECT_EQ(doc.find("Skater 3"), std::string::npos);

    // Under method 7 the label comes out in Spanish, joined to the competition name by \bullet{}.
    const std::string title =
        "\\par\\qc{\\f3\\fs24\\b Senior \\bullet{} Orden de salida Programa Corto}\\par\\par\n";
    EXPECT_TRUE(doc.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff3\\deflang1031\n{\\fonttbl"));
    EXPECT_NE(doc.find(title), std::string::npos);
    EXPECT_TRUE(doc.ends_with("\\row\n\\pard\\plain\\f3\\fs16 \\par\n\\par\\pard\\ql}\n\n"));
    // The writer also stores the document in roller.rtf in the current folder, as RtfFileText
    // renders it.
    EXPECT_EQ(fileText(here.file("roller.rtf")), RtfFileText(doc));
}

TEST_F(Writers, StartListRunsAcrossGapsToTheHighestFilledPosition) {
    kda->Wettbewerb = CK_Single;
    kda->CalcMethod = 7;
    skaters(7);
    // An empty position prints stars in the three text columns and leaves both number cells and
    // the last cell blank.
    const Row gap{kNumberCell,
                  kNumberCell,
                  std::string(kTextCell) + "*",
                  std::string(kTextCell) + "*",
                  std::string(kTextCell) + "*",
                  kTextCell};
    // Positions emptied as when withdrawals are taken out of an order.
    struct Case {
        std::vector<int16> order;
        std::vector<size_t> gaps;
    } cases[] = {
        {{7, 6, 0, 4, 3, 2, 1}, {2}},
        {{0, 6, 5, 4, 3, 2, 1}, {0}},
        {{7, 0, 0, 4, 3, 0, 1}, {1, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.order));
        // Copies seven positions into the short order. In the third case, zeros at positions 2, 3
        // and 6 become the gap rows 1, 2 and 5.
        std::copy(c.order.begin(), c.order.end(), kda->SkatingOrder[PART_SHORT]);
        RtfStartingOrder(doc, &comp, 2);

        const auto rows = rowsAfter(doc, kStartListDef);
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(static_cast<int>(rows.size()),
                  GetStartListLength(kda, PART_SHORT));  // as the list shows it
        for (size_t g : c.gaps) {
            EXPECT_EQ(rows[g], gap) << "position " << g + 1;
        }
        // In every case the last position holds competitor 1, so the list runs to row 7 whatever
        // gaps come before it.
        EXPECT_EQ(rows[6][0], std::string(kNumberCell) + "7");
        EXPECT_EQ(rows[6][2], std::string(kTextCell) + "Skater 1");
        EXPECT_EQ(fileText(here.file("roller.rtf")), RtfFileText(doc));
    }
}

TEST_F(Writers, SinglesCompulsoryAppendixListsFiguresWithAnIdAndWhereEachStarts) {
    kda->Wettbewerb = CK_Single;
    kda->PartFlags[PART_COMPULSORY] = 1;
    kda->CompulsoryCount = 3;
    // Id 0 leaves the first figure out of the table, so only figures 2 and 3 get rows, still
    // labelled by their positions.
    kda->CompulsoryIds[0] = 0;
    kda->CompulsoryIds[1] = 12;
    kda->CompulsoryIds[2] = 5;
    kda->FootLetters[1] = 'l';
    kda->FootLetters[2] = 'r';
    skaters(10);
    for (int p = 1; p <= 10; ++p) {
        kda->SkatingOrder[PART_COMPULSORY][p - 1] = static_cast<int16>(p);
    }
    struct Case {
        byte method;
        const char* label;
        const char* starts;
    } cases[] = {
        {6, "Comp. Fig. 2", "Start of the figures : 1 : 5 : 8"},  // second language, longer blocks first
        {7, "Fig. Oblig. 2", "Inicio de las figuras : 1 : 4 : 7"},
    };
    // Ten skaters are split into three blocks. Method 6 puts the longer block first (4, 3, 3, so
    // starts 1, 5, 8), and method 7 puts it last (3, 3, 4, so starts 1, 4, 7).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        kda->CalcMethod = c.method;
        RtfStartingOrder(doc, &comp, 1);
        const auto rows = rowsAfter(doc, kFiguresDef);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (Row{std::string("\\pard \\ql \\intbl \\f3\\fs18 ") + c.label,
                                "\\pard \\qc \\intbl \\f3\\fs18 12",
                                "\\pard \\ql \\intbl \\f3\\fs18 " + RtfEscape(figureName(12, 'l'))}));
        EXPECT_EQ(rows[1][1], "\\pard \\qc \\intbl \\f3\\fs18 5");
        EXPECT_NE(
            doc.find(std::string("\\pard\\plain\\f3\\fs16 \\par\n\\pard\\plain\\f3\\fs16 \\qc \\f3\\fs18 ") +
                     c.starts + "\\par\n\n\\par\\pard\\ql}\n\n"),
            std::string::npos);
    }
    // The other parts have no appendix.
    setOrder(kda, PART_LONG, {1});
    // Part 3 is the long part; its list has neither the figure table nor the centred start line.
    RtfStartingOrder(doc, &comp, 3);
    EXPECT_TRUE(rowsAfter(doc, kFiguresDef).empty());
    EXPECT_EQ(doc.find("\\qc \\f3\\fs18 "), std::string::npos);
}

TEST_F(Writers, DanceAppendixEndsWithTheSecondPartDance) {
    kda->Wettbewerb = CK_Dance_till_2015;
    kda->CalcMethod = 7;
    kda->PartFlags[PART_COMPULSORY] = 1;
    kda->CompulsoryCount = 2;
    // The additional item is read from CompulsoryIds[3], not from slot 2, and becomes the third
    // row, labelled D.O.
    kda->AdditionalCompulsoryItems = 1;
    kda->CompulsoryIds[0] = 4;
    kda->CompulsoryIds[1] = 9;
    kda->CompulsoryIds[3] = 2;
    skaters(4);
    setOrder(kda, PART_COMPULSORY, {1, 2, 3, 4});
    RtfStartingOrder(doc, &comp, 1);
    const auto rows = rowsAfter(doc, kFiguresDef);
    ASSERT_EQ(rows.size(), 3u);
    char name[256];
    getOriginalSetPatternName(2, name, sizeof name);  // the original dance is named from the set patterns
    EXPECT_EQ(rows[2], (Row{"\\pard \\ql \\intbl \\f3\\fs18 D.O.", "\\pard \\qc \\intbl \\f3\\fs18 2",
                            "\\pard \\ql \\intbl \\f3\\fs18 " + RtfEscape(name)}));
    getCompulsoryDanceName(9, name, sizeof name);
    EXPECT_EQ(rows[1][0], "\\pard \\ql \\intbl \\f3\\fs18 Danzas Oblig. 2");
    EXPECT_EQ(rows[1][2], "\\pard \\ql \\intbl \\f3\\fs18 " + RtfEscape(name));
    // Four skaters over three blocks under method 7 give blocks of 1, 1 and 2, so the starts are
    // 1, 2 and 3.
    EXPECT_NE(doc.find("Inicio de las danzas : 1 : 2 : 3\\par\n\\par\\pard\\ql}"), std::string::npos);
}

TEST_F(Writers, StartListTitlesAreEachKindsOwnAndTheClosingParagraph) {
    skaters(1);
    setOrder(kda, PART_SHORT, {1});
    kda->CalcMethod = 7;
    struct Case {
        byte kind;
        int base;
    } cases[] = {{CK_Single, 10},          {CK_Quartets, 10},
                 {CK_Dance_till_2015, 60}, {CK_SoloDance_till_2015, 270},
                 {CK_Dance_new, 370},      {CK_SoloDance_new, 450}};
    for (const Case& c : cases) {
        kda->Wettbewerb = c.kind;
        RtfStartingOrder(doc, &comp, 2);
        // Each kind's title is the text RtfCompetitionTexts returns for that kind's own base.
        EXPECT_NE(doc.find("Senior \\bullet{} " + RtfEscape(RtfCompetitionTexts(kda, c.base, 1)) + "}"),
                  std::string::npos)
            << int(c.kind);
    }
    kda->Wettbewerb = CK_SoloDance_till_2015;
    RtfStartingOrder(doc, &comp, 2);
    EXPECT_NE(doc.find("Orden de salida O.S.P."), std::string::npos);

    const std::string end = "\\pard\\plain\\f3\\fs16 \\par\n\\par\\pard\\ql}\n\n";
    EXPECT_TRUE(doc.ends_with("\\row\n" + end));
    // With no judges the flag adds nothing. With one judge, one more "\par\n" comes before the
    // closing group.
    kda->Options[8] = 1;  // closing flag: one more paragraph once there is a panel
    RtfStartingOrder(doc, &comp, 2);
    EXPECT_TRUE(doc.ends_with("\\row\n" + end));
    kda->JudgeCount = 1;
    RtfStartingOrder(doc, &comp, 2);
    EXPECT_TRUE(doc.ends_with("\\row\n\\pard\\plain\\f3\\fs16 \\par\n\\par\n\\par\\pard\\ql}\n\n"));
}

TEST_F(Writers, UnknownKindThrowsAndLeavesTheDocumentAlone) {
    skaters(1);
    setOrder(kda, PART_SHORT, {1});
    // None of the three writers handles kind 9. Each throws before writing, so doc keeps its
    // earlier content.
    kda->Wettbewerb = 9;
    doc = "previous";
    EXPECT_THROW(RtfStartingOrder(doc, &comp, 2), std::runtime_error);
    EXPECT_THROW(RtfResultList(doc, &comp, 2), std::runtime_error);
    EXPECT_THROW(RtfMarksResultList(doc, &comp, 2), std::runtime_error);
    EXPECT_EQ(doc, "previous");
    try {
        RtfResultList(doc, &comp, 2);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown competition kind!");
    }
}

// ---- Results -------------------------------------------------------------------------------------------

std::string cellxRow(std::initializer_list<int> widths, const char* placement) {
    std::string def = std::string("\\trowd \\trgaph30") + placement + "\\trleft-30";
    int x = 0;
    for (int w : widths) {
        x += w * 90 + 30;
        def += "\\cellx" + std::to_string(x);
    }
    return def + "\n";
}

TEST_F(Writers, ResultWithoutJudgesHasNineColumnsAndTheRefereeRows) {
    kda->Wettbewerb = CK_Single;
    writeField(kda->Referee.Name, "Ref");
    writeField(kda->Referee.Nation, "GER     ");
    RtfResultList(doc, &comp, 2);  // no file: an empty result
    // With no judges, the header has only the nine fixed columns.
    const std::string resultDef = cellxRow({3, 1, 26, 19, 8, 10, 6, 8, 1}, "");
    const auto header = rowsAfter(doc, resultDef);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].size(), 9u);
    // The panel table has seven columns. With only a referee it holds three rows: the label, the
    // referee and one more.
    const std::string juryDef = cellxRow({20, 8, 2, 15, 1, 20, 8}, "\\trqc");
    auto jury = rowsAfter(doc, juryDef);
    ASSERT_EQ(jury.size(), 3u);
    EXPECT_EQ(jury[0], (Row{"\\pard \\ql \\intbl \\f3\\fs18 J.Arbitro", "\\pard \\ql \\f3\\fs18 ",
                            "\\pard \\ql \\f3\\fs18 ", "\\pard \\qr \\f3\\fs18 ", "\\pard \\ql \\f3\\fs18 ",
                            "\\pard \\ql \\f3\\fs18 ", "\\pard \\ql \\f3\\fs18 "}));
    EXPECT_EQ(jury[1][0], "\\pard \\ql \\intbl \\f3\\fs18 Ref");
    // The eight-character nation appears in the cell as "GER ".
    EXPECT_EQ(jury[1][1], "\\pard \\ql \\f3\\fs18 GER ");

    writeField(kda->AssistantReferee.Name, "Assi");
    // Naming an assistant adds a label row and a name row after the referee's three.
    RtfResultList(doc, &comp, 2);
    jury = rowsAfter(doc, juryDef);
    ASSERT_EQ(jury.size(), 5u);
    EXPECT_EQ(jury[3][0], "\\pard \\ql \\intbl \\f3\\fs18 Assistente");
    EXPECT_EQ(jury[4][0], "\\pard \\ql \\intbl \\f3\\fs18 Assi");
    EXPECT_TRUE(doc.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff3\\deflang1031\n{\\fonttbl\n"));
    // The title comes after the font table and an info group.
    EXPECT_NE(doc.find("}}\n{\\info\n{\\author Scorvane}\n}\n\\par\\qc{\\f3\\fs24\\b Senior \\bullet{} "),
              std::string::npos);
    EXPECT_TRUE(doc.ends_with("\\row\n\\par\\pard\\ql}\n\n"));
}

TEST_F(Writers, FigureResultsAreTitledByKindWithTheFiguresNumber) {
    struct Case {
        byte kind;
        int base;
        const char* subtitle;
    } cases[] = {
        {CK_Single, 20, "Figure 2"}, {CK_Dance_till_2015, 90, "Dance 2"}, {CK_SoloDance_new, 480, "Dance 2"}};
    for (const Case& c : cases) {
        kda->Wettbewerb = c.kind;
        RtfResultList(doc, &comp, 8);
        EXPECT_NE(doc.find("\\b Senior \\bullet{} " + RtfEscape(RtfCompetitionTexts(kda, c.base, 0)) +
                           " \\bullet{} " + c.subtitle + "}"),
                  std::string::npos)
            << int(c.kind);
    }
}

// A result stored by hand, as a file could hold it.
class StoredResult : public Writers {
  protected:
    // Builds and saves a singles file with three judges, a short part and three skaters, the first
    // with club RSC, so that results can be stored against it.
    void SetUp() override {
        Writers::SetUp();
        const std::string path = here.file("DATA001B.ROL");
        ASSERT_TRUE(createCompetitionFile(path.c_str(), "Cup", "", "", "Senior", 1, CK_Single, 7));
        comp.setCompFileName(path.c_str());
        ASSERT_EQ(comp.load(), ROLDRV_OK);
        // The pointers are fetched again here because the base SetUp took them before the file was
        // loaded.
        comp.getKDA(&kda);
        comp.getCompetitorList(&tene);
        kda->JudgeCount = 3;
        kda->PartFlags[PART_SHORT] = 1;
        kda->Options[0] = 1;
        skaters(3);
        writeField(tene[0].Club, "RSC");
        ASSERT_EQ(comp.save(), ROLDRV_OK);
    }

    // Appends each line to a result with index 2, counting them in AnzGewLf, and saves it as the
    // result of part 2.
    void store(std::initializer_list<tsErgEntry> lines) {
        Erg erg{};
        erg.index = 2;
        for (const tsErgEntry& line : lines) {
            erg.entries[erg.AnzGewLf++] = line;
        }
        auto tov = std::make_unique<Tov>();
        comp.saveResult(2, &erg, tov.get());
    }

    // points and thousandths fill the two points columns, flags fills the rule-marks column, and
    // the four breakdown values fill the columns from COL_SEPARATE on.
    static tsErgEntry line(int skater, int place, int code, int majority, int points, int thousandths,
                           int flags = 0, std::initializer_list<int> breakdown = {0, 0, 0, 0}) {
        tsErgEntry e{};
        e.skater = static_cast<int16>(skater);
        e.place = static_cast<int16>(place);
        e.code = static_cast<int16>(code);
        e.value[COL_MAJORITY] = static_cast<int16>(majority);
        e.value[COL_POINTS_1] = static_cast<int16>(points);
        e.value[COL_POINTS_2] = static_cast<int16>(thousandths);
        e.value[COL_RULE_MARKS] = static_cast<int16>(flags);
        int column = COL_SEPARATE;
        for (int v : breakdown) {
            e.value[column++] = static_cast<int16>(v);
        }
        return e;
    }
};

TEST_F(StoredResult, NumberCellsReasonsAndNumbersThatAreNoCompetitor) {
    // The file driver refuses numbers outside 1..96; within them, 4 is still no competitor of three.
    store({line(2, 1, 1, 25, 101, 400), line(1, 2, 200, 15, 99, 7), line(4, 3, 3, 10, 98, 0)});
    RtfResultList(doc, &comp, 2);
    // Nine fixed columns plus one per judge, so three judges give twelve.
    const std::string resultDef = cellxRow({3, 1, 26, 19, 8, 10, 6, 8, 1, 3, 3, 3}, "");
    const auto rows = rowsAfter(doc, resultDef);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][4], "\\pard \\ql \\intbl {\\f3\\fs16\\b Assoc.}");
    EXPECT_EQ(rows[1][0], "\\pard \\qr \\intbl \\f3\\fs22 1");
    // 101 points and 400 thousandths print as " 101.400"; a majority of 25 prints as 2.5, in
    // tenths.
    EXPECT_EQ(rows[1][5], "\\pard \\qr \\intbl \\f3\\fs22  101.400");
    EXPECT_EQ(rows[1][6], "\\pard \\qc \\intbl \\f3\\fs22   2.5");
    EXPECT_EQ(rows[1][7], "\\pard \\qc \\intbl \\f3\\fs22  S.M.V.  ");
    // A withdrawal reason leaves majority and rule empty.
    EXPECT_EQ(rows[2][4], "\\pard \\ql \\intbl \\f3\\fs22 RSC");
    // 99 points and 7 thousandths print as "  99.007": the thousandths are padded to three digits
    // and the whole is right-aligned.
    EXPECT_EQ(rows[2][5], "\\pard \\qr \\intbl \\f3\\fs22   99.007");
    EXPECT_EQ(rows[2][6], "\\pard \\qc \\intbl \\f3\\fs22 ");
    EXPECT_EQ(rows[2][7], "\\pard \\qc \\intbl \\f3\\fs22 ");
    // Competitor 4 of 3: empty name, nation, association and judges' places.
    EXPECT_EQ((Row(rows[3].begin() + 2, rows[3].begin() + 5)), (Row{kTextCell, kTextCell, kTextCell}));
    // Judges' place cells use \fs20 and stay empty for a number that is no competitor.
    EXPECT_EQ((Row(rows[3].begin() + 9, rows[3].end())), (Row(3, "\\pard \\qc \\intbl \\f3\\fs20 ")));
    EXPECT_EQ(rows[3][0], "\\pard \\qr \\intbl \\f3\\fs22 3");
}

TEST_F(StoredResult, InternationalHeaderLeavesAssociationEmptyButTheRowsKeepIt) {
    // Method 6 leaves the association heading blank, yet each row still shows the club.
    kda->CalcMethod = 6;
    store({line(1, 1, 1, 20, 100, 0)});
    RtfResultList(doc, &comp, 2);
    const auto rows = rowsAfter(doc, cellxRow({3, 1, 26, 19, 8, 10, 6, 8, 1, 3, 3, 3}, ""));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], "\\pard \\ql \\intbl {\\f3\\fs16\\b Name}");
    EXPECT_EQ(rows[0][4], "\\pard \\ql \\intbl {\\f3\\fs16\\b }");
    EXPECT_EQ(rows[1][4], "\\pard \\ql \\intbl \\f3\\fs22 RSC");
}

TEST_F(StoredResult, PlaceMarksBreakdownOnlyWhereItsRuleWasUsed) {
    store({line(1, 1, 1, 20, 100, 0, 2 | 16, {15, 7, 3, 40}), line(2, 2, 1, 20, 90, 0, 0, {15, 7, 3, 40}),
           line(3, 3, 1, 20, 80, 0, 4 | 8, {15, 7, 3, 40})});
    RtfMarksResultList(doc, &comp, 2);
    // Twelve fixed columns and one 3-wide column per judge, which gives fifteen here.
    const auto rows = rowsAfter(doc, cellxRow({3, 1, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1, 3, 3, 3}, ""));
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(rows[0].size(), 15u);
    const std::string small = "\\pard \\qc \\intbl \\f3\\fs16 ";
    EXPECT_EQ((Row(rows[1].begin() + 6, rows[1].begin() + 10)),
              (Row{small + "1.5", small, small, small + "4.0"}));
    EXPECT_EQ((Row(rows[2].begin() + 6, rows[2].begin() + 10)), (Row{small, small, small, small}));
    EXPECT_EQ((Row(rows[3].begin() + 6, rows[3].begin() + 10)),
              (Row{small, small + "0.7", small + "0.3", small}));
    EXPECT_EQ(rows[1][10], "\\pard \\qr \\intbl \\f3\\fs22  100.000");
    EXPECT_EQ(rows[1][3], std::string(kTextCell) + "N1");
    // Not in the file and not in this document: the place marks have no roller.rtf of their own.
    EXPECT_FALSE(std::filesystem::exists(here.file("roller.rtf")));
}

TEST_F(Writers, PlaceMarksHeadingsByKindAndColumnsByPanel) {
    struct Case {
        byte kind;
        const char* second;
        const char* third;
        int base;
    } cases[] = {{CK_Single, "B-L", "B-S", 40},
                 {CK_Show, "B-L", "B-S", 40},
                 {CK_Dance_till_2015, "B-FD", "B-OD", 90},
                 {CK_SoloDance_till_2015, "B-FD", "B-OSP", 300},
                 {CK_Dance_new, "B-FD", "B-SD", 400},
                 {CK_SoloDance_new, "B-FD", "B-SD", 480}};
    kda->JudgeCount = 9;
    // With nine judges the same rule gives 21 columns, the last headed 9.
    std::initializer_list<int> widths = {3, 1, 26, 8, 6, 8, 5, 5, 5, 5, 10, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        kda->Wettbewerb = c.kind;
        RtfMarksResultList(doc, &comp, 3);
        const auto header = rowsAfter(doc, cellxRow(widths, ""));
        ASSERT_EQ(header.size(), 1u);
        ASSERT_EQ(header[0].size(), 21u);
        EXPECT_EQ(header[0][7], std::string("\\pard \\qc \\intbl {\\f3\\fs15\\b ") + c.second + "}");
        EXPECT_EQ(header[0][8], std::string("\\pard \\qc \\intbl {\\f3\\fs15\\b ") + c.third + "}");
        EXPECT_EQ(header[0][20], "\\pard \\qc \\intbl {\\f3\\fs16\\b 9}");
        EXPECT_NE(doc.find(RtfEscape(RtfCompetitionTexts(kda, c.base, 2))), std::string::npos);
        // The statistics table adds six columns to the seven panel columns and has one row per
        // judge under its header.
        const auto statistics =
            rowsAfter(doc, cellxRow({20, 8, 2, 15, 1, 20, 8, 3, 3, 3, 6, 5, 4}, "\\trqc"));
        ASSERT_EQ(statistics.size(), 10u);  // its header and nine judges
        for (const Row& row : statistics) {
            EXPECT_EQ(row.size(), 13u);
        }
        EXPECT_EQ(statistics[0][10], "\\pard \\qc \\intbl {\\f3\\fs16\\b AC}");
    }
}

// ---- Panel ------------------------------------------------------------------------------------------

class Panel : public Writers {
  protected:
    void SetUp() override {
        Writers::SetUp();
        kda->CalcMethod = 6;  // labels in the second language
        for (int j = 1; j <= 9; ++j) {
            writeField(kda->Judges[j - 1].Name, "J" + std::to_string(j));
            writeField(kda->Judges[j - 1].Nation, "GER     ");
        }
        // The ninth slot is renamed. It reads as the calculator when the panel is smaller and as
        // judge 9 when the panel is full.
        writeField(kda->Judges[8].Name, "Calc");
    }
    // Joins the first three cells of each panel row with "|" after removing the shared prefix.
    // at() throws if a row has fewer than three cells, which fails the test.
    std::vector<std::string> labels() {
        std::vector<std::string> result;
        for (const Row& row : rowsAfter(doc, kPanelDef)) {
            result.push_back(row.at(0).substr(kCell.size()) + "|" + row.at(1).substr(kCell.size()) + "|" +
                             row.at(2).substr(kCell.size()));
        }
        return result;
    }
    // Widths 20, 30 and 25 at 90 per character, plus 30 each, give 1830, 4560 and 6840.
    const std::string kPanelDef = "\\trowd \\trgaph30\\trqc\\trleft-30\\cellx1830\\cellx4560\\cellx6840\n";
    const std::string kCell = "\\pard \\ql \\intbl \\f3\\fs22 ";
};

TEST_F(Panel, RefereeAssistantJudgesAndCalculatorWithEmptyRowsBetween) {
    writeField(kda->Referee.Name, "Ref {R}");
    writeField(kda->Referee.Nation, "ITA");
    writeField(kda->AssistantReferee.Name, "Assi");
    kda->JudgeCount = 3;
    RtfJuryList(doc, &comp);
    // Empty rows separate the officials from the judges and the judges from the calculator. The
    // assistant, who has no nation, leaves the third cell empty.
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"Referee|Ref \\{R\\}|ITA", "Assistant|Assi|", "||", "Judge 1|J1|GER ",
                                        "Judge 2|J2|GER ", "Judge 3|J3|GER ", "||", "Calculator|Calc|GER "}));
    // This document starts with \deff0, while the result and start lists start with \deff3.
    EXPECT_TRUE(doc.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n{\\fonttbl\n"));
    EXPECT_NE(
        doc.find(
            "\\pard\\f0\\fs20\\par\n\\par\\qc{\\f3\\fs24\\b Senior \\bullet{} Panel / Panel}\\par\\par\n{\n"),
        std::string::npos);
    EXPECT_TRUE(doc.ends_with("\\row\n}\\par\\pard\\par\\pard\\ql}\n\n"));
    EXPECT_EQ(fileText(here.file("roller.rtf")), RtfFileText(doc));
}

TEST_F(Panel, NinthJudgeIsNoCalculatorAndNoOfficialsMeansNoLeadingEmptyRow) {
    kda->JudgeCount = 9;
    RtfJuryList(doc, &comp);
    auto rows = labels();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front(), "Judge 1|J1|GER ");
    // With nine judges the ninth slot is listed as a judge, and with no referee or assistant no
    // empty row comes first.
    EXPECT_EQ(rows.back(), "Judge 9|Calc|GER ");
    kda->JudgeCount = 1;
    RtfJuryList(doc, &comp);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Judge 1|J1|GER ", "||", "Calculator|Calc|GER "}));
}

TEST_F(Panel, EvenPanelGivesNoDocumentAndNoFile) {
    // An even panel, zero included, empties doc and writes no file.
    for (int judges : {0, 2, 4, 6, 8}) {
        kda->JudgeCount = static_cast<int16>(judges);
        doc = "previous";
        RtfJuryList(doc, &comp);
        EXPECT_EQ(doc, "");
    }
    EXPECT_FALSE(std::filesystem::exists(here.file("roller.rtf")));
}

}  // namespace
