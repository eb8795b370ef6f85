// Every document of sample competitions, built, marked and calculated through the model, read back by
// two readers someone else wrote: LibreOffice (all documents in one conversion) and unrtf. The tables,
// rows and cell texts they find must be what the records, the scoring and the containers hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "model/competition/championship.h"
#include "model/draw/orderutil.h"
#include "model/scoring/calc.h"
#include "model/scoring/judgesplacement.h"
#include "model/scoring/resultcode.h"
#include "model/text/reporttexts.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "views/data/headlines.h"
#include "views/rtf/rtfjury.h"
#include "views/rtf/rtfrender.h"
#include "views/rtf/rtfresult.h"
#include "views/rtf/rtfstartorder.h"
#include "views/rtf/rtfutil.h"
#include "views/rtf/tests/rtfsample.h"
#include "views/rtf/tests/testtable.h"

namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// A cell as the readers give it: UTF-8, lines joined by '|', blanks collapsed, empty lines dropped.
std::string norm(const std::vector<std::string>& lines) {
    // Each line is converted from code page 1252 to UTF-8, split on whitespace and rejoined with
    // single blanks. Lines that end up empty are dropped, and the rest are joined with '|'.
    // Example: {"  Anna  Berger ", "", "Ben"} gives "Anna Berger|Ben".
    std::string joined;
    for (const std::string& line : lines) {
        std::istringstream words(cp1252ToUtf8(line));
        std::string word;
        std::string text;
        while (words >> word) {
            text += (text.empty() ? "" : " ") + word;
        }
        if (!text.empty()) {
            joined += (joined.empty() ? "" : "|") + text;
        }
    }
    return joined;
}
std::string norm(const std::string& line) {
    return norm(std::vector<std::string>{line});
}

std::string num(int value) {
    return std::to_string(value);
}
// A value in units of 10^-decimals, as the documents print it (values here are never negative).
std::string fixed(long value, int decimals) {
    // Any value of decimals other than 1 is treated as 3. Example: fixed(12345, 3) gives "12.345"
    // and fixed(75, 1) gives "7.5". The remainder is zero-padded to the full width.
    const long unit = decimals == 1 ? 10 : 1000;
    char text[32];
    std::snprintf(text, sizeof text, decimals == 1 ? "%ld.%01ld" : "%ld.%03ld", value / unit, value % unit);
    return text;
}

// The callers pass intl as the second flag, so the text variant follows the competition's
// calculation method. Texts are cut to the 256-byte buffer.
std::string report(int id, bool second) {
    char text[256];
    GetReportText(id, text, sizeof text, second);
    return text;
}
// Every '#' in the text becomes the single character '0' + n, so n has to stay within 0 to 9 to
// give a digit.
std::string numbered(int id, bool second, int n) {
    std::string text = report(id, second);
    std::replace(text.begin(), text.end(), '#', static_cast<char>('0' + n));
    return text;
}

// name is used for the .rtf and .html file names, rtf holds the built document, and tables holds
// the cells a reader must find in it.
struct Expected {
    std::string name;
    std::string rtf;
    std::vector<Table> tables;
};

// ---- What each document must show -------------------------------------------------------------------

struct View {
    _Competition& comp;
    tsKda* kda;
    tsTeilnehmer* tene;
    bool intl;

    // intl is true for CalcMethod 2 and 6, and every report text below is chosen with it.
    explicit View(_Competition& c) : comp(c) {
        comp.getKDA(&kda);
        comp.getCompetitorList(&tene);
        intl = kda->CalcMethod == 2 || kda->CalcMethod == 6;
    }

    // Competitor numbers are 1-based. The second name is added unless the competition is
    // single-skater, and norm drops it when it is empty.
    std::string names(int c) const {
        const tsTeilnehmer& tn = tene[c - 1];
        std::vector<std::string> lines{readField(tn.Names[0])};
        if (!isSingleSkaterCompetition(kda)) {
            lines.push_back(readField(tn.Names[1]));
        }
        return norm(lines);
    }
    // Unlike the names, the second nation is expected only for CK_Pairs.
    std::string nations(int c) const {
        const tsTeilnehmer& tn = tene[c - 1];
        std::vector<std::string> lines{readField(tn.Nations[0])};
        if (kda->Wettbewerb == CK_Pairs) {
            lines.push_back(readField(tn.Nations[1]));
        }
        return norm(lines);
    }

