// The picture view: a picture shown from its corner, arrow keys and the wheel kept inside the range,
// and the beeps of its keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/scripteduiservices.h"
#include "views/qt/formviewbitmap.h"
#include "views/qt/listpage.h"

namespace {

// Letters carry their lowercase text, so they arrive as printable key presses; other keys carry no
// text.
void pressKey(QWidget* widget, Qt::Key key) {
    const QString text =
        key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar('a' + (key - Qt::Key_A))) : QString();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// A 400 by 300 form showing a 96-dpi preview, with events processed so the scroll bars have their
// ranges before a test reads them.
struct ShownForm {
    ShownForm() {
        form.resize(400, 300);
        form.show();
        form.showPicture(makePreviewImage(96, 96));
        QApplication::processEvents();
    }
    QScrollBar* h() { return form.ScrollBox1->horizontalScrollBar(); }
    QScrollBar* v() { return form.ScrollBox1->verticalScrollBar(); }
    TFormViewBitmap form;
};

}  // namespace

TEST(FormViewBitmap, ShowsThePictureFromItsCorner) {
    ShownForm f;
    EXPECT_EQ(f.form.objectName(), QStringLiteral("FormViewBitmap"));
    // At 96 dpi the preview is 793 by 1122 pixels, bigger than the form, so both bars can scroll.
    EXPECT_EQ(f.form.Image1->size(), QSize(793, 1122));
    ASSERT_GT(f.v()->maximum(), 0);
    ASSERT_GT(f.h()->maximum(), 0);
    f.v()->setValue(500);
    f.h()->setValue(100);
    // Showing a picture again puts both bars back at the top-left corner.
    f.form.showPicture(makePreviewImage(96, 96));
    EXPECT_EQ(f.v()->value(), 0);
    EXPECT_EQ(f.h()->value(), 0);
    EXPECT_EQ(f.form.picture().size(), QSize(793, 1122));
}

TEST(FormViewBitmap, ArrowKeysScrollOneStepAndBeep) {
    struct Case {
        Qt::Key key;
        bool vertical;
        int start;     // -1: the bar's maximum
        int expected;  // -1: the bar's maximum
        int beeps;
    };
    // As expected, an arrow that moves the bar beeps three times, one stopped at an end twice, a
    // letter twice and Escape once.
    const Case cases[] = {
        {Qt::Key_Down, true, 0, 20, 3},
        {Qt::Key_Up, true, 0, 0, 2},      // at the top: the key and the arrow beep, nothing moves
        {Qt::Key_Up, true, 5, 0, 3},      // never past the top
        {Qt::Key_Down, true, -1, -1, 2},  // at the bottom
        {Qt::Key_Right, false, 0, 20, 3},
        {Qt::Key_Left, false, 0, 0, 2},
        {Qt::Key_A, true, 40, 40, 2},  // a letter: key down and key press
        {Qt::Key_Escape, true, 40, 40, 1},
    };
    for (const Case& c : cases) {
        ShownForm f;
        QScrollBar* bar = c.vertical ? f.v() : f.h();
        bar->setSingleStep(20);
        // A start of -1 is resolved against this bar's maximum after the form is laid out.
        bar->setValue(c.start < 0 ? bar->maximum() : c.start);
        TScriptedUiServices ui;
        pressKey(&f.form, c.key);
        EXPECT_EQ(bar->value(), c.expected < 0 ? bar->maximum() : c.expected) << c.key;
        EXPECT_EQ(ui.beeps(), c.beeps) << c.key;
    }
}

TEST(FormViewBitmap, LastStepStopsAtTheEnd) {
    ShownForm f;
    f.v()->setSingleStep(50);
    // Starting 10 short of the maximum with a step of 50, the step must be cut off at the maximum.
    f.v()->setValue(f.v()->maximum() - 10);
    TScriptedUiServices ui;
    pressKey(&f.form, Qt::Key_Down);
    EXPECT_EQ(f.v()->value(), f.v()->maximum());
}

TEST(FormViewBitmap, WheelScrollsWithinTheRange) {
    ShownForm f;
    QWidget* viewport = f.form.ScrollBox1->viewport();
    auto wheel = [&](int delta) {
        const QPointF at(50, 50);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    // One notch down (delta -120) must move the bar away from the top.
    wheel(-120);
    EXPECT_GT(f.v()->value(), 0);
    // 200 notches each way go past the whole range, so the bar must stop at each end.
    for (int i = 0; i < 200; i++) {
        wheel(-120);
    }
    EXPECT_EQ(f.v()->value(), f.v()->maximum());
    for (int i = 0; i < 200; i++) {
        wheel(120);
    }
    EXPECT_EQ(f.v()->value(), 0);
}
