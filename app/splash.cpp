/*
 * Builds a fixed-size frameless splash window with a picture on the left, title, credit and two
 * version lines to its right, and a status bar and thin progress bar along the bottom. Start-up
 * drives it through setStatusText, stepIt and showAndPaint or repaintNow, which paint at once
 * without a running event loop. A three-second timer stops itself and asks the window to close,
 * but closeEvent refuses that and every other close request. Mouse presses anywhere on the window
 * reach BitBtn1Click through FormClick, and BitBtn1Click only logs.
 */
#include "app/splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "app/pictures.h"
#include "app/windowstyle.h"
#include "platform/sys/debug.h"
#include "ui/slotguard.h"

namespace {
constexpr int kWidth = 395;
constexpr int kHeight = 239;
constexpr int kPictureWidth = 140;
constexpr int kProgressHeight = 7;
constexpr int kStatusHeight = 20;
}  // namespace

TFormSplash::TFormSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("FormSplash");
    setFixedSize(kWidth, kHeight);
    setWhiteBackground(this);

    // With the constants above, textLeft is 140 + 12 = 152, textWidth is 395 - 152 - 8 = 235 and
    // pictureHeight is 239 - 7 - 20 - 2 = 210.
    const int textLeft = kPictureWidth + 12;
    const int textWidth = kWidth - textLeft - 8;
    const int pictureHeight = kHeight - kProgressHeight - kStatusHeight - 2;
    Image1 = makeLabel(this, "Image1", QRect(1, 1, kPictureWidth, pictureHeight));
    Image1->setPixmap(SplashPicture(QSize(kPictureWidth, pictureHeight)));
    LblTitle = makeLabel(this, "LblTitle", QRect(textLeft, 22, textWidth, 40), arialFont(21, true, true));
    LblCredit = makeLabel(this, "LblCredit", QRect(textLeft, 66, textWidth, 44), arialFont(13, true, true));
    LblCredit->setWordWrap(true);
    Label3 = makeLabel(this, "Label3", QRect(textLeft, 140, textWidth, 20), arialFont(11, true, false));
    Label4 = makeLabel(this, "Label4", QRect(textLeft, 162, textWidth, 20), arialFont(11, true, false));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The status bar starts at y = 239 - 7 - 20 - 1 = 211 and is 20 high. It ends just above the
    // progress bar at y = 231, which ends at 238 and leaves the one-pixel frame row free.
    StatusBar1->setGeometry(1, kHeight - kProgressHeight - kStatusHeight - 1, kWidth - 2, kStatusHeight);
    StatusBar1->setStyleSheet("QStatusBar { background: white; }");

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(1, kHeight - kProgressHeight - 1, kWidth - 2, kProgressHeight);
    ProgressBar1->setTextVisible(false);
    // Twelve steps of five fill the bar by the end of start-up.
    ProgressBar1->setRange(0, 60);
    ProgressBar1->setValue(0);
    ProgressBar1->setStyleSheet(
        "QProgressBar { border: none; background: white; } QProgressBar::chunk { background: black; }");

    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    // The button starts hidden and nothing in this file shows it.
    BitBtn1->setVisible(false);
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TFormSplash::BitBtn1Click));

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // The timer fires 3000 ms after construction, and Timer1Timer stops it, so it fires only once.
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, guarded(this, &TFormSplash::Timer1Timer));
    Timer1->start();

    // The window is centred from the fixed size set above, so the size must be set before this
    // call.
    move(centredOnScreen(size()));
}

void TFormSplash::setVersionInfo(const char* version, const char* date, const char* time) {
    // The fields are kept so versionFields() can hand them out later.
    fields_ = MakeVersionFields(version, date, time);
    showVersionLines(fields_, Label3, Label4);
}

void TFormSplash::setStatusText(const QString& text) {
    StatusBar1->showMessage(text);
}

QString TFormSplash::statusText() const {
    return StatusBar1->currentMessage();
}

void TFormSplash::stepIt() {
    // Each call adds 5 and is clamped to the maximum of 60, so twelve calls fill the bar and a
    // thirteenth leaves it at 60.
    ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + 5));
}

void TFormSplash::showAndPaint() {
    show();
    repaintNow();
}

void TFormSplash::repaintNow() {
    repaint();
    // Paint, timer and other queued events run here, but mouse and key input stays queued until
    // the real event loop runs.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormSplash::showEvent(QShowEvent* event) {
    // Title and credit are filled each time the window is shown, not in the constructor.
    showProductTexts(LblTitle, LblCredit);
    QWidget::showEvent(event);
}

void TFormSplash::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The frame is drawn after the base paint so it sits on top, one pixel wide to match the
    // one-pixel inset of the child widgets.
    drawWindowFrame(this, 1);
}

void TFormSplash::mousePressEvent(QMouseEvent* event) {
    slotGuard([this] { FormClick(); });
    // Accepting the press stops it from reaching the parent widget.
    event->accept();
}

void TFormSplash::FormClick() {
    DebugPrintf("TFormSplash::FormClick: \n");
    BitBtn1Click();
}

void TFormSplash::BitBtn1Click() {
    DebugPrintf("TFormSplash::BitBtn1Click: \n");
}

void TFormSplash::Timer1Timer() {
    Timer1->stop();
    // This close goes through closeEvent, which refuses it, so the window stays visible.
    close();
}

void TFormSplash::closeEvent(QCloseEvent* event) {
    DebugPrintf("TFormSplash::FormCloseQuery: fInitialisationDone=%s\n", "false");
    DebugPrintf("TFormSplash::FormCloseQuery: %s\n", "false");
    // Ignoring the event keeps the window open for every close request, whether it comes from the
    // timer or the window manager.
    event->ignore();
}
