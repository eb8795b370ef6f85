/*
 * A margin-free panel holding a scroll area over a stacked widget of data pages: dock adds a page
 * once and makes it the shown one, and releasePages takes every page out again. A page counts as
 * docked only while it is current and visible, so after hideShownPage dockedPage returns null.
 */
#include "app/mainwindow/datapane.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

TDataPane::TDataPane(QWidget* parent) : QWidget(parent) {
    setObjectName("Panel3");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    DataPane = new QStackedWidget;
    DataPane->setObjectName("DataPane");
    ScrollBox1->setWidget(DataPane);
    layout->addWidget(ScrollBox1);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
}

void TDataPane::dock(QWidget* page) {
    if (DataPane->indexOf(page) < 0) {
        DataPane->addWidget(page);
    }
    for (int i = 0; i < DataPane->count(); ++i) {
        QWidget* w = DataPane->widget(i);
        // Only the shown page keeps a Preferred size policy; the others are Ignored so the stack's
        // size hint follows the shown page alone, and adjustSize then fits the stack to it.
        w->setSizePolicy(w == page ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                   : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    DataPane->setCurrentWidget(page);
    page->setEnabled(true);
    page->show();
    page->raise();
    DataPane->adjustSize();
}

void TDataPane::hideShownPage() {
    if (QWidget* shown = DataPane->currentWidget()) {
        shown->hide();
    }
}

QWidget* TDataPane::dockedPage() const {
    QWidget* page = DataPane->currentWidget();
    return page != nullptr && page->isVisible() ? page : nullptr;
}

bool TDataPane::hasPages() const {
    return DataPane->count() > 0;
}

void TDataPane::releasePages() {
    while (DataPane->count() > 0) {
        QWidget* page = DataPane->widget(0);
        DataPane->removeWidget(page);
        // Clearing the parent keeps the stack from deleting the page along with itself, so the
        // page outlives the pane.
        page->setParent(nullptr);
    }
}
