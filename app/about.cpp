/*
 * Builds the about dialog: a fixed-size frameless window with a white background, a picture
 * filling it inside a 2-pixel margin, a title, a credit line and two version lines, centred on
 * screen. The version lines are filled when setVersionInfo is called, which also keeps the fields
 * for versionFields(). The title and credit are refreshed on every show. Any click ends the dialog
 * with OK.
 */
#include "app/about.h"

#include <QLabel>
#include <QMouseEvent>

#include "app/pictures.h"
#include "app/windowstyle.h"
#include "ui/modalresult.h"
#include "ui/slotguard.h"

namespace {
// The picture label is inset 2 pixels on each side: 480 × 297.
constexpr int kWidth = 484;
constexpr int kHeight = 301;
}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FormAbout");
    setFixedSize(kWidth, kHeight);
    setWhiteBackground(this);
    Image1 = makeLabel(this, "Image1", QRect(2, 2, kWidth - 4, kHeight - 4));
    // The pixmap is built for the label's current size, so it must follow the label's geometry.
    Image1->setPixmap(AboutPicture(Image1->size()));
    LblTitle = makeLabel(this, "LblTitle", QRect(24, 28, kWidth - 48, 60), arialFont(32, true, true));
    LblCredit = makeLabel(this, "LblCredit", QRect(24, 96, kWidth - 48, 60), arialFont(17, true, true));
    LblCredit->setWordWrap(true);
    Label3 = makeLabel(this, "Label3", QRect(24, 200, 300, 24), arialFont(13, true, false));
    Label4 = makeLabel(this, "Label4", QRect(24, 228, 300, 24), arialFont(13, true, false));
    // Centring uses size(), which is already fixed above.
    move(centredOnScreen(size()));
}

void TFormAbout::setVersionInfo(const char* version, const char* date, const char* time) {
    fields_ = MakeVersionFields(version, date, time);
    showVersionLines(fields_, Label3, Label4);
}

void TFormAbout::showEvent(QShowEvent* event) {
    showProductTexts(LblTitle, LblCredit);
    QDialog::showEvent(event);
}

void TFormAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Painted after the base class so the 2-pixel frame lies over the picture's margin.
    drawWindowFrame(this, 2);
}

void TFormAbout::mousePressEvent(QMouseEvent* event) {
    // The picture and every label let clicks through, so a click anywhere lands here.
    slotGuard([this] { Image1Click(); });
    // Accepting stops the press from reaching the parent widget.
    event->accept();
}

void TFormAbout::Image1Click() {
    done(mrOk);
}