    // Every position up to the highest filled one; an empty position is a row of stars.
    Table startList(int part) const {
        // Each row has six cells: position, an empty cell, names, nations, club and another empty
        // cell. Rows stop at the highest filled position, so empty positions after it get no rows.
        Table t;
        const Segment segment = *segmentOfNumber(part);
        for (int p = 1; p <= HighestFilledPosition(kda, segment); ++p) {
            const int c = kda->SkatingOrder[segment][p - 1];
            if (c == 0) {
                t.push_back({"", "", "*", "*", "*", ""});
            } else {
                t.push_back({num(p), "", names(c), nations(c), norm(readField(tene[c - 1].Club)), ""});
            }
        }
        return t;
    }

    // One row per compulsory figure: text 180 numbered with the figure, the figure id, and the
    // name built from the id and its foot letter.
    Table figures() const {
        Table t;
        for (int f = 1; f <= kda->CompulsoryCount; ++f) {
            char name[256];
            getSingleFigureName(kda->CompulsoryIds[f - 1], kda->FootLetters[f - 1], name, sizeof name);
            t.push_back({norm(numbered(180, intl, f)), num(kda->CompulsoryIds[f - 1]), norm(name)});
        }
        return t;
    }

    // The result of result number r as the scoring has it, and every judge's own places in it.
    struct Scored {
        Erg erg{};
        cJudgesPlacement placement;
        int figure = 0;
    };
    // A result number of 7 or more means figure r − 6 (7 is figure 1). That figure is calculated
    // fresh as part 8 and the victories table is thrown away. Smaller numbers load the stored
    // result. Both paths fill every judge's placements, and a result with no entries marks the
    // result as not calculated.
    std::unique_ptr<Scored> scored(int r) const {
        auto s = std::make_unique<Scored>();
        if (r >= 7) {
            s->figure = r - 6;
            auto tov = std::make_unique<Tov>();
            CalcPartResult(kda, tene, &s->erg, tov.get(), 8, s->figure);
            s->placement.calcAllJudgePlacements(kda, tene, &s->erg, 8, s->figure);
        } else {
            comp.loadResult(r, &s->erg, nullptr);
            s->placement.calcAllJudgePlacements(kda, tene, &s->erg, r, 0);
        }
        EXPECT_GT(s->erg.AnzGewLf, 0) << "result " << r << " was not calculated";
        return s;
    }
    // Figure results show the skater's figure mark sum with one decimal. Other results combine two
    // point columns: 12 and 345 give 12 × 1000 + 345 = 12345, shown as "12.345".
    std::string points(const Scored& s, const tsErgEntry& e) const {
        if (s.figure > 0) {
            long sum = 0;
            getFigureMarkSum(&tene[e.skater - 1], s.figure, &sum);
            return fixed(sum, 1);
        }
        return fixed(e.value[COL_POINTS_1] * 1000L + e.value[COL_POINTS_2], 3);
    }
    static std::string rule(const tsErgEntry& e) {
        char text[kResultCodeTextSize];
        GetResultCodeText(e.code, text, sizeof text);
        return norm(text);
    }
    // One cell per judge, in judge order, holding the place that judge gave this skater.
    void judgePlaces(Row& row, const Scored& s, const tsErgEntry& e) const {
        for (int j = 1; j <= kda->JudgeCount; ++j) {
            row.push_back(num(s.placement.placeOfSkaterByJudge(j, e.skater)));
        }
    }
    void judgeNumbers(Row& row) const {
        for (int j = 1; j <= kda->JudgeCount; ++j) {
            row.push_back(num(j));
        }
    }

