#pragma once
// "Select Competition": one row per competition file of the championship folder; the operator's
// choice goes to the championship as the competition to open. Created once; rebuilt at every show,
// so files added or removed since appear at once.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormSelCompetition : public QDialog {
  public:
    explicit TFormSelCompetition(QWidget* parent = nullptr);

    void FormShow();
    void StringGrid1Click();
    void StringGrid1DblClick();
    void BitBtnOkClick();

    QLineEdit* EditChampionship;
    QLineEdit* EditVenue;
    QLineEdit* EditDate;
    QTableWidget* StringGrid1;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnHelp;

  protected:
    void showEvent(QShowEvent* event) override;
};
