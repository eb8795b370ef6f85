#include "app/about.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "app/pictures.h"
#include "app/windowstyle.h"
#include "ui/modalresult.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {
constexpr int kWidth = 484;
constexpr int kHeight = 301;
}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("FormAbout");
    setFixedSize(kWidth, kHeight);
    setWhiteBackground(this);
    Image1 = makeLabel(this, "Image1", QRect(2, 2, kWidth - 4, kHeight - 4));
    Image1->setPixmap(AboutPicture(Image1->size()));
    LblTitle = makeLabel(this, "LblTitle", QRect(24, 28, kWidth - 48, 60), arialFont(32, true, true));
    LblCredit = makeLabel(this, "LblCredit", QRect(24, 96, kWidth - 48, 60), arialFont(17, true, true));
    LblCredit->setWordWrap(true);
    Label3 = makeLabel(this, "Label3", QRect(24, 200, 300, 24), arialFont(13, true, false));
    Label4 = makeLabel(this, "Label4", QRect(24, 228, 300, 24), arialFont(13, true, false));
    move(centredOnScreen(size()));
}

void TFormAbout::setVersionInfo(const char* version, const char* date, const char* time) {
    fields_ = MakeVersionFields(version, date, time);
    Label3->setText(fromAnsi(fields_.versionLine()));
    Label4->setText(fromAnsi(fields_.createdLine()));
}

void TFormAbout::showEvent(QShowEvent* event) {
    std::string text;
    getProductName(text);
    LblTitle->setText(fromAnsi(text));
    getCreditLine(text);
    LblCredit->setText(fromAnsi(text));
    QDialog::showEvent(event);
}

void TFormAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.drawRect(1, 1, width() - 3, height() - 3);
}

void TFormAbout::mousePressEvent(QMouseEvent* event) {
    // The picture and every label let clicks through, so a click anywhere lands here.
    slotGuard([this] { Image1Click(); });
    event->accept();
}

void TFormAbout::Image1Click() { done(mrOk); }