    // The header has nine cells followed by the judge numbers, and its fifth cell is empty under
    // international rules. Rows follow the result's entry order: place, blank, names, nations,
    // club, points, majority with one decimal, result code, blank, then judge places.
    Table resultTable(int r) const {
        const auto s = scored(r);
        Row header{"",
                   "",
                   norm(report(150, intl)),
                   norm(report(152, intl)),
                   intl ? "" : norm(report(153, intl)),
                   norm(report(173, intl)),
                   norm(report(165, intl)),
                   norm(report(175, intl)),
                   ""};
        judgeNumbers(header);
        Table t{header};
        for (int i = 1; i <= s->erg.AnzGewLf; ++i) {
            const tsErgEntry& e = s->erg.entries[i - 1];
            Row row{num(e.place),
                    "",
                    names(e.skater),
                    nations(e.skater),
                    norm(readField(tene[e.skater - 1].Club)),
                    points(*s, e),
                    fixed(e.value[COL_MAJORITY], 1),
                    rule(e),
                    ""};
            judgePlaces(row, *s, e);
            t.push_back(row);
        }
        return t;
    }

    // The panel below a result: referee and assistant on the left, the judges on the right.
    Table panel(bool statistics, const Scored* s) const {
        // With statistics, a 13-cell header row comes first. It holds the panel text and the six
        // statistic captions in columns 7 to 12.
        Table t;
        if (statistics) {
            char panel[256];
            GetCompetitionReportTexts(intl, 3, 0, panel, sizeof panel);
            t.push_back({norm(panel), "", "", "", "", "", "", "3", "10", "MS", "AC", "avg", "CM"});
        }
        const int rows = std::max<int>(kda->JudgeCount, 5);  // the samples name an assistant
        // Rows 1 and 4 hold the referee and assistant labels, and rows 2 and 5 their names and
        // nations. Nations are read with a width of 4.
        for (int i = 1; i <= rows; ++i) {
            Row row(7);
            if (i == 1)
                row[0] = norm(report(176, intl));
            if (i == 2)
                row = {norm(readField(kda->Referee.Name)), norm(readField(kda->Referee.Nation, 4))};
            if (i == 4)
                row[0] = norm(report(177, intl));
            if (i == 5)
                row = {norm(readField(kda->AssistantReferee.Name)),
                       norm(readField(kda->AssistantReferee.Nation, 4))};
            row.resize(7);
            if (i <= kda->JudgeCount) {
                row[3] = norm(numbered(179, intl, i));
                row[5] = norm(readField(kda->Judges[i - 1].Name));
                row[6] = norm(readField(kda->Judges[i - 1].Nation, 4));
            }
            // Judge rows get six figures from the judge check: top-3 hits, top-10 hits, differing
            // places, accuracy with " %", mean deviation with one decimal, and the deviation sum.
            // Rows below the last judge are padded to 13 empty cells.
            if (statistics) {
                if (i <= kda->JudgeCount) {
                    JudgeCheck check;
                    s->placement.getJudgeCheck(i, &check);
                    for (int item : {JC_TOP3_HITS, JC_TOP10_HITS, JC_DIFFERING}) {
                        row.push_back(num(check.item[item]));
                    }
                    row.push_back(num(check.item[JC_ACCURACY]) + " %");
                    row.push_back(fixed(check.item[JC_MEAN_DEVIATION], 1));
                    row.push_back(num(check.item[JC_DEVIATION_SUM]));
                } else {
                    row.resize(13);
                }
            }
            t.push_back(row);
        }
        return t;
    }

    // A plain result list is the result table followed by the panel without statistics.
    std::vector<Table> resultList(int r) const { return {resultTable(r), panel(false, nullptr)}; }

