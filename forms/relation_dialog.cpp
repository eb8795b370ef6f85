/*
 * A modal form for editing the multiplier and divisor of the edited competition's three parts.
 * FormShow names the rows after the competition kind and loads the stored weights, disabling the
 * parts the competition lacks. Typing marks the form changed and enables OK. Leaving an edit
 * checks its value through the event filter, and OK checks every enabled field again before
 * comparing with the header and saving only when a weight differs.
 */
#include "forms/relation_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include "forms/currentcompetition.h"
#include "forms/models/competitionrecords.h"
#include "forms/savecompetition.h"
#include "model/competition/competition.h"
#include "model/scoring/relations.h"
#include "platform/sys/debug.h"
#include "ui/slotguard.h"
#include "ui/uiservices.h"

namespace {

// The edit's text as a decimal number, leading blanks skipped; 0 without digits.
int valueOf(const QLineEdit* edit) {
    // Examples: "12" gives 12 and "07" gives 7, while an empty text gives 0. The validator allows
    // at most two digits, so the value stays within 0..99.
    const QString text = edit->text().trimmed();
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

}  // namespace

TFormCompRelation::TFormCompRelation(QWidget* parent) : QDialog(parent) {
    setObjectName("FormCompRelation");
    setWindowTitle("Competition Relation");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Multiplier", this), 0, 1);
    grid->addWidget(new QLabel("Divisor", this), 0, 2);
    const char* labelNames[3] = {"LblCompulsory", "LblShort", "LblLong"};
    for (int part = 0; part < 3; ++part) {
        labels_[part] = new QLabel(this);
        labels_[part]->setObjectName(labelNames[part]);
        multipliers_[part] = new QLineEdit(this);
        // The multipliers are named MaskEdit1 to MaskEdit3 and the divisors MaskEdit4 to
        // MaskEdit6.
        multipliers_[part]->setObjectName(QString("MaskEdit%1").arg(part + 1));
        divisors_[part] = new QLineEdit(this);
        divisors_[part]->setObjectName(QString("MaskEdit%1").arg(part + 4));
        for (QLineEdit* edit : {multipliers_[part], divisors_[part]}) {
            edit->setMaxLength(2);
            edit->setFixedWidth(56);
            // The pattern also accepts an empty text, which valueOf reads as 0 and checkEdit then
            // judges.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), edit));
            edit->installEventFilter(this);
            // textEdited fires only for typing, not for the setText calls in FormShow, so loading
            // the values does not mark the form changed.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, edit] { slotGuard([&] { editChanged(edit); }); });
        }
        grid->addWidget(labels_[part], part + 1, 0);
        grid->addWidget(multipliers_[part], part + 1, 1);
        grid->addWidget(divisors_[part], part + 1, 2);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("BitBtnCancel");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, guarded(this, &TFormCompRelation::BitBtn1Click));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormCompRelation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        slotGuard([&] { FormShow(); });
    }
}

void TFormCompRelation::FormShow() {
    _Competition* pComp = editedCompetition();
    tsKda* pKda = nullptr;
    // Without an edited competition the kind stays single, so the rows get the figure names and
    // the edits keep their previous texts and states.
    byte kind = CK_Single;
    if (pComp != nullptr) {
        pComp->getKDA(&pKda);
        kind = pKda->Wettbewerb;
    }
    const char* const* names;
    static const char* const kDance2015[3] = {"Compulsory Dances", "Original Dance", "Free Dance"};
    static const char* const kDance[3] = {"Compulsory Dances", "Style Dance", "Free Dance"};
    static const char* const kFigures[3] = {"Compulsory Figures", "Short Programme", "Long Programme"};
    // The pre-2015 dance names are tested first, then style dance, and every other kind uses the
    // figure names.
    names = isDanceTill2015Kind(kind) ? kDance2015 : isStyleDanceKind(kind) ? kDance : kFigures;
    for (int part = 0; part < 3; ++part) {
        labels_[part]->setText(names[part]);
        if (pKda != nullptr) {
            // A part the competition does not have is disabled. checkEdit passes it and
            // writeWeights leaves it untouched.
            const bool active = pKda->PartFlags[part] != 0;
            multipliers_[part]->setEnabled(active);
            divisors_[part]->setEnabled(active);
            multipliers_[part]->setText(QString::number(pKda->PartWeights[part].Numerator));
            divisors_[part]->setText(QString::number(pKda->PartWeights[part].Denominator));
        }
    }
    // OK starts disabled and is enabled by the first typed change.
    BitBtn1->setEnabled(false);
    changed_ = false;
}

