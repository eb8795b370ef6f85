// The mark edits under real key and mouse events: the key table, shortcuts that must not steal the
// marks' keys, and every way other than typing that could change a mark.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>

#include <ostream>

#include "forms/tests/pages/markinput_fixture.h"

namespace {

class MarkKeys : public MarkPageFixture {
  protected:
    void openLong() {
        load(CK_Single, 3, {{"Alma", ""}, {"Bruno", ""}});
        open(handler_);
    }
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
        for (int x = 0; x < e->width(); x++) {
            const QPoint p(x, e->height() / 2);
            if (e->cursorPositionAt(p) == position) {
                return p;
            }
        }
        ADD_FAILURE() << "no point for position " << position;
        return {};
    }

    TTVHFormMarkInputLong handler_;
};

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

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MarkKeyTable : public MarkKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MarkKeyTable, KeyChangesMarksAndFocusAsTheTableSays) {
    const KeyCase& c = GetParam();
    openLong();
    type(c.before);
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
        KeyCase{"BackspaceMovesLeftWithoutErasing", "55", Qt::Key_Backspace, 0, Qt::NoModifier, "_5,5", "__,_", 1},
        KeyCase{"RightMovesOn", "", Qt::Key_Right, 0, Qt::NoModifier, "__,_", "__,_", 1},
        KeyCase{"CtrlYClearsTheCurrentLine", "555555" "50", Qt::Key_Y, 0, Qt::ControlModifier, "_5,5", "__,_", 10},
        KeyCase{"AltYClearsBothLinesAndTypesNoY", "555555" "50", Qt::Key_Y, 0, Qt::AltModifier, "__,_", "__,_", 1},
        KeyCase{"UpGoesToTheAMark", "555555" "50", Qt::Key_Up, 0, Qt::NoModifier, "_5,5", "_5,0", 2},
        KeyCase{"ReturnSaves", "555555" "505050", Qt::Key_Return, 0, Qt::NoModifier, "__,_", "__,_", 1},
        KeyCase{"KeypadEnterSaves", "555555" "505050", Qt::Key_Enter, 0, Qt::KeypadModifier, "__,_", "__,_", 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(MarkKeys, TheMarksKeysReachTheEditBeforeAnyShortcutOrMnemonic) {
    openLong();
    int actionTriggered = 0;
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

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(e, &menu);
    EXPECT_EQ(e->contextMenuPolicy(), Qt::NoContextMenu);

    QMimeData data;
    data.setText(QStringLiteral("99,9"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e, &drop);
    EXPECT_EQ(e->text(), "_5,5");

    QApplication::clipboard()->setText(QStringLiteral("99,9"), QClipboard::Selection);
    QApplication::clipboard()->setText(QStringLiteral("99,9"), QClipboard::Clipboard);
    QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, pointBefore(e, 1));
    EXPECT_EQ(e->text(), "_5,5");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "_5,5");

    QTest::mousePress(e, Qt::LeftButton, Qt::NoModifier, pointBefore(e, 0));
    QTest::mouseMove(e, pointBefore(e, 4));
    QTest::mouseRelease(e, Qt::LeftButton, Qt::NoModifier, pointBefore(e, 4));
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->text(), "_5,5");
}

}  // namespace