    // The two rule columns are captioned B-FD and B-OD for dance and B-L and B-S otherwise. The
    // statistics panel uses the same Scored object as the rows.
    std::vector<Table> marksList(int r) const {
        const auto s = scored(r);
        const bool dance = isDanceCompetition(kda);
        Row header{"",
                   "",
                   norm(report(150, intl)),
                   norm(report(152, intl)),
                   norm(report(165, intl)),
                   norm(report(175, intl)),
                   "S.M.V.",
                   dance ? "B-FD" : "B-L",
                   dance ? "B-OD" : "B-S",
                   "Tot. V",
                   norm(report(173, intl)),
                   ""};
        judgeNumbers(header);
        Table t{header};
        for (int i = 1; i <= s->erg.AnzGewLf; ++i) {
            const tsErgEntry& e = s->erg.entries[i - 1];
            Row row{num(e.place), "", names(e.skater), nations(e.skater), fixed(e.value[COL_MAJORITY], 1),
                    rule(e)};
            // Each bit of the rule-marks value shows one separate value: a mask of 6 (bits 2 and
            // 4) fills the first two of the four columns and leaves the other two empty.
            const int bits[] = {2, 4, 8, 16};
            for (int k = 0; k < 4; ++k) {
                row.push_back(e.value[COL_RULE_MARKS] & bits[k] ? fixed(e.value[COL_SEPARATE + k], 1) : "");
            }
            row.push_back(points(*s, e));
            row.push_back("");
            judgePlaces(row, *s, e);
            t.push_back(row);
        }
        return {t, panel(true, s.get())};
    }

    // Referee, assistant, a blank row, then one row per judge.
    Table jury() const {
        Table t{{norm(report(176, intl)), norm(readField(kda->Referee.Name)),
                 norm(readField(kda->Referee.Nation, 4))},
                {norm(report(177, intl)), norm(readField(kda->AssistantReferee.Name)),
                 norm(readField(kda->AssistantReferee.Nation, 4))},
                {"", "", ""}};
        for (int j = 1; j <= kda->JudgeCount; ++j) {
            t.push_back({norm(numbered(179, intl, j)), norm(readField(kda->Judges[j - 1].Name)),
                         norm(readField(kda->Judges[j - 1].Nation, 4))});
        }
        // With fewer than nine judges, the ninth Judges entry is listed under text 178 after a
        // blank row, with no nation.
        if (kda->JudgeCount < 9) {
            t.push_back({"", "", ""});
            t.push_back({norm(report(178, intl)), norm(readField(kda->Judges[8].Name)), ""});
        }
        return t;
    }
};

// The table of victories of a result as a list container: a name column and one column per
// competitor, as many as the container takes.
class VictoriesTable : public TTblDtaCntainr {
  public:
    // Column 0 is 15 wide for the names, followed by one 2-wide column per competitor, and there
    // is one row per competitor.
    VictoriesTable(const View& view, const Tov& tov) : view_(view), tov_(tov) {
        addColumn(15, TDC_ALIGN_LEFT);
        for (int c = 1; c <= view.kda->CompetitorCount; ++c) {
            addColumn(2, TDC_ALIGN_RIGHT);
        }
        setRowCount(view.kda->CompetitorCount);
        setHasHeader(true);
    }
    int getHeaderFontSize() const override { return 60; }
    int getFooterFontSize() const override { return 60; }
    char getTableAlignment() const override { return TDC_ALIGN_LEFT; }
    int getBodyFontSize() const override { return 60; }
    int getCellLines(int, int) const override { return 1; }
    // Rows are 0-based here, but the victories table is read with row + 1. Column c matches
    // competitor c because column 0 holds the names.
    void getCellData(std::string& text, int column, int row, int) const override {
        text = column == 0 ? readField(view_.tene[row].Names[0]) : num(tovCell(&tov_, row + 1, column));
    }
    void getHeaderData(int column, std::string& text) const override {
        text = column == 0 ? "" : num(column);
    }
    void getFooterData(int, std::string& text) const override { text.clear(); }

    // Row −1 stands for the header, so the expected table starts with the header row. Every cell
    // is normalised the same way the reader's cells are.
    Table expected() const {
        Table t;
        for (int row = -1; row < getRowCount(); ++row) {
            Row cells;
            for (int c = 0; c < getColumnCount(); ++c) {
                std::string text;
                row < 0 ? getHeaderData(c, text) : getCellData(text, c, row, 0);
                cells.push_back(norm(text));
            }
            t.push_back(cells);
        }
        return t;
    }

