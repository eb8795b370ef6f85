// The mark edits under real key and mouse events: the key table, shortcuts that must not steal the
// marks' keys, and every way other than typing that could change a mark.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QStackedWidget>

#include <ostream>

#include "forms/tests/pages/markinput_fixture.h"

namespace {

// Adds to the mark-page fixture the long-program handler, a lookup of the focused mark edit and
// helpers that find the pixel for a caret position.
class MarkKeys : public MarkPageFixture {
  protected:
    // Two singles competitors with three judges; the page is opened as the main window opens it,
    // which puts the focus on mark edit 1.
    void openLong() {
        load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
        open(handler_);
    }
    // Checks mark edits 1 to 18 and gives 0 when the focus is anywhere else.
    int focusedEdit() const {
        for (int n = 1; n <= 18; n++) {
            if (QApplication::focusWidget() == edit(n)) {
                return n;
            }
        }
        return 0;
    }
    // A point of the edit where a click puts the caret before the character at position.
    QPoint pointBefore(TMarkEdit* e, int position) {
        // Walks along the edit's middle row and takes the first x whose caret position matches; if
        // none does, the test fails and the point (0, 0) is returned.
        for (int x = 0; x < e->width(); x++) {
            const QPoint p(x, e->height() / 2);
            if (e->cursorPositionAt(p) == position) {
                return p;
            }
        }
        ADD_FAILURE() << "no point for position " << position;
        return {};
    }

    // The page docked as the main window docks it, in a stack inside the data pane's scroll area, which
    // takes the focus of a click that no widget below it takes.
    void openDockedPairs() {
        // Pairs with three judges, so each competitor has three A marks in edits 1 to 3 and three
        // B marks in edits 10 to 12.
        load(CK_Pairs, 3, {{"Alma", "Bruno"}, {"Carla", "Dario"}});
        pane_ = std::make_unique<QScrollArea>();
        pane_->setWidgetResizable(true);
        auto* stack = new QStackedWidget;
        pane_->setWidget(stack);
        stack->addWidget(page_.get());
        ASSERT_TRUE(handler_.canSelect());
        handler_.doBefore();
        // The 40-pixel margin keeps every box clear of the scroll area's edges, so clicks land on
        // the boxes themselves.
        pane_->resize(page_->minimumSizeHint() + QSize(40, 40));  // the whole page in sight
        pane_->show();
        pane_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pane_.get()));
        page_->activeControl()->setFocus(Qt::OtherFocusReason);
    }

    TTVHFormMarkInputLong handler_;
    std::unique_ptr<QScrollArea> pane_;  // destroyed after the page, which the fixture resets first
};

// One row of the key table: what is typed first, then one key, then the expected texts of edits 1
// and 10 and the number of the focused edit.
struct KeyCase {
    const char* name;
    const char* before;  // typed first
    Qt::Key key;
    char ch;  // for a key that types a character, else 0
    Qt::KeyboardModifiers modifiers;
    const char* edit1;
    const char* edit10;
    int focused;
};

// Lets gtest print a failing case by its name, not as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkKeyTable : public MarkKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MarkKeyTable, KeyChangesMarksAndFocusAsTheTableSays) {
    const KeyCase& c = GetParam();
    openLong();
    type(c.before);
    // A character is sent as a character key so the event carries its text along with the
    // modifiers; other keys are sent by code.
    if (c.ch != 0) {
        QTest::keyClick(QApplication::focusWidget(), c.ch, c.modifiers);
    } else {
        key(c.key, c.modifiers);
    }
    EXPECT_EQ(edit(1)->text(), c.edit1);
    EXPECT_EQ(edit(10)->text(), c.edit10);
    EXPECT_EQ(focusedEdit(), c.focused);
}

INSTANTIATE_TEST_SUITE_P(
    MarkInputPage, MarkKeyTable,
    ::testing::Values(
        KeyCase{"ShiftDigitTypes", "", Qt::Key_unknown, '5', Qt::ShiftModifier, "_5,_", "__,_", 1},
        KeyCase{"KeypadDigitTypes", "", Qt::Key_unknown, '5', Qt::KeypadModifier, "_5,_", "__,_", 1},
        KeyCase{"CtrlDigitTypesNothing", "", Qt::Key_unknown, '5', Qt::ControlModifier, "__,_", "__,_", 1},
        KeyCase{"LetterTypesNothing", "", Qt::Key_unknown, 'a', Qt::NoModifier, "__,_", "__,_", 1},
        KeyCase{"BackspaceMovesLeftWithoutErasing", "55", Qt::Key_Backspace, 0, Qt::NoModifier, "_5,5",
                "__,_", 1},
        KeyCase{"RightMovesOn", "", Qt::Key_Right, 0, Qt::NoModifier, "__,_", "__,_", 1},
        KeyCase{"CtrlYClearsTheCurrentLine",
                "555555"
                "50",
                Qt::Key_Y, 0, Qt::ControlModifier, "_5,5", "__,_", 10},
        KeyCase{"AltYClearsBothLinesAndTypesNoY",
                "555555"
                "50",
                Qt::Key_Y, 0, Qt::AltModifier, "__,_", "__,_", 1},
        KeyCase{"UpGoesToTheAMark",
                "555555"
                "50",
                Qt::Key_Up, 0, Qt::NoModifier, "_5,5", "_5,0", 2},
        KeyCase{"ReturnSaves",
                "555555"
                "505050",
                Qt::Key_Return, 0, Qt::NoModifier, "__,_", "__,_", 1},
        KeyCase{"KeypadEnterSaves",
                "555555"
                "505050",
                Qt::Key_Enter, 0, Qt::KeypadModifier, "__,_", "__,_", 1}),
    [](const ::testing::TestParamInfo<KeyCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MarkKeys, TheMarksKeysReachTheEditBeforeAnyShortcutOrMnemonic) {
    openLong();
    int actionTriggered = 0;
    // A window shortcut on Ctrl+Y and a button with the Alt+Y mnemonic stand in the way; the edit
    // must still get both keys and clear.
    auto* clearAction = new QAction(QStringLiteral("Clear"), page_.get());
    clearAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    clearAction->setShortcutContext(Qt::WindowShortcut);
    page_->addAction(clearAction);
    QObject::connect(clearAction, &QAction::triggered, [&] { actionTriggered++; });
    int buttonClicked = 0;
    auto* yes = new QPushButton(QStringLiteral("&Yes"), page_.get());
    yes->show();
    QObject::connect(yes, &QPushButton::clicked, [&] { buttonClicked++; });

    type("55");
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit(1)->text(), "__,_");
    type("55");
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(edit(1)->text(), "__,_");
    EXPECT_EQ(actionTriggered, 0);
    EXPECT_EQ(buttonClicked, 0);
}

