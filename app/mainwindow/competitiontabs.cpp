/*
 * Wraps QTabBar so that tab changes made by code stay silent, while a change by the operator is
 * first put to mayLeave, undone if refused and otherwise reported through switched; close clicks
 * go to closeRequested. current_ keeps the tab the operator is on, and each silent selection or
 * removal reads it back from the bar. Both signal handlers run inside slotGuard.
 */
#include "app/mainwindow/competitiontabs.h"

#include <string>

#include <QSignalBlocker>

#include "model/competition/competition.h"
#include "ui/qtext.h"
#include "ui/slotguard.h"

namespace {
// A tab's text: the name and four blanks; "&" stays a character instead of marking a shortcut.
QString tabCaption(const QString& name) {
    QString text = name + QStringLiteral("    ");
    // Doubling '&' keeps it literal: the name "A&B" becomes "A&&B    ".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}  // namespace

TCompetitionTabs::TCompetitionTabs(QWidget* parent) : QTabBar(parent) {
    setObjectName("TabControl1");
    setTabsClosable(true);
    setFocusPolicy(Qt::NoFocus);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    connect(this, &QTabBar::currentChanged, this,
            [this](int index) { slotGuard([&] { currentTabChanged(index); }); });
    connect(this, &QTabBar::tabCloseRequested, this, [this](int index) {
        slotGuard([&] {
            if (closeRequested) {
                closeRequested(index);
            }
        });
    });
}

void TCompetitionTabs::addCompetition(const QString& name) {
    // The blocker keeps the currentChanged that addTab emits for the first tab from reaching
    // currentTabChanged.
    const QSignalBlocker blocker(this);
    addTab(tabCaption(name));
}

void TCompetitionTabs::selectSilently(int index) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    current_ = currentIndex();
}

void TCompetitionTabs::removeSilently(int index) {
    const QSignalBlocker blocker(this);
    removeTab(index);
    // removeTab may move the current tab to a neighbour; current_ follows what the bar now shows.
    current_ = currentIndex();
}

void TCompetitionTabs::currentTabChanged(int index) {
    if (index == current_) {
        return;
    }
    if (mayLeave && !mayLeave()) {
        // The blocker inside selectSilently stops this step back from calling currentTabChanged
        // again.
        selectSilently(current_);  // the operator kept the edits: back to the tab they are on
        return;
    }
    current_ = index;
    if (switched) {
        switched();
    }
}

QString CompetitionName(const _Competition* comp, size_t size) {
    std::string buffer(size, '\0');
    comp->getCompName(buffer.data(), size);
    return fromAnsi(buffer.c_str());
}