  private:
    const View& view_;
    const Tov& tov_;
};

// ---- Samples ----------------------------------------------------------------------------------------

SampleSpec pairsSpec() {
    // Braces, backslashes, "\par", "{\b}" and bytes above 0x7F in names and clubs test that
    // escaping holds all the way through to the readers.
    SampleSpec spec;  // pairs, national rules, five judges, short and long programme
    spec.skaters = {
        {{"Fran\xE7ois {Jr.} \\ \x8Cuvre", "Ana \x80uro"}, {"FRA", "GER"}, "RSC {1}"},
        {{"Lucie Dupr\xE9",
          "Marc\xB7"
          "Antoine"},
         {"BEL", "BEL"},
         "R\\V"},
        {{"Anna Berger", "Ben Olt"}, {"GER", "AUT"}, "TSV"},
        {{"Eva \\par Stoll", "Kai {\\b} Rhee"}, {"SUI", "SUI"}, "RC"},
        {{"Mia Lund", "Ole Lund"}, {"NOR", "NOR"}, "OSK"},
        {{"Zoe Kr\xE4mer", "Tim Wei\xDF"}, {"GER", "GER"}, "\x80-Club"},
    };
    return spec;
}

SampleSpec singlesSpec() {
    SampleSpec spec;  // singles, international rules, three judges, two figures and a long programme
    spec.kind = CK_Single;
    spec.method = 6;
    spec.judges = 3;
    spec.compulsory = true;
    spec.shortPart = false;
    spec.figures = 2;
    spec.skaters = {{{"Ren\xE9 {A}"}, {"FRA"}, "C1"},
                    {{"Jan \\ Novak"}, {"CZE"}, "C2"},
                    {{"Ines \xB7 Sol"}, {"ESP"}, "C3"},
                    {{"Olga Petrova"}, {"RUS"}, "C4"},
                    {{"Tom \x80"}, {"GBR"}, "C5"}};
    return spec;
}

SampleSpec fullSpec() {
    // TMaxTene skaters get names with braces, nations N0 to N6 (n mod 7) and clubs C0 to C4 (n mod
    // 5).
    SampleSpec spec;  // 96 singles, nine judges, a short programme
    spec.kind = CK_Single;
    spec.method = 6;
    spec.judges = 9;
    spec.longPart = false;
    for (int n = 1; n <= TMaxTene; ++n) {
        spec.skaters.push_back({{"Skater {" + num(n) + "} M\xFCller"}, {"N" + num(n % 7)}, "C" + num(n % 5)});
    }
    return spec;
}

// ---- Reading back -----------------------------------------------------------------------------------

bool haveProgram(const std::string& name) {
    // The result is true only when the shell ran and command -v found the program, that is, with
    // exit status 0.
    int status = -1;
    return RunAndWait({"sh", "-c", "command -v " + name + " >/dev/null"}, status) && status == 0;
}

// What a reader made of one document: its tables and its text in order.
struct Read {
    // text holds the reader's cell texts wrapped in '|' at both ends, so the first and last cells
    // can be found with the same "|cell|" pattern as the others.
    std::vector<Table> tables;
    std::string text;
};

// Reads the HTML files back with the script beside this test, in one run.
std::map<std::string, Read> readAll(const std::vector<std::string>& htmlFiles,
                                    const std::string& reportPath) {
    // The report has one line per item, "kind<TAB>value". A "file" line starts the Read for that
    // path, and lines before any file line are skipped. Rows and cells that arrive with no open
    // table or row are dropped.
    std::vector<std::string> argv{"python3", VIEWS_RTF_TEST_DIR "/read_tables.py", reportPath};
    argv.insert(argv.end(), htmlFiles.begin(), htmlFiles.end());
    int status = -1;
    EXPECT_TRUE(RunAndWait(argv, status));
    EXPECT_EQ(status, 0);
    std::map<std::string, Read> result;
    Read* current = nullptr;
    std::ifstream in(reportPath);
    for (std::string line; std::getline(in, line);) {
        const std::string kind = line.substr(0, line.find('\t'));
        // A line with no tab has the whole line as its kind and an empty value.
        const std::string value = line.size() > kind.size() ? line.substr(kind.size() + 1) : "";
        if (kind == "file") {
            current = &result[value];
        } else if (current == nullptr) {
            continue;
        } else if (kind == "table") {
            current->tables.emplace_back();
        } else if (kind == "row" && !current->tables.empty()) {
            current->tables.back().emplace_back();
        } else if (kind == "cell" && !current->tables.empty() && !current->tables.back().empty()) {
            current->tables.back().back().push_back(value);
        } else if (kind == "text") {
            current->text = "|" + value + "|";
        }
    }
    return result;
}