TEST_F(MarkKeys, TabFocusesTheNextMarkOnItsFirstDigitWithNothingSelected) {
    openLong();
    // With the caret moved off the first digit, Tab shows that the next edit starts at position 0
    // with no selection, so 55 fills it and the focus moves on to edit 3.
    key(Qt::Key_Right);  // the caret off the first digit of judge 1
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedEdit(), 2);
    EXPECT_EQ(edit(2)->cursorPosition(), 0);
    EXPECT_FALSE(edit(2)->hasSelectedText());
    type("55");
    EXPECT_EQ(edit(2)->text(), "_5,5");
    EXPECT_EQ(focusedEdit(), 3);
}

TEST_F(MarkKeys, AClickOnlyPlacesTheCaretAndMovesItOffTheComma) {
    openLong();
    // A click before position 2, the comma, puts the caret at 3, the digit after it, so a typed 7
    // lands there.
    QTest::mouseClick(edit(2), Qt::LeftButton, Qt::NoModifier, pointBefore(edit(2), 2));
    ASSERT_EQ(focusedEdit(), 2);
    EXPECT_EQ(edit(2)->cursorPosition(), 3);
    type("7");
    EXPECT_EQ(edit(2)->text(), "__,7");
}

TEST_F(MarkKeys, MenuDropPasteAndMouseSelectionLeaveTheMarkAsItIs) {
    openLong();
    type("55");
    TMarkEdit* e = edit(1);
    ASSERT_EQ(e->text(), "_5,5");

    // The edit has no context menu, so the event offers no Paste.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(e, &menu);
    EXPECT_EQ(e->contextMenuPolicy(), Qt::NoContextMenu);

    QMimeData data;
    data.setText(QStringLiteral("99,9"));
    // A drag of "99,9" is entered and dropped, and the mark is unchanged.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &drop);
    EXPECT_EQ(e->text(), "_5,5");

    QApplication::clipboard()->setText(QStringLiteral("99,9"), QClipboard::Selection);
    QApplication::clipboard()->setText(QStringLiteral("99,9"), QClipboard::Clipboard);
    // Neither a middle-button paste of the selection nor Ctrl+V changes the mark.
    QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, pointBefore(e, 1));
    EXPECT_EQ(e->text(), "_5,5");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "_5,5");

    // Dragging across the whole mark selects nothing.
    QTest::mousePress(e, Qt::LeftButton, Qt::NoModifier, pointBefore(e, 0));
    QTest::mouseMove(e, pointBefore(e, 4));
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, pointBefore(e, 4));
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->text(), "_5,5");
}

// A click on a box that is only there to be read must not take the marks' keys away: the marks
// typed after it go on where the operator was.
TEST_F(MarkKeys, AClickOnAReadOnlyBoxKeepsTheTypedMarksInTheMarks) {
    openDockedPairs();
    // Each read-only box is paired with the mark edit that is next in turn after the marks already
    // typed: the A marks of edits 1 to 3, then the B marks of 10 to 12.
    const struct {
        const char* box;
        const char* mark;
        int edit;
    } cases[] = {{"Edit24", "51", 1},  {"Edit19", "52", 2},  {"Edit21", "53", 3},
                 {"Edit23", "54", 10}, {"Edit20", "55", 11}, {"Edit22", "56", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = page_->findChild<QLineEdit*>(c.box);
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        // The box does not take the focus, so the typed digits go on into the next mark edit.
        EXPECT_FALSE(box->hasFocus());
        type(c.mark);
        EXPECT_EQ(edit(c.edit)->text(), QStringLiteral("_%1,%2").arg(c.mark[0]).arg(c.mark[1]));
    }
    // With all six marks filled by the loop, OK becomes available.
    EXPECT_TRUE(okButton()->isEnabled());
}

// The boxes stay readable: their text can still be selected with the mouse.
TEST_F(MarkKeys, AReadOnlyBoxStaysSelectableAndTheMarksKeepTheFocus) {
    openDockedPairs();
    auto* name = page_->findChild<QLineEdit*>(QStringLiteral("Edit19"));
    ASSERT_EQ(name->text(), "Alma");
    // A drag across the name box selects its text, yet the focus stays on the marks, so the next
    // digit still lands in edit 1.
    QTest::mousePress(name, Qt::LeftButton, Qt::NoModifier, QPoint(2, name->height() / 2));
    QTest::mouseMove(name, QPoint(name->width() - 2, name->height() / 2));
    QTest::mouseRelease(name, Qt::LeftButton, Qt::NoModifier, QPoint(name->width() - 2, name->height() / 2));
    EXPECT_EQ(name->selectedText(), "Alma");
    type("5");
    EXPECT_EQ(edit(1)->text(), "_5,_");
}

}  // namespace
