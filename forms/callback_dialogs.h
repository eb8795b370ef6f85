#pragma once
// The operator's dialogs about one competitor: calling a competitor back, and the form of the command
// that would remove a competitor from a result (which this version does not carry out).
#include <QDialog>

class _Competition;

// Asks whether competitor (1..count) is to be called back and sets or clears his called-back flag,
// then saves the competition. True when the flag was changed (the caller refreshes its page); an index
// outside 1..count answers false without a question.
bool callBackCompetitor(_Competition* pComp, int competitor);

class TFormRemoveFromResult : public QDialog {
  public:
    explicit TFormRemoveFromResult(QWidget* parent = nullptr);
};

extern TFormRemoveFromResult* FormRemoveFromResult;