// Cells are flattened in table, row, column order, and empty ones are skipped because unrtf cannot
// place them reliably.
std::vector<std::string> nonEmptyCells(const std::vector<Table>& tables) {
    std::vector<std::string> cells;
    for (const Table& t : tables) {
        for (const Row& r : t) {
            for (const std::string& c : r) {
                if (!c.empty()) {
                    cells.push_back(c);
                }
            }
        }
    }
    return cells;
}

// Compares without printing thousands of cells: the first place that differs.
void expectSameTables(const std::vector<Table>& read, const std::vector<Table>& expected) {
    ASSERT_EQ(read.size(), expected.size()) << "tables";
    for (size_t t = 0; t < expected.size(); ++t) {
        ASSERT_EQ(read[t].size(), expected[t].size()) << "rows of table " << t;
        for (size_t r = 0; r < expected[t].size(); ++r) {
            ASSERT_EQ(read[t][r], expected[t][r]) << "table " << t << " row " << r;
        }
    }
}

class ExternalReaders : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { InitBuiltInTables(); }

    // The Views are taken from the same competitions the builders read. Each add builds its
    // document at once, so a later change to the model, such as the gap order, does not affect the
    // documents already built.
    void SetUp() override {
        if (!haveProgram("python3")) {
            GTEST_SKIP() << "python3 reads the readers' HTML; ./test.sh installs it";
        }
        setLongClubNames(0);
        pairs_ = std::make_unique<SampleCompetition>(pairsSpec());
        singles_ = std::make_unique<SampleCompetition>(singlesSpec());
        View p(pairs_->comp);
        View s(singles_->comp);
        add("order_pairs", [&](std::string& d) { RtfStartingOrder(d, &pairs_->comp, 2); }, {p.startList(2)});
        add("order_singles", [&](std::string& d) { RtfStartingOrder(d, &singles_->comp, 1); },
            {s.startList(1), s.figures()});
        // Each lambda captures r by reference; this works because add calls it before the loop
        // moves on.
        for (int r : {2, 3, 5}) {
            add(
                "result_pairs_" + num(r), [&](std::string& d) { RtfResultList(d, &pairs_->comp, r); },
                p.resultList(r));
        }
        add(
            "marks_pairs_5", [&](std::string& d) { RtfMarksResultList(d, &pairs_->comp, 5); },
            p.marksList(5));
        add("jury_pairs", [&](std::string& d) { RtfJuryList(d, &pairs_->comp); }, {p.jury()});
        // Result 7 of the singles is the first figure, which scored() calculates fresh.
        for (int r : {6, 7}) {
            add(
                "result_singles_" + num(r), [&](std::string& d) { RtfResultList(d, &singles_->comp, r); },
                s.resultList(r));
        }
        add(
            "marks_singles_7", [&](std::string& d) { RtfMarksResultList(d, &singles_->comp, 7); },
            s.marksList(7));
        addListCopy(p);
        addFullCompetition();
        addOrderWithGap(p);
    }

    // The long programme's order with its third position emptied, as a withdrawal taken out of the
    // order leaves it; the skater at the last position must still be on the paper.
    void addOrderWithGap(const View& view) {
        // This changes the shared skating order, so it must run after order_pairs has been built
        // from the intact order.
        view.kda->SkatingOrder[PART_LONG][2] = 0;
        add("order_pairs_gap", [&](std::string& d) { RtfStartingOrder(d, &pairs_->comp, 3); },
            {view.startList(3)});
    }

    // 96 competitors and nine judges: the longest result list and table of victories.
    void addFullCompetition() {
        full_ = std::make_unique<SampleCompetition>(fullSpec());
        View f(full_->comp);
        add(
            "result_full_2", [&](std::string& d) { RtfResultList(d, &full_->comp, 2); }, f.resultList(2));
        fullTov_ = std::make_unique<Tov>();
        // Only the victories are loaded. The expected table is read from the same victories table
        // that the renderer draws.
        full_->comp.loadResult(2, nullptr, fullTov_.get());
        VictoriesTable victories(f, *fullTov_);
        Expected e{"victories_full_2", {}, {victories.expected()}};
        RtfBeginDocument(e.rtf);
        RtfFontTableAndParagraph(e.rtf);
        TRenderTableRtf renderer;
        renderer.setUnitDivisor(10);
        renderer.setColumnGap(30);
        renderer.setBuffer(e.rtf);
        renderer.draw(victories);
        RtfEndDocument(e.rtf);
        docs_.push_back(std::move(e));
    }

    template <typename Build>
    void add(const std::string& name, Build build, std::vector<Table> tables) {
        Expected e{name, {}, std::move(tables)};
        build(e.rtf);
        docs_.push_back(std::move(e));
    }

    // A list copied through the renderers: document frame, headline and list captions, the table.
    void addListCopy(const View& view) {
        // A name cell holds both names split by "\n", which the reader is expected to return as
        // two lines joined by '|'. The expected rows begin with the header and end with the
        // footer.
        GridTable table;
        table.addColumn(3, TDC_ALIGN_RIGHT);
        table.addColumn(25, TDC_ALIGN_LEFT);
        table.addColumn(8, TDC_ALIGN_CENTER);
        table.header = {"No", "Name {x}", "Nation"};
        table.footer = {"", "\x80 \\ end", ""};
        Table rows{{"No", "Name {x}", "Nation"}};
        for (int c = 1; c <= view.kda->CompetitorCount; ++c) {
            const tsTeilnehmer& tn = view.tene[c - 1];
            table.cells.push_back(
                {num(c), readField(tn.Names[0]) + "\n" + readField(tn.Names[1]), readField(tn.Nations[0])});
            rows.push_back({num(c), norm({readField(tn.Names[0]), readField(tn.Names[1])}),
                            norm(readField(tn.Nations[0]))});
        }
        rows.push_back({"", norm("\x80 \\ end"), ""});
        table.setRowCount(view.kda->CompetitorCount);
        table.setHasHeader(true);
        table.setHasFooter(true);
        // The plain renderers and the ceremony (…3) renderers must give the same single table.
        // This means the headline and the caption must not show up as tables of their own.
        for (bool ceremony : {false, true}) {
            Expected e{ceremony ? "copy_ceremony" : "copy_list", {}, {rows}};
            RtfClearBuffer(e.rtf);
            RtfBeginDocument(e.rtf);
            RtfFontTableAndParagraph(e.rtf);
            std::unique_ptr<TRenderTextRtf> text(ceremony ? new TRenderTextRtf3 : new TRenderTextRtf);
            std::unique_ptr<TRenderTableRtf> tables(ceremony ? new TRenderTableRtf3 : new TRenderTableRtf);
            text->setBuffer(e.rtf);
            text->draw(TTXDCHeadlineChamp(&view.comp), false);
            text->draw(Caption("Senioren K\xFCr \xB7 List"), true);
            tables->setUnitDivisor(10);
            tables->setColumnGap(30);
            tables->setBuffer(e.rtf);
            tables->draw(table);
            RtfEndDocument(e.rtf);
            docs_.push_back(std::move(e));
        }
    }

    // Writes every document, converts them all in one LibreOffice run (a profile of its own, a
    // bounded time) and hands back each document's HTML file.
    std::map<std::string, std::string> convertAll() {
        // All documents go to a single soffice run, bounded by 300 seconds and using a profile
        // folder of its own inside the temporary folder. The map of HTML paths is returned even
        // when the run failed, and the lookups afterwards then report the missing files.
        for (const Expected& e : docs_) {
            std::ofstream(here_.file(e.name + ".rtf"), std::ios::binary) << e.rtf;
        }
        std::vector<std::string> argv{"timeout",      "300",
                                      "soffice",      "-env:UserInstallation=file://" + here_.file("profile"),
                                      "--headless",   "--norestore",
                                      "--convert-to", "html",
                                      "--outdir",     here_.file("html")};
        for (const Expected& e : docs_) {
            argv.push_back(here_.file(e.name + ".rtf"));
        }
        int status = -1;
        EXPECT_TRUE(RunAndWait(argv, status));
        EXPECT_EQ(status, 0) << "soffice failed or timed out";
        std::map<std::string, std::string> html;
        for (const Expected& e : docs_) {
            html[e.name] = here_.file("html/" + e.name + ".html");
        }
        return html;
    }

    InTempFolder here_;
    std::unique_ptr<SampleCompetition> pairs_;
    std::unique_ptr<SampleCompetition> singles_;
    std::unique_ptr<SampleCompetition> full_;
    std::unique_ptr<Tov> fullTov_;
    std::vector<Expected> docs_;
};

