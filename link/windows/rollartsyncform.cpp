#include "link/windows/rollartsyncform.h"

#include <QEventLoop>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <exception>
#include <functional>
#include <thread>

#include "link/rollart/rollartdatabase.h"
#include "link/rollart/rollartrecords.h"
#include "link/windows/placewidget.h"
#include "link/windows/programsettings.h"
#include "link/windows/waitcursor.h"
#include "platform/sys/debug.h"
#include "ui/slotguard.h"

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text, int top) {
    auto* b = place<QPushButton>(parent, name, 8, top, 690, 25);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

// Runs the work on a thread of its own while this thread keeps turning its event loop, so that the
// windows are redrawn and answer while they wait; an exception of the work is thrown again here.
void runWhileTheLoopTurns(const std::function<void()>& work) {
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends when the program is asked to quit; the read is bounded, so waiting is short.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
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
    const std::string path = databasePath().toStdString();
    {
        // The read may take up to its time limit: the dialog stays drawn and may be closed meanwhile,
        // but a second Connect must wait for the first.
        WaitCursor waiting;
        Bttn0Connect->setEnabled(false);
        struct EnableAtEnd {
            QPushButton* button;
            ~EnableAtEnd() { button->setEnabled(true); }
        } enableAtEnd{Bttn0Connect};
        runWhileTheLoopTurns([&path] { RollartDatabaseAPI::readAll(path); });
    }
    fillCompetitionList();
}

void TFormRollartSync::fillCompetitionList() {
    ListBox1Rollart->clear();
    for (const RollartCompetition& competition : getRollartCompetitions()) {
        // The lines are padded by bytes as the database's UTF-8 holds them.
        ListBox1Rollart->addItem(QString::fromStdString(formatRollartCompetition(competition)));
    }
}
