#pragma once
// The operator's dialogs about one competitor: calling a competitor back, and the form of the command
// that would remove a competitor from a result (which this version does not carry out).
#include <QDialog>

class _Competition;

// Asks whether competitor (1..count) is to be called back and sets or clears his called-back flag,
// then saves the competition in the same hold of its lock. True when the flag was changed and saved (the
// caller refreshes its page); a save that fails leaves the flag as the file holds it. An index outside
// 1..count answers false without a question.
bool callBackCompetitor(_Competition* pComp, int competitor);

// The "Error" box for a save of the competition's file that failed with the driver's status rc (and
// the system's reason, when there was one); what names what was not saved ("The marks could not be
// saved").
void showCompetitionSaveError(_Competition* pComp, int rc, const QString& what);

class TFormRemoveFromResult : public QDialog {
  public:
    explicit TFormRemoveFromResult(QWidget* parent = nullptr);
    ~TFormRemoveFromResult() override;
};

// The one removal form: the last one created, until it is destroyed.
extern TFormRemoveFromResult* FormRemoveFromResult;
