#include "link/windows/rollartsyncform.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include "link/rollart/rollartdatabase.h"
#include "link/rollart/rollartrecords.h"
#include "link/windows/programsettings.h"
#include "platform/sys/debug.h"
#include "ui/slotguard.h"

namespace {

template <class W>
W* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int top) {
    auto* b = place<QPushButton>(parent, name, 8, top, 690, 25);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFormRollartSync::TFormRollartSync(QWidget* parent) : QDialog(parent) {
    setObjectName("FormRollartSync");
    setWindowTitle("Rollart Synchronisation");
    setFixedSize(706, 549);

    Bttn0Connect = button(this, "Bttn0Connect", "Connect Rollart Database", 8);
    ListBox1Rollart = place<QListWidget>(this, "ListBox1Rollart", 8, 39, 345, 146);
    ListBox1Rollart->setSelectionMode(QAbstractItemView::SingleSelection);
    // In this program the synchronisation itself is not offered.
    const struct {
        const char* name;
        const char* text;
        int top;
    } syncButtons[] = {
        {"Bttn1SyncSRCompetitor", "Scorvane -> Rollart: Synchronize Competitors", 191},
        {"Bttn2SyncRSCompetitor", "Rollart -> Scorvane: Synchronize Competitors", 222},
        {"Bttn3SyncSRSkatingOrderShort", "Scorvane -> Rollart: Synchronize Skating Order Short", 253},
        {"Bttn4SyncSRSkatingOrderLong", "Scorvane -> Rollart: Synchronize Skating Order Long", 284},
    };
    for (const auto& b : syncButtons) {
        button(this, b.name, b.text, b.top)->setEnabled(false);
    }
    Memo1 = place<QPlainTextEdit>(this, "Memo1", 8, 384, 690, 157);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(10);
    Memo1->setFont(courier);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(Bttn0Connect, &QPushButton::clicked, this, guarded(this, &TFormRollartSync::Bttn0ConnectClick));
}

QString TFormRollartSync::databasePath() {
    const QString path = programSettings()->value(kRollartDatabaseSetting).toString();
    return path.isEmpty() ? QString::fromStdString(defaultRollartDatabasePath()) : path;
}

void TFormRollartSync::Bttn0ConnectClick() {
    DebugPrintf("TFormRollartSync::Bttn0ConnectClick\n");
    RollartDatabaseAPI::readAll(databasePath().toStdString());
    fillCompetitionList();
}

void TFormRollartSync::fillCompetitionList() {
    ListBox1Rollart->clear();
    for (const RollartCompetition& competition : getRollartCompetitions()) {
        // The lines are padded by bytes as the database's UTF-8 holds them.
        ListBox1Rollart->addItem(QString::fromStdString(formatRollartCompetition(competition)));
    }
}
