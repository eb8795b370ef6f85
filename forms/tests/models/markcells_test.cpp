// The mark cells without widgets: typing into one field, what counts as a valid mark, and moving across
// fields and lines.
#include "forms/models/markcells.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

// An edit that only remembers what the cells did to it.
class FakeEdit : public TMarkEditPort {
  public:
    // Each override only stores its argument, so the tests can check what the cells pushed to the
    // edit.
    void setMarkText(const std::string& t) override { text = t; }
    void setCaret(int p) override { caretPos = p; }
    int caret() const override { return caretPos; }
    void takeFocus() override { focused = true; }
    void setShown(bool s) override { shown = s; }
    void setActive(bool e) override { enabled = e; }

    // The text starts as the blank display, so an edit the cells never write still reads like a
    // cleared field.
    std::string text = "__,_";
    int caretPos = 0;
    bool focused = false;
    bool shown = true;
    bool enabled = true;
};

class FakeLabel : public TMarkLabelPort {
  public:
    void setShown(bool s) override { shown = s; }
    bool shown = true;
};

// Two lines of nine fields, bound to fake edits and labels, as the page sets them up.
struct Cells {
    explicit Cells(int judges = 9, int lines = 2) {
        marks.setPattern("00,0");
        marks.setMaximum(100);
        marks.setBeep([this] { beeps++; });
        for (int l = 0; l < 2; l++) {
            for (int f = 1; f <= 9; f++) {
                // Fields and judges are numbered from 1, while the arrays are indexed from 0.
                marks.bindEdit(l, f, &edits[l][f - 1]);
            }
        }
        for (int j = 1; j <= 9; j++) {
            marks.bindLabel(j, &labels[j - 1]);
        }
        marks.selectLines(lines);
        marks.setFieldCount(judges);
        marks.clearAllLines();
        marks.show();
        marks.resetPosition();
    }
    // Any character other than the six navigation keys is treated as typed. That includes spaces
    // and letters, and each one calls ensureDigitPosition before keyCharacter.
    void type(const std::string& keys) {
        for (char c : keys) {
            switch (c) {
                case '<':
                    marks.command(MarkCommand::Left);
                    break;
                case '>':
                    marks.command(MarkCommand::Right);
                    break;
                case '^':
                    marks.command(MarkCommand::Up);
                    break;
                case 'v':
                    marks.command(MarkCommand::Down);
                    break;
                case 'H':
                    marks.command(MarkCommand::FirstField);
                    break;
                case 'E':
                    marks.command(MarkCommand::LastField);
                    break;
                default:
                    marks.ensureDigitPosition();
                    marks.keyCharacter(c);
            }
        }
    }
    int line() const { return marks.currentLine(); }
    // Fields are numbered from 1, so a fresh Cells reports 1 here.
    int field() const { return marks.line(marks.currentLine()).currentField(); }
    int cursor() const { return marks.line(line()).field(field()).cursor(); }

    TInputMultipleMarkLines marks;
    std::array<std::array<FakeEdit, 9>, 2> edits;
    std::array<FakeLabel, 9> labels;
    int beeps = 0;
};

// Values count tenths under the pattern "00,0", so "10,0" is 100. Blank cells count as 0 in value,
// but any blank cell makes the field invalid.
struct TypingCase {
    const char* name;
    int maximum;
    const char* keys;  // characters typed into field 1 of line 0; '>' is the Right key
    const char* text;  // the field's text afterwards
    int value;
    bool valid;
    int beeps;
    bool movedOn;  // the next judge's field became current
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingTest, FieldTextValueValidityAndBeeps) {
    const TypingCase& c = GetParam();
    Cells cells;
    // This overrides the setMaximum(100) done in the constructor, before any key is typed.
    cells.marks.setMaximum(c.maximum);
    cells.type(c.keys);
    const TOneMarkInpWin& field = cells.marks.line(0).field(1);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(cells.edits[0][0].text, c.text) << "the edit shows the cells";
    EXPECT_EQ(field.value(), c.value);
    EXPECT_EQ(field.isValidInput(), c.valid);
    EXPECT_EQ(cells.beeps, c.beeps);
    // A field moves on once its last cell is filled with a value inside the maximum.
    EXPECT_EQ(cells.field(), c.movedOn ? 2 : 1);
}

