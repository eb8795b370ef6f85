/*
 * A white page with a caption label near the top over a logo picture drawn on each paint at the
 * page's current size; the label, a child widget, shows above the picture, and each resize widens
 * it to the page.
 */
#include "app/logopages.h"

#include <QLabel>
#include <QPainter>

#include "app/pictures.h"
#include "app/windowstyle.h"

TFormLogo::TFormLogo(const char* name, const char* caption) : TDataPage(name) {
    setWhiteBackground(this);
    Label1 = makeLabel(this, "Label1", QRect(0, 40, 598, 32), arialFont(16, true, false));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(caption);
}

void TFormLogo::resizeEvent(QResizeEvent* event) {
    TDataPage::resizeEvent(event);
    Label1->setGeometry(0, 40, width(), 32);  // stays centred near the top whatever the pane's size
}

void TFormLogo::paintEvent(QPaintEvent* event) {
    TDataPage::paintEvent(event);
    QPainter p(this);
    p.drawPixmap(0, 0, LogoPicture(size()));
}
