#pragma once
// "New Competitions": one grid row per new competition (name, kind, rule set) and one championship,
// venue and date for all of them; OK creates the competition files in the championship folder.
#include <QDialog>
#include <vector>

#include "forms/models/newcompetition_model.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormNewCompetition : public QDialog {
  public:
    explicit TFormNewCompetition(QWidget* parent = nullptr);

    // Resets the dialog for the championship folder; run by every showing.
    void FormShow();
    void BitBtnOkClick();
    // The rows as the grid holds them (Windows-1252 texts).
    std::vector<NewCompetitionRow> rows() const;
    int rowLimit() const { return rowLimit_; }
    bool changed() const { return changed_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addRow();
    void cellChanged(int row, int column);
    void comboChanged(int row);
    void checkForm();
    void setHeaderEditable(bool editable);
    bool tabFromCombo(const QWidget* combo, bool forward);

    QLineEdit* EditChampionship;
    QLineEdit* EditVenue;
    QLineEdit* EditDate;
    QTableWidget* StringGrid1;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
    int rowLimit_ = 99;
    bool changed_ = false;
    bool filling_ = false;
};