// A digit on the tens cell is first tried there. A tens digit that would go over the maximum is
// tried in the units cell, as 9 becomes "_9,_" under 100, but only while the field is still empty.
// With "15", the 1 stays as 10.0 and the 5 would make 15.0, so it beeps and is refused. With
// maximum 5 both tries fail.
INSTANTIATE_TEST_SUITE_P(
    MarkCells, TypingTest,
    ::testing::Values(TypingCase{"FiveFive", 100, "55", "_5,5", 55, true, 0, true},
                      TypingCase{"TenPointZero", 100, "100", "10,0", 100, true, 0, true},
                      TypingCase{"AboveMaximumBeeps", 100, "15", "1_,_", 100, false, 1, false},
                      TypingCase{"BlankIsZero", 100, " 15", "01,5", 15, true, 0, true},
                      TypingCase{"NineLandsInUnits", 100, "9", "_9,_", 90, false, 0, false},
                      TypingCase{"NineNine", 100, "99", "_9,9", 99, true, 0, true},
                      TypingCase{"LetterIgnoredWithoutBeep", 100, "x", "__,_", 0, false, 0, false},
                      TypingCase{"LetterBetweenDigits", 100, "5x5", "_5,5", 55, true, 0, true},
                      TypingCase{"TenPointOneBeeps", 100, "101", "10,_", 100, false, 1, false},
                      TypingCase{"ZeroFive", 100, "055", "05,5", 55, true, 0, true},
                      TypingCase{"TensAboveLargeMaximum", 999, "5", "5_,_", 500, false, 0, false},
                      TypingCase{"TensAndUnitsWithoutTenths", 999, "55", "55,_", 550, false, 0, false},
                      TypingCase{"RightOverTheTensThenUnits", 100, ">55", "_5,5", 55, true, 0, true},
                      TypingCase{"TenthsOnly", 100, ">>5", "__,5", 5, false, 0, true},
                      TypingCase{"NoRetryWhenFieldHoldsADigit", 100, ">5<<9", "_5,_", 50, false, 1, false},
                      TypingCase{"SmallMaximumRefusesBoth", 5, "9", "__,_", 0, false, 1, false}),
    [](const ::testing::TestParamInfo<TypingCase>& testInfo) { return std::string(testInfo.param.name); });

// Values above the maximum and negative values leave both the field and its edit showing the last
// accepted value, "00,7".
TEST(MarkCells, SetValueFillsFromTheRightAndRefusesValuesAboveTheMaximum) {
    Cells cells;
    TOneMarkInpWin& field = cells.marks.line(0).field(1);
    const std::pair<int, const char*> cases[] = {{55, "05,5"}, {100, "10,0"}, {0, "00,0"}, {7, "00,7"}};
    for (const auto& [v, text] : cases) {
        field.setValue(v);
        EXPECT_EQ(field.text(), text) << v;
        EXPECT_TRUE(field.isValidInput()) << v;
    }
    field.setValue(101);
    field.setValue(-1);
    EXPECT_EQ(field.text(), "00,7");
    EXPECT_EQ(cells.edits[0][0].text, "00,7");
}

TEST(MarkCells, ClearedFieldIsInvalidAndShowsUnderscores) {
    Cells cells;
    TOneMarkInpWin& field = cells.marks.line(0).field(1);
    field.setValue(55);
    field.clear();
    EXPECT_EQ(field.text(), "__,_");
    EXPECT_FALSE(field.isValidInput());
}

