/*
 * Shows one image at its own size in a scroll area, aligned top-left, and scrolls it with the
 * arrow keys. showPicture keeps the image, sizes the label to it and scrolls back to the top-left
 * corner. The key handler moves the area's scroll bars by one step, clamped to their range. The
 * show, hide, resize and focus handlers only log and then pass on to TDataPage.
 */
#include "views/qt/formviewbitmap.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/sys/debug.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

TFormViewBitmap::TFormViewBitmap(QWidget* parent) : TDataPage(QStringLiteral("FormViewBitmap"), parent) {
    setWindowTitle(QStringLiteral("FrmBitmap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // Not resizable, so the label keeps the picture's size and the bars appear whenever the
    // picture is larger than the viewport.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The page takes the keys itself; the scroll area keeps its bars and the wheel.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1);
    // StrongFocus, with the page as its own active control, lets the arrow keys reach
    // keyPressEvent here rather than the scroll area.
    setFocusPolicy(Qt::StrongFocus);
    setActiveControl(this);
}

int TFormViewBitmap::pictureDpiX() const {
    return Image1->logicalDpiX();
}
int TFormViewBitmap::pictureDpiY() const {
    return Image1->logicalDpiY();
}

void TFormViewBitmap::showPicture(const QImage& picture) {
    // The image is kept in picture_ and the label gets a pixmap made from it; sizing the label to
    // the picture is what gives the scroll area its range.
    picture_ = picture;
    Image1->setPixmap(QPixmap::fromImage(picture_));
    Image1->resize(picture_.size());
    resetScroll();
    Image1->update();
}

void TFormViewBitmap::resetScroll() {
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
}

void TFormViewBitmap::keyPressEvent(QKeyEvent* event) {
    // FormKeyDown runs for every key; FormKeyPress follows only when the key produced a printable
    // character, so arrows and modifiers alone never reach it. The event is accepted either way,
    // so it never passes on to the parent.
    slotGuard([&] {
        FormKeyDown(event->key());
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            FormKeyPress();
        }
    });
    event->accept();
}

void TFormViewBitmap::FormKeyDown(int key) {
    DebugPrintf("TFormViewBitmap::FormKeyDown: \n");
    QScrollBar* horizontal = ScrollBox1->horizontalScrollBar();
    QScrollBar* vertical = ScrollBox1->verticalScrollBar();
    uiServices().errorBeep();
    auto back = [](QScrollBar* bar) {
        uiServices().errorBeep();
        if (bar->value() > bar->minimum()) {
            uiServices().errorBeep();
            // Steps back by singleStep but not below the minimum: with value 5, step 20 and
            // minimum 0, the bar goes to 0.
            bar->setValue(std::max(bar->value() - bar->singleStep(), bar->minimum()));
        }
    };
    auto forward = [](QScrollBar* bar) {
        uiServices().errorBeep();
        if (bar->value() < bar->maximum()) {
            uiServices().errorBeep();
            // Steps forward but not past the maximum: with value 390, step 20 and maximum 400, the
            // bar goes to 400.
            bar->setValue(std::min(bar->value() + bar->singleStep(), bar->maximum()));
        }
    };
    switch (key) {
        case Qt::Key_Left:
            back(horizontal);
            break;
        case Qt::Key_Up:
            back(vertical);
            break;
        case Qt::Key_Right:
            forward(horizontal);
            break;
        case Qt::Key_Down:
            forward(vertical);
            break;
        default:
            break;
    }
}

void TFormViewBitmap::FormKeyPress() {
    uiServices().errorBeep();
}

void TFormViewBitmap::showEvent(QShowEvent* event) {
    DebugPrintf("TFormViewBitmap::FormShow: \n");
    TDataPage::showEvent(event);
}

void TFormViewBitmap::hideEvent(QHideEvent* event) {
    DebugPrintf("TFormViewBitmap::FormHide: \n");
    TDataPage::hideEvent(event);
}

void TFormViewBitmap::resizeEvent(QResizeEvent* event) {
    DebugPrintf("TFormViewBitmap::FormResize: \n");
    TDataPage::resizeEvent(event);
}

void TFormViewBitmap::focusInEvent(QFocusEvent* event) {
    DebugPrintf("TFormViewBitmap::FormActivate: \n");
    TDataPage::focusInEvent(event);
}

void TFormViewBitmap::focusOutEvent(QFocusEvent* event) {
    DebugPrintf("TFormViewBitmap::FormDeactivate: \n");
    TDataPage::focusOutEvent(event);
}
