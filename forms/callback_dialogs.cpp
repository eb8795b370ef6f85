/*
 * Implements two operator dialogs about one competitor: the call-back question and the layout of
 * the removal dialog. callBackCompetitor reads the competitor's name and compulsory-part
 * called-back flag while holding the competition's lock. It releases the lock before asking, then
 * writes the new flag through storePageEdit. A failed save is reported through
 * showCompetitionSaveError. TFormRemoveFromResult builds all its widgets in the constructor and
 * registers itself in the global FormRemoveFromResult, which its destructor clears only while the
 * pointer still names it.
 */
#include "forms/callback_dialogs.h"

#include <cassert>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/models/competitionrecords.h"
#include "model/competition/competition.h"
#include "model/scoring/calcutil.h"
#include "platform/sys/debug.h"
#include "platform/text/fixedfield.h"
#include "ui/qtext.h"
#include "ui/uiservices.h"

// Set by each TFormRemoveFromResult constructor and reset to null by the destructor of the dialog
// it points to.
TFormRemoveFromResult* FormRemoveFromResult = nullptr;

namespace {

// "%s" or "%s / %s" of the competitor's names.
QString competitorName(const tsKda* pKda, const tsTeilnehmer& tn) {
    // Names[0] is always shown; Names[1] is appended only for competitions that are not
    // single-skater, so "A" and "B" give "A / B".
    QString name = fromAnsiField(tn.Names[0]);
    if (!isSingleSkaterCompetition(pKda)) {
        name += QStringLiteral(" / ") + fromAnsiField(tn.Names[1]);
    }
    return name;
}

}  // namespace

void showCompetitionSaveError(_Competition* pComp, int rc, const QString& what) {
    // The file name is written into this fixed buffer, and getCompFileName is given its size as
    // the limit.
    char file[_Competition::kNameSize] = {};
    pComp->getCompFileName(file, sizeof file);
    showErrorBox(QStringLiteral("%1: can't write to file %2 (error %3)!")
                     .arg(what, shownUtf8(file), shownUtf8(pComp->saveStatusText(rc))));
}

// competitor counts from 1; each list access uses competitor - 1.
bool callBackCompetitor(_Competition* pComp, int competitor) {
    assert(pComp != NULL && "pComp != NULL");
    QString name;
    bool calledBack = false;
    {
        // The lock lives only inside this block, so it is released before the message box waits
        // for the operator.
        _Competition::CriticalSection lock(pComp);
        tsKda* pKda = nullptr;
        tsTeilnehmer* pTene = nullptr;
        pComp->getKDA(&pKda);
        pComp->getCompetitorList(&pTene);
        // An out-of-range number returns here, and the lock's destructor still releases it.
        if (competitor < 1 || competitor > calcCompetitorCount(pKda)) {
            return false;
        }
        name = competitorName(pKda, pTene[competitor - 1]);
        // Only the compulsory part's flag is read and, further down, written.
        calledBack = pTene[competitor - 1].CalledBack[PART_COMPULSORY] != 0;
    }
    const QString question =
        calledBack
            ? QStringLiteral(
                  "The competitor %1 has already been called back!\rShould this competitor be called back?")
                  .arg(name)
            : QStringLiteral("Should competitor %1 be called back?").arg(name);
    const int answer = uiServices().messageBox(question, QStringLiteral("Call Competitor Back"),
                                               MsgButtons::YesNoCancel, MsgIcon::None);
    // Yes on a competitor not yet called back sets the flag, and No on one already called back
    // clears it. Yes on one already called back, No on one not called back, and Cancel change
    // nothing and return false.
    const bool setFlag = answer == mrYes && !calledBack;
    const bool clearFlag = answer == mrNo && calledBack;
    if (!setFlag && !clearFlag) {
        return false;
    }
    // The list pointer is fetched again inside the edit rather than reusing the one from the block
    // above, whose lock has been released. A nonzero rc means the save failed.
    const int rc = storePageEdit(pComp, [&] {
        tsTeilnehmer* pTene = nullptr;
        pComp->getCompetitorList(&pTene);
        pTene[competitor - 1].CalledBack[PART_COMPULSORY] = setFlag ? 1 : 0;
    });
    DebugPrintf("callBackCompetitor: competitor %d flag %d [rc=%d]\n", competitor, setFlag ? 1 : 0, rc);
    if (rc != 0) {
        // The operator must not be told of a change the file does not hold; the record is as before.
        showCompetitionSaveError(pComp, rc, QStringLiteral("The call-back could not be saved"));
        return false;
    }
    // The confirmation is shown only after the save returned 0.
    uiServices().messageBox(setFlag ? QStringLiteral("Competitor %1 has been called back!").arg(name)
                                    : QStringLiteral("Competitor %1 has NOT been called back!").arg(name),
                            QStringLiteral("Information"), MsgButtons::Ok, MsgIcon::None);
    return true;
}

// The font is Tahoma at the point size the dialog already had, so only the face changes.
TFormRemoveFromResult::TFormRemoveFromResult(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRemoveFromResult"));
    setWindowTitle(QStringLiteral("Remove Competitor from the Result"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(QDialog::font().pointSize());
    setFont(font);

    auto* EdFilter = new QLineEdit(this);
    EdFilter->setObjectName(QStringLiteral("EdFilter"));
    // A read-only 4 by 4 table whose rows default to 15 pixels high.
    auto* StringGrid1 = new QTableWidget(4, 4, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* parts = new QVBoxLayout;
    // Each pair is an object name and a caption. The check boxes are added in this order below the
    // "Competition Components" label.
    const char* const partNames[][2] = {{"ChkBxCompulsory", "Compulsory Figures"},
                                        {"ChkBxShort", "Short Program"},
                                        {"ChkBxLong", "Long Program"},
                                        {"ChkBxFiguresShort", "Figures and Short"},
                                        {"Free", "Free Program (Short and Long)"},
                                        {"ChkBxCombined", "Combined"}};
    parts->addWidget(new QLabel(QStringLiteral("Competition Components"), this));
    for (const auto& part : partNames) {
        auto* box = new QCheckBox(QString::fromLatin1(part[1]), this);
        box->setObjectName(QString::fromLatin1(part[0]));
        parts->addWidget(box);
    }
    auto* ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    parts->addWidget(new QLabel(QStringLiteral("Reason "), this));
    parts->addWidget(ComboBox1);
    parts->addStretch();

    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("Competitor"), this), 0, 0, 1, 2);
    left->addWidget(new QLabel(QStringLiteral("Filter"), this), 1, 0);
    left->addWidget(EdFilter, 1, 1);
    left->addWidget(StringGrid1, 2, 0, 1, 2);

    auto* BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    auto* BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    auto* BtnReset =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("Reset"), this);
    BtnReset->setObjectName(QStringLiteral("BtnReset"));
    // OK and Cancel end the dialog with mrOk or mrCancel as its result; Reset and Help are given
    // no handler here.
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnReset);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    auto* body = new QHBoxLayout;
    // The competitor side and the components side share the width in a 3 to 2 ratio.
    body->addLayout(left, 3);
    body->addLayout(parts, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    FormRemoveFromResult = this;
}

// The pointer is cleared only if no later dialog has replaced it, so a newer dialog's registration
// survives this one being destroyed.
TFormRemoveFromResult::~TFormRemoveFromResult() {
    if (FormRemoveFromResult == this) {
        FormRemoveFromResult = nullptr;
    }
}