void TFormCompRelation::editChanged(QLineEdit* edit) {
    const bool divisor = edit == divisors_[0] || edit == divisors_[1] || edit == divisors_[2];
    DebugPrintf(divisor ? "TFormCompRelation::MaskEditDivChange: \n"
                        : "TFormCompRelation::MaskEditMultChange: \n");
    changed_ = true;
    BitBtn1->setEnabled(true);
}

bool TFormCompRelation::checkEdit(QLineEdit* edit) {
    // Disabled fields always pass, whatever text they hold.
    if (!edit->isEnabled()) {
        return true;
    }
    const bool divisor = edit == divisors_[0] || edit == divisors_[1] || edit == divisors_[2];
    const int value = valueOf(edit);
    const QByteArray text = edit->text().toLatin1();
    bool ok;
    if (divisor) {
        DebugPrintf("TFormCompRelation::MaskEditDivExit: \n");
        DebugPrintf("TFormCompRelation::MaskEditDivExit: %s\n", text.constData());
        ok = isValidRelationDivisor(value);
    } else {
        DebugPrintf("TFormCompRelation::MaskEditMultExit: \n");
        DebugPrintf("TFormCompRelation::MaskEditMultExit: %s\n", text.constData());
        // A multiplier of 0 is always allowed, besides whatever isValidRelationMultiplier accepts.
        ok = value == 0 || isValidRelationMultiplier(value);
    }
    if (!ok) {
        uiServices().errorBeep();
        // On focus loss this pulls the focus back, so the operator cannot leave a bad value
        // without noticing.
        edit->setFocus();
    }
    return ok;
}

bool TFormCompRelation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The check runs only for its side effects; the focus-out event itself is still passed
            // on.
            slotGuard([&] { checkEdit(edit); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormCompRelation::BitBtn1Click() {
    // Without a typed change, OK just closes and writes nothing.
    if (!changed_) {
        accept();
        return;
    }
    // Every enabled field is checked again: a divisor of 0 or 3 must never reach the file, since the
    // weighted sums divide by it.
    for (int part = 0; part < 3; ++part) {
        // Checking stops at the first bad field, which then holds the focus.
        if (!checkEdit(multipliers_[part]) || !checkEdit(divisors_[part])) {
            return;
        }
    }
    _Competition* pComp = editedCompetition();
    if (pComp != nullptr) {
        int16 multipliers[3] = {};
        int16 divisors[3] = {};
        for (int part = 0; part < 3; ++part) {
            // Values of 0..99 from valueOf fit an int16.
            multipliers[part] = static_cast<int16>(valueOf(multipliers_[part]));
            divisors[part] = static_cast<int16>(valueOf(divisors_[part]));
        }
        // The weights of the parts the competition has; true when one of them changed.
        auto writeWeights = [&](tsKda* pKda) {
            bool anything = false;
            for (int part = 0; part < 3; ++part) {
                if (pKda->PartFlags[part] == 0) {
                    continue;
                }
                anything = anything || pKda->PartWeights[part].Numerator != multipliers[part] ||
                           pKda->PartWeights[part].Denominator != divisors[part];
                pKda->PartWeights[part].Numerator = multipliers[part];
                pKda->PartWeights[part].Denominator = divisors[part];
            }
            return anything;
        };
        bool anything = false;
        {
            // The comparison runs on a copy taken under the lock, so the header itself is not
            // modified here.
            _Competition::CriticalSection lock(pComp);
            tsKda copy = *headerOf(pComp);
            anything = writeWeights(&copy);
        }
        // Only a change is saved, in one hold of the lock with its write.
        if (anything && !SaveEditOrReport(pComp, [&] { writeWeights(headerOf(pComp)); })) {
            return;
        }
    }
    changed_ = false;
    accept();
}