struct NavigationCase {
    const char* name;
    int judges;
    int lines;
    const char* keys;  // digits typed, '<' '>' Left/Right, '^' 'v' Up/Down, 'H' Home, 'E' End
    int line;
    int field;
    int cursor;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigationTest : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTest, EndsAtLineFieldAndCell) {
    const NavigationCase& c = GetParam();
    Cells cells(c.judges, c.lines);
    cells.type(c.keys);
    EXPECT_EQ(cells.line(), c.line);
    EXPECT_EQ(cells.field(), c.field);
    EXPECT_EQ(cells.cursor(), c.cursor);
    // The focused edit's caret stands where the cells say.
    const FakeEdit& edit = cells.edits[c.line][c.field - 1];
    EXPECT_EQ(edit.caretPos, c.cursor);
}

// Cells 0, 1 and 3 are the tens, units and tenths digits, and cell 2 is the comma. Left inside a
// line enters the previous field at cell 3. Down and crossing back to the previous line both land
// on cell 0, and Up and Down keep the field number.
INSTANTIATE_TEST_SUITE_P(
    MarkCells, NavigationTest,
    ::testing::Values(NavigationCase{"RightSkipsTheComma", 9, 2, ">>", 0, 1, 3},
                      NavigationCase{"RightLeavesTheField", 9, 2, ">>>", 0, 2, 0},
                      NavigationCase{"LeftEntersThePreviousFieldAtItsLastDigit", 9, 2, ">>><", 0, 1, 3},
                      NavigationCase{"LeftAtTheVeryFirstDigitStays", 9, 2, "<<", 0, 1, 0},
                      NavigationCase{"RightAtTheVeryLastDigitStays", 3, 2, "vE>>>>", 1, 3, 3},
                      NavigationCase{"TypingOnFromJudgeToJudge", 9, 2, "55100", 0, 3, 0},
                      NavigationCase{"LastAMarkContinuesWithFirstBMark", 3, 2, "555555", 1, 1, 0},
                      NavigationCase{"LastMarkOfTheOnlyLineStays", 3, 1, "555555", 0, 3, 3},
                      NavigationCase{"LeftFromFirstBMarkGoesToLastAMark", 3, 2, "v<", 0, 3, 0},
                      NavigationCase{"DownKeepsTheJudge", 9, 2, ">>>>>>>>>v", 1, 4, 0},
                      NavigationCase{"DownFromThirdOfThreeJudges", 3, 2, "Ev", 1, 3, 0},
                      NavigationCase{"UpFromTheFirstLineDoesNothing", 9, 2, ">^", 0, 1, 1},
                      NavigationCase{"DownWithOneLineDoesNothing", 9, 1, "v", 0, 1, 0},
                      NavigationCase{"EndThenHome", 5, 2, "vEH", 1, 1, 0},
                      NavigationCase{"EndStandsOnTheLastDigit", 5, 2, "E", 0, 5, 3}),
    [](const ::testing::TestParamInfo<NavigationCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(MarkCells, ShowMakesOnlyTheJudgesAndLinesInUseVisible) {
    Cells cells(3, 1);
    for (int f = 1; f <= 9; f++) {
        EXPECT_EQ(cells.edits[0][f - 1].shown, f <= 3) << "line 0 field " << f;
        EXPECT_FALSE(cells.edits[1][f - 1].shown) << "line 1 field " << f;
        EXPECT_EQ(cells.labels[f - 1].shown, f <= 3) << "label " << f;
    }
    // Visibility follows the new counts only after show is called again.
    cells.marks.selectLines(2);
    cells.marks.setFieldCount(9);
    cells.marks.show();
    for (int f = 1; f <= 9; f++) {
        EXPECT_TRUE(cells.edits[1][f - 1].shown);
        EXPECT_TRUE(cells.labels[f - 1].shown);
    }
}

TEST(MarkCells, ValidityOfTheLinesCountsOnlyTheFieldsAndLinesInUse) {
    Cells cells(3, 1);
    // "5555" fills judges 1 and 2 with 55 each, and then "100" fills judge 3.
    cells.type("5555");
    EXPECT_FALSE(cells.marks.isValidInput()) << "judge 3 is still empty";
    cells.type("100");
    EXPECT_TRUE(cells.marks.isValidInput()) << "fields 4..9 and line 1 are not in use";
    // Validity is recomputed from the line count at the time it is asked, without calling show.
    cells.marks.selectLines(2);
    EXPECT_FALSE(cells.marks.isValidInput()) << "line 1 now counts";
}

TEST(MarkCells, ReadAndLoadMarks) {
    Cells cells(3, 2);
    cells.type(" 95100555");
    int marks[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    cells.marks.line(0).readMarks(marks, 9);
    EXPECT_EQ(marks[0], 95);
    EXPECT_EQ(marks[1], 100);
    EXPECT_EQ(marks[2], 55);
    EXPECT_EQ(marks[3], -1) << "only the fields in use are read";

    const signed char stored[9] = {12, 34, 56, 78, 90, 0, 0, 0, 0};
    // Stored marks are tenths, so 12 shows as "01,2". Only the first three entries are loaded
    // because three judges are in use.
    cells.marks.line(1).loadMarks(stored, 9);
    EXPECT_EQ(cells.edits[1][0].text, "01,2");
    EXPECT_EQ(cells.edits[1][2].text, "05,6");
    EXPECT_EQ(cells.edits[1][3].text, "__,_") << "fields beyond the judges stay as they were";
}

TEST(MarkCells, ClearLineAndClearAll) {
    Cells cells(3, 2);
    cells.type(
        "555555"
        "555555");
    cells.marks.command(MarkCommand::ClearLine);  // line 1, where the typing ended
    EXPECT_EQ(cells.edits[1][1].text, "__,_");
    EXPECT_EQ(cells.edits[0][1].text, "_5,5") << "the other line is kept";
    EXPECT_EQ(cells.line(), 1);
    EXPECT_EQ(cells.field(), 1);
    cells.marks.command(MarkCommand::ClearAll);
    EXPECT_EQ(cells.edits[0][1].text, "__,_");
    EXPECT_EQ(cells.line(), 0);
    EXPECT_EQ(cells.field(), 1);
    EXPECT_EQ(cells.cursor(), 0);
}

// FindAndSetCaret makes the clicked edit current and takes its caret position. A caret on the
// comma moves to the tenths cell, and a caret after cell 3 moves on to the next field.
TEST(MarkCells, ClickingAnEditMakesItCurrentAndMovesOffTheComma) {
    Cells cells(5, 2);
    cells.edits[1][3].caretPos = 2;  // on the comma
    EXPECT_TRUE(cells.marks.FindAndSetCaret(&cells.edits[1][3]));
    EXPECT_EQ(cells.line(), 1);
    EXPECT_EQ(cells.field(), 4);
    EXPECT_EQ(cells.cursor(), 3);

    cells.edits[0][1].caretPos = 4;  // behind the last cell: typing goes on in the next judge's field
    EXPECT_TRUE(cells.marks.FindAndSetCaret(&cells.edits[0][1]));
    EXPECT_EQ(cells.field(), 3);
    EXPECT_EQ(cells.cursor(), 0);

    // Five judges are in use, so field 8 is hidden and cannot be found.
    EXPECT_FALSE(cells.marks.FindAndSetCaret(&cells.edits[0][7])) << "a hidden judge's field";
    FakeEdit stranger;
    EXPECT_FALSE(cells.marks.FindAndSetCaret(&stranger));
}

TEST(MarkCells, SelectLinesAcceptsOnlyZeroToTwo) {
    Cells cells(9, 2);
    // A line count outside 0 to 2 is ignored and the previous count stays.
    cells.marks.selectLines(3);
    EXPECT_EQ(cells.marks.lineCount(), 2);
    cells.marks.selectLines(-1);
    EXPECT_EQ(cells.marks.lineCount(), 2);
    cells.marks.selectLines(0);
    EXPECT_EQ(cells.marks.lineCount(), 0);
}

}  // namespace