// The files reach the script in the map's name order. Each document is then found through its HTML
// path, so that order does not matter.
TEST_F(ExternalReaders, LibreOfficeReadsEveryTableRowAndCell) {
    if (!haveProgram("soffice")) {
        GTEST_SKIP() << "libreoffice-writer-nogui is needed; ./test.sh installs it";
    }
    const auto html = convertAll();
    std::vector<std::string> files;
    for (const auto& [name, path] : html) {
        files.push_back(path);
    }
    const auto read = readAll(files, here_.file("libreoffice.txt"));
    for (const Expected& e : docs_) {
        SCOPED_TRACE(e.name);
        const auto it = read.find(html.at(e.name));
        ASSERT_NE(it, read.end()) << "LibreOffice wrote no HTML";
        expectSameTables(it->second.tables, e.tables);
    }
}

// Each document is converted on its own, bounded by 60 seconds. The paths are passed as $1 and $2,
// not written into the command string. files[i] belongs to docs_[i], and the check below relies on
// this.
TEST_F(ExternalReaders, UnrtfReadsEveryCellTextInOrder) {
    if (!haveProgram("unrtf")) {
        GTEST_SKIP() << "unrtf is needed; ./test.sh installs it";
    }
    std::vector<std::string> files;
    for (const Expected& e : docs_) {
        const std::string rtf = here_.file(e.name + ".rtf");
        files.push_back(rtf + ".html");
        std::ofstream(rtf, std::ios::binary) << e.rtf;
        int status = -1;
        ASSERT_TRUE(RunAndWait(
            {"sh", "-c", "timeout 60 unrtf --html \"$1\" > \"$2\" 2>/dev/null", "sh", rtf, files.back()},
            status));
        ASSERT_EQ(status, 0) << e.name;
    }
    const auto read = readAll(files, here_.file("unrtf.txt"));
    for (size_t i = 0; i < docs_.size(); ++i) {
        SCOPED_TRACE(docs_[i].name);
        // unrtf opens a table cell only at its first plain character, so empty cells and a leading
        // \'hh character can land beside the cell they belong to: what it reads reliably is the
        // text, cell after cell.
        const std::string& text = read.at(files[i]).text;
        // Each search starts at the closing bar of the cell found before, which lets it also be
        // the opening bar of the next cell. So the cells must appear in order, and adjacent cells
        // may share a separator.
        size_t at = 0;
        for (const std::string& cell : nonEmptyCells(docs_[i].tables)) {
            const size_t found = text.find("|" + cell + "|", at);
            ASSERT_NE(found, std::string::npos)
                << "\"" << cell << "\" not read after position " << at << " of\n"
                << text.substr(at, 300);
            at = found + cell.size() + 1;
        }
    }
}

}  // namespace
